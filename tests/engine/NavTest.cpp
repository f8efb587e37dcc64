/*
 * Covers walking on a navigation mesh in three layers: the mesh built from triangles, with its
 * point, ray and path queries; the cache that keeps built meshes in memory and on disk; and agents
 * that the NavWorld crowd moves over the mesh. The agent tests build a scene through Board, fetch
 * agents by name, set destinations and then step the harness until something holds or time runs
 * out. The boards are flat squares, some with a hole, so expected distances can be worked out by
 * hand. The walkable area ends about 0.1 inside an edge with the default settings, and many of the
 * expected numbers come from that.
 */
#include <gtest/gtest.h>

#include <DetourNavMeshQuery.h>

#include <stdlib.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Three indices make a triangle, each counting into vertices; this is the form that both
// NavMesh::Build and NavWorld::Build take.
struct Triangles {
    std::vector<vec3> vertices;
    std::vector<int> indices;
};

// A flat square board, -half..half in x and z.
Triangles Square(float half, float y = 0.0f) {
    // Two triangles split along the diagonal from corner 0 to corner 2, wound so that their
    // normals point up.
    return {{{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}}, {0, 2, 1, 0, 3, 2}};
}

// A flat square board with a square hole of half size `hole` in the middle.
Triangles SquareWithHole(float half, float hole) {
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, in the same order round the
    // board. The ring between them is four strips of two triangles, 8 in all, with the hole left
    // uncovered.
    Triangles t;
    const float o[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (auto& c : o) t.vertices.emplace_back(c[0], 0.0f, c[1]);
    for (auto& c : o) t.vertices.emplace_back(c[0] * hole / half, 0.0f, c[1] * hole / half);
    for (int k = 0; k < 4; ++k) {
        // The remainder closes the ring: at k = 3 the strip runs from corners 3 and 7 back to 0
        // and 4.
        const int o0 = k, o1 = (k + 1) % 4, i0 = 4 + k, i1 = 4 + (k + 1) % 4;
        t.indices.insert(t.indices.end(), {o0, i1, o1, o0, i0, i1});
    }
    return t;
}

// The transform is placed before the component is added, so the agent has its starting point from
// the outset and not the origin.
NavAgent* MakeAgent(Scene& s, const std::string& name, const vec3& at, float stoppingDistance = 0.0f) {
    GameObject* go = s.CreateGameObject(name);
    go->transform().SetPosition(at);
    auto* agent = go->AddComponent<NavAgent>();
    agent->stoppingDistance = stoppingDistance;
    return agent;
}

// Distance over the ground, leaving height out: (0, 1, 0) to (3, 0, 4) is 5.
float Flat(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavTest : public ::testing::Test {
protected:
    support::Headless h;

    // The mesh is built before fill runs, so agents made there find it ready. The builder holds
    // copies of both arguments and does not lean on temporaries such as Square(5.0f). An empty
    // fill is skipped because calling an empty std::function throws.
    Scene& Board(const Triangles& board, const std::function<void(Scene&)>& fill = {}) {
        return h.Build([=](Scene& s) {
            s.System<NavWorld>().Build(board.vertices, board.indices);
            if (fill) fill(s);
        });
    }
    // The name must be one that the current board's fill gave out. A pointer fetched here belongs
    // to that scene and is fetched again after another Board call.
    NavAgent* Agent(const std::string& name) { return h.Find(name)->GetComponent<NavAgent>(); }
    NavWorld& World() { return h.scene().System<NavWorld>(); }
};

// --- The mesh ---------------------------------------------------------------------------------------

TEST_F(NavTest, BadTrianglesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        Triangles input;
        const char* message;
    };
    // Some numbers behind the cases: index 3 is one past the last of three vertices; the wall
    // leans about 76 degrees from level; and the small square is 0.16 wide, so taking 0.1 off both
    // sides leaves nothing to stand on.
    const std::vector<Case> cases = {
        {"empty", {}, "no triangles"},
        {"ragged", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}}, "not a multiple of 3"},
        {"out of range", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}}, "out of range"},
        {"walls only", {{{0, 0, 0}, {4, 0, 0}, {0, 4, 1}}, {0, 1, 2}}, "no walkable area"},
        {"no extent", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 2}}, "no extent"},
        {"smaller than a figure", Square(0.08f), "no walkable area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            NavMesh::Build(c.input.vertices, c.input.indices);
            ADD_FAILURE() << "built";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(NavTest, EitherWindingIsWalkableAndTheSurfaceKeepsItsHeight) {
    for (float y : {0.0f, 1.5f}) {
        Triangles up = Square(3.0f, y);
        Triangles down = up;
        // Swapping the last two corners of a triangle turns it over: 0, 2, 1 becomes 0, 1, 2 and
        // faces down.
        std::swap(down.indices[1], down.indices[2]);
        std::swap(down.indices[4], down.indices[5]);
        for (const Triangles* t : {&up, &down}) {
            auto mesh = NavMesh::Build(t->vertices, t->indices);
            auto p = mesh->SamplePosition(vec3(1.0f, y + 0.4f, -1.0f), 1.0f);
            ASSERT_TRUE(p);
            // Height may be off by about a hundredth, but x and z must come back as asked, because
            // the point lies straight above the walkable area.
            EXPECT_NEAR(p->y, y, 0.011f);
            EXPECT_FLOAT_EQ(p->x, 1.0f);
            EXPECT_FLOAT_EQ(p->z, -1.0f);
        }
    }
}

TEST_F(NavTest, SamplePositionFindsTheNearestPointWithinReach) {
    auto mesh = NavMesh::Build(Square(5.0f).vertices, Square(5.0f).indices);
    // The walkable area keeps a figure's radius off the rim.
    auto rim = mesh->SamplePosition(vec3(6.0f, 0.0f, 0.0f), 2.0f);
    ASSERT_TRUE(rim);
    EXPECT_NEAR(rim->x, 4.9f, 0.06f);
    EXPECT_NEAR(rim->z, 0.0f, 1e-4f);
    // The nearest point is at x 4.9, which is 1.1 away: within the reach of 2 above, beyond the
    // reach of 1 here.
    EXPECT_FALSE(mesh->SamplePosition(vec3(6.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_FALSE(mesh->SamplePosition(vec3(0.0f, 3.0f, 0.0f), 2.0f));
}

// A board built again loads the mesh made the first time; other triangles or settings are built afresh.
TEST_F(NavTest, ABoardBuiltAgainIsTheSameMeshAndAChangedOneIsBuiltAfresh) {
    const Triangles plain = Square(5.0f);
    const Triangles holed = SquareWithHole(5.0f, 1.5f);
    NavMeshSettings wide;
    wide.agentRadius = 0.3f;
    auto first = NavMesh::Build(plain.vertices, plain.indices);
    // Read out now because first is dropped before the comparison.
    const int polygons = first->polygonCount();
    const vec3 low = first->boundsMin(), high = first->boundsMax();
    auto withHole = NavMesh::Build(holed.vertices, holed.indices);
    auto wider = NavMesh::Build(plain.vertices, plain.indices, wide);
    auto again = NavMesh::Build(plain.vertices, plain.indices);
    first.reset();  // the second must not lean on the first one's data

    EXPECT_EQ(again->polygonCount(), polygons);
    EXPECT_EQ(again->boundsMin(), low);
    EXPECT_EQ(again->boundsMax(), high);
    EXPECT_TRUE(again->SamplePosition(vec3(0.0f), 0.05f));
    std::vector<vec3> corners;
    EXPECT_EQ(again->CalculatePath(vec3(-4, 0, 0), vec3(4, 0, 0), corners), NavPathStatus::Complete);
    // Two corners, start and end, mean a straight line with no bend.
    EXPECT_EQ(corners.size(), 2u);

    // The hole reaches 1.5 from the middle, so nothing walkable lies within 0.05 of it. Had the
    // plain board's mesh been handed out for this one, a point would be found.
    EXPECT_FALSE(withHole->SamplePosition(vec3(0.0f), 0.05f));
    const auto rim = again->SamplePosition(vec3(6.0f, 0.0f, 0.0f), 2.0f);
    const auto widerRim = wider->SamplePosition(vec3(6.0f, 0.0f, 0.0f), 2.0f);
    ASSERT_TRUE(rim && widerRim);
    EXPECT_NEAR(rim->x, 4.9f, 0.06f);
    // The wider radius shows in the rim: 5 - 0.3 = 4.7, against 4.9 with the default settings.
    EXPECT_NEAR(widerRim->x, 4.7f, 0.06f);
}

// What a mesh answers: two meshes that answer alike are taken for the same.
struct Answers {
    int polygons = 0;
    vec3 low{0.0f}, high{0.0f};
    std::optional<vec3> nearHole;
    std::vector<vec3> corners;
    // The comparison is exact, floats included: a mesh read from disk has to answer the same as
    // the built one, not nearly the same.
    bool operator==(const Answers&) const = default;
};

// The sample point lies in the hole but off its middle, where the four sides would be equally
// near; from (0.2, 0.1) the +x side is nearest. The path runs corner to corner, so the hole stands
// in its way and the bends become part of the answer.
Answers Ask(const NavMesh& mesh) {
    Answers a{
        mesh.polygonCount(), mesh.boundsMin(), mesh.boundsMax(), mesh.SamplePosition(vec3(0.2f, 0, 0.1f), 2.0f), {}};
    mesh.CalculatePath(vec3(-4, 0, -4), vec3(4, 0, 4), a.corners);
    return a;
}

// Reads the raw bytes, without line-end translation. A file that cannot be opened gives an empty
// string, which is why the test checks that what it kept is not empty.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A board kept in the cache folder serves the next run as it was kept; a file cut short, empty, flipped,
// not ours or of another board is built again, named in a log line and replaced; a folder that cannot be
// written costs nothing but the line.
TEST_F(NavTest, ABoardKeptOnDiskServesTheNextRunAndADamagedFileIsBuiltAgain) {
    // mkdtemp replaces the X's in the string itself, so the folder path is taken from the pattern
    // only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-nav-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const Triangles holed = SquareWithHole(5.0f, 1.5f), plain = Square(5.0f);
    // Meshes built earlier in this process are remembered. Without forgetting them, the board
    // could come from memory and no file would be written.
    NavMesh::ForgetBuilt();
    const Answers expected = Ask(*NavMesh::Build(holed.vertices, holed.indices, {}, folder / "holed"));
    NavMesh::Build(plain.vertices, plain.indices, {}, folder / "plain");
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "holed")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << "one file, and nothing left aside";
    const std::filesystem::path file = kept[0];
    const std::string good = ReadAll(file);
    std::string otherBoard;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "plain")) otherBoard = ReadAll(entry.path());
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(otherBoard.empty());

    std::string flipped = good;
    // Changes a single bit in the middle and leaves the length alone, so the damage cannot be
    // noticed by size.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"as kept", good},
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"one byte flipped", flipped},
        {"not ours", "QNAV and then some words that are no mesh at all"},
        {"of another board", otherBoard},
    };
    // A time two days back makes writing visible: a file written again would carry the present
    // time.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream closes at the end of this statement. The time is set after that,
        // since the write itself would renew it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        std::filesystem::last_write_time(file, old);
        // Forgotten again for each case, so that Build has to turn to the file.
        NavMesh::ForgetBuilt();
        std::vector<std::string> lines;
        Log::SetSink([&](Log::Level, const std::string& line) { lines.push_back(line); });
        const auto mesh = NavMesh::Build(holed.vertices, holed.indices, {}, folder / "holed");
        Log::SetSink({});
        EXPECT_EQ(Ask(*mesh), expected);
        // Whatever was in the file, it ends up byte for byte as first kept, so building and
        // writing the same board must give the same bytes.
        EXPECT_EQ(ReadAll(file), good);
        if (c.bytes == good) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(std::filesystem::last_write_time(file), old) << "read, not built and written again";
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        }
    }

    // A cache folder under a plain file.
    std::ofstream(folder / "blocked") << "x";
    NavMesh::ForgetBuilt();
    std::vector<std::string> lines;
    Log::SetSink([&](Log::Level, const std::string& line) { lines.push_back(line); });
    // "blocked" is a plain file, so no folder can be made beneath it, whatever rights the test
    // runs with.
    const auto mesh = NavMesh::Build(holed.vertices, holed.indices, {}, folder / "blocked" / "cache");
    Log::SetSink({});
    // The mesh itself must still come out whole; only the keeping of it fails.
    EXPECT_EQ(Ask(*mesh), expected);
    EXPECT_FALSE(lines.empty());
    std::filesystem::remove_all(folder);
}

