#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace PlayScene {

class Outpost;

// The owner's mark on an outpost's capture pad, so that who holds it does not rest on the tower's colour:
// none while neutral. Follows the owner every after-frame step, for the eye alone.
class OutpostMark : public engine::Component {
public:
    // Authored.
    engine::Ref<Outpost> outpost;
    engine::Ref<engine::MeshRenderer> plate;
    std::array<std::shared_ptr<engine::Mesh>, 6> marks;  // by the alliance's number

    void LateUpdate() override;

private:
    int _shown = -1;  // the alliance whose mark the plate wears, -1 for none
};

}  // namespace PlayScene
