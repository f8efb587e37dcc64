/*
 * Checks how a single piece sets itself up, picks and fights enemies, walks, levels up and shows
 * its state. A test lists pieces in Options, Match builds the board, and the pieces come back in
 * _authored in the same order. Opponents are mostly dummies, so that one piece's decisions can be
 * watched alone. Fighting and walking are followed in fixed steps through a probe, after a first
 * frame has let the pieces set themselves up; some probes also record values as the steps pass.
 */
#include "match/Piece.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "match/MapPosition.h"
#include "match/MatchFixture.h"

using namespace match_test;
using PlayScene::AllianceGroup;
using PlayScene::AnimationState;
using PlayScene::MapPosition;
using PlayScene::Piece;

namespace {

class PieceTest : public MatchFixture {
protected:
    // Red is the player's; the pieces placed by a test stand around the middle, far from the bases.
    // A dummy is a piece whose own logic is switched off: it stands, takes hits and never strikes back.
    void Dummy(Piece* p) { p->SetEnabled(false); }

    // Counts how many of the four animator flags are on. One is the healthy answer, since a piece
    // shows one state at a time; two would mean a switch left the old flag set.
    static int FlagsSet(const Piece* p) {
        int n = 0;
        for (const char* flag : {"Idle", "Walking", "Squatting", "Punching"})
            n += p->GetComponent<engine::Animator>()->GetBool(flag) ? 1 : 0;
        return n;
    }
};

TEST_F(PieceTest, APieceOutsideAGroupFailsItsSetUp) {
    std::vector<std::string> errors;
    // Error lines are collected from the log, because the failed set-up is reported there and does
    // not stop the frame.
    auto old = engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Error) errors.push_back(line);
    });
    Options o;
    o.extra = [this](engine::Scene& s) {
        // Built from the usual template but with no parent, so there is no group above it.
        engine::GameObject* stray = PieceTemplate().build(s, nullptr);
        stray->name = "Stray";
    };
    Match(o);
    h.Step();
    // Put back before the assertions: the sink refers to the local `errors`, and a failing ASSERT
    // leaves the test at once.
    engine::Log::SetSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Stray (PlayScene.Piece) is not child of an AllianceGroup!"), std::string::npos)
        << errors[0];
}

TEST_F(PieceTest, SetUpStartsIdleAtFullHealth) {
    Match({});
    h.Step(2);
    Piece* p = Group(Alliance::Red)->GetAllPieces()[0];
    EXPECT_TRUE(p->IsIdling());
    EXPECT_EQ(FlagsSet(p), 1);
    EXPECT_FLOAT_EQ(p->GetHealth(), 100.0f);
    EXPECT_EQ(p->GetAttackEvent(), nullptr);
    EXPECT_FLOAT_EQ(p->agent->stoppingDistance, 0.2f);
    EXPECT_EQ(p->GetAllianceGroup(), Group(Alliance::Red));
    EXPECT_EQ(p->ToString(), "Piece (PlayScene.Piece)");
    // Switching has to clear the idle flag as it sets the punching one, so the count stays at one.
    p->SwitchToAnimationState(AnimationState::Punching);
    EXPECT_EQ(FlagsSet(p), 1);
    EXPECT_FALSE(p->IsIdling());
}

struct DetectCase {
    const char* name;
    std::vector<Alliance> alliances;
    std::vector<Authored> dummies;  // the enemies, in the order they are placed
    int expected;                   // index into dummies, -1 for no attack
};
class PieceDetectTest : public PieceTest, public testing::WithParamInterface<DetectCase> {};

