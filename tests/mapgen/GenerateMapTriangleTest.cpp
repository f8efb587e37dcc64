/*
 * Runs the triangle map generator on seeded boards and checks its outposts and the lattice they
 * stand on. A cell is a pair of indices, and its centre, its parity and its three edge neighbours
 * follow from those alone. Each scene test fills a BoardSetup, builds a TriangleBoard and calls
 * Generate with a seed; the recorded cells, positions and clones then agree index by index.
 * Outposts take three sectors of 120 degrees in turn, measured on a full turn from 0 to 360, and
 * odd cells have their clone turned by half a turn.
 */
#include "mapgen/GenerateMapTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorBoard.h"
#include "mapgen/BoardLayout.h"
#include "mapgen/TriangleLattice.h"

using engine::vec2;
using engine::vec3;
using mapgen_test::BoardSetup;
using PlayScene::BoardLayout::Cell;
namespace Layout = PlayScene::BoardLayout;
namespace Tri = PlayScene::TriangleLattice;

namespace {

using TriangleBoard = mapgen_test::GeneratorBoard<PlayScene::GenerateMapTriangle>;

// A triangle of corner radius r with its corners at angles 90, 210 and 330.
std::vector<vec2> Triangle(float r) {
    // Half the length of a side. For r = 9 it is about 7.794, so the corners are (0, -9), (-7.794,
    // 4.5) and (7.794, 4.5); z is negative at 90 degrees because angles grow towards -z.
    const float s = r * std::sqrt(3.0f) / 2.0f;
    return {{0.0f, -r}, {-s, 0.5f * r}, {s, 0.5f * r}};
}

BoardSetup NineTriangle() {
    BoardSetup s;
    s.outline = Triangle(9.0f);
    // The bases stand 6 from the centre in the direction of the corners: 6 * sqrt(3) / 2 is about
    // 5.196.
    s.bases = {{0.0f, 0, -6.0f}, {-5.196f, 0, 3.0f}, {5.196f, 0, 3.0f}};
    s.numberOfOutposts = 15;
    return s;
}

const std::vector<vec3> kFarBases(3, vec3(40.0f, 0.0f, 40.0f));

// Whether the board holds the point, by the same downward ray the generator casts.
bool OnBoard(const engine::MeshCollider& board, const vec3& from) {
    // The point must lie above the board and within 10 of it; callers here lift it to height 5.
    // What was hit is not looked at, just whether something was.
    engine::RaycastHit hit;
    return board.Raycast(engine::Ray(from, vec3(0, -1, 0)), hit, 10.0f);
}

class GenerateMapTriangleTest : public ::testing::Test {
protected:
    support::Headless headless;
};

TEST_F(GenerateMapTriangleTest, PlacementFollowsTheLayoutRulesOverManySeeds) {
    const BoardSetup setup = NineTriangle();
    const int seeds = mapgen_test::SeedCount(12, 500);
    for (int seed = 1; seed <= seeds; ++seed) {
        TriangleBoard board(headless, setup);
        ASSERT_EQ(board.Generate(static_cast<uint64_t>(seed)), "") << "seed " << seed;
        auto* gen = board.generator;
        ASSERT_EQ(gen->_outpostCoords.size(), 15u);
        ASSERT_EQ(gen->_allPos.size(), 15u);
        const auto outposts = gen->GETOutposts();
        ASSERT_EQ(outposts.size(), 15u);
        for (size_t n = 0; n < 15; ++n) {
            const vec3 p = gen->_outpostCoords[n];
            const Cell cell = gen->_allPos[n];
            SCOPED_TRACE("seed " + std::to_string(seed) + " outpost " + std::to_string(n));
            EXPECT_EQ(p, Tri::CellCentre(cell));
            EXPECT_GE(cell.i, -12);
            EXPECT_LE(cell.i, 12);
            EXPECT_GE(cell.j, -12);
            EXPECT_LE(cell.j, 12);
            EXPECT_TRUE(Layout::InSector(Tri::FullTurnAngle(p), Tri::Sectors[n % 3]));
            // A triangle's edge is not at one distance from the centre, so the real mesh is asked
            // again, at the point slightly further out.
            EXPECT_TRUE(OnBoard(*board.boardCollider, Layout::OutwardTestPoint(p)));
            EXPECT_TRUE(Layout::ClearOfBases(p, setup.bases));
            EXPECT_LT(glm::distance(outposts[n]->transform().position(), p), 1e-5f);
            EXPECT_EQ(outposts[n]->transform().parent(), &gen->transform());
            for (size_t m = 0; m < n; ++m) {
                const Cell other = gen->_allPos[m];
                EXPECT_FALSE(other == cell);
                for (const Cell& around : Tri::Neighbours(other)) EXPECT_FALSE(around == cell) << "next to " << m;
            }
        }
    }
}

TEST_F(GenerateMapTriangleTest, TheSameSeedPlacesTheSameOutposts) {
    std::vector<Cell> first;
    for (int run = 0; run < 2; ++run) {
        TriangleBoard board(headless, NineTriangle());
        ASSERT_EQ(board.Generate(42), "");
        if (run == 0)
            first = board.generator->_allPos;
        else
            EXPECT_EQ(board.generator->_allPos, first);
    }
}

TEST(TriangleLatticeTest, CellsSitOnTheirRowsMiddleLines) {
    struct Case {
        Cell cell;
        vec3 position;
        bool odd;
    };
    // A step in i moves half a side, about 0.76, along x, and row j has its middle at (j - 0.5) *
    // kHeight: for j = -2 that is -2.5 * 1.316 = -3.29. A cell is odd when i + j is odd. Negative
    // sums matter, since in C++ -5 % 2 is -1 and a comparison with 1 would miss it.
    const Case cases[] = {
        {{0, 0}, {0.0f, 0, -0.658037f}, false},         {{1, 0}, {0.7598357f, 0, -0.658037f}, true},
        {{1, 1}, {0.7598357f, 0, 0.658037f}, false},    {{-1, 0}, {-0.7598357f, 0, -0.658037f}, true},
        {{-3, -2}, {-2.2795070f, 0, -3.290185f}, true}, {{2, -2}, {1.5196713f, 0, -3.290185f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.i) + ", " + std::to_string(c.cell.j));
        const vec3 p = Tri::CellCentre(c.cell);
        EXPECT_NEAR(p.x, c.position.x, 1e-5f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_NEAR(p.z, c.position.z, 1e-5f);
        EXPECT_EQ(Tri::IsOdd(c.cell), c.odd);
    }
    // Holds because the triangles are equilateral.
    EXPECT_FLOAT_EQ(Tri::kHeight, Tri::kSide * std::sqrt(3.0f) / 2.0f);
}

TEST(TriangleLatticeTest, OnlyEdgeNeighboursAreRefused) {
    struct Case {
        Cell placed;
        // Cells that may not be used once the placed one is taken: its edge neighbours and, in two
        // rows, the cell itself.
        std::vector<Cell> refused;
        // Cells that touch it at no more than a corner.
        std::vector<Cell> allowed;
    };
    const Case cases[] = {
        // Even cells share their flat edge with the row below, odd ones with the row above.
        {{0, 0}, {{0, 0}, {1, 0}, {-1, 0}, {0, -1}}, {{0, 1}, {2, 0}, {1, 1}, {-1, -1}}},
        {{1, 0}, {{1, 0}, {0, 0}, {2, 0}, {1, 1}}, {{1, -1}, {3, 0}, {0, 1}}},
        {{-1, 0}, {{-2, 0}, {0, 0}, {-1, 1}}, {{-1, -1}}},
    };
    for (const auto& c : cases) {
        const std::vector<Cell> placed{c.placed};
        SCOPED_TRACE("placed " + std::to_string(c.placed.i) + ", " + std::to_string(c.placed.j));
        for (const Cell& r : c.refused) EXPECT_TRUE(Tri::HasNeighbor(placed, r)) << r.i << ", " << r.j;
        for (const Cell& a : c.allowed) EXPECT_FALSE(Tri::HasNeighbor(placed, a)) << a.i << ", " << a.j;
    }
}

TEST(TriangleLatticeTest, EdgeNeighboursAreTheAdjacentTriangles) {
    // Centres of triangles that share an edge are a half side apart along x (slanted edges) or a height
    // apart along z (the flat edge); both kinds of cell have exactly these three.
    for (const Cell cell : {Cell{0, 0}, Cell{1, 0}, Cell{-4, 3}, Cell{5, -2}}) {
        int alongX = 0, alongZ = 0;
        for (const Cell& n : Tri::Neighbours(cell)) {
            // Crossing an edge changes either i or j by one, so the parity flips.
            EXPECT_NE(Tri::IsOdd(n), Tri::IsOdd(cell));
            const vec3 d = Tri::CellCentre(n) - Tri::CellCentre(cell);
            if (std::fabs(std::fabs(d.x) - Tri::kSide / 2) < 1e-4f && std::fabs(d.z) < 1e-4f) ++alongX;
            // An even cell's flat edge faces -z, an odd cell's +z.
            if (std::fabs(d.x) < 1e-4f && std::fabs(d.z - (Tri::IsOdd(cell) ? Tri::kHeight : -Tri::kHeight)) < 1e-4f)
                ++alongZ;
        }
        EXPECT_EQ(alongX, 2);
        EXPECT_EQ(alongZ, 1);
    }
}

TEST(TriangleLatticeTest, SectorsTakeTheAngleInAFullTurn) {
    struct Case {
        vec3 v;
        float angle;
        size_t sector;
    };
    const Case cases[] = {
        {Tri::CellCentre({0, 0}), 90.0f, 0},
        {{1.0f, 0, 0.0f}, 0.0f, 0},
        {{-1.0f, 0, 0.0f}, 180.0f, 1},
        {{std::cos(0.5235988f), 0, std::sin(0.5235988f)}, 330.0f, 2},  // -30 degrees
        {{-1.0f, 0, 1.0f}, 225.0f, 1},
        {{0.0f, 0, 1.0f}, 270.0f, 2},
    };
    for (const auto& c : cases) {
        const float angle = Tri::FullTurnAngle(c.v);
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.v.x << ", " << c.v.z;
        for (size_t n = 0; n < 6; ++n) {
            // Both ends of a sector count as inside, so an angle of 120 or 240 would belong to two
            // sectors and is passed over. Angle 0 is kept, because it must lie in sector 0 alone.
            const bool boundary = std::fmod(c.angle, 120.0f) == 0.0f && c.angle != 0.0f;
            if (boundary) continue;
            EXPECT_EQ(Layout::InSector(angle, Layout::SectorForIndex(Tri::Sectors, n)), n % 3 == c.sector)
                << "angle " << c.angle << ", outpost " << n;
        }
    }
}

TEST_F(GenerateMapTriangleTest, OddCellsAreTurnedAboutTheirOwnForwardAxis) {
    BoardSetup setup = NineTriangle();
    // Stood up as the triangle boards author it: the template's forward axis points up.
    setup.templateEuler = vec3(-90.0f, 0.0f, 0.0f);
    const engine::quat authored = engine::math::Euler(setup.templateEuler);
    int odd = 0, even = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        TriangleBoard board(headless, setup);
        ASSERT_EQ(board.Generate(seed), "");
        const auto outposts = board.generator->GETOutposts();
        for (size_t n = 0; n < outposts.size(); ++n) {
            const Cell cell = board.generator->_allPos[n];
            const engine::Transform& t = outposts[n]->transform();
            const bool turned = Tri::IsOdd(cell);
            (turned ? odd : even)++;
            // Multiplying on the right applies the half turn first, in the template's own frame,
            // so it goes about the template's forward axis; on the left it would go about the
            // world's z axis. Here forward points up, so the clone spins in the plane of the
            // board.
            const engine::quat expected = turned ? authored * engine::math::Euler(0, 0, 180) : authored;
            EXPECT_NEAR(engine::math::Angle(t.rotation(), expected), 0.0f, 1e-3f) << cell.i << ", " << cell.j;
            // The turn keeps the forward axis and reverses the other two.
            EXPECT_LT(glm::distance(t.forward(), authored * vec3(0, 0, 1)), 1e-5f);
            // Half a turn about z maps x to -x, hence the sign for odd cells.
            EXPECT_LT(glm::distance(t.right(), authored * vec3(turned ? -1.0f : 1.0f, 0, 0)), 1e-5f);
        }
    }
    // Both kinds must have occurred, or one branch would have gone unchecked.
    EXPECT_GT(odd, 0);
    EXPECT_GT(even, 0);
}

// A disc around cell (0, 0) holding no other cell: the only candidate, at angle 90.
struct CentreCellCase {
    const char* name;
    vec3 redBase;
    int outposts;
    bool holds;
};

TEST_F(GenerateMapTriangleTest, TheCentreCellServesOnlyTheFirstSector) {
    const vec3 centre = Tri::CellCentre({0, 0});
    // The cell lies at 90 degrees, inside the first sector of 0 to 120, so a second outpost, which
    // needs 120 to 240, has no candidate.
    const CentreCellCase cases[] = {
        {"the first outpost takes it", kFarBases[0], 1, true},
        {"nothing for the second sector", kFarBases[0], 2, false},
        {"a base on it blocks it", centre, 1, false},
        {"a base 0.02 away blocks nothing", centre + vec3(0.02f, 0, 0), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup setup;
        // A 24-sided disc of radius 0.4. The nearest cells, (1, 0) and (-1, 0), are about 0.76
        // away and stay off it, while the outward test point, 0.1 from the centre, stays on.
        for (int k = 0; k < 24; ++k) {
            const float a = 2.0f * engine::math::kPi * static_cast<float>(k) / 24.0f;
            setup.outline.emplace_back(centre.x + 0.4f * std::cos(a), centre.z - 0.4f * std::sin(a));
        }
        setup.bases = kFarBases;
        setup.bases[0] = c.redBase;
        setup.numberOfOutposts = c.outposts;
        TriangleBoard board(headless, setup, "Map2");
        const std::string error = board.Generate(3);
        if (c.holds) {
            EXPECT_EQ(error, "");
            ASSERT_EQ(board.generator->_allPos.size(), 1u);
            // The parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(board.generator->_allPos[0], (Cell{0, 0}));
        } else {
            EXPECT_EQ(error.rfind("Map2: the board cannot hold " + std::to_string(c.outposts) + " outposts", 0), 0u)
                << error;
        }
    }
}

TEST_F(GenerateMapTriangleTest, TheBoardTestLooksALittleFurtherOut) {
    // A disc reaching 0.05 past cell (0, 0): the cell is on it, its outward test point is not.
    const vec3 centre = Tri::CellCentre({0, 0});
    BoardSetup setup;
    for (int k = 0; k < 24; ++k) {
        const float a = 2.0f * engine::math::kPi * static_cast<float>(k) / 24.0f;
        // The cell is about 0.658 from the board's centre and the test point 0.758, so a rim at
        // 0.70 passes between them.
        setup.outline.emplace_back(0.70f * std::cos(a), -0.70f * std::sin(a));
    }
    setup.bases = kFarBases;
    setup.numberOfOutposts = 1;
    TriangleBoard board(headless, setup);
    // These two checks establish the setup before Generate runs, so the error can be put down to
    // the outward point.
    ASSERT_TRUE(OnBoard(*board.boardCollider, centre + vec3(0, 5, 0)));
    ASSERT_FALSE(OnBoard(*board.boardCollider, Layout::OutwardTestPoint(centre)));
    EXPECT_NE(board.Generate(1), "");
    EXPECT_TRUE(board.generator->_allPos.empty());
}

TEST_F(GenerateMapTriangleTest, AroundCentreKeepsEveryOutpostWithinThree) {
    BoardSetup setup = NineTriangle();
    setup.aroundCentre = true;
    // Six outposts go through the three sectors twice.
    setup.numberOfOutposts = 6;
    for (int seed = 1; seed <= mapgen_test::SeedCount(12, 500); ++seed) {
        TriangleBoard board(headless, setup);
        ASSERT_EQ(board.Generate(static_cast<uint64_t>(seed)), "") << "seed " << seed;
        ASSERT_EQ(board.generator->_outpostCoords.size(), 6u);
        for (const vec3& p : board.generator->_outpostCoords) EXPECT_LE(glm::length(p), 3.0f) << "seed " << seed;
    }
}

TEST_F(GenerateMapTriangleTest, AMissingGroupIsANamedError) {
    BoardSetup setup = NineTriangle();
    setup.missingGroup = PlayScene::Alliance::Green;
    TriangleBoard board(headless, setup, "Map2");
    const std::string error = board.Generate(1);
    EXPECT_NE(error.find("Map2"), std::string::npos) << error;
    EXPECT_NE(error.find("Green"), std::string::npos) << error;
    // The check on the groups must come before any placement.
    EXPECT_TRUE(board.generator->GETOutposts().empty());
}

TEST_F(GenerateMapTriangleTest, ASecondCallPlacesNothingMoreAndAnswersItsManager) {
    TriangleBoard board(headless, NineTriangle());
    ASSERT_EQ(board.Generate(9), "");
    const auto cells = board.generator->_allPos;
    board.generator->Generate();
    // Equal cells, and not just an equal count, show that the first placement was kept rather than
    // repeated.
    EXPECT_EQ(board.generator->_allPos, cells);
    EXPECT_EQ(board.generator->GETOutposts().size(), 15u);
    PlayScene::IGenerateMap* asInterface = board.generator;
    EXPECT_EQ(asInterface->GetGameManager(), board.manager);
}

}  // namespace
