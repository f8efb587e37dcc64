/*
 * Measures the contrast of two colours and, where it is too low, searches for the smallest blend
 * toward white or black that reaches the wanted ratio.
 */
#include "hud/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace PlayScene {
namespace {

// Undoes the sRGB curve, because the luminance weights hold for linear light only.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(engine::vec4 c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

engine::vec4 Toward(engine::vec4 colour, engine::vec3 end, float t) {
    return engine::vec4(glm::mix(engine::vec3(colour), end, t), colour.a);
}

}  // namespace

float ContrastRatio(engine::vec4 a, engine::vec4 b) {
    const float la = Luminance(a), lb = Luminance(b);
    // Lighter over darker makes the order of the arguments irrelevant, and the 0.05 keeps black
    // from dividing by zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::vec4 ReadableOn(engine::vec4 colour, engine::vec4 behind, float ratio) {
    if (ContrastRatio(colour, behind) >= ratio) return colour;
    // Away from the background's side: lighter on a dark one, darker on a light one.
    const engine::vec3 end(Luminance(behind) < 0.18f ? 1.0f : 0.0f);
    // Even pure white or black may fall short; it is then returned as the best there is.
    if (ContrastRatio(Toward(colour, end, 1.0f), behind) < ratio) return Toward(colour, end, 1.0f);
    // Here lo fails the ratio and hi meets it, and each halving keeps that so, which is why hi is
    // returned.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        (ContrastRatio(Toward(colour, end, mid), behind) >= ratio ? hi : lo) = mid;
    }
    return Toward(colour, end, hi);
}

}  // namespace PlayScene
