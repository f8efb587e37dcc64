#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "engine/physics/UprightPrism.h"

using namespace engine;

namespace {

// A capture pad's drum: 16 sides of radius 0.45 from 0.1 to 0.35 up.
btConvexHullShape Drum() {
    btConvexHullShape hull;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) / 16.0f * 2.0f * 3.14159265f;
        for (float y : {0.1f, 0.35f}) hull.addPoint(btVector3(0.45f * std::cos(a), y, 0.45f * std::sin(a)), false);
    }
    hull.recalcLocalAabb();
    hull.setMargin(0.0f);
    return hull;
}

// What the trigger pass asks GJK: the capsule's core within its radius of the hull.
bool Exact(const btConvexHullShape& hull, const btCapsuleShape& capsule, const btTransform& at) {
    btGjkEpaSolver2::sResults result;
    const bool apart =
        btGjkEpaSolver2::Distance(&hull, btTransform::getIdentity(), &capsule, at, btVector3(1, 0, 0), result);
    return !apart || result.distance <= hull.getMargin() + capsule.getMargin();
}

TEST(UprightPrismTest, ADrumReadsAsItsOuterAndInnerCylinders) {
    const UprightPrism prism = UprightPrism::Of(Drum());
    EXPECT_NEAR(prism.outer, 0.45f, 1e-5f);
    EXPECT_NEAR(prism.inner, 0.45f * std::cos(3.14159265f / 16.0f), 1e-5f);
    EXPECT_FLOAT_EQ(prism.bottom, 0.1f);
    EXPECT_FLOAT_EQ(prism.top, 0.35f);
}

// A pyramid's points also lie on two levels, but its top is a point.
TEST(UprightPrismTest, AHullWithSlopedSidesHasNoInnerCylinder) {
    btConvexHullShape cone;
    for (const btVector3& p :
         {btVector3(1, 0, 0), btVector3(-1, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, -1), btVector3(0, 1, 0)})
        cone.addPoint(p, false);
    cone.recalcLocalAabb();
    const UprightPrism prism = UprightPrism::Of(cone);
    EXPECT_EQ(prism.inner, 0.0f);
    EXPECT_EQ(prism.Test(vec3(0.0f, 0.2f, 0.0f), vec3(0.0f, 0.4f, 0.0f), 0.1f), UprightPrism::Verdict::Unsure);
    EXPECT_EQ(prism.Test(vec3(3.0f, 0.2f, 0.0f), vec3(3.0f, 0.4f, 0.0f), 0.1f), UprightPrism::Verdict::Apart);
}

TEST(UprightPrismTest, ClearVerdictsAndUnsureAtTheRim) {
    const UprightPrism prism = UprightPrism::Of(Drum());
    struct Case {
        vec3 a, b;
        UprightPrism::Verdict verdict;
    } cases[] = {
        {{0.0f, 0.1f, 0.0f}, {0.0f, 0.2f, 0.0f}, UprightPrism::Verdict::Touching},  // in the middle
        {{0.5f, 0.1f, 0.0f}, {0.5f, 0.2f, 0.0f}, UprightPrism::Verdict::Touching},  // its skin over the rim
        {{0.7f, 0.1f, 0.0f}, {0.7f, 0.2f, 0.0f}, UprightPrism::Verdict::Apart},
        {{0.0f, 0.5f, 0.0f}, {0.0f, 0.6f, 0.0f}, UprightPrism::Verdict::Apart},      // above the lid
        {{0.0f, -0.2f, 0.0f}, {0.0f, -0.1f, 0.0f}, UprightPrism::Verdict::Apart},    // under the floor
        {{-1.0f, 0.2f, 0.0f}, {1.0f, 0.2f, 0.0f}, UprightPrism::Verdict::Touching},  // lying across it
        {{0.55f, 0.1f, 0.0f}, {0.55f, 0.2f, 0.0f}, UprightPrism::Verdict::Unsure},   // a hair beyond the reach
    };
    for (const Case& c : cases) EXPECT_EQ(prism.Test(c.a, c.b, 0.1f), c.verdict) << c.a.x << " " << c.a.y;
}

// Swept through every position around and over the drum, tilted or not, the prism never says apart
// where GJK says touching, nor the other way round.
TEST(UprightPrismTest, NeverDisagreesWithTheExactTest) {
    const btConvexHullShape hull = Drum();
    const UprightPrism prism = UprightPrism::Of(hull);
    const btCapsuleShape capsule(0.1f, 0.1f);
    int settled = 0, cases = 0;
    for (float tilt : {0.0f, 0.3f})
        for (float y = -0.2f; y <= 0.6f; y += 0.05f)
            for (float r = 0.0f; r <= 0.8f; r += 0.0031f)
                for (float turn = 0.0f; turn < 6.28f; turn += 0.37f) {
                    const btVector3 origin(r * std::cos(turn), y, r * std::sin(turn));
                    const btQuaternion rotation(btVector3(0, 0, 1), tilt);
                    const btTransform at(rotation, origin);
                    const btVector3 half = at.getBasis() * btVector3(0, capsule.getHalfHeight(), 0);
                    const btVector3 a = origin - half, b = origin + half;
                    const auto verdict = prism.Test(vec3(a.x(), a.y(), a.z()), vec3(b.x(), b.y(), b.z()), 0.1f);
                    ++cases;
                    if (verdict == UprightPrism::Verdict::Unsure) continue;
                    ++settled;
                    ASSERT_EQ(verdict == UprightPrism::Verdict::Touching, Exact(hull, capsule, at))
                        << "r " << r << " y " << y << " turn " << turn << " tilt " << tilt;
                }
    // Most are settled without GJK, even in a sweep this close around the rim.
    EXPECT_GT(settled, cases * 3 / 4);
}

}  // namespace
