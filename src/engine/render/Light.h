#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A directional light: it shines along its transform's forward.
class Light : public Component {
public:
    enum class Shadows { None, Hard, Soft };

    vec4 color{1.0f};
    float intensity = 1.0f;
    Shadows shadows = Shadows::Soft;
    float shadowStrength = 1.0f;

    vec3 direction() const { return transform().forward(); }
};

}  // namespace engine