// Locating a point gives what Detour's own search of the whole box gives, polygon and point alike: on the
// floor, on polygon edges and corners, on a raised step, beside the board and above it.
TEST_F(NavTest, LocateAnswersAsTheWholeBoxSearchDoes) {
    Triangles board = SquareWithHole(4.0f, 1.0f);
    const Triangles step = Square(0.8f, 0.04f);  // within climbing height of the floor
    // Taken before the step's vertices are added: the board has 8, so the step's indices 0 to 3
    // become 8 to 11.
    const int base = static_cast<int>(board.vertices.size());
    for (vec3 v : step.vertices) board.vertices.push_back(v + vec3(2.5f, 0.0f, 2.5f));
    for (int i : step.indices) board.indices.push_back(base + i);
    const auto mesh = NavMesh::Build(board.vertices, board.indices);
    const vec3 extents = mesh->locateExtents();
    // Counts the points that found a polygon, so the test cannot pass by finding nothing on both
    // sides. The grid steps, 1/16 and 3/16, are exact in binary, so the second pass asks for the
    // very same points as the first.
    int found = 0;
    // Asked twice: the second time the answers it remembers, for points close enough to share its memory.
    for (int pass = 0; pass < 2; ++pass)
        for (float x = -5.0f; x <= 5.0f; x += 0.0625f)
            for (float z = -5.0f; z <= 5.0f; z += 0.1875f)
                for (float y : {0.0f, 0.03f, 0.5f}) {
                    const vec3 p(x, y, z);
                    dtPolyRef wideRef = 0;
                    float wide[3] = {0, 0, 0};
                    // Detour takes the point and the box's half sizes as three floats in a row,
                    // hence the addresses of x. A reference of 0 means no polygon was found.
                    mesh->query()->findNearestPoly(&p.x, &extents.x, &mesh->filter(), &wideRef, wide);
                    // A value that no answer could have: when nothing is found, Locate must leave
                    // it untouched.
                    vec3 nearest(-99.0f);
                    const unsigned int ref = mesh->Locate(p, extents, nearest);
                    // Asked twice in a row here, so the answer must also hold straight after it
                    // was given.
                    if (pass == 1) EXPECT_EQ(mesh->Locate(p, extents, nearest), ref);
                    ASSERT_EQ(ref, wideRef) << x << " " << y << " " << z;
                    if (!ref) {
                        EXPECT_EQ(nearest, vec3(-99.0f));
                        continue;
                    }
                    ++found;
                    EXPECT_EQ(nearest, vec3(wide[0], wide[1], wide[2])) << x << " " << y << " " << z;
                }
    EXPECT_GT(found, 2000);
    // The same point asked with another box is another question.
    const vec3 beside(5.5f, 0.0f, 0.0f);
    vec3 nearest(-99.0f);
    // The walkable edge is at x 3.9, 1.6 from the point: outside a box of 0.1, inside one of 2.
    // Asking small, large, small shows that neither answer is handed out for the other box.
    EXPECT_EQ(mesh->Locate(beside, vec3(0.1f), nearest), 0u);
    EXPECT_NE(mesh->Locate(beside, vec3(2.0f), nearest), 0u);
    EXPECT_EQ(mesh->Locate(beside, vec3(0.1f), nearest), 0u);
}

