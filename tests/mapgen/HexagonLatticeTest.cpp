/*
 * Checks the hexagon lattice: where cells lie on the board, which cells count as neighbours and
 * which angular sector a cell falls in. Angles run from the positive x axis towards negative z, so
 * E1, which points along negative z, is at 90 degrees. The neighbour and sector tests rest on the
 * cell centres, which in turn are sums of the two lattice vectors.
 */
#include "mapgen/HexagonLattice.h"

#include <gtest/gtest.h>

#include <vector>

using engine::vec3;
using PlayScene::BoardLayout::Cell;
using PlayScene::BoardLayout::HorizontalAngle;
using PlayScene::BoardLayout::InSector;
namespace Hex = PlayScene::HexagonLattice;

namespace {

TEST(HexagonLatticeTest, LatticeVectorsAreTheScaledFloatProducts) {
    EXPECT_EQ(Hex::E1, vec3(0.0f, 0.0f, 0.62040323f * -1.7320508f));
    EXPECT_EQ(Hex::E2, vec3(0.62040323f * 1.5f, 0.0f, 0.62040323f * -2.598076f));
    EXPECT_NEAR(Hex::E1.z, -1.0745699f, 1e-6f);
    EXPECT_NEAR(Hex::E2.x, 0.9306048f, 1e-6f);
    EXPECT_NEAR(Hex::E2.z, -1.6118548f, 1e-6f);
    EXPECT_NEAR(HorizontalAngle(Hex::E1), 90.0f, 1e-4f);
    EXPECT_NEAR(HorizontalAngle(Hex::E2), 60.0f, 1e-4f);
}

TEST(HexagonLatticeTest, CellCentres) {
    EXPECT_EQ(Hex::CellCentre({0, 0}), vec3(0.0f));
    EXPECT_EQ(Hex::CellCentre({1, 0}), Hex::E1);
    EXPECT_EQ(Hex::CellCentre({0, 1}), Hex::E2);
    EXPECT_EQ(Hex::CellCentre({-3, 2}), -3.0f * Hex::E1 + 2.0f * Hex::E2);
    for (const Cell& c : std::vector<Cell>{{25, -25}, {-25, 25}, {7, 3}}) EXPECT_EQ(Hex::CellCentre(c).y, 0.0f);
}

TEST(HexagonLatticeTest, NeighboursAreOneCellApart) {
    for (const Cell& origin : std::vector<Cell>{{0, 0}, {4, -7}, {-3, 2}}) {
        const vec3 centre = Hex::CellCentre(origin);
        for (const Cell& n : Hex::Neighbours(origin))
            EXPECT_NEAR(glm::distance(Hex::CellCentre(n), centre), 1.0745699f, 1e-4f) << n.i << "," << n.j;
    }
    // The next ring is farther: the six are the only cells at that distance.
    int closeCells = 0;
    // The next ring is at about 1.86, the length of E2, so 1.5 separates it from the first at
    // about 1.07. Neighbour offsets reach at most 2 in i and 1 in j, well inside this range.
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            const float d = glm::length(Hex::CellCentre({i, j}));
            if (d > 0.0f && d < 1.5f) ++closeCells;
        }
    EXPECT_EQ(closeCells, 6);
}

TEST(HexagonLatticeTest, HasNeighborRefusesTheCellAndItsSixNeighbours) {
    const std::vector<Cell> placed{{0, 1}};
    // E2 itself is no neighbour step: from {0, 1} the cells {0, 0} and {0, 2} are about 1.86 away
    // and stay allowed, while {-1, 2} and {2, 0} are one cell away and are refused.
    for (const Cell& refused : std::vector<Cell>{{0, 1}, {1, 1}, {-1, 1}, {-1, 2}, {1, 0}, {-2, 2}, {2, 0}})
        EXPECT_TRUE(Hex::HasNeighbor(placed, refused)) << refused.i << "," << refused.j;
    for (const Cell& allowed : std::vector<Cell>{{0, 2}, {0, 0}, {2, 1}, {-2, 1}, {1, -1}, {3, 0}})
        EXPECT_FALSE(Hex::HasNeighbor(placed, allowed)) << allowed.i << "," << allowed.j;
    EXPECT_FALSE(Hex::HasNeighbor({}, Cell{0, 0}));
}

TEST(HexagonLatticeTest, SectorsCycleCounterClockwiseFromTheXAxis) {
    ASSERT_EQ(Hex::Sectors.size(), 6u);
    // The middle angle of each 60 degree sector, in index order: the first three go up from 30 to
    // 150, then the fourth starts again at -30 and goes down to -150.
    const float mids[] = {30, 90, 150, -30, -90, -150};
    for (size_t n = 0; n < 6; ++n) {
        EXPECT_TRUE(InSector(mids[n], Hex::Sectors[n])) << n;
        for (size_t other = 0; other < 6; ++other) {
            if (other == n) continue;
            EXPECT_FALSE(InSector(mids[n], Hex::Sectors[other])) << n << " in " << other;
        }
    }
}

TEST(HexagonLatticeTest, ACellOnThePositiveXAxisFitsTheFirstAndFourthSector) {
    // (-9, 6) lands exactly on the axis in 32-bit floats; (-3, 2) falls a hair to positive z.
    const vec3 onAxis = Hex::CellCentre({-9, 6});
    // Asserted because the rest depends on it: only an exact zero puts the angle on the border
    // that both sectors include.
    ASSERT_EQ(onAxis.z, 0.0f);
    EXPECT_EQ(HorizontalAngle(onAxis), 0.0f);
    EXPECT_TRUE(InSector(HorizontalAngle(onAxis), Hex::Sectors[0]));
    EXPECT_TRUE(InSector(HorizontalAngle(onAxis), Hex::Sectors[3]));
    // A slightly positive z gives an angle just below zero, so only the fourth sector is expected
    // here.
    EXPECT_TRUE(InSector(HorizontalAngle(Hex::CellCentre({-3, 2})), Hex::Sectors[3]));
}

}  // namespace
