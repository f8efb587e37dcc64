/*
 * Draws a white disc into a 64 by 64 RGBA texture on the first call and returns that same shared
 * texture afterwards.
 */
#include "art/Sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace art::sprites {

std::shared_ptr<engine::Texture> Disc() {
    static const auto texture = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<engine::Texture>(kSize, kSize, "disc");
        t->pixels.resize(kSize * kSize * 4);
        const float r = kSize * 0.5f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distances are taken from pixel centres: up to 31 a pixel is opaque, at 31.5 it
                // is half covered, and from 32 on it is clear.
                const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                const float alpha = std::clamp(r - d, 0.0f, 1.0f);
                uint8_t* px = &t->pixels[static_cast<size_t>((y * kSize + x) * 4)];
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
            }
        return t;
    }();
    return texture;
}

}  // namespace art::sprites
