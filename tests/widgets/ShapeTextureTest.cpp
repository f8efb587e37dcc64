#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "widgets/Widgets.h"

using engine::vec2;
using engine::vec4;

namespace {

std::vector<vec2> Box(float halfWidth, float halfHeight) {
    return {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
}

// The pixel under a point of the picture's -1..1 box.
const uint8_t* At(const engine::Texture& t, vec2 p) {
    const int x = static_cast<int>(std::floor((p.x + 1.0f) * 0.5f * static_cast<float>(t.width)));
    const int y = static_cast<int>(std::floor((p.y + 1.0f) * 0.5f * static_cast<float>(t.height)));
    return &t.pixels[static_cast<size_t>((y * t.width + x) * 4)];
}

}  // namespace

// A cross of two bars: its fill deep inside either bar and where they meet, its rim band within a tenth of
// the box of any edge, nothing outside, and a soft edge between.
TEST(ShapeTextureTest, FillRimAndEdgeSitWhereTheShapeIs) {
    const vec4 inside(1.0f, 1.0f, 1.0f, 1.0f), rim(0.0f, 0.0f, 1.0f, 1.0f);
    const auto t = widgets::ShapeTexture("cross", {Box(0.92f, 0.3f), Box(0.3f, 0.92f)}, inside, rim);
    ASSERT_EQ(t->pixels.size(), static_cast<size_t>(t->width * t->height * 4));
    enum class Is { Fill, Rim, Nothing, SoftEdge };
    const struct {
        vec2 at;
        Is is;
    } cases[] = {
        {{0.0f, 0.0f}, Is::Fill},       {{0.6f, 0.0f}, Is::Fill},     {{0.0f, -0.6f}, Is::Fill},
        {{0.8f, 0.0f}, Is::Rim},        {{0.6f, 0.2f}, Is::Rim},      {{0.2f, 0.5f}, Is::Rim},
        {{0.9f, 0.9f}, Is::Nothing},    {{-0.5f, 0.5f}, Is::Nothing}, {{0.6f, 0.3f}, Is::SoftEdge},
        {{-0.3f, -0.7f}, Is::SoftEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y);
        const uint8_t* px = At(*t, c.at);
        switch (c.is) {
            case Is::Fill:
                EXPECT_EQ(px[0], 255);
                EXPECT_EQ(px[2], 255);
                EXPECT_EQ(px[3], 255);
                break;
            case Is::Rim:
                EXPECT_EQ(px[0], 0);
                EXPECT_EQ(px[2], 255);
                EXPECT_EQ(px[3], 255);
                break;
            case Is::Nothing:
                EXPECT_EQ(px[3], 0);
                break;
            case Is::SoftEdge:
                EXPECT_GT(px[3], 0);
                EXPECT_LT(px[3], 255);
                break;
        }
    }
}