TEST_F(NavTest, PathsAndRaysGoAroundAHole) {
    const Triangles board = SquareWithHole(5.0f, 1.5f);
    auto mesh = NavMesh::Build(board.vertices, board.indices);
    std::vector<vec3> corners;
    ASSERT_EQ(mesh->CalculatePath(vec3(-4, 0, 0.2f), vec3(4, 0, 0), corners), NavPathStatus::Complete);
    // Three corners or more: going round the hole takes at least one bend between start and end.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(Flat(corners.front(), vec3(-4, 0, 0.2f)), 0.0f, 1e-3f);
    EXPECT_NEAR(Flat(corners.back(), vec3(4, 0, 0)), 0.0f, 1e-3f);
    for (const vec3& c : corners) EXPECT_FALSE(std::abs(c.x) < 1.5f && std::abs(c.z) < 1.5f);

    NavMeshHit hit;
    // True means a wall was hit. The ray stops where the walkable area ends, 0.1 before the hole
    // at x -1.5, and the normal points back towards where it came from.
    EXPECT_TRUE(mesh->Raycast(vec3(-4, 0, 0), vec3(4, 0, 0), hit));
    EXPECT_NEAR(hit.position.x, -1.6f, 0.07f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    // At z 3 the way past the hole is open: the answer is false and the hit position is the end of
    // the ray.
    EXPECT_FALSE(mesh->Raycast(vec3(-4, 0, 3), vec3(4, 0, 3), hit));
    EXPECT_NEAR(hit.position.x, 4.0f, 1e-3f);
    EXPECT_EQ(mesh->CalculatePath(vec3(-4, 0, 0), vec3(40, 0, 0), corners), NavPathStatus::Invalid);
}

// --- Agents -----------------------------------------------------------------------------------------

TEST_F(NavTest, AnAgentReachesItsDestinationAndStandsStill) {
    for (float stopping : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(stopping);
        const vec3 goal(3.0f, 0.0f, 2.0f);
        Board(Square(5.0f), [&](Scene& s) { MakeAgent(s, "a", vec3(-3, 0, -3), stopping); });
        NavAgent* a = Agent("a");
        ASSERT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->SetDestination(goal));
        EXPECT_EQ(a->destination(), goal);

        bool turned = false;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                // The condition is asked again as the agent walks, so it also serves to look at
                // the facing. Only speeds above 1 count, where the direction is clear; a dot
                // product over 0.95 means within about 18 degrees.
                const vec3 v = a->velocity();
                if (glm::length(v) > 1.0f)
                    turned = turned || glm::dot(a->transform().forward(), glm::normalize(v)) > 0.95f;
                return a->arrived();
            },
            10.0f));
        EXPECT_TRUE(turned);
        EXPECT_EQ(a->velocity(), vec3(0.0f));
        // With a stopping distance of 0 this asks for exactly 0, not just a small rest.
        EXPECT_LE(a->remainingDistance(), stopping);
        EXPECT_FALSE(a->pathPending());
        EXPECT_TRUE(a->hasPath());
        EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
        if (stopping == 0.0f) {
            EXPECT_LT(glm::distance(a->transform().position(), goal), 1e-3f);
        }
        EXPECT_GT(Flat(a->transform().position(), goal), stopping - 0.1f);  // it stopped, rather than walked on

        // It stays put, and asking again for the same place changes nothing.
        const vec3 at = a->transform().position();
        // A caller may set the same destination every frame; that must not start a standing agent
        // off again.
        for (int i = 0; i < 30; ++i) {
            EXPECT_TRUE(a->SetDestination(goal));
            h.Step();
            ASSERT_EQ(a->velocity(), vec3(0.0f));
        }
        EXPECT_EQ(a->transform().position(), at);
        EXPECT_EQ(at.y, 0.0f);
    }
}

