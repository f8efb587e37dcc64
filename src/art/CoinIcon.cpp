/*
 * Paints the coin pixel by pixel on the first call and hands the same shared texture to later
 * callers. The colour depends on the distance from the middle, and the alpha fades to zero at the
 * edge.
 */
#include "art/CoinIcon.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace art {

std::shared_ptr<engine::Texture> CoinIcon() {
    static const std::shared_ptr<engine::Texture> icon = [] {
        constexpr int kSize = 64;
        const engine::vec3 face(0.98f, 0.80f, 0.22f), rim(0.80f, 0.55f, 0.10f), shine(1.0f, 0.92f, 0.55f);
        auto t = std::make_shared<engine::Texture>(kSize, kSize, "coin");
        t->pixels.resize(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const engine::vec2 p(x + 0.5f - kSize * 0.5f, y + 0.5f - kSize * 0.5f);
                const float d = glm::length(p) / (kSize * 0.5f);  // 1 at the edge
                engine::vec3 c = d > 0.84f ? rim : face;
                if (d > 0.58f && d < 0.68f) c = shine;
                // Lit from the top-left: the upper half a little brighter.
                c *= 1.0f + 0.08f * (p.y - p.x) / kSize;
                // The distance to the edge in pixels, clamped, so just the outermost pixel fades:
                // 31.5 pixels from the middle gives about 0.5.
                const float alpha = std::clamp((1.0f - d) * kSize * 0.5f, 0.0f, 1.0f);
                uint8_t* px = &t->pixels[static_cast<size_t>((y * kSize + x) * 4)];
                // The lighting can lift a channel above 1, which would not fit a byte without the
                // clamp.
                for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
                px[3] = static_cast<uint8_t>(alpha * 255.0f);
            }
        return t;
    }();
    return icon;
}

}  // namespace art