TEST_P(PieceDetectTest, AttacksTheNearestEnemyWithinTwoTheLaterOnATie) {
    const DetectCase& c = GetParam();
    Options o;
    o.alliances = c.alliances;
    o.pieces.push_back({Alliance::Blue, vec3(0, 0, 0)});
    for (const Authored& d : c.dummies) o.pieces.push_back(d);
    Match(o);
    // Starts at 1 because _authored[0] is the attacker; it alone keeps its logic.
    for (size_t i = 1; i < _authored.size(); ++i) Dummy(_authored[i]);
    auto* probe = Probe();
    h.Step();
    // A single fixed step is enough for an idle piece to look around and choose its target.
    FixedSteps(probe, 1);
    Piece* attacker = _authored[0];
    if (c.expected < 0) {
        EXPECT_EQ(attacker->GetAttackEvent(), nullptr);
        return;
    }
    ASSERT_NE(attacker->GetAttackEvent(), nullptr);
    // The attacker takes the first place in _authored, so dummy 0 is _authored[1].
    EXPECT_EQ(attacker->GetAttackEvent()->TargetPiece.get(), _authored[1 + static_cast<size_t>(c.expected)]);
}

const Alliance R = Alliance::Red, B = Alliance::Blue, G = Alliance::Green;
// A distance of exactly 2 is within reach. In "Nearest" the distances are 1.5, 1 and 1.8, so index
// 1 wins. "TieLaterGroup" places Green first, yet Green wins the tie because its group comes after
// Red's: the order of the groups decides, not that of placing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceDetectTest,
    testing::Values(DetectCase{"ExactlyTwo", {R, B}, {{R, vec3(2, 0, 0)}}, 0},
                    DetectCase{"JustBeyond", {R, B}, {{R, vec3(2.01f, 0, 0)}}, -1},
                    DetectCase{
                        "Nearest", {R, B}, {{R, vec3(1.5f, 0, 0)}, {R, vec3(0, 0, 1)}, {R, vec3(-1.8f, 0, 0)}}, 1},
                    DetectCase{"TieLaterInGroup", {R, B}, {{R, vec3(1, 0, 0)}, {R, vec3(-1, 0, 0)}}, 1},
                    DetectCase{"TieLaterGroup", {R, B, G}, {{G, vec3(1, 0, 0)}, {R, vec3(-1, 0, 0)}}, 0},
                    DetectCase{"OwnAllianceIgnored", {R, B}, {{B, vec3(0.5f, 0, 0)}}, -1}),
    [](const testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST_F(PieceTest, TheBoardGridFindsWhatTheListScanFinds) {
    Options o;
    o.alliances = {Alliance::Red, Alliance::Blue, Alliance::Green, Alliance::Yellow};
    const Alliance all[] = {Alliance::Red, Alliance::Blue, Alliance::Green, Alliance::Yellow};
    // Gives 30 pieces to each of the four alliances. Their places do not matter yet, as each trial
    // scatters them anew.
    for (int i = 0; i < 120; ++i) o.pieces.push_back({all[i % 4], vec3(0, 0, 0)});
    Match(o);
    // Pieces with their own logic on would walk and fight, and the board would no longer be the
    // one the trial laid out.
    for (Piece* p : _authored) Dummy(p);
    // A fixed seed keeps the boards the same from run to run, so a mismatch can be repeated.
    engine::RandomSource random(7);
    int compared = 0, mismatches = 0, found = 0;
    // The comparison runs inside the fixed step. Each piece's position is searched both ways with
    // the same reach of 2, once through the board's grid and once through the plain list of
    // enemies.
    auto* probe = Probe([&] {
        for (Alliance a : all) {
            AllianceGroup* g = Group(a);
            for (Piece* p : g->GetAllPieces()) {
                Piece* grid = _gm->NearestEnemyPiece(*g, p->GetPosition(), 2.0f);
                Piece* list = Piece::NearestInList(g->GetAllEnemyPieces(), p->GetPosition(), 2.0f);
                ++compared;
                // Pointers are compared, so it is not enough to find an equally near enemy: on a
                // tie both searches have to settle on the same piece.
                mismatches += grid != list ? 1 : 0;
                found += list ? 1 : 0;
            }
        }
    });
    h.Step();
    for (int trial = 0; trial < 20; ++trial) {
        // Lattice points make many equal distances.
        for (Piece* p : _authored)
            p->transform().SetPosition(vec3(0.5f * static_cast<float>(random.Range(-10, 11)), 0,
                                            0.5f * static_cast<float>(random.Range(-10, 11))));
        FixedSteps(probe, 1);
    }
    // Twenty trials of 120 pieces make at least 2400 comparisons.
    EXPECT_GT(compared, 2000);
    // Two searches that both find nothing also agree, so a good share of them has to find an enemy
    // for the agreement to mean something.
    EXPECT_GT(found, compared / 4);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(PieceTest, AnInvaderNeverStartsAFightButTurnsOnItsHitter) {
    Options o;
    o.pieces = {{Alliance::Blue, vec3(0, 0, 0)}, {Alliance::Red, vec3(1, 0, 0)}};
    Match(o);
    Piece* invader = _authored[0];
    Piece* hitter = _authored[1];
    Dummy(hitter);
    // Set by hand, so the test needs no outpost.
    invader->isInvading = true;
    auto* probe = Probe();
    h.Step();
    // The enemy stands 1 away, well within reach, so five steps without an attack show that the
    // flag holds the piece back.
    FixedSteps(probe, 5);
    EXPECT_EQ(invader->GetAttackEvent(), nullptr);
    invader->TakeDamage(5.0f, hitter);
    // The attack starts within TakeDamage itself; no step is run between the hit and this check.
    ASSERT_NE(invader->GetAttackEvent(), nullptr);
    EXPECT_EQ(invader->GetAttackEvent()->TargetPiece.get(), hitter);
    EXPECT_FLOAT_EQ(invader->GetHealth(), 95.0f);
}

TEST_F(PieceTest, APlayerPieceWalkingToAPointIgnoresEnemiesUntilItArrives) {
    Options o;
    // The enemy is within reach both from the start, at about 1.1, and from the destination, at
    // about 1.6. Distance therefore cannot explain why the attack waits.
    o.pieces = {{Alliance::Red, vec3(0, 0, 0)}, {Alliance::Blue, vec3(1, 0, 0.5f)}};
    Match(o);
    Piece* walker = _authored[0];
    Piece* enemy = _authored[1];
    Dummy(enemy);
    auto* probe = Probe();
    h.Step();
    walker->SetMoveEvent(MapPosition(vec3(2.5f, 0, 0)));
    EXPECT_FALSE(walker->IsIdling());
    FixedSteps(probe, 3);
    walker->TakeDamage(5.0f, enemy);  // not invading: a hit does not turn it
    EXPECT_EQ(walker->GetAttackEvent(), nullptr);
    // Stops at the first step with an attack; the limit of 400 keeps a piece that never attacks
    // from hanging the test.
    for (int i = 0; i < 400 && !walker->GetAttackEvent(); ++i) FixedSteps(probe, 1);
    // The first attack comes only once it stands at its destination.
    ASSERT_NE(walker->GetAttackEvent(), nullptr);
    EXPECT_EQ(walker->GetAttackEvent()->TargetPiece.get(), enemy);
    // The agent stops 0.2 short of its goal, so 0.3 still counts as having arrived.
    EXPECT_LT(glm::distance(walker->GetPosition(), vec3(2.5f, 0, 0)), 0.3f);
}

TEST_F(PieceTest, ABotPieceEngagesOnTheWay) {
    Options o;
    o.pieces = {{Alliance::Blue, vec3(0, 0, 0)}, {Alliance::Red, vec3(1, 0, 1.5f)}};
    Match(o);
    Piece* walker = _authored[0];
    Dummy(_authored[1]);
    auto* probe = Probe();
    h.Step();
    // Far from the dummy at the start; the way passes within reach.
    walker->transform().SetPosition(vec3(-2.5f, 0, 0));
    // From x = -2.5 the enemy is about 3.8 away. The straight way to (3, 0, 0) passes it at 1.5
    // and comes within 2 near x = -0.3.
    FixedSteps(probe, 1);
    walker->SetMoveEvent(MapPosition(vec3(3, 0, 0)));
    for (int i = 0; i < 400 && !walker->GetAttackEvent(); ++i) FixedSteps(probe, 1);
    ASSERT_NE(walker->GetAttackEvent(), nullptr);
    // At the destination the enemy would be 2.5 away, out of reach, so the attack has to begin on
    // the way. The piece then still has over 1 to go.
    EXPECT_GT(glm::distance(walker->GetPosition(), vec3(3, 0, 0)), 1.0f);
}

struct PunchCase {
    const char* name;
    float yaw;     // the attacker's facing; the target stands straight ahead of yaw 0
    int firstHit;  // fixed step of the attack's first damage, counting the attack's first step as 1
};
class PiecePunchTest : public PieceTest, public testing::WithParamInterface<PunchCase> {};

TEST_P(PiecePunchTest, APunchLandsEveryThirtySixStepsOfFacingTheTarget) {
    Options o;
    // At 0.25 the target is close enough to be punched from the spot, so the timing holds no
    // walking.
    o.pieces = {{Alliance::Blue, vec3(0, 0, 0), GetParam().yaw}, {Alliance::Red, vec3(0, 0, 0.25f)}};
    Match(o);
    Piece* attacker = _authored[0];
    Piece* target = _authored[1];
    Dummy(target);
    // Only the attack turns it, and it stands where it is: the crowd's steering is not under test here.
    attacker->agent->updateRotation = false;
    attacker->agent->isStopped = true;
    std::vector<float> health;  // after each step of the attack
    auto* probe = Probe([&] {
        // Recording starts with the first step that has an attack and then goes on even after the
        // attack is dropped, so index 0 is the attack's first step.
        if (attacker->GetAttackEvent() || !health.empty()) health.push_back(target->GetHealth());
    });
    h.Step();
    for (int i = 0; i < 400 && target->GetHealth() > 0.0f; ++i) FixedSteps(probe, 1);
    std::vector<size_t> hits;
    // A drop against the step before marks a hit; the first entry is compared with full health.
    // Adding 1 turns the index into a step number that counts from 1.
    for (size_t i = 0; i < health.size(); ++i)
        if (health[i] < (i == 0 ? 100.0f : health[i - 1])) hits.push_back(i + 1);
    const size_t first = static_cast<size_t>(GetParam().firstHit);
    // For a target straight ahead this means steps 36, 72, 108, 144 and 180. A later first hit
    // shifts the whole row but keeps the gaps of 36.
    EXPECT_EQ(hits, (std::vector<size_t>{first, first + 36, first + 72, first + 108, first + 144}));
    EXPECT_FLOAT_EQ(target->GetHealth(), 0.0f);  // five default punches of 20
    // The killing blow levels the attacker up.
    EXPECT_FLOAT_EQ(attacker->GetAttackDamage(), 22.0f);
    EXPECT_FLOAT_EQ(attacker->GetMaxHealth(), 115.0f);
    // The dummy never hit back, so the attacker was at 100 and rises with its maximum to 115.
    EXPECT_FLOAT_EQ(attacker->GetHealth(), 115.0f);
    h.Step();
    EXPECT_FALSE(Group(Alliance::Red)->Contains(target));
    FixedSteps(probe, 2);
    EXPECT_EQ(attacker->GetAttackEvent(), nullptr);  // the dead target is let go
}

// Turning delays only the first punch: 7 steps more for a quarter turn (43) and 17 more for a half
// turn (53).
INSTANTIATE_TEST_SUITE_P(Cases, PiecePunchTest,
                         testing::Values(PunchCase{"Facing", 0.0f, 36}, PunchCase{"Sideways", 90.0f, 43},
                                         PunchCase{"Behind", 180.0f, 53}),
                         [](const testing::TestParamInfo<PunchCase>& info) { return std::string(info.param.name); });

TEST_F(PieceTest, AnAttackerClosesInBeforeItPunches) {
    Options o;
    // 1.2 is near enough to be chosen as a target but too far to punch, so the attacker has to
    // walk first.
    o.pieces = {{Alliance::Blue, vec3(0, 0, 0)}, {Alliance::Red, vec3(0, 0, 1.2f)}};
    Match(o);
    Piece* attacker = _authored[0];
    Piece* target = _authored[1];
    Dummy(target);
    // Negative means no hit yet; a real distance cannot be below zero.
    float distanceAtHit = -1.0f;
    auto* probe = Probe([&] {
        // Keeps the distance of the first hit and ignores later ones, when the attacker may have
        // moved closer.
        if (distanceAtHit < 0.0f && target->GetHealth() < 100.0f)
            distanceAtHit = glm::distance(attacker->GetPosition(), target->GetPosition());
    });
    h.Step();
    for (int i = 0; i < 500 && distanceAtHit < 0.0f; ++i) FixedSteps(probe, 1);
    ASSERT_GE(distanceAtHit, 0.0f);
    EXPECT_LT(distanceAtHit, 0.3f);
}

TEST_F(PieceTest, ATargetKilledElsewhereIsDropped) {
    Options o;
    o.pieces = {{Alliance::Blue, vec3(0, 0, 0)}, {Alliance::Red, vec3(0, 0, 0.25f)}};
    Match(o);
    Piece* attacker = _authored[0];
    Dummy(_authored[1]);
    auto* probe = Probe();
    h.Step();
    FixedSteps(probe, 3);
    ASSERT_NE(attacker->GetAttackEvent(), nullptr);
    // Far more than its health, and with no attacker named, so the kill does not come from the
    // piece that is fighting it.
    _authored[1]->TakeDamage(500.0f, nullptr);
    FixedSteps(probe, 1);
    EXPECT_EQ(attacker->GetAttackEvent(), nullptr);
}

// The first row holds the values before the level-up, the second those expected after it.
struct LevelCase {
    float damage, maxHealth, damageTaken;
    float damageAfter, maxAfter, healthAfter;
};
class PieceLevelUpTest : public PieceTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(PieceLevelUpTest, LevelUpRaisesDamageAndHealthWithinTheirCaps) {
    const LevelCase& c = GetParam();
    Options o;
    o.pieces = {{Alliance::Red, vec3(0, 0, 0)}};
    Match(o);
    h.Step();
    Piece* p = _authored[0];
    // Written straight to the field, so a case can begin above the cap, which normal levelling
    // would not allow.
    p->attackDamage = c.damage;
    p->SetMaxHealth(static_cast<int32_t>(c.maxHealth));
    // The maximum is set before the damage, so the damage counts from the case's own starting
    // point.
    p->TakeDamage(c.damageTaken, nullptr);
    p->LevelUp();
    EXPECT_FLOAT_EQ(p->GetAttackDamage(), c.damageAfter);
    EXPECT_FLOAT_EQ(p->GetMaxHealth(), c.maxAfter);
    EXPECT_FLOAT_EQ(p->GetHealth(), c.healthAfter);
}

// The second case: damage 24 stops at the cap of 25, while health 100 - 50 = 50 gains 15 and ends
// at 65, below the new maximum of 115. The third starts at 30, above the cap, and is brought down
// to 25.
INSTANTIATE_TEST_SUITE_P(Cases, PieceLevelUpTest,
                         testing::Values(LevelCase{20, 100, 0, 22, 115, 115}, LevelCase{24, 100, 50, 25, 115, 65},
                                         LevelCase{30, 100, 0, 25, 115, 115}, LevelCase{20, 80, 0, 22, 95, 95}));

TEST_F(PieceTest, HealthOperations) {
    Options o;
    o.pieces = {{Alliance::Red, vec3(0, 0, 0)}};
    Match(o);
    h.Step();
    Piece* p = _authored[0];
    p->TakeDamage(0.005f, nullptr);
    const float nearlyFull = p->GetHealth();
    p->AddHealth(0.01f);  // would pass the maximum: no partial top-up
    // 99.995 + 0.01 would be 100.005, so nothing is added.
    EXPECT_EQ(p->GetHealth(), nearlyFull);
    p->TakeDamage(50.0f, nullptr);
    const float half = p->GetHealth();
    p->AddHealth(0.01f);
    EXPECT_FLOAT_EQ(p->GetHealth(), half + 0.01f);
    p->SetMaxHealth(200);
    EXPECT_FLOAT_EQ(p->GetMaxHealth(), 200.0f);
    // Raising the maximum does not heal: the health keeps its old value.
    EXPECT_FLOAT_EQ(p->GetHealth(), half + 0.01f);
}

TEST_F(PieceTest, MaterialsFollowAllianceAndSelection) {
    Options o;
    o.pieces = {{Alliance::Red, vec3(0, 0, 0)}};
    Match(o);
    h.Step();
    Piece* p = _authored[0];
    EXPECT_EQ(p->meshRenderer->sharedMaterial, _bodies->GetMaterial(Alliance::Red));
    p->SwitchToSelected();
    EXPECT_TRUE(p->isSelected);
    EXPECT_EQ(p->meshRenderer->sharedMaterial, p->selectedMaterial);
    p->SwitchToNotSelected();
    EXPECT_FALSE(p->isSelected);
    // Deselecting has to bring back the alliance's own material, not just drop the selected one.
    EXPECT_EQ(p->meshRenderer->sharedMaterial, _bodies->GetMaterial(Alliance::Red));
    p->SetAlliance(Alliance::Green);
    EXPECT_EQ(p->GetAlliance(), Alliance::Green);
    // The new colour shows within the call, without waiting for a frame.
    EXPECT_EQ(p->meshRenderer->sharedMaterial, _bodies->GetMaterial(Alliance::Green));
}

TEST_F(PieceTest, APlayerOrderShowsAMarkForHalfASecondBotOrdersNone) {
    Options o;
    o.pieces = {{Alliance::Red, vec3(0, 0, 0)}, {Alliance::Blue, vec3(-2, 0, -2)}};
    Match(o);
    h.Step();
    engine::Transform* marks = _gm->markParent.get();
    _authored[1]->SetMoveEvent(MapPosition(vec3(-2, 0, 2)));
    // Checked before the player's order is given, so the single mark counted afterwards can only
    // be the player's.
    EXPECT_EQ(marks->childCount(), 0);
    _authored[0]->SetMoveEvent(MapPosition(vec3(2, 0, 1)));
    ASSERT_EQ(marks->childCount(), 1);
    const engine::Transform* mark = marks->GetChild(0);
    // The height is read relative to the mark's parent, while x is read in the world, where it has
    // to match the ordered point.
    EXPECT_FLOAT_EQ(mark->localPosition().y, -5.0f);
    EXPECT_FLOAT_EQ(mark->position().x, 2.0f);
    // The two checks fall at 0.4 s and 0.6 s after the order, either side of the half second a
    // mark lasts.
    h.StepSeconds(0.4f);
    EXPECT_EQ(marks->childCount(), 1);
    h.StepSeconds(0.2f);
    EXPECT_EQ(marks->childCount(), 0);
}

TEST_F(PieceTest, ArrivingOnAnOutpostSquatsElsewhereIdles) {
    Options o;
    o.pieces = {{Alliance::Red, vec3(0, 0, 0)}};
    Match(o);
    Piece* p = _authored[0];
    auto* probe = Probe();
    h.Step();
    p->SetMoveEvent(MapPosition(vec3(1, 0, 0)));
    FixedSteps(probe, 1);
    EXPECT_TRUE(p->GetComponent<engine::Animator>()->GetBool("Walking"));
    for (int i = 0; i < 300 && !p->IsDestinationReached(); ++i) FixedSteps(probe, 1);
    // Arrival is noticed in a step of its own, so one more is run before the walking state is
    // expected to end.
    FixedSteps(probe, 1);
    EXPECT_TRUE(p->IsIdling());
    // The flag alone makes a standing piece squat; it is set by hand, as the board has no capture
    // going on here.
    p->isInvading = true;
    FixedSteps(probe, 1);
    EXPECT_TRUE(p->GetComponent<engine::Animator>()->GetBool("Squatting"));
    EXPECT_EQ(FlagsSet(p), 1);
}

}  // namespace