TEST_F(NavTest, PathIsPendingUntilTheCrowdPlansIt) {
    Board(Square(5.0f), [](Scene& s) { MakeAgent(s, "a", vec3(-4, 0, 0)); });
    NavAgent* a = Agent("a");
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_TRUE(a->path().empty());

    ASSERT_TRUE(a->SetDestination(vec3(4, 0, 1)));
    // SetDestination only files the request; the path comes when the crowd is stepped.
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    // Infinity while the path is pending keeps a test such as "remaining distance within reach"
    // from reading as arrived; without a destination the value is 0.
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());

    ASSERT_TRUE(h.StepUntil([&] { return !a->pathPending(); }, 0.2f));
    EXPECT_TRUE(a->hasPath());
    const std::vector<vec3> corners = a->path();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners.front(), a->transform().position());
    EXPECT_LT(Flat(corners.back(), vec3(4, 0, 1)), 1e-3f);
    EXPECT_NEAR(a->remainingDistance(), Flat(a->transform().position(), vec3(4, 0, 1)), 0.1f);

    // Nowhere near the mesh: refused, and the old destination stands.
    EXPECT_FALSE(a->SetDestination(vec3(40, 0, 40)));
    EXPECT_EQ(a->destination(), vec3(4, 0, 1));
    EXPECT_TRUE(a->hasPath());
}

