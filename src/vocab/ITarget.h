#pragma once
#include "engine/core/Math.h"

namespace PlayScene {

// Anything a piece can be sent to.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual engine::vec3 GetPosition() const = 0;
};

}  // namespace PlayScene
