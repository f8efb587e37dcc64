/*
 * Runs the square map generator on outlined boards and checks the placed outposts, and tests the
 * grid helpers on their own. Each scene test fills a BoardSetup, builds a SquareBoard from it and
 * calls Generate with a seed, which answers an error text that is empty on success. The recorded
 * positions are cell centres at y = 0, on a grid of one unit, and run in the same order as the
 * clones. Outposts take the four quadrants in turn, and cells that share an edge may not both be
 * used.
 */
#include "mapgen/GenerateMapSquare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorBoard.h"
#include "mapgen/BoardLayout.h"
#include "mapgen/SquareGrid.h"

using engine::vec2;
using engine::vec3;
using mapgen_test::BoardSetup;
namespace Layout = PlayScene::BoardLayout;
namespace Grid = PlayScene::SquareGrid;

namespace {

using SquareBoard = mapgen_test::GeneratorBoard<PlayScene::GenerateMapSquare>;

// Corners in x and z of a square with sides of 2 * half, starting at 45 degrees and running with
// rising angle: 45, 135, 225, 315.
std::vector<vec2> Square(float half) { return {{half, -half}, {-half, -half}, {-half, half}, {half, half}}; }

// The four bases, far away: they block nothing.
const std::vector<vec3> kFarBases(4, vec3(40.0f, 0.0f, 40.0f));

// The outline reaches 6 units to each side of the centre, giving 12 by 12 cells. The bases stand
// exactly on cell centres, one per quadrant, so each of them blocks a cell.
BoardSetup SixBySix() {
    BoardSetup s;
    s.outline = Square(6.0f);
    s.bases = {{4.5f, 0, -4.5f}, {-4.5f, 0, -4.5f}, {-4.5f, 0, 4.5f}, {4.5f, 0, 4.5f}};
    return s;
}

// floor rounds down for negatives too: -1.5 - (-2) = 0.5. Halves are exact in a float, so the
// comparison needs no tolerance.
bool IsCellCentre(float v) { return v - std::floor(v) == 0.5f; }

class GenerateMapSquareTest : public ::testing::Test {
protected:
    support::Headless headless;
};

TEST_F(GenerateMapSquareTest, PlacementFollowsTheLayoutRulesOverManySeeds) {
    const BoardSetup setup = SixBySix();
    const int seeds = mapgen_test::SeedCount(12, 500);
    for (int seed = 1; seed <= seeds; ++seed) {
        SquareBoard board(headless, setup);
        ASSERT_EQ(board.Generate(static_cast<uint64_t>(seed)), "") << "seed " << seed;
        const auto& coords = board.generator->_outpostCoords;
        ASSERT_EQ(coords.size(), 20u);
        const auto outposts = board.generator->GETOutposts();
        ASSERT_EQ(outposts.size(), 20u);
        for (size_t n = 0; n < coords.size(); ++n) {
            const vec3 c = coords[n];
            SCOPED_TRACE("seed " + std::to_string(seed) + " outpost " + std::to_string(n));
            EXPECT_TRUE(IsCellCentre(c.x) && IsCellCentre(c.z)) << c.x << ", " << c.z;
            EXPECT_EQ(c.y, 0.0f);
            EXPECT_LT(std::fabs(c.x), 6.0f);
            EXPECT_LT(std::fabs(c.z), 6.0f);
            EXPECT_TRUE(Layout::InSector(Layout::HorizontalAngle(c), Grid::Sectors[n % 4]));
            for (const vec3& base : setup.bases) EXPECT_NE(c, base);
            EXPECT_EQ(outposts[n]->transform().position(), c);
            EXPECT_EQ(outposts[n]->transform().parent(), &board.generator->transform());
            for (size_t m = 0; m < n; ++m) {
                // Never the same cell, never across an edge; corners may touch.
                const vec3 d = glm::abs(coords[m] - c);
                // Neighbouring centres are one unit apart, so the sum is 0 for the same cell, 1
                // across an edge and 2 across a corner; the strict test refuses the first two.
                EXPECT_GT(d.x + d.z, 1.0f) << "next to outpost " << m;
            }
        }
    }
}

TEST_F(GenerateMapSquareTest, TheSameSeedPlacesTheSameOutposts) {
    std::vector<vec3> first;
    for (int run = 0; run < 2; ++run) {
        SquareBoard board(headless, SixBySix());
        ASSERT_EQ(board.Generate(42), "");
        if (run == 0)
            first = board.generator->_outpostCoords;
        else
            EXPECT_EQ(board.generator->_outpostCoords, first);
    }
}

TEST(SquareGridTest, APointFallsToTheCentreOfItsCell) {
    struct Case {
        vec3 q;
        vec3 centre;
    };
    // A point on a border belongs to the cell on its greater side: -1 goes to -0.5, while -1.0001
    // goes to -1.5. The height of the point is dropped.
    const Case cases[] = {
        {{-0.2f, 3.0f, 1.7f}, {-0.5f, 0, 1.5f}}, {{0.0f, 0, 0.0f}, {0.5f, 0, 0.5f}},
        {{-1.0f, 0, -1.0f}, {-0.5f, 0, -0.5f}},  {{-1.0001f, 0, 2.9999f}, {-1.5f, 0, 2.5f}},
        {{5.99f, 0, -5.99f}, {5.5f, 0, -5.5f}},
    };
    for (const auto& c : cases) EXPECT_EQ(Grid::CellCentre(c.q), c.centre) << c.q.x << ", " << c.q.z;
}

TEST(SquareGridTest, EdgeNeighboursAreRefusedDiagonalsAreNot) {
    const std::vector<vec3> placed{{0.5f, 0, 0.5f}};
    for (const vec3& c : {vec3(1.5f, 0, 0.5f), vec3(-0.5f, 0, 0.5f), vec3(0.5f, 0, 1.5f), vec3(0.5f, 0, -0.5f)})
        EXPECT_TRUE(Grid::HasNeighbor(placed, c)) << c.x << ", " << c.z;
    for (const vec3& c : {vec3(1.5f, 0, 1.5f), vec3(-0.5f, 0, -0.5f), vec3(2.5f, 0, 0.5f)})
        EXPECT_FALSE(Grid::HasNeighbor(placed, c)) << c.x << ", " << c.z;
}

TEST(SquareGridTest, QuadrantsRunInTheirOrder) {
    // (0.5, -0.5) is at 45 degrees, (0.5, 0.5) at -45: the first and the third outpost's quadrants.
    EXPECT_FLOAT_EQ(Layout::HorizontalAngle(vec3(0.5f, 0, -0.5f)), 45.0f);
    EXPECT_FLOAT_EQ(Layout::HorizontalAngle(vec3(0.5f, 0, 0.5f)), -45.0f);
    // The table's order is not a walk around the board: the quadrants centre on 45, 135, -45 and
    // -135 degrees. Running n to 7 goes through the table twice and so covers the wrap.
    const vec3 byQuadrant[] = {{0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    for (size_t n = 0; n < 8; ++n)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(
                Layout::InSector(Layout::HorizontalAngle(byQuadrant[k]), Layout::SectorForIndex(Grid::Sectors, n)),
                k == n % 4)
                << "outpost " << n << ", quadrant " << k;
}

// A two-by-two board: the first outpost can only go to (0.5, 0, -0.5); the second quadrant's only
// cell, (-0.5, 0, -0.5), shares an edge with it.
struct SmallBoardCase {
    const char* name;
    float half;
    vec3 redBase;
    int outposts;
    bool holds;
};

TEST_F(GenerateMapSquareTest, BasesNeighboursAndTheBoardDecideOnASmallBoard) {
    // At half 0.55 the cell centre at 0.5 is on the board, though a point 0.1 further out would be
    // at about 0.571 on each axis and off it. At 0.45 the centre itself is off. A base counts only
    // when it is equal to the centre, height included, as the rows with 0.1 and 0.52 show.
    const SmallBoardCase cases[] = {
        {"the first quadrant's cell", 1.0f, kFarBases[0], 1, true},
        {"a base exactly on the cell blocks it", 1.0f, vec3(0.5f, 0, -0.5f), 1, false},
        {"a base above the cell blocks nothing", 1.0f, vec3(0.5f, 0.1f, -0.5f), 1, true},
        {"a base off the cell centre blocks nothing", 1.0f, vec3(0.52f, 0, -0.5f), 1, true},
        {"the next quadrant's cell is an edge neighbour", 1.0f, kFarBases[0], 2, false},
        {"the board test looks at the centre itself, not further out", 0.55f, kFarBases[0], 1, true},
        {"a cell centre off the board", 0.45f, kFarBases[0], 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup setup;
        setup.outline = Square(c.half);
        setup.bases = kFarBases;
        setup.bases[0] = c.redBase;
        setup.numberOfOutposts = c.outposts;
        // The first quadrant holds a single cell, so the seed may change the draws but not the
        // outcome.
        for (uint64_t seed : {1u, 2u, 3u}) {
            SquareBoard board(headless, setup);
            const std::string error = board.Generate(seed);
            if (c.holds) {
                EXPECT_EQ(error, "");
                ASSERT_EQ(board.generator->_outpostCoords.size(), 1u);
                EXPECT_EQ(board.generator->_outpostCoords[0], vec3(0.5f, 0, -0.5f));
            } else {
                EXPECT_EQ(error.rfind("Map7: the board cannot hold " + std::to_string(c.outposts) + " outposts", 0), 0u)
                    << error;
                // A failure keeps what was placed before it, so records and clones must still
                // agree in number.
                EXPECT_EQ(board.generator->GETOutposts().size(), board.generator->_outpostCoords.size());
            }
        }
    }
}

TEST_F(GenerateMapSquareTest, AroundCentreKeepsEveryOutpostWithinThree) {
    BoardSetup setup = SixBySix();
    setup.aroundCentre = true;
    // Six always fit within 3 of the centre; eight fail on a few seeds in a hundred.
    setup.numberOfOutposts = 6;
    for (int seed = 1; seed <= mapgen_test::SeedCount(12, 500); ++seed) {
        SquareBoard board(headless, setup);
        ASSERT_EQ(board.Generate(static_cast<uint64_t>(seed)), "") << "seed " << seed;
        ASSERT_EQ(board.generator->_outpostCoords.size(), 6u);
        // The centre of the cell decides: (2.5, 1.5) has length 2.92 and may be used, (2.5, 2.5)
        // has 3.54 and may not.
        for (const vec3& c : board.generator->_outpostCoords) EXPECT_LE(glm::length(c), 3.0f) << "seed " << seed;
    }
}

TEST_F(GenerateMapSquareTest, CandidatesComeFromTheBoardsWorldBox) {
    // A board moved and stretched into the first quadrant, where its own untransformed box holds no cell.
    BoardSetup setup;
    setup.outline = Square(2.0f);
    setup.bases = kFarBases;
    setup.numberOfOutposts = 1;
    SquareBoard board(headless, setup);
    // Moved after the scene is built and before Generate, so the box must be worked out from the
    // current transform. Scaling turns x from -2..2 into -3..3 and z into -1..1; the move then
    // gives 0..6 and -4..-2.
    board.board->transform().SetPosition(vec3(3.0f, 0.0f, -3.0f));
    board.board->transform().SetLocalScale(vec3(1.5f, 1.0f, 0.5f));
    vec3 lo, hi;
    PlayScene::GenerateMapSquare::WorldBounds(*board.boardCollider, lo, hi);
    EXPECT_EQ(lo, vec3(0.0f, 0.0f, -4.0f));
    EXPECT_EQ(hi, vec3(6.0f, 0.0f, -2.0f));
    ASSERT_EQ(board.Generate(4), "");
    ASSERT_EQ(board.generator->_outpostCoords.size(), 1u);
    for (const vec3& c : board.generator->_outpostCoords) {
        EXPECT_GT(c.x, 0.0f);
        EXPECT_LT(c.x, 6.0f);
        EXPECT_GT(c.z, -4.0f);
        EXPECT_LT(c.z, -2.0f);
    }
}

TEST_F(GenerateMapSquareTest, AMissingGroupIsANamedError) {
    BoardSetup setup = SixBySix();
    setup.missingGroup = PlayScene::Alliance::Yellow;
    SquareBoard board(headless, setup, "Map4");
    const std::string error = board.Generate(1);
    EXPECT_NE(error.find("Map4"), std::string::npos) << error;
    EXPECT_NE(error.find("Yellow"), std::string::npos) << error;
    EXPECT_TRUE(board.generator->GETOutposts().empty());
}

TEST_F(GenerateMapSquareTest, ASecondCallPlacesNothingMoreAndAnswersItsManager) {
    BoardSetup setup = SixBySix();
    setup.numberOfOutposts = 8;
    SquareBoard board(headless, setup);
    ASSERT_EQ(board.Generate(9), "");
    const auto coords = board.generator->_outpostCoords;
    // The generator is called directly, with no new seed, so the random sequence simply runs on;
    // placing again would most likely change the list.
    board.generator->Generate();
    EXPECT_EQ(board.generator->_outpostCoords, coords);
    EXPECT_EQ(board.generator->GETOutposts().size(), 8u);
    PlayScene::IGenerateMap* asInterface = board.generator;
    EXPECT_EQ(asInterface->GetGameManager(), board.manager);
}

}  // namespace