TEST_F(NavTest, AnAgentWalksAroundAHoleAndNeverIntoIt) {
    Board(SquareWithHole(5.0f, 1.5f), [](Scene& s) { MakeAgent(s, "a", vec3(-4, 0, 0.3f)); });
    NavAgent* a = Agent("a");
    ASSERT_TRUE(a->SetDestination(vec3(4, 0, 0)));
    // Time for the crowd to plan, with the agent still close to its start.
    h.Step(3);
    // The straight line is just over 8.0, while the way round the hole's corners, kept 0.1 off, is
    // about 8.8. More than 8.2 therefore means the distance is measured along the path.
    EXPECT_GT(a->remainingDistance(), 8.2f);
    EXPECT_GE(a->path().size(), 3u);
    ASSERT_TRUE(h.StepUntil(
        [&] {
            const vec3 p = a->transform().position();
            // Asked as the agent moves. The mesh ends 1.6 from the middle; 1.55 allows a little
            // slack and still lies outside the hole.
            EXPECT_FALSE(std::abs(p.x) < 1.55f && std::abs(p.z) < 1.55f) << p.x << "," << p.z;
            return a->arrived();
        },
        10.0f));
}

TEST_F(NavTest, ResetPathStopsAtOnce) {
    Board(Square(5.0f), [](Scene& s) { MakeAgent(s, "a", vec3(-4, 0, 0)); });
    NavAgent* a = Agent("a");
    a->SetDestination(vec3(4, 0, 0));
    h.StepSeconds(0.5f);
    // The agent has to be under way, or the stop below would prove nothing.
    ASSERT_GT(glm::length(a->velocity()), 1.0f);

    a->ResetPath();
    // Zero straight after the call, with no step in between.
    EXPECT_EQ(a->velocity(), vec3(0.0f));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    const vec3 at = a->transform().position();
    h.Step(30);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_EQ(a->velocity(), vec3(0.0f));
}

