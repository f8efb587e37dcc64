/*
 * Fits an orthographic view to a directional light and keeps the depth texture drawn through it.
 * FitLight is plain arithmetic without GL: it bounds the scene in light space, narrows that to
 * what the camera's frustum shows, and returns the matrix with a texel's world width. Begin
 * remakes the texture and framebuffer when the size changes, then leaves the framebuffer bound and
 * cleared for the depth pass. Begin and the destructor need a current GL context.
 */
#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Error.h"

namespace engine {
namespace {

// Starts inside out, so the first point added sets both corners; a box of one point does not count
// as empty.
struct Box2 {
    vec2 lo{1e30f}, hi{-1e30f};
    void Add(vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool empty() const { return lo.x > hi.x || lo.y > hi.y; }
};

std::array<vec3, 8> Corners(const Bounds& b) {
    const vec3 lo = b.min(), hi = b.max();
    std::array<vec3, 8> c;
    // Bits 0, 1 and 2 of i choose the high x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i) c[i] = vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    return c;
}

}  // namespace

ShadowMap::~ShadowMap() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
}

void ShadowMap::Begin(int size) {
    if (size != _size || !_framebuffer) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_texture) glDeleteTextures(1, &_texture);
        _size = size;
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        // 16 bits part the light's depth range into steps far finer than the comparison's bias, for half
        // the memory and reading of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A sampler2DShadow lookup then returns the comparison's result, 1 where the reference is
        // no deeper than the stored depth, and linear filtering blends neighbouring results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, and desktop GL 3.3 calls the framebuffer incomplete if a
        // draw buffer names a missing one.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw Error("the shadow map's framebuffer is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    // glClear obeys the scissor box and the depth mask, so both are set before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

ShadowMap::Fit ShadowMap::FitLight(const vec3& lightDirection, const std::array<vec3, 8>& frustum, const Bounds& scene,
                                   int resolution) {
    const vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : vec3(0, -1, 0);
    // A nearly vertical light would be parallel to the usual up vector and leave the rotation
    // undefined, so z serves as up there.
    const quat toWorld = math::LookRotation(dir, std::abs(dir.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0));
    const mat4 view = glm::mat4_cast(glm::inverse(toWorld));
    auto toLight = [&](const vec3& p) { return vec3(view * vec4(p, 1.0f)); };

    Box2 sceneBox;
    float zMin = 1e30f, zMax = -1e30f;
    for (const vec3& c : Corners(scene)) {
        const vec3 l = toLight(c);
        sceneBox.Add(vec2(l));
        zMin = std::min(zMin, l.z);
        zMax = std::max(zMax, l.z);
    }

    // What the camera sees of the scene's height slab: each frustum edge clipped to it.
    const float yLo = scene.min().y, yHi = scene.max().y;
    Box2 seen;
    bool everyEdge = true;
    for (int k = 0; k < 4; ++k) {
        const vec3 a = frustum[static_cast<size_t>(k)], b = frustum[static_cast<size_t>(k + 4)];
        const float dy = b.y - a.y;
        float t0 = 0.0f, t1 = 1.0f;
        if (std::abs(dy) < 1e-9f) {
            // A level edge outside the slab gets t0 above t1, which marks it as a miss below.
            if (a.y < yLo || a.y > yHi) t0 = 2.0f;
        } else {
            // For a slab from 0 to 2 and an edge from y = 10 down to -10, t0 is 0.5 and t1 is 0.4;
            // swapped, the edge is inside from 0.4 to 0.5.
            t0 = (yLo - a.y) / dy;
            t1 = (yHi - a.y) / dy;
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.0f);
            t1 = std::min(t1, 1.0f);
        }
        if (t0 > t1) {
            everyEdge = false;
            continue;
        }
        seen.Add(vec2(toLight(a + (b - a) * t0)));
        seen.Add(vec2(toLight(a + (b - a) * t1)));
    }
    Box2 box = sceneBox;
    // If an edge misses the slab, the remaining points no longer enclose the view, so the whole
    // scene's box stands.
    if (everyEdge && !seen.empty()) {
        box.lo = glm::max(sceneBox.lo, seen.lo);
        box.hi = glm::min(sceneBox.hi, seen.hi);
        if (box.empty()) box = sceneBox;
    }

    // Snapped to a coarse grid so that the map does not crawl while the view holds still or barely moves.
    const vec2 sceneSize = sceneBox.hi - sceneBox.lo;
    // A scene 64 units wide gets a grid of 1: a low side of 3.4 snaps to 2, a high side of 7.2 to
    // 9. The minimum avoids dividing by zero for a single point.
    const float grid = std::max(std::max(sceneSize.x, sceneSize.y) / 64.0f, 1e-3f);
    box.lo = glm::floor(box.lo / grid - 1.0f) * grid;
    box.hi = glm::ceil(box.hi / grid + 1.0f) * grid;
    // Keeps the near and far planes apart even when the scene has no depth along the light.
    const float depthPad = std::max(0.05f * (zMax - zMin), 0.1f);

    Fit fit;
    fit.viewProj = glm::orthoLH_NO(box.lo.x, box.hi.x, box.lo.y, box.hi.y, zMin - depthPad, zMax + depthPad) * view;
    fit.texelWorld = std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y) / static_cast<float>(std::max(resolution, 1));
    return fit;
}

}  // namespace engine
