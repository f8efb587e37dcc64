/*
 * Runs the hexagon map generator on small scenes built in code and checks what it leaves behind.
 * HexBoard builds the board mesh, the bases, the groups and the generator; GenerateWithSeed then
 * seeds the random source, calls Generate and turns an engine error into text. The tests read the
 * recorded cells and positions, which run in placement order and match the clones index by index,
 * and compare them with the lattice and layout rules. Where a board cannot hold its outposts or a
 * group is absent, they check the error text and what was placed before it.
 */
#include "mapgen/GenerateMapHexagon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "mapgen/HexagonLattice.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "support/Headless.h"

using engine::vec3;
using PlayScene::Alliance;
using PlayScene::BoardLayout::Cell;
namespace Hex = PlayScene::HexagonLattice;
namespace Layout = PlayScene::BoardLayout;

namespace {

// Seeds per test: the quick count, or the soak count when the environment variable is exactly "1".
// The null check comes first because getenv returns null for an unset variable.
int SeedCount(int quick, int soak) {
    const char* env = std::getenv("QUILLMOOR_SOAK");
    return env && std::string(env) == "1" ? soak : quick;
}

// A flat disc in the x-z plane, as the board's mesh.
void MakeDisc(engine::MeshCollider& collider, float radius) {
    constexpr int segments = 64;
    std::vector<vec3> vertices{vec3(0.0f)};
    std::vector<uint32_t> indices;
    // A fan of triangles around vertex 0, with the rim at indices 1 to 64. The modulo closes the
    // disc: for k = 63 the last corner is 1 + 64 % 64 = 1. The rim is a polygon inside the circle,
    // so the board does not reach past the given radius.
    for (int k = 0; k < segments; ++k) {
        const float a = 2.0f * engine::math::kPi * static_cast<float>(k) / segments;
        vertices.emplace_back(radius * std::cos(a), 0.0f, radius * std::sin(a));
        indices.insert(indices.end(),
                       {0u, static_cast<uint32_t>(1 + k), static_cast<uint32_t>(1 + (k + 1) % segments)});
    }
    collider.SetMesh(std::move(vertices), std::move(indices));
}

struct BoardSetup {
    float boardRadius = 8.0f;
    int numberOfOutposts = 20;
    bool aroundCentre = false;
    // The six bases, Red first; the default ring keeps them off the lattice.
    std::vector<vec3> bases = {{6.0f, 0, -1.0f}, {1.0f, 0, -6.0f}, {-5.0f, 0, -3.0f},
                               {-6.0f, 0, 1.0f}, {-1.0f, 0, 6.0f}, {5.0f, 0, 3.0f}};
    // A colour left without a group.
    std::optional<Alliance> missingGroup;
    vec3 templateEuler{0.0f};
};

// Far away, blocking nothing.
const vec3 kFarBase(40.0f, 0.0f, 40.0f);

// A board, its six groups and bases, a match manager that never runs its set-up (inactive object),
// and the generator.
class HexBoard {
public:
    HexBoard(support::Headless& headless, const BoardSetup& setup, const std::string& sceneName = "Map7") {
        headless.Build(
            [&](engine::Scene& scene) {
                auto* managerObject = scene.CreateGameObject("Manager");
                managerObject->SetActive(false);
                manager = managerObject->AddComponent<PlayScene::GameManager>();
                // The prefab's function is kept in the manager and can run long after this
                // constructor, when a temporary setup has been destroyed. It therefore captures
                // its own copy of the angles; a captured reference to setup would dangle.
                const vec3 euler = setup.templateEuler;
                manager->outpostTemplate =
                    engine::Prefab{"Outpost", [euler](engine::Scene& s, engine::Transform* parent) {
                                       auto* o = s.CreateGameObject("Outpost", parent);
                                       o->transform().SetLocalEulerAngles(euler);
                                       o->AddComponent<PlayScene::Outpost>();
                                       return o;
                                   }};
                for (int k = 0; k < 6; ++k) {
                    const auto colour = static_cast<Alliance>(k);
                    // An empty optional compares unequal to every colour, so by default six groups
                    // are built. A skipped colour gets neither base nor group, and the groups
                    // after it move up one place in the list.
                    if (setup.missingGroup == colour) continue;
                    auto* base = scene.CreateGameObject(std::string("Base") + PlayScene::AllianceName(colour));
                    base->transform().SetPosition(setup.bases[static_cast<size_t>(k)]);
                    auto* groupObject =
                        scene.CreateGameObject(PlayScene::AllianceName(colour), &managerObject->transform());
                    auto* group = groupObject->AddComponent<PlayScene::AllianceGroup>();
                    group->alliance = colour;
                    group->base = base;
                    manager->allianceGroups.push_back(group);
                }
                auto* board = scene.CreateGameObject("Board");
                boardCollider = board->AddComponent<engine::MeshCollider>();
                MakeDisc(*boardCollider, setup.boardRadius);

                generator = scene.CreateGameObject("Generator")->AddComponent<PlayScene::GenerateMapHexagon>();
                generator->gM = manager;
                generator->boardObject = board;
                generator->numberOfOutposts = setup.numberOfOutposts;
                generator->generateAroundCenter = setup.aroundCentre;
            },
            sceneName);
    }