TEST_F(NavTest, AStoppedAgentHoldsItsPathAndWalksOnWhenReleased) {
    Board(Square(5.0f), [](Scene& s) { MakeAgent(s, "a", vec3(-4, 0, 0)); });
    NavAgent* a = Agent("a");
    a->SetDestination(vec3(4, 0, 0));
    h.StepSeconds(0.5f);
    a->isStopped = true;
    // The velocity reads zero at once, and the resting position is taken one step later.
    EXPECT_EQ(a->velocity(), vec3(0.0f));
    h.Step();
    const vec3 at = a->transform().position();
    h.Step(30);
    EXPECT_EQ(a->transform().position(), at);
    // Unlike ResetPath, a stop keeps the path, so release needs no new SetDestination.
    EXPECT_TRUE(a->hasPath());
    a->isStopped = false;
    EXPECT_TRUE(h.StepUntil([&] { return a->arrived(); }, 10.0f));
}

TEST_F(NavTest, AgentFollowsATargetThatMovesEveryStepWithoutReplanning) {
    // A piece chasing another: a new destination every fixed step, a little further on each time.
    struct Chaser : Component {
        Ref<NavAgent> agent;
        Ref<Transform> target;
        int steps = 0;
        int pendingSteps = 0;
        void FixedUpdate() override {
            // The target walks 1.5 a second in fixed steps of 0.02 s, which is 0.03 a step. In the
            // five seconds below it goes about 7.5, from z -4 to 3.5, and so stays on the board.
            target->Translate(vec3(0.0f, 0.0f, 1.5f * 0.02f));
            agent->SetDestination(target->position());
            // Until it catches up, after about 2.8 s.
            if (++steps <= 100 && agent->pathPending()) ++pendingSteps;
        }
    };
    Board(Square(5.0f), [](Scene& s) {
        NavAgent* a = MakeAgent(s, "a", vec3(-3, 0, -4), 0.3f);
        GameObject* target = s.CreateGameObject("target");
        target->transform().SetPosition(vec3(3, 0, -4));
        auto* chaser = s.CreateGameObject("chaser")->AddComponent<Chaser>();
        chaser->agent = a;
        chaser->target = &target->transform();
    });
    NavAgent* a = Agent("a");
    auto* chaser = h.FindOfType<Chaser>();
    h.StepSeconds(5.0f);
    // Just the first request waits for a plan. If small moves of the target planned afresh, the
    // count would climb with the steps.
    EXPECT_EQ(chaser->pendingSteps, 1);
    // Caught up: it stops within reach and sets off again as the target walks out of it.
    EXPECT_LT(Flat(a->transform().position(), chaser->target->position()), 0.4f);
}

