#pragma once
#include "engine/core/Math.h"
#include "vocab/ITarget.h"

namespace PlayScene {

// A fixed board point a piece can be sent to.
class MapPosition : public ITarget {
public:
    explicit MapPosition(const engine::vec3& position) : _position(position) {}
    engine::vec3 GetPosition() const override { return _position; }

private:
    engine::vec3 _position;
};

}  // namespace PlayScene
