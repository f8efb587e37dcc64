/*
 * Builds solids by lofting a polygon through a stack of rings and checks their faces, size and
 * outline. The main test sends several shapes through one helper that compares each triangle's
 * winding with a point inside the solid and with the stored normal. The others check a shifted top
 * ring and the corners of the chamfered rectangle.
 */
#include "art/Loft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using art::LoftRing;
using engine::vec2;
using engine::vec3;

namespace {

// Every triangle's winding faces away from the vertical axis through `centre` (or up/down at the caps),
// and agrees with the stored normal: a face wound the wrong way would be culled.
void ExpectOutward(const engine::Mesh& m, vec3 centre) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next check.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_GT(m.triangleCount(), 0u);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const vec3 wound = glm::cross(b - a, c - a);
        // Where a ring shrinks to a point, some triangles have no area and so no direction to
        // check. The limit is on the squared length of the cross product.
        if (glm::dot(wound, wound) < 1e-14f) continue;
        const vec3 mid = (a + b + c) / 3.0f;
        // This works only if the centre lies inside the solid, on the inner side of every face;
        // each case therefore brings its own.
        EXPECT_GT(glm::dot(wound, mid - centre), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(glm::dot(wound, m.normals[m.indices[t]]), 0.0f) << "triangle " << t / 3;
    }
}

TEST(LoftTest, SidesAndCapsFaceOutwardWhicheverWayTheyRun) {
    const auto square = art::RegularPolygon(4, 1.0f, 45.0f);
    std::vector<vec2> reversed = square;
    std::reverse(reversed.begin(), reversed.end());
    struct Case {
        const char* name;
        std::vector<vec2> polygon;
        std::vector<LoftRing> rings;
        vec3 centre;
        float height;
    };
    // The cone's centre sits low at 0.3 and that of its upside-down twin high at 0.7, near the
    // wide end, well inside the slanted sides.
    const std::vector<Case> cases = {
        {"taper", square, {{0.0f, vec2(1.0f)}, {1.0f, vec2(0.6f)}}, vec3(0.0f, 0.5f, 0.0f), 1.0f},
        {"other winding", reversed, {{0.0f, vec2(1.0f)}, {1.0f, vec2(0.6f)}}, vec3(0.0f, 0.5f, 0.0f), 1.0f},
        {"downwards", square, {{1.0f, vec2(1.0f)}, {0.0f, vec2(0.6f)}}, vec3(0.0f, 0.5f, 0.0f), 1.0f},
        {"cone", square, {{0.0f, vec2(1.0f)}, {1.0f, vec2(0.0f)}}, vec3(0.0f, 0.3f, 0.0f), 1.0f},
        {"from a point", square, {{0.0f, vec2(0.0f)}, {1.0f, vec2(1.0f)}}, vec3(0.0f, 0.7f, 0.0f), 1.0f},
        {"dome",
         art::RegularPolygon(8, 1.0f),
         {{0.0f, vec2(1.0f)}, {0.5f, vec2(0.8f)}, {0.8f, vec2(0.4f)}, {0.9f, vec2(0.0f)}},
         vec3(0.0f, 0.3f, 0.0f),
         0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = art::Loft(c.polygon, c.rings, engine::vec4(0.5f));
        EXPECT_NO_THROW(mesh->Validate());
        ExpectOutward(*mesh, c.centre);
        EXPECT_NEAR(mesh->bounds.size().y, c.height, 1e-5f);
    }
}

TEST(LoftTest, ABentTipMovesTheTopRing) {
    const auto mesh = art::Loft(art::RegularPolygon(6, 1.0f),
                                {{0.0f, vec2(0.1f), vec2(0.0f)}, {1.0f, vec2(0.0f), vec2(0.0f, -0.5f)}});
    // The top ring is scaled to a point and shifted by -0.5, so the tip alone sets this bound; the
    // bottom ring, scaled to 0.1, reaches no further than -0.1.
    EXPECT_NEAR(mesh->bounds.min().z, -0.5f, 1e-5f);
    EXPECT_NO_THROW(mesh->Validate());
}

TEST(LoftTest, AChamferedRectCutsItsCornersEvenly) {
    const auto p = art::ChamferedRect(vec2(1.0f, 0.5f), 0.4f);
    // Each of the rectangle's four corners is cut into two.
    ASSERT_EQ(p.size(), 8u);
    for (const vec2& v : p) {
        // The size passed in is half the width and half the height, so the corners stay within 1
        // and 0.5 of the middle.
        EXPECT_LE(std::abs(v.x), 1.0f + 1e-6f);
        EXPECT_LE(std::abs(v.y), 0.5f + 1e-6f);
    }
    // The same turning sense as RegularPolygon's corners.
    auto area = [](const std::vector<vec2>& poly) {
        // The sum is twice the signed area, and its sign tells the turning sense: (1,0), (0,1),
        // (-1,0), (0,-1) gives 4, the same corners reversed give -4.
        float a = 0.0f;
        for (size_t k = 0; k < poly.size(); ++k)
            a += poly[k].x * poly[(k + 1) % poly.size()].y - poly[(k + 1) % poly.size()].x * poly[k].y;
        return a;
    };
    // The product is positive only if both outlines turn the same way and neither is flat.
    EXPECT_GT(area(p) * area(art::RegularPolygon(8, 1.0f)), 0.0f);
}

}  // namespace