TEST_F(NavTest, MovingTheTransformWarpsTheAgent) {
    Board(Square(5.0f), [](Scene& s) { MakeAgent(s, "a", vec3(-4, 0, -4)); });
    NavAgent* a = Agent("a");
    a->SetDestination(vec3(4, 0, -4));
    h.StepSeconds(0.3f);
    a->transform().SetPosition(vec3(0, 0, 3));
    // The jump is made through the transform and not through Warp, so the crowd takes it up while
    // stepping. By the check the agent may have walked a little, hence the 0.2.
    h.Step(2);
    EXPECT_LT(Flat(a->transform().position(), vec3(0, 0, 3)), 0.2f);
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    ASSERT_TRUE(h.StepUntil([&] { return a->arrived(); }, 10.0f));
    EXPECT_LT(Flat(a->transform().position(), vec3(4, 0, -4)), 0.01f);

    // Put elsewhere, it still wants its destination.
    ASSERT_TRUE(a->Warp(vec3(-2, 0.3f, 2)));
    // Warp puts the agent onto the mesh: the height of 0.3 drops to 0, while x and z stay as
    // given.
    EXPECT_EQ(a->transform().position(), vec3(-2, 0, 2));
    EXPECT_FALSE(a->arrived());
    ASSERT_TRUE(h.StepUntil([&] { return a->arrived(); }, 10.0f));
    // A warp to a place off the mesh is refused and leaves the agent where it was.
    EXPECT_FALSE(a->Warp(vec3(30, 0, 30)));
    EXPECT_LT(Flat(a->transform().position(), vec3(4, 0, -4)), 0.01f);
}

TEST_F(NavTest, TwoAgentsWalkingHeadOnPassWithoutOverlapping) {
    Board(Square(5.0f), [](Scene& s) {
        MakeAgent(s, "a", vec3(-4, 0, 0));
        // The 0.02 sideways keeps the two from meeting in perfect symmetry, where neither side
        // would be the better one to pass on.
        MakeAgent(s, "b", vec3(4, 0, 0.02f));
    });
    NavAgent* a = Agent("a");
    NavAgent* b = Agent("b");
    a->SetDestination(vec3(4, 0, 0));
    b->SetDestination(vec3(-4, 0, 0));
    float closest = 1e9f;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Measured as they walk and not just at the end, because the closest moment is in the
            // middle.
            closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
            return a->arrived() && b->arrived();
        },
        15.0f));
    // Radii 0.1 each: touching is 0.2.
    EXPECT_GT(closest, 0.16f);
}

TEST_F(NavTest, AnAgentSentToWhereAnotherStandsWalksUpToIt) {
    // A piece going for an enemy: the destination is the enemy's own spot.
    Board(Square(5.0f), [](Scene& s) {
        NavAgent* a = MakeAgent(s, "a", vec3(0, 0, 0), 0.2f);
        a->speed = 1.2f;
        MakeAgent(s, "target", vec3(0, 0, 1.2f));
    });
    NavAgent* a = Agent("a");
    NavAgent* target = Agent("target");
    a->SetDestination(target->transform().position());
    // At speed 1.2 this is time for 3.6, three times the distance between them, so the agent has
    // long since settled.
    h.StepSeconds(3.0f);
    const float gap = Flat(a->transform().position(), target->transform().position());
    EXPECT_LT(gap, 0.25f);
    // Touching is 0.2 apart. The two bounds ask that it comes right up to the other without
    // walking into it.
    EXPECT_GT(gap, 0.17f);
}

TEST_F(NavTest, ACrowdPressingTowardsOnePointKeepsItsBodiesApart) {
    Board(Square(6.0f), [](Scene& s) {
        // A block of ten columns and six rows, 0.3 apart: number 37 stands in column 7 of row 3,
        // at x -2.9 and z -1.1.
        for (int i = 0; i < 60; ++i)
            MakeAgent(s, "p" + std::to_string(i), vec3(-5.0f + 0.3f * (i % 10), 0.0f, -2.0f + 0.3f * (i / 10)), 0.3f);
    });
    auto agents = h.FindAllOfType<NavAgent>();
    for (NavAgent* a : agents) a->SetDestination(vec3(4, 0, 0));
    float closest = 1e9f;
    for (int frame = 0; frame < 480; ++frame) {
        h.Step();
        // Comparing all 1770 pairs is kept to one frame in ten, 48 times over the run.
        if (frame % 10) continue;
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, Flat(agents[i]->transform().position(), agents[j]->transform().position()));
    }
    EXPECT_GT(closest, 0.14f);
    int arrived = 0;
    for (NavAgent* a : agents) arrived += a->arrived();
    // Far from all can get within 0.3 of one point without overlapping, so only a few have to
    // arrive.
    EXPECT_GT(arrived, 5);
}

