/*
 * Draws small icons from signed distances instead of image data. Each icon hands Paint a distance
 * function, which Paint samples at every pixel centre to choose fill, ink or transparency. The
 * first call to an icon's function paints its texture; later calls return a reference to that same
 * shared texture.
 */
#include "art/HintIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace art {
namespace {

using engine::vec2;
using engine::vec4;

const vec4 kFill{1.0f, 0.86f, 0.32f, 1.0f};
const vec4 kLight{0.96f, 0.96f, 0.98f, 1.0f};
const vec4 kInk{0.08f, 0.08f, 0.12f, 1.0f};

// Signed distances in pixels: negative inside.
float Box(vec2 p, vec2 centre, vec2 half, float round) {
    // The box shrinks by round here and grows back below, so half is the outer half-size and round
    // must not exceed its smaller side.
    const vec2 q = glm::abs(p - centre) - half + vec2(round);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    auto edge = [&](vec2 from, vec2 to) {
        const vec2 e = to - from, w = p - from;
        // The clamp keeps the nearest point on the edge itself; two equal corners would divide by
        // zero.
        const vec2 nearest = from + e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        const float side = e.x * w.y - e.y * w.x;
        return std::pair<float, float>(glm::length(p - nearest), side);
    };
    const auto [d0, s0] = edge(a, b);
    const auto [d1, s1] = edge(b, c);
    const auto [d2, s2] = edge(c, a);
    // Corners may come in either winding; a point on an edge counts as inside.
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    const float d = std::min({d0, d1, d2});
    return inside ? -d : d;
}

// A shape of one fill colour and an outline `outline` pixels wide, smoothed over a pixel.
std::shared_ptr<engine::Texture> Paint(const std::string& name, int w, int h, vec4 fill, float outline,
                                       const std::function<float(vec2)>& distance) {
    auto texture = std::make_shared<engine::Texture>(w, h, name);
    texture->pixels.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = distance(vec2(x + 0.5f, y + 0.5f));
            // The outline lies inside the shape's edge: with outline 3 the fill is full at d =
            // -3.5, half at -3 and gone at -2.5.
            const float inFill = std::clamp(0.5f - (d + outline), 0.0f, 1.0f);
            const float inShape = std::clamp(0.5f - d, 0.0f, 1.0f);
            vec4 c = glm::mix(kInk, fill, inFill);
            c.a *= inShape;
            uint8_t* px = &texture->pixels[static_cast<size_t>((y * w + x) * 4)];
            for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return texture;
}

}  // namespace

const std::shared_ptr<engine::Texture>& HintArrow() {
    // Rows run from the bottom up: the tip is at y = 3.
    static const auto texture = Paint("Hint arrow", 64, 64, kFill, 3.0f, [](vec2 p) {
        const float head = Triangle(p, vec2(32.0f, 3.0f), vec2(5.0f, 32.0f), vec2(59.0f, 32.0f));
        const float stem = Box(p, vec2(32.0f, 44.0f), vec2(11.0f, 17.0f), 3.0f);
        // The stem reaches up to y = 27, inside the head, so no ink line crosses the join: at (32,
        // 32) the head gives 0 but the stem -5, which is fill.
        return std::min(head, stem);
    });
    return texture;
}

const std::shared_ptr<engine::Texture>& MouseIcon() {
    static const auto texture = Paint("Mouse", 48, 72, kLight, 3.0f, [](vec2 p) {
        const float body = Box(p, vec2(24.0f, 36.0f), vec2(21.0f, 33.0f), 19.0f);
        // The split between the buttons and the slot of the wheel, cut out of the body as outline.
        const float split = Box(p, vec2(24.0f, 56.0f), vec2(1.0f, 13.0f), 0.5f);
        const float slot = Box(p, vec2(24.0f, 50.0f), vec2(5.5f, 9.5f), 4.0f);
        // Negating a distance cuts that shape out, and the 3 matches the outline width. The split
        // is at most 1 deep, giving -2, so it is solid ink; the slot is 5.5 deep, giving 2.5 at
        // its centre, so it has an ink rim around a transparent hole.
        return std::max(body, -std::min(split, slot) - 3.0f);
    });
    return texture;
}

const std::shared_ptr<engine::Texture>& WheelIcon() {
    static const auto texture = Paint("Mouse wheel", 16, 24, kFill, 2.0f,
                                      [](vec2 p) { return Box(p, vec2(8.0f, 12.0f), vec2(5.0f, 10.0f), 4.0f); });
    return texture;
}

const std::shared_ptr<engine::Texture>& FingerIcon() {
    static const auto texture = Paint("Finger", 64, 64, vec4(1.0f, 0.94f, 0.86f, 0.9f), 4.0f,
                                      [](vec2 p) { return glm::length(p - vec2(32.0f)) - 28.0f; });
    return texture;
}

}  // namespace art
