/*
 * Tests the life of one colour's group in a running match: its opening pieces, the random decision
 * to spawn more, the bots it attaches, selection, and how dead pieces leave and the group is
 * reported lost. Most tests fill in Options, call Match to build the scene, and step the headless
 * engine once so that the opening pieces exist before anything is checked. Spawning takes two
 * stages: RandomVariateSpawn counts an attempt and may set a flag, and a later frame turns that
 * flag into a piece.
 */
#include "match/AllianceGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bots/BotController.h"
#include "bots/EasyBot.h"
#include "bots/HardBot.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match/MatchFixture.h"

using namespace match_test;
using PlayScene::AllianceGroup;
using PlayScene::GameManager;
using PlayScene::Piece;

namespace {

class AllianceGroupTest : public MatchFixture {
protected:
    // Captures the log's info lines while alive.
    struct LogCapture {
        // Lines are stored whatever their level, since the sink ignores that argument.
        std::vector<std::string> lines;
        engine::Log::Sink old;
        LogCapture() {
            // The sink holds a pointer to this object, so a capture must stay where it was built.
            // The old sink gets no lines until the destructor puts it back, which also happens
            // when a failed assertion leaves the test early.
            old = engine::Log::SetSink([this](engine::Log::Level, const std::string& line) { lines.push_back(line); });
        }
        ~LogCapture() { engine::Log::SetSink(old); }
        int Count(const std::string& line) const {
            return static_cast<int>(std::count(lines.begin(), lines.end(), line));
        }
    };

