#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// The directional light's depth map: a square depth texture compared in hardware, and the light's
// orthographic view fitted to what the camera sees of the scene.
class ShadowMap {
public:
    struct Fit {
        mat4 viewProj{1.0f};
        float texelWorld = 0.0f;  // one texel's width in world units
    };

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the map's framebuffer, (re)made at `size` texels, and clears its depth.
    void Begin(int size);
    uint32_t texture() const { return _texture; }
    int size() const { return _size; }

    // The light's view of the part of `scene` (the bounds of everything lit) inside the camera's
    // frustum, given as its 4 near corners then the 4 far ones in the same order. The map's depth
    // range takes in all of `scene`, so that casters outside the view still shade what is in it.
    static Fit FitLight(const vec3& lightDirection, const std::array<vec3, 8>& frustum, const Bounds& scene,
                        int resolution);

private:
    uint32_t _texture = 0;
    uint32_t _framebuffer = 0;
    int _size = 0;
};

}  // namespace engine