TEST_F(NavTest, AgentsJoinWhenEnabledAndLeaveWhenDisabledOrDestroyed) {
    Scene& s = Board(Square(5.0f), [](Scene& s) {
        MakeAgent(s, "a", vec3(-1, 0, 0));
        MakeAgent(s, "b", vec3(1, 0, 0));
    });
    NavWorld& world = World();
    NavAgent* a = Agent("a");
    ASSERT_EQ(world.agents().size(), 2u);
    a->SetDestination(vec3(3, 0, 3));
    a->gameObject().SetActive(false);
    // The agent leaves the crowd within the call, with no step needed.
    EXPECT_EQ(world.agents().size(), 1u);
    EXPECT_FALSE(a->isOnNavMesh());
    a->gameObject().SetActive(true);
    EXPECT_EQ(world.agents().size(), 2u);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath() || a->pathPending());  // disabling forgot the destination

    // The step afterwards lets the destruction take effect; a is not used again from here on.
    s.Destroy(&a->gameObject());
    h.Step();
    EXPECT_EQ(world.agents().size(), 1u);
    EXPECT_EQ(world.agents().front()->gameObject().name, "b");
}

TEST_F(NavTest, AgentsMadeBeforeTheMeshJoinItWhenBuilt) {
    // Built directly and not through Board, which would have made the mesh first.
    h.Build([](Scene& s) { MakeAgent(s, "a", vec3(0, 0, 0)); });
    NavAgent* a = Agent("a");
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(vec3(1, 0, 1)));
    const Triangles board = Square(5.0f);
    World().Build(board.vertices, board.indices);
    // The waiting agent joins during Build itself, before a step is taken.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination(vec3(2, 0, 2)));
    EXPECT_TRUE(h.StepUntil([&] { return a->arrived(); }, 5.0f));
}

TEST_F(NavTest, AFullCrowdGrows) {
    // Eight more than the first capacity, so the crowd has to grow while agents are still being
    // added.
    const int count = NavWorld::kInitialCapacity + 8;
    Board(Square(15.0f), [&](Scene& s) {
        for (int i = 0; i < count; ++i)
            MakeAgent(s, "p" + std::to_string(i), vec3(-14.0f + 0.3f * (i % 90), 0.0f, -14.0f + 0.3f * (i / 90)));
    });
    EXPECT_EQ(World().capacity(), 2 * NavWorld::kInitialCapacity);
    int placed = 0;
    for (NavAgent* a : World().agents()) placed += a->isOnNavMesh();
    // Those placed before the growth must still be on the mesh, along with the ones added after
    // it.
    EXPECT_EQ(placed, count);
}

// Walks 24 agents past one another round a hole for 300 frames and folds their positions into one
// number. The loop is reset and the scene built anew at the start, so a second run on the same
// harness begins as the first did.
std::uint64_t RunCrowd(support::Headless& h) {
    h.app().loop().Reset();
    h.Build([](Scene& s) {
        const Triangles board = SquareWithHole(5.0f, 1.0f);
        s.System<NavWorld>().Build(board.vertices, board.indices);
        for (int i = 0; i < 24; ++i) {
            // Even numbers start on the left and odd ones on the right, in a row from z -3.5 to
            // 3.4.
            const float side = i % 2 ? 4.0f : -4.0f;
            MakeAgent(s, "p" + std::to_string(i), vec3(side, 0.0f, -3.5f + 0.3f * static_cast<float>(i)), 0.2f);
        }
    });
    auto agents = h.FindAllOfType<NavAgent>();
    for (size_t i = 0; i < agents.size(); ++i) {
        const vec3 at = agents[i]->transform().position();
        // The goal is the start mirrored through the middle, so the first agent goes from (-4,
        // -3.5) to (4, 3.5) and the two sides have to cross.
        agents[i]->SetDestination(vec3(-at.x, 0.0f, -at.z));
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (int frame = 0; frame < 300; ++frame) {
        h.Step();
        for (NavAgent* a : agents) {
            const vec3 p = a->transform().position();
            // The bits of the floats are hashed, so a difference in the last place counts. The
            // order counts too, which makes the result stand for the whole walk: 300 frames of 24
            // agents give 21600 values.
            for (float f : {p.x, p.y, p.z}) hash = (hash ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
        }
    }
    return hash;
}

TEST_F(NavTest, TheSameInputsWalkTheSameWay) {
    // Both runs use the same harness, so anything carried over from the first would show as a
    // different hash.
    const std::uint64_t first = RunCrowd(h);
    const std::uint64_t second = RunCrowd(h);
    EXPECT_EQ(first, second);
}

}  // namespace