    PlayScene::GameManager* manager = nullptr;
    PlayScene::GenerateMapHexagon* generator = nullptr;
    engine::MeshCollider* boardCollider = nullptr;
};

class GenerateMapHexagonTest : public ::testing::Test {
protected:
    support::Headless headless;
};

// Runs the generator for one seed; returns the error text, empty when it succeeded.
std::string GenerateWithSeed(HexBoard& board, uint64_t seed) {
    // Seeding comes directly before generating, so that nothing drawn while the board was built
    // can shift the sequence. An exception of another type passes through and fails the test.
    engine::Random::InitState(seed);
    try {
        board.generator->Generate();
    } catch (const engine::Error& e) {
        return e.what();
    }
    return {};
}

TEST_F(GenerateMapHexagonTest, PlacementFollowsTheLayoutRulesOverManySeeds) {
    const BoardSetup setup;
    const int seeds = SeedCount(12, 500);
    for (int seed = 1; seed <= seeds; ++seed) {
        HexBoard board(headless, setup);
        // The assertions on the error and the sizes stop the test, because the loop below indexes
        // three lists up to 19.
        ASSERT_EQ(GenerateWithSeed(board, static_cast<uint64_t>(seed)), "") << "seed " << seed;
        auto* gen = board.generator;
        ASSERT_EQ(gen->_outpostCoords.size(), 20u) << "seed " << seed;
        ASSERT_EQ(gen->_allPos.size(), 20u);
        const std::vector<PlayScene::Outpost*> outposts = gen->GETOutposts();
        ASSERT_EQ(outposts.size(), 20u);

        for (size_t n = 0; n < 20; ++n) {
            const vec3 p = gen->_outpostCoords[n];
            const Cell cell = gen->_allPos[n];
            SCOPED_TRACE("seed " + std::to_string(seed) + " outpost " + std::to_string(n));
            EXPECT_EQ(p, Hex::CellCentre(cell));
            EXPECT_GE(cell.i, -25);
            EXPECT_LE(cell.i, 25);
            EXPECT_GE(cell.j, -25);
            EXPECT_LE(cell.j, 25);
            EXPECT_EQ(p.y, 0.0f);
            // Outposts take the six sectors in turn: outpost 7 must lie in sector 7 % 6 = 1.
            EXPECT_TRUE(Layout::InSector(Layout::HorizontalAngle(p), Hex::Sectors[n % 6]));
            // The generator tests a point 0.1 further out than the cell, so the cell must stay
            // that far inside the rim; the 1e-4 allows for rounding.
            EXPECT_LE(glm::length(p) + 0.1f, setup.boardRadius + 1e-4f);
            EXPECT_TRUE(Layout::ClearOfBases(p, setup.bases));
            // The clones come in placement order, under the generator.
            EXPECT_LT(glm::distance(outposts[n]->transform().position(), p), 1e-5f);
            EXPECT_EQ(outposts[n]->transform().parent(), &gen->transform());
            // Each pair is compared once, later against earlier, on whole cell indices, so no
            // tolerance is needed.
            for (size_t m = 0; m < n; ++m) {
                const Cell other = gen->_allPos[m];
                EXPECT_FALSE(other == cell);
                for (const Cell& around : Hex::Neighbours(other)) EXPECT_FALSE(around == cell) << "next to " << m;
            }
        }
    }
}

TEST_F(GenerateMapHexagonTest, TheSameSeedPlacesTheSameOutposts) {
    std::vector<Cell> first;
    for (int run = 0; run < 2; ++run) {
        // Each run builds a fresh board, so equal cells come from the seed and not from state kept
        // in the generator.
        HexBoard board(headless, BoardSetup{});
        ASSERT_EQ(GenerateWithSeed(board, 42), "");
        if (run == 0)
            first = board.generator->_allPos;
        else
            EXPECT_EQ(board.generator->_allPos, first);
    }
}

TEST_F(GenerateMapHexagonTest, AroundCentreKeepsEveryOutpostWithinThree) {
    BoardSetup setup;
    setup.aroundCentre = true;
    // Five always fit within 3 of the centre; a sixth fails on about one seed in five.
    setup.numberOfOutposts = 5;
    for (int seed = 1; seed <= SeedCount(12, 500); ++seed) {
        HexBoard board(headless, setup);
        ASSERT_EQ(GenerateWithSeed(board, static_cast<uint64_t>(seed)), "") << "seed " << seed;
        ASSERT_EQ(board.generator->_outpostCoords.size(), 5u);
        for (const vec3& p : board.generator->_outpostCoords) EXPECT_LE(glm::length(p), 3.0f) << "seed " << seed;
    }
}

// A tiny board on which sector 0 offers two cells only: the centre (0, 0), angle 0, and (-1, 1), angle 30.
struct TinyBoardCase {
    const char* name;
    float boardRadius;
    std::vector<vec3> specialBases;  // the rest of the six stand far away
    std::optional<Cell> placed;      // nothing: the board cannot hold its outpost
};

TEST_F(GenerateMapHexagonTest, BasesAndTheOutwardBoardTestDecideBetweenTheCentreCells) {
    const vec3 centre(0.0f);
    const vec3 side = Hex::CellCentre({-1, 1});
    // The rows use two distances. A radius of 1.12 still holds (-1, 1) but not the point 0.1
    // further out, while 1.25 holds both. A base blocks a cell at 0.01 from its centre and no
    // longer at 0.02.
    const TinyBoardCase cases[] = {
        {"a base on the centre leaves (-1, 1)", 1.25f, {centre}, Cell{-1, 1}},
        {"a base on (-1, 1) leaves the centre", 1.25f, {side}, Cell{0, 0}},
        {"a base 0.02 from the centre blocks nothing", 1.25f, {side, vec3(0.02f, 0, 0)}, Cell{0, 0}},
        {"a base 0.01 from the centre blocks it", 1.25f, {side, vec3(0.01f, 0, 0)}, std::nullopt},
        {"(-1, 1) is on the board but its outward test point is not", 1.12f, {centre}, std::nullopt},
        {"both cells blocked", 1.25f, {centre, side}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup setup;
        setup.boardRadius = c.boardRadius;
        setup.numberOfOutposts = 1;
        // Six far bases first, then the case's own ones over the first entries, so a case may list
        // six at most.
        setup.bases.assign(6, kFarBase);
        for (size_t k = 0; k < c.specialBases.size(); ++k) setup.bases[k] = c.specialBases[k];
        // At most one cell is free in each case, so the result must not depend on the seed.
        for (uint64_t seed : {1u, 2u, 3u}) {
            HexBoard board(headless, setup);
            // The candidate itself always lies on the board.
            engine::RaycastHit hit;
            // A ray dropped from 5 above the cell proves that the mesh holds it, so a refusal
            // comes from a base or the outward point.
            ASSERT_TRUE(board.boardCollider->Raycast(engine::Ray(side + vec3(0, 5, 0), vec3(0, -1, 0)), hit, 10.0f));
            const std::string error = GenerateWithSeed(board, seed);
            if (c.placed) {
                EXPECT_EQ(error, "");
                ASSERT_EQ(board.generator->_allPos.size(), 1u);
                EXPECT_EQ(board.generator->_allPos[0], *c.placed);
            } else {
                EXPECT_NE(error.find("Map7"), std::string::npos) << error;
                EXPECT_NE(error.find("cannot hold 1 outposts"), std::string::npos) << error;
                EXPECT_TRUE(board.generator->_allPos.empty());
            }
        }
    }
}

TEST_F(GenerateMapHexagonTest, ABoardTooSmallForItsOutpostsStopsWithAnErrorNamingTheMap) {
    BoardSetup setup;
    setup.boardRadius = 3.0f;
    setup.numberOfOutposts = 40;
    HexBoard board(headless, setup, "Map3");
    const std::string error = GenerateWithSeed(board, 5);
    // A search from the end limited to position 0 can match only at the start, so the text must
    // begin with the scene's name.
    EXPECT_EQ(error.rfind("Map3: ", 0), 0u) << error;
    // Outposts placed before the failure stay: between 1 and 39 are recorded, each with its clone.
    EXPECT_GT(board.generator->_outpostCoords.size(), 0u);
    EXPECT_LT(board.generator->_outpostCoords.size(), 40u);
    EXPECT_EQ(board.generator->GETOutposts().size(), board.generator->_outpostCoords.size());
}

TEST_F(GenerateMapHexagonTest, ASecondCallPlacesNothingMore) {
    BoardSetup setup;
    setup.numberOfOutposts = 8;
    HexBoard board(headless, setup);
    ASSERT_EQ(GenerateWithSeed(board, 9), "");
    const auto cells = board.generator->_allPos;
    // Called without reseeding and outside the helper: new draws would most likely differ from the
    // first ones, and an error would fail the test instead of becoming text.
    board.generator->Generate();
    EXPECT_EQ(board.generator->_allPos, cells);
    EXPECT_EQ(board.generator->GETOutposts().size(), 8u);
}

TEST_F(GenerateMapHexagonTest, ClonesKeepTheTemplateRotation) {
    BoardSetup setup;
    setup.numberOfOutposts = 3;
    setup.templateEuler = vec3(0.0f, 30.0f, 0.0f);
    HexBoard board(headless, setup);
    ASSERT_EQ(GenerateWithSeed(board, 3), "");
    for (PlayScene::Outpost* o : board.generator->GETOutposts())
        EXPECT_NEAR(engine::math::Angle(o->transform().rotation(), engine::math::Euler(0, 30, 0)), 0.0f, 1e-3f);
}

TEST_F(GenerateMapHexagonTest, AMissingGroupIsANamedError) {
    BoardSetup setup;
    setup.missingGroup = Alliance::Purple;
    HexBoard board(headless, setup);
    const std::string error = GenerateWithSeed(board, 1);
    EXPECT_NE(error.find("Map7"), std::string::npos) << error;
    EXPECT_NE(error.find("Purple"), std::string::npos) << error;
    // The absent group must be reported before the first clone is made.
    EXPECT_TRUE(board.generator->GETOutposts().empty());
}

TEST_F(GenerateMapHexagonTest, AnswersItsMatchManager) {
    HexBoard board(headless, BoardSetup{});
    EXPECT_EQ(board.generator->GetGameManager(), board.manager);
    PlayScene::IGenerateMap* asInterface = board.generator;
    EXPECT_EQ(asInterface->GetGameManager(), board.manager);
}

}  // namespace