    // Outposts owned by an alliance, away from every base.
    static std::vector<vec3> OutpostRow(int count) {
        // Ten outposts to a row, 0.7 apart: index 13 lands at x = -3 + 0.7 * 3 = -0.9 and z = -2 +
        // 0.7 = -1.3.
        std::vector<vec3> row;
        for (int i = 0; i < count; ++i)
            row.emplace_back(-3.0f + 0.7f * static_cast<float>(i % 10), 0.0f,
                             -2.0f + 0.7f * static_cast<float>(i / 10));
        return row;
    }
    // Sets the owner directly, without a capture. at() throws when count exceeds the outposts that
    // the match was built with.
    void Own(int count, Alliance a) {
        for (int i = 0; i < count; ++i) _outposts.at(static_cast<size_t>(i))->outpostAlliance = a;
    }
};

// The spawn odds at the k-th counted attempt with `owned` outposts, as the decision computes them.
double Odds(int owned, int k) {
    // Two outposts shift the odds as much as one attempt does. With 10 owned at attempt 15 the sum
    // is 5 - 20 + 15 = 0, which gives odds of one half.
    const float s = 0.5f * static_cast<float>(owned) - 20.0f + static_cast<float>(k);
    return AllianceGroup::Erf(static_cast<double>(s) / 7.0710678118654755);
}

TEST(AllianceGroupErf, ApproximatesTheNormalDistribution) {
    // Despite its name, Erf behaves as a cumulative distribution: 0 maps to 0.5, where the
    // mathematical error function would give 0.
    EXPECT_DOUBLE_EQ(AllianceGroup::Erf(0.0), 0.5);
    EXPECT_NEAR(AllianceGroup::Erf(1.0), 0.844, 0.001);
    struct Case {
        int owned, attempt;
        double odds;
    };
    for (const Case& c : {Case{0, 6, 0.023}, Case{0, 20, 0.5}, Case{0, 30, 0.923}, Case{10, 6, 0.099},
                          Case{10, 15, 0.5}, Case{10, 25, 0.923}})
        EXPECT_NEAR(Odds(c.owned, c.attempt), c.odds, 0.0015) << c.owned << " outposts, attempt " << c.attempt;
}

TEST_F(AllianceGroupTest, FirstFrameSpawnsThreeChildrenOnTheBaseBesideTheAuthoredOnes) {
    Options o;
    o.pieces = {{Alliance::Blue, vec3(0, 0, 0)}};
    Match(o);
    h.Step();
    AllianceGroup* red = Group(Alliance::Red);
    AllianceGroup* blue = Group(Alliance::Blue);
    ASSERT_EQ(red->GetAllPieces().size(), 3u);
    ASSERT_EQ(blue->GetAllPieces().size(), 4u);
    // Authored pieces come before spawned ones in the list, so index 1 further down is Blue's
    // first spawned piece.
    EXPECT_EQ(blue->GetAllPieces().front(), _authored[0]);
    const vec3 base = red->GetBase()->transform().position();
    EXPECT_EQ(red->GetAllPieces().front()->GetPosition(), base);  // the base position is tried first
    for (AllianceGroup* g : {red, blue})
        for (Piece* p : g->GetAllPieces()) {
            EXPECT_EQ(p->transform().parent(), &g->transform());
            EXPECT_EQ(p->GetAlliance(), g->alliance);
        }
    for (Piece* p : red->GetAllPieces()) {
        EXPECT_EQ(p->gameObject().layer, 10);
        EXPECT_LE(std::abs(p->GetPosition().x - base.x), 0.5f);
        EXPECT_LE(std::abs(p->GetPosition().z - base.z), 0.5f);
        // Facing the middle of the board.
        const vec3 towards = glm::normalize(-p->GetPosition());
        // A dot product above 0.999 allows a deviation of about 2.5 degrees.
        EXPECT_GT(glm::dot(p->transform().forward(), towards), 0.999f);
    }
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_GE(glm::distance(red->GetAllPieces()[i]->GetPosition(), red->GetAllPieces()[j]->GetPosition()),
                      0.2f);
    EXPECT_EQ(blue->GetAllPieces()[1]->gameObject().layer, 11);
    EXPECT_EQ(red->GetAllianceContext(), PlayScene::AllianceContext::Player);
    EXPECT_FALSE(red->BotControlled);
    EXPECT_TRUE(blue->BotControlled);
}

TEST_F(AllianceGroupTest, TheSpotSearchKeepsClearOfOutpostsAndGivesUpWithDebug) {
    Options o;
    o.outposts = {DefaultBase(0)};  // an outpost right on Red's base centre
    o.baseHalf = 0.6f;
    Match(o);
    h.Step();
    // The outpost covers the middle of the base, so the position that is normally tried first
    // can't be used here.
    for (Piece* p : Group(Alliance::Red)->GetAllPieces()) {
        const vec3 at = p->GetPosition();
        EXPECT_GE(glm::distance(_outposts[0]->GetMeshCollider()->ClosestPoint(at), at), 0.16f);
    }

    // A base too small for a second piece: every candidate fails and the last one is kept.
    Options tiny;
    // The corners of this base are only 0.1 * 1.414, about 0.14, apart, less than the 0.2 that
    // pieces keep between them.
    tiny.baseHalf = 0.05f;
    // Must exist before the match starts, since the opening pieces are spawned in the first step.
    LogCapture log;
    Match(tiny);
    h.Step();
    EXPECT_EQ(log.Count("debug"), 4);  // two groups, the second and third piece of each
    // Giving up on a clear spot doesn't cancel the spawn; the group still gets its three pieces.
    EXPECT_EQ(Group(Alliance::Red)->GetAllPieces().size(), 3u);
}

struct CapCase {
    const char* name;
    int owned;
    int offBase;  // authored pieces away from the base, beside the three spawned on it
    int onBase;   // authored pieces on the base
    bool counted;
};
class AllianceGroupCapTest : public AllianceGroupTest, public testing::WithParamInterface<CapCase> {};

// The expected caps fit 2 + 2 * owned: none gives 2, one gives 4, five give 12. The last two cases
// both have ten pieces in all, under the cap of 12, so only the count on the base differs: nine
// leaves room, ten doesn't.
TEST_P(AllianceGroupCapTest, OnlyAttemptsBelowTheCapAndWithRoomOnTheBaseCount) {
    const CapCase& c = GetParam();
    Options o;
    o.outposts = OutpostRow(c.owned);
    for (int i = 0; i < c.offBase; ++i) o.pieces.push_back({Alliance::Red, vec3(-2.0f + 0.3f * i, 0, 2.0f)});
    // Red's base is at (-4.5, 0, -4.5); authored pieces there stand in a row inside it.
    for (int i = 0; i < c.onBase; ++i) o.pieces.push_back({Alliance::Red, vec3(-4.9f + 0.1f * i, 0, -4.1f)});
    Match(o);
    h.Step();
    // Done after the first step, so the three opening pieces are already there when ownership
    // changes.
    Own(c.owned, Alliance::Red);
    AllianceGroup* red = Group(Alliance::Red);
    // Confirms the starting count, because a missing piece would move the case to the other side
    // of the cap.
    ASSERT_EQ(red->GetAllPieces().size(), static_cast<size_t>(3 + c.offBase + c.onBase));
    red->RandomVariateSpawn();
    EXPECT_EQ(red->GetSpawnAttempts(), c.counted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllianceGroupCapTest,
    testing::Values(CapCase{"NoOutpostsCapTwo", 0, 0, 0, false}, CapCase{"OneOutpostCapFour", 1, 0, 0, true},
                    CapCase{"OneOutpostAtTheCap", 1, 1, 0, false}, CapCase{"FiveOutpostsElevenPieces", 5, 8, 0, true},
                    CapCase{"FiveOutpostsAtTwelve", 5, 9, 0, false}, CapCase{"NineOnTheBase", 5, 1, 6, true},
                    CapCase{"TenOnTheBase", 5, 0, 7, false}),
    [](const testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

TEST_F(AllianceGroupTest, AnEmptyGroupNeverCountsAnAttempt) {
    Match({});
    h.Step(2);
    AllianceGroup* blue = Group(Alliance::Blue);
    for (Piece* p : blue->GetAllPieces()) p->TakeDamage(1000.0f, nullptr);
    h.Step();
    // Makes sure that the call below really meets an empty group. The cap can't explain its
    // refusal, since even a group without outposts may hold two pieces.
    ASSERT_TRUE(blue->GetAllPieces().empty());
    blue->RandomVariateSpawn();
    EXPECT_EQ(blue->GetSpawnAttempts(), 0);
    // Time alone must not revive the group or report its loss a second time.
    h.StepSeconds(3.0f);
    EXPECT_TRUE(blue->GetAllPieces().empty());
    EXPECT_EQ(_gm->_lostAllianceCounter, 1);
}

TEST_F(AllianceGroupTest, TheFirstFiveAttemptsNeverSpawnAndAGrantResetsTheCount) {
    // With 40 owned outposts the odds start above one half, so only the grace rule holds the first five.
    Options o;
    o.outposts = OutpostRow(40);
    Match(o);
    h.Step();
    Own(40, Alliance::Red);
    AllianceGroup* red = Group(Alliance::Red);
    // No frame runs inside these rounds, so a granted spawn isn't carried out and the piece count
    // stays the same from round to round.
    for (int round = 0; round < 20; ++round) {
        for (int k = 1; k <= 5; ++k) {
            red->RandomVariateSpawn();
            ASSERT_FALSE(red->GetSpawnNewPiece()) << "attempt " << k;
            ASSERT_EQ(red->GetSpawnAttempts(), k);
        }
        // From the sixth attempt the odds are about 0.8 and rising, so the limit only stops a loop
        // that would otherwise never end.
        int guard = 0;
        while (!red->GetSpawnNewPiece() && ++guard < 100) red->RandomVariateSpawn();
        ASSERT_TRUE(red->GetSpawnNewPiece());
        EXPECT_EQ(red->GetSpawnAttempts(), 0);
        // Cleared by hand, as no frame consumes it; otherwise the first check of the next round
        // would fail.
        red->_spawnNewPiece = false;
    }
}

TEST_F(AllianceGroupTest, TheSixthAttemptSpawnsWithItsOdds) {
    Options o;
    o.outposts = OutpostRow(40);
    Match(o);
    h.Step();
    Own(40, Alliance::Red);
    AllianceGroup* red = Group(Alliance::Red);
    // Any value of the variable selects the long run here, even an empty one.
    const int trials = std::getenv("QUILLMOOR_SOAK") ? 40000 : 4000;
    int granted = 0;
    for (int i = 0; i < trials; ++i) {
        // Starting from five makes the next call the sixth attempt, the first that may spawn. Both
        // fields are restored for each trial, because a grant sets the flag and resets the count.
        red->_spawnAttempts = 5;
        red->_spawnNewPiece = false;
        red->RandomVariateSpawn();
        granted += red->GetSpawnNewPiece() ? 1 : 0;
    }
    const double p = Odds(40, 6);
    // Allows four standard errors: with p about 0.8 and 4000 trials that is 4 * 0.0063, or about
    // 0.025 either way. More trials narrow it.
    EXPECT_NEAR(static_cast<double>(granted) / trials, p, 4.0 * std::sqrt(p * (1 - p) / trials));
}

TEST_F(AllianceGroupTest, AGrantedSpawnHappensInTheNextFrame) {
    Match({});
    h.Step();
    AllianceGroup* red = Group(Alliance::Red);
    // Sets the flag directly, so the test doesn't depend on a random draw.
    red->_spawnNewPiece = true;
    h.Step();
    EXPECT_FALSE(red->GetSpawnNewPiece());
    EXPECT_EQ(red->GetAllPieces().size(), 4u);
}

TEST_F(AllianceGroupTest, EnemyPiecesFollowTheEnemyAllianceOrder) {
    Options o;
    o.alliances = {Alliance::Yellow, Alliance::Red, Alliance::Blue, Alliance::Green};
    Match(o);
    h.Step();
    AllianceGroup* blue = Group(Alliance::Blue);
    // The order follows the enum values and not the order in which the match lists its alliances,
    // and the group's own colour is left out.
    EXPECT_EQ(blue->enemyAlliances, (std::vector<Alliance>{Alliance::Red, Alliance::Green, Alliance::Yellow}));
    std::vector<Piece*> expected;
    for (Alliance a : {Alliance::Red, Alliance::Green, Alliance::Yellow})
        for (Piece* p : Group(a)->GetAllPieces()) expected.push_back(p);
    // Compares whole lists, so both the order of the groups and the order inside each group
    // matter.
    EXPECT_EQ(blue->GetAllEnemyPieces(), expected);
}

TEST_F(AllianceGroupTest, ToStringIsTheColourName) {
    Match({});
    AllianceGroup* g = Group(Alliance::Red);
    const char* names[] = {"Red", "Blue", "Green", "Yellow", "Purple", "Turquoise", "Neutral"};
    for (int a = 0; a <= 6; ++a) {
        g->alliance = static_cast<Alliance>(a);
        EXPECT_EQ(g->ToString(), names[a]);
    }
    // One past Neutral, the last value with a name, so the conversion must throw rather than
    // return some text.
    g->alliance = static_cast<Alliance>(7);
    EXPECT_THROW(g->ToString(), engine::Error);
    // Puts the real colour back before the fixture takes the match down.
    g->alliance = Alliance::Red;
}

TEST_F(AllianceGroupTest, DeadPiecesLeaveAfterTheFrameAndTheEliminationIsReportedOnce) {
    Match({});
    h.Step(2);
    AllianceGroup* blue = Group(Alliance::Blue);
    // A copy, because the group's own list shrinks as pieces die while the test still needs the
    // old pointers.
    std::vector<Piece*> pieces = blue->GetAllPieces();
    pieces[0]->TakeDamage(100.0f, nullptr);
    h.Step();
    EXPECT_EQ(blue->GetAllPieces().size(), 2u);
    EXPECT_FALSE(blue->Contains(pieces[0]));
    EXPECT_EQ(_gm->_lostAllianceCounter, 0);
    // Two in the same frame: both go, and the group reports its end once.
    pieces[1]->TakeDamage(100.0f, nullptr);
    // Damage beyond what is needed must count as a single death too.
    pieces[2]->TakeDamage(150.0f, nullptr);
    h.Step();
    EXPECT_TRUE(blue->GetAllPieces().empty());
    EXPECT_EQ(_gm->_lostAllianceCounter, 1);
    // Further frames with an empty group must not raise the counter again.
    h.Step(5);
    EXPECT_EQ(_gm->_lostAllianceCounter, 1);
}

TEST_F(AllianceGroupTest, TheDeathDissolveRunsForPointEightSecondsThenRemovesThePiece) {
    Match({});
    h.Step(2);
    AllianceGroup* blue = Group(Alliance::Blue);
    Piece* dying = blue->GetAllPieces()[0];
    // This reference turns false once the object is destroyed, which lets the test see the removal
    // without touching a dead object.
    engine::Ref<engine::GameObject> object(&dying->gameObject());
    auto* body = dying->meshRenderer.get();
    dying->TakeDamage(100.0f, nullptr);
    h.Step();
    ASSERT_TRUE(object);
    // While it dissolves, the piece no longer acts and its animation is frozen, yet the object
    // stays in the scene.
    EXPECT_FALSE(dying->enabled());
    EXPECT_EQ(dying->GetComponent<engine::Animator>()->speed, 0.0f);
    // Shared ownership keeps the material readable after the piece has gone, as the last check
    // needs.
    const std::shared_ptr<engine::Material> material = body->sharedMaterial;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader, engine::ShaderKind::Dissolve);
    EXPECT_NE(material, _gm->deathMaterial);  // each death dissolves its own copy
    EXPECT_FLOAT_EQ(material->GetFloat(AllianceGroup::Dissolve()), 0.0f);
    float last = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        h.Step();
        const float d = material->GetFloat(AllianceGroup::Dissolve());
        // The value must grow in each frame, so a dissolve that stalls or jumps back fails here.
        EXPECT_GT(d, last);
        EXPECT_LT(d, 0.8f);
        last = d;
    }
    EXPECT_TRUE(object);  // 41 frames: about 0.68 s
    // Brings the total to about 0.88 s, past the 0.8 s at which the object goes.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(object);
    EXPECT_FLOAT_EQ(material->GetFloat(AllianceGroup::Dissolve()), 1.0f);
}

struct BotCase {
    int difficulty;
    // A medium bot is recognised only by being neither easy nor hard.
    const char* bot;  // "" for none
};
class AllianceGroupBotTest : public AllianceGroupTest, public testing::WithParamInterface<BotCase> {};

TEST_P(AllianceGroupBotTest, EnemyPiecesGetTheBotOfTheDifficulty) {
    // Set before Match, because the bots are attached when the pieces spawn in the first step.
    Global::StaticInformation::difficulty = GetParam().difficulty;
    Match({});
    h.Step();
    // Red is the player's group, so its pieces get no bot at any difficulty.
    for (Piece* p : Group(Alliance::Red)->GetAllPieces())
        EXPECT_EQ(p->GetComponent<BotController::BotController>(), nullptr);
    for (Piece* p : Group(Alliance::Blue)->GetAllPieces()) {
        auto* bot = p->GetComponent<BotController::BotController>();
        const std::string want = GetParam().bot;
        if (want.empty()) {
            EXPECT_EQ(bot, nullptr);
            continue;
        }
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(dynamic_cast<BotController::EasyBot*>(bot) != nullptr, want == "easy");
        EXPECT_EQ(dynamic_cast<BotController::HardBot*>(bot) != nullptr, want == "hard");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AllianceGroupBotTest,
                         testing::Values(BotCase{0, "easy"}, BotCase{1, "medium"}, BotCase{2, "hard"}, BotCase{3, ""}));

TEST_F(AllianceGroupTest, AnExplicitCooldownForcesAMediumBot) {
    // This difficulty would normally give a hard bot, so finding another kind shows that the
    // cooldown argument decided.
    Global::StaticInformation::difficulty = 2;
    Match({});
    h.Step();
    AllianceGroup* blue = Group(Alliance::Blue);
    blue->SpawnPiece(1.0f);
    // A newly spawned piece is appended, so it is the last in the list.
    auto* bot = blue->GetAllPieces().back()->GetComponent<BotController::BotController>();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(dynamic_cast<BotController::HardBot*>(bot), nullptr);
    EXPECT_FLOAT_EQ(bot->EvalCooldown(), 1.0f);
}

TEST_F(AllianceGroupTest, SelectionOperations) {
    Match({});
    h.Step();
    AllianceGroup* red = Group(Alliance::Red);
    const auto pieces = red->GetAllPieces();
    pieces[0]->SwitchToSelected();
    pieces[2]->SwitchToSelected();
    // Selected pieces come back in list order, with the unselected one between them skipped.
    EXPECT_EQ(red->GetAllSelected(), (std::vector<Piece*>{pieces[0], pieces[2]}));
    EXPECT_TRUE(red->Contains(pieces[1]));
    EXPECT_FALSE(red->Contains(Group(Alliance::Blue)->GetAllPieces()[0]));
    red->DeselectAll();
    EXPECT_TRUE(red->GetAllSelected().empty());
    // Compares pointers: deselecting must bring back the shared material of the colour, not an
    // equal copy.
    EXPECT_EQ(pieces[0]->meshRenderer->sharedMaterial, _bodies->GetMaterial(Alliance::Red));
}

}  // namespace
