/*
 * Checks the board geometry helpers on hand-worked values, without a scene or a random source. The
 * tests follow a point from its horizontal angle, through the sectors that angle may fall in, to
 * the rules for drawing a cell index and refusing a position. Angles are in degrees, measured in
 * the x-z plane from +x towards -z, so a positive z gives a negative angle.
 */
#include "mapgen/BoardLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using engine::vec3;
using namespace PlayScene::BoardLayout;

namespace {

struct AngleCase {
    vec3 v;
    float degrees;
};

TEST(BoardLayoutTest, HorizontalAngleFollowsTheBoardConvention) {
    const AngleCase cases[] =
        {
            {{0, 0, 0}, 0.0f},   {{1, 0, 0}, 0.0f},     {{0, 0, -1}, 90.0f},
            {{0, 0, 1}, -90.0f}, {{-1, 0, 0}, 180.0f},  {{-1, 0, -0.0f}, 180.0f},
            {{1, 0, -1}, 45.0f}, {{-1, 0, 1}, -135.0f}, {{2, 7, 0}, 0.0f},  // height plays no part
        };
    for (const auto& c : cases) EXPECT_NEAR(HorizontalAngle(c.v), c.degrees, 1e-4f) << c.v.x << "," << c.v.z;
}

TEST(BoardLayoutTest, HorizontalAngleMatchesAtan2OffTheXAxis) {
    // The steps start at -179 and stay below 180, clear of the half turn where the angle changes
    // sign. The z term is negated because angles grow towards -z, and the factor 3 shows that
    // length has no effect.
    for (float a = -179.0f; a < 180.0f; a += 7.3f) {
        const float r = a * engine::math::kDeg2Rad;
        const vec3 v(std::cos(r) * 3.0f, 0.0f, -std::sin(r) * 3.0f);
        EXPECT_NEAR(HorizontalAngle(v), a, 1e-3f);
    }
}

TEST(BoardLayoutTest, Angle360LiftsNegativeAngles) {
    EXPECT_EQ(Angle360(-30.0f), 330.0f);
    EXPECT_EQ(Angle360(0.0f), 0.0f);
    EXPECT_EQ(Angle360(180.0f), 180.0f);
    EXPECT_EQ(Angle360(-180.0f), 180.0f);
}

TEST(BoardLayoutTest, SectorsIncludeBothEnds) {
    const Sector s{0.0f, 60.0f};
    EXPECT_TRUE(InSector(0.0f, s));
    EXPECT_TRUE(InSector(60.0f, s));
    EXPECT_TRUE(InSector(30.0f, s));
    EXPECT_FALSE(InSector(-0.001f, s));
    EXPECT_FALSE(InSector(60.001f, s));
}

TEST(BoardLayoutTest, SectorIndexCyclesThroughTheTable) {
    const std::array<Sector, 3> table{{{0, 1}, {1, 2}, {2, 3}}};
    // Comparing addresses proves that the table's own entry comes back and not a copy; index 7 in
    // a table of three wraps to 7 % 3 = 1.
    EXPECT_EQ(&SectorForIndex(table, 0), &table[0]);
    EXPECT_EQ(&SectorForIndex(table, 2), &table[2]);
    EXPECT_EQ(&SectorForIndex(table, 3), &table[0]);
    EXPECT_EQ(&SectorForIndex(table, 7), &table[1]);
}

TEST(BoardLayoutTest, NearestRoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2},  {-0.5f, 0},   {-1.5f, -2},
                                           {-2.5f, -2}, {0.49f, 0}, {0.51f, 1}, {-24.6f, -25}};
    for (auto [x, n] : cases) EXPECT_EQ(Nearest(x), n) << x;
}

TEST(BoardLayoutTest, DrawIndexSpansTheWindow) {
    EXPECT_EQ(DrawIndex(0.0f, 50), -25);
    EXPECT_EQ(DrawIndex(1.0f, 50), 25);
    EXPECT_EQ(DrawIndex(0.5f, 50), 0);
    EXPECT_EQ(DrawIndex(0.0f, 24), -12);
    EXPECT_EQ(DrawIndex(1.0f, 24), 12);
}

TEST(BoardLayoutTest, OutwardTestPointIsPushedAwayFromTheCentreAndLifted) {
    // The point keeps its direction and moves from length 5 to 5.1, so x becomes 3.06 and z -4.08;
    // the centre has no direction and is just lifted.
    const vec3 t = OutwardTestPoint(vec3(3, 0, -4));
    EXPECT_NEAR(t.x, 3.0f * 5.1f / 5.0f, 1e-5f);
    EXPECT_NEAR(t.z, -4.0f * 5.1f / 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(t.y, 5.0f);
    const vec3 centre = OutwardTestPoint(vec3(0.0f));
    EXPECT_EQ(centre, vec3(0, 5, 0));
}

TEST(BoardLayoutTest, BaseClearanceIsStrict) {
    const std::array<vec3, 2> bases{vec3(4, 0, 0), vec3(-4, 0, 0)};
    EXPECT_FALSE(ClearOfBases(vec3(4, 0, 0), bases));
    EXPECT_FALSE(ClearOfBases(vec3(-4, 0, 0.005f), bases));
    EXPECT_TRUE(ClearOfBases(vec3(4.02f, 0, 0), bases));
    EXPECT_TRUE(ClearOfBases(vec3(0, 0, 0), bases));
}

TEST(BoardLayoutTest, AroundCentreRadiusIncludesItsEdge) {
    EXPECT_TRUE(WithinRadius(vec3(3, 0, 0)));
    EXPECT_TRUE(WithinRadius(vec3(0, 0, -2.9f)));
    // Each coordinate is below 3, but the length is about 3.11, so a per-axis test would wrongly
    // accept it.
    EXPECT_FALSE(WithinRadius(vec3(2.2f, 0, 2.2f)));
}

}  // namespace
