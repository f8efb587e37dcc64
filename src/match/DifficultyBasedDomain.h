#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace PlayScene {

// Gives its object's renderer the material of the chosen difficulty.
class DifficultyBasedDomain : public engine::Component {
public:
    std::shared_ptr<engine::Material> domainEasy;
    std::shared_ptr<engine::Material> domainMedium;
    std::shared_ptr<engine::Material> domainHard;

    void Start() override;

    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

}  // namespace PlayScene
