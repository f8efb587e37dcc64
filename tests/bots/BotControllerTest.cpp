/*
 * Drives bots through small matches and checks which outpost or piece they pick, when they decide
 * and how they change their piece's damage. Most tests set up a match with the fixture's start
 * helpers, change ownership or piece state by hand, call EvaluateAction directly and then read the
 * bot's target and the piece's orders. Choices depend on the shared random source, so tests that
 * need a particular choice seed it and peek at the coming value before the decision consumes it.
 * The cadence and dead-piece tests let the frame loop make the decisions instead.
 */
#include "bots/BotController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bots/EasyBot.h"
#include "bots/HardBot.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "match/AttackAction.h"
#include "match/MatchFixture.h"

namespace {

using engine::vec3;
using match_test::MatchFixture;
using PlayScene::Alliance;
using PlayScene::Outpost;
using PlayScene::Piece;

enum class Variant { Easy, Medium, Hard };

// Puts the bot on the piece's own game object. The return after the switch is reached only by a
// value outside the enum.
BotController::BotController* AddBot(Piece* piece, Variant variant) {
    engine::GameObject& go = piece->gameObject();
    switch (variant) {
        case Variant::Easy:
            return go.AddComponent<BotController::EasyBot>();
        case Variant::Medium:
            return go.AddComponent<BotController::BotController>();
        case Variant::Hard:
            return go.AddComponent<BotController::HardBot>();
    }
    return nullptr;
}

// The next value the match source will give, without drawing it.
float PeekRandom() {
    // value() advances only this copy, so the decision that follows draws the very number returned
    // here.
    engine::RandomSource copy = engine::Random::source();
    return copy.value();
}

// Red (the player) and Blue and Green; an authored Blue piece at the centre carries the bot under test,
// an authored Red piece stands far off as the player's oldest. The groups' own first spawns stay on
// their bases in the corners, out of everyone's reach.
class BotControllerTest : public MatchFixture {
protected:
    // Match has to run first because it fills _authored in the order of options.pieces: index 0 is
    // the Blue piece, index 1 the Red one. A cooldown of zero keeps the variant's own; any other
    // is set before the first step, so no frame runs on the default.
    void Start(std::vector<vec3> outposts, Variant variant = Variant::Medium, float cooldown = 0.0f) {
        Options options;
        options.alliances = {Alliance::Red, Alliance::Blue, Alliance::Green};
        options.outposts = std::move(outposts);
        options.pieces = {{Alliance::Blue, vec3(0, 0, 0)}, {Alliance::Red, vec3(-3, 0, 3)}};
        Match(options);
        botPiece = _authored[0];
        playerPiece = _authored[1];
        bot = AddBot(botPiece, variant);
        if (cooldown > 0.0f) bot->SetEvalCooldown(cooldown);
        h.Step();  // first frame: everyone's set-up, outposts turn neutral
    }

    // Decides only when told to.
    void StartQuiet(std::vector<vec3> outposts) { Start(std::move(outposts), Variant::Medium, 1e6f); }

    // Writes the owner directly, with no capture involved. Call it after Start, whose first frame
    // resets outposts to neutral.
    void Own(size_t outpost, Alliance alliance) { _outposts[outpost]->outpostAlliance = alliance; }

    // All three are replaced by every Start call, so a test that loops over matches must read them
    // again after each one.
    Piece* botPiece = nullptr;
    Piece* playerPiece = nullptr;
    BotController::BotController* bot = nullptr;
};

TEST_F(BotControllerTest, FirstFrameTakesThePieceGroupAndManager) {
    StartQuiet({{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}});
    EXPECT_EQ(bot->_p, botPiece);
    EXPECT_EQ(bot->_botAlliance, Group(Alliance::Blue));
    EXPECT_EQ(bot->gM, _gm);
    EXPECT_FALSE(bot->_targetOutpost);
}

// Distances are 0.5, 2, 3 and 4. With the first one Blue's, three candidates remain, just enough
// for an outpost to be chosen, and the nearest two are at 2 and 3.
TEST_F(BotControllerTest, GoesForTheNearestUnownedOutpostThreeTimesInFour) {
    // The nearest outpost is Blue's own and does not count.
    StartQuiet({{0.5f, 0, 0}, {0, 0, 2}, {3, 0, 0}, {0, 0, -4}});
    Own(0, Alliance::Blue);
    int nearest = 0, second = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // A target still held would be kept without a new choice, so each seed starts with none.
        bot->_targetOutpost = nullptr;
        const float r = PeekRandom();
        bot->EvaluateAction();
        // A draw of exactly 0.25 falls to the second nearest: 0.26 expects the outpost at 2, 0.25
        // the one at 3.
        Outpost* expected = r > 0.25f ? _outposts[1] : _outposts[2];
        ASSERT_EQ(bot->_targetOutpost.get(), expected) << "r = " << r;
        EXPECT_LT(glm::distance(botPiece->agent->destination(), expected->GetPosition()), 0.05f);
        EXPECT_EQ(botPiece->GetAttackEvent(), nullptr);
        ++(r > 0.25f ? nearest : second);
    }
    // Both branches must occur among the 40 seeds, or the loop would have tested just one of them.
    EXPECT_GT(nearest, second);
    EXPECT_GT(second, 0);
}

// The first two outposts tie at distance 2. The third, at 5, only brings the candidates up to
// three.
TEST_F(BotControllerTest, OnEqualDistancesTheLaterOutpostCountsAsNearer) {
    StartQuiet({{2, 0, 0}, {-2, 0, 0}, {0, 0, 5}});
    bool sawNearest = false, sawSecond = false;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        bot->_targetOutpost = nullptr;
        const float r = PeekRandom();
        bot->EvaluateAction();
        ASSERT_EQ(bot->_targetOutpost.get(), r > 0.25f ? _outposts[1] : _outposts[0]) << "r = " << r;
        (r > 0.25f ? sawNearest : sawSecond) = true;
    }
    EXPECT_TRUE(sawNearest);
    EXPECT_TRUE(sawSecond);
}

// The two owned outposts are also the two nearest, at 1 and 2, so wrongly skipping either would
// leave a different result from the one at distance 1.
TEST_F(BotControllerTest, OutpostsOfEveryOtherAllianceAreCandidates) {
    StartQuiet({{1, 0, 0}, {0, 0, 2}, {3, 0, 0}, {0, 0, 4}});
    Own(0, Alliance::Red);    // the player's
    Own(1, Alliance::Green);  // a third alliance's
    engine::Random::InitState(1);
    // Guards the choice of seed: at 0.25 or below the bot would go for the second nearest and the
    // last check would fail for the wrong reason.
    ASSERT_GT(PeekRandom(), 0.25f);
    bot->EvaluateAction();
    EXPECT_EQ(bot->_targetOutpost.get(), _outposts[0]);
}

struct FewCandidatesCase {
    const char* name;
    int owned;  // of the four outposts, how many are Blue's
    bool playerHasPieces;
    // Inside this struct the enumerator hides the Outpost type, so the cases name it through
    // FewCandidatesCase.
    enum { Outpost, HuntPlayer, Nothing } outcome;
};

// Candidates are four minus the owned ones: owning 1 leaves 3 and still gives an outpost, owning 2
// leaves 2 and turns the bot to hunting.
TEST_F(BotControllerTest, WithFewerThanThreeCandidatesItHuntsThePlayersOldestPiece) {
    const FewCandidatesCase cases[] = {
        {"three left: still an outpost", 1, true, FewCandidatesCase::Outpost},
        {"two left: the player's oldest piece", 2, true, FewCandidatesCase::HuntPlayer},
        {"none left: the player's oldest piece", 4, true, FewCandidatesCase::HuntPlayer},
        {"two left and the player is gone: nothing", 2, false, FewCandidatesCase::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartQuiet({{1, 0, 0}, {0, 0, 2}, {3, 0, 0}, {0, 0, -4}});
        for (int k = 0; k < c.owned; ++k) Own(static_cast<size_t>(k), Alliance::Blue);
        // Empties only the group's list; the Red piece itself stays in the scene.
        if (!c.playerHasPieces) Group(Alliance::Red)->_allPieces.clear();
        // Confirms that the authored Red piece is at the front, ahead of the group's own spawns.
        // The first operand keeps front() from being called on the emptied list.
        ASSERT_TRUE(!c.playerHasPieces || Group(Alliance::Red)->GetAllPieces().front() == playerPiece);
        bot->EvaluateAction();
        const PlayScene::AttackAction* attack = botPiece->GetAttackEvent();
        switch (c.outcome) {
            case FewCandidatesCase::Outpost:
                EXPECT_TRUE(bot->_targetOutpost);
                EXPECT_EQ(attack, nullptr);
                break;
            case FewCandidatesCase::HuntPlayer:
                EXPECT_FALSE(bot->_targetOutpost);
                ASSERT_NE(attack, nullptr);
                EXPECT_EQ(attack->TargetPiece.get(), playerPiece);
                break;
            case FewCandidatesCase::Nothing:
                EXPECT_FALSE(bot->_targetOutpost);
                EXPECT_EQ(attack, nullptr);
                break;
        }
    }
}

// Two outposts are below the three needed, so either bot would turn to hunting here.
TEST_F(BotControllerTest, NeverHuntsItsOwnGroup) {
    // The start screen's backdrop puts a bot on the player's colour too.
    StartQuiet({{1, 0, 0}, {0, 0, 2}});
    auto* redBot = playerPiece->gameObject().AddComponent<BotController::BotController>();
    redBot->SetEvalCooldown(1e6f);
    // The second bot was added after the first frame and needs one of its own to find its piece
    // and group before it can decide.
    h.Step();
    redBot->EvaluateAction();
    EXPECT_EQ(playerPiece->GetAttackEvent(), nullptr);
    // The control: in the same match the Blue bot does attack, so Red's lack of an order comes
    // from its group and not from the setting.
    bot->EvaluateAction();
    ASSERT_NE(botPiece->GetAttackEvent(), nullptr);
}

// Four outposts, so that three candidates remain once Blue takes the first target and the bot
// picks another instead of hunting.
TEST_F(BotControllerTest, KeepsItsTargetUntilItsOwnAllianceOwnsIt) {
    StartQuiet({{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}, {0, 0, -5}});
    engine::Random::InitState(1);
    bot->EvaluateAction();
    Outpost* first = bot->_targetOutpost.get();
    ASSERT_NE(first, nullptr);

    // Taken by a third alliance: still the target, and a marching piece gets no new order.
    first->outpostAlliance = Alliance::Green;
    const vec3 destination = botPiece->agent->destination();
    bot->EvaluateAction();
    EXPECT_EQ(bot->_targetOutpost.get(), first);
    EXPECT_EQ(botPiece->agent->destination(), destination);

    // Taken by its own alliance: the next decision picks another.
    first->outpostAlliance = Alliance::Blue;
    bot->EvaluateAction();
    ASSERT_TRUE(bot->_targetOutpost);
    EXPECT_NE(bot->_targetOutpost.get(), first);
}

// The target set by hand is the farthest of three, at distance 4. A fresh choice would take the
// one at 2 or 3, so finding it unchanged shows that the bot did not choose again.
TEST_F(BotControllerTest, AnIdlePieceResumesItsMarchToTheTarget) {
    StartQuiet({{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}});
    bot->_targetOutpost = _outposts[2];
    botPiece->SwitchToAnimationState(PlayScene::AnimationState::Idle);
    ASSERT_TRUE(botPiece->IsIdling());
    engine::Random::InitState(1);
    const float before = PeekRandom();
    bot->EvaluateAction();
    EXPECT_FALSE(botPiece->IsIdling());
    EXPECT_EQ(bot->_targetOutpost.get(), _outposts[2]);
    EXPECT_LT(glm::distance(botPiece->agent->destination(), _outposts[2]->GetPosition()), 0.05f);
    EXPECT_EQ(PeekRandom(), before);  // no draw
}

TEST_F(BotControllerTest, ACapturingOrFightingPieceGetsNoNewOrder) {
    for (const bool invading : {true, false}) {
        SCOPED_TRACE(invading ? "capturing" : "fighting");
        StartQuiet({{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}});
        if (invading)
            botPiece->isInvading = true;
        else
            botPiece->SetAttackEvent(playerPiece);
        // Read after the piece is put into its state, so that anything the attack order did to the
        // destination is already included.
        const vec3 destination = botPiece->agent->destination();
        bot->EvaluateAction();
        EXPECT_FALSE(bot->_targetOutpost);
        EXPECT_EQ(botPiece->agent->destination(), destination);
        if (!invading) {
            ASSERT_NE(botPiece->GetAttackEvent(), nullptr);
            EXPECT_EQ(botPiece->GetAttackEvent()->TargetPiece.get(), playerPiece);
        }
    }
}

// In each row the first decision comes ten seconds short of a full cooldown, but not before zero:
// 22.5 gives 12.5, 15 gives 5, and 7.5 and 1 give 0.
struct CadenceCase {
    Variant variant;
    float cooldown;  // 0: the variant's own
    float expectedCooldown;
    float firstDecision;  // seconds of fixed-step time after the first frame
};

TEST_F(BotControllerTest, DecidesOnTheFixedStepClockOfItsDifficulty) {
    const CadenceCase cases[] = {
        {Variant::Easy, 0.0f, 22.5f, 12.5f},
        {Variant::Medium, 0.0f, 15.0f, 5.0f},
        {Variant::Hard, 0.0f, 7.5f, 0.0f},
        {Variant::Medium, 1.0f, 1.0f, 0.0f},  // the start screen's backdrop cadence
    };
    constexpr float step = engine::Time::fixedDeltaTime;
    for (const auto& c : cases) {
        SCOPED_TRACE("cooldown " + std::to_string(c.expectedCooldown));
        Options options;
        options.alliances = {Alliance::Red, Alliance::Blue, Alliance::Green};
        options.outposts = {{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}};
        options.pieces = {{Alliance::Blue, vec3(0, 0, 0)}};
        Match(options);
        // Its orders lead it into fights over the minute watched; it must outlive them.
        _authored[0]->maxHealth = 1e9f;
        auto* b = AddBot(_authored[0], c.variant);
        if (c.cooldown > 0.0f) b->SetEvalCooldown(c.cooldown);
        EXPECT_EQ(b->EvalCooldown(), c.expectedCooldown);
        std::vector<int> decisions;
        match_test::StepProbe* probe = Probe();
        // Lets the probe check that the bot still exists before reading it through the raw
        // pointer.
        const engine::Ref<BotController::BotController> alive(b);
        probe->onFixedStep = [&] {
            // A progress of exactly zero at a fixed step is taken as the mark of a decision just
            // made.
            if (alive && b->_evalProgress == 0.0f) decisions.push_back(probe->steps);
        };
        // Room for the first decision and two more, plus half a second of slack for rounding to
        // steps. Easy runs 12.5 + 45 + 0.5 = 58 seconds.
        const float horizon = c.firstDecision + 2.0f * c.expectedCooldown + 0.5f;
        FixedSteps(probe, static_cast<int>(horizon / step));
        ASSERT_TRUE(alive);
        ASSERT_GE(decisions.size(), 3u);
        // Step 1 is the first fixed step after the first frame.
        EXPECT_NEAR(static_cast<float>(decisions[0] - 1) * step, c.firstDecision, 2.5f * step);
        // Successive decisions are expected one step more than the cooldown apart, give or take
        // two and a half steps.
        for (size_t k = 1; k < decisions.size(); ++k)
            EXPECT_NEAR(static_cast<float>(decisions[k] - decisions[k - 1]) * step, c.expectedCooldown + step,
                        2.5f * step);
    }
}

// Medium leaves the damage at 20, while Easy takes it to 0.8 and Hard to 1.2 times that. Hard must
// stay last, since the level-up check after the loop uses the piece from the final case.
TEST_F(BotControllerTest, TheVariantScalesItsPiecesDamageOnce) {
    const std::pair<Variant, float> cases[] = {
        {Variant::Easy, 16.0f}, {Variant::Medium, 20.0f}, {Variant::Hard, 24.0f}};
    for (auto [variant, damage] : cases) {
        Start({{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}}, variant, 1e6f);
        EXPECT_EQ(botPiece->attackDamage, damage);
        // A factor applied again on a later frame would show here, for instance as 28.8 for Hard.
        h.Step(30);
        EXPECT_EQ(botPiece->attackDamage, damage);
    }
    // A hard piece's killing blow takes it to the cap.
    botPiece->LevelUp();
    // Starting from 24, the level-up stops at 25.
    EXPECT_EQ(botPiece->attackDamage, 25.0f);
}

TEST_F(BotControllerTest, ABotOutsideAGroupFailsOnItsFirstFrame) {
    Options options;
    // The parent is a plain object with no group on it, which is what the bot's set-up fails on.
    options.extra = [](engine::Scene& s) {
        engine::GameObject* loose = s.CreateGameObject("Loose");
        s.CreateGameObject("Stray", &loose->transform())->AddComponent<BotController::BotController>();
    };
    std::vector<std::string> errors;
    // The sink writes to a local vector, so the previous one has to be put back before the test
    // returns.
    auto previous = engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Error) errors.push_back(line);
    });
    Match(options);
    auto* stray = scene().Find("Stray")->GetComponent<BotController::BotController>();
    EXPECT_THROW(stray->Start(), engine::Error);
    h.Step(400);  // the frame loop logs it, and the bot stays quiet afterwards
    engine::Log::SetSink(previous);
    bool logged = false;
    for (const std::string& e : errors) logged = logged || e.find("Stray") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(stray->_botAlliance, nullptr);
}

// Hard is used because its first decision is due at once, so two steps are enough to give it a
// target.
TEST_F(BotControllerTest, ADeadPieceTakesNoMoreDecisions) {
    Start({{2, 0, 0}, {0, 0, 3}, {-4, 0, 0}}, Variant::Hard);
    h.Step(2);
    ASSERT_TRUE(bot->_targetOutpost);
    // Cleared so that any decision made after death would show up as a new target.
    bot->_targetOutpost = nullptr;
    botPiece->TakeDamage(1000.0f, nullptr);
    h.Step();  // the group removes it and starts the dissolve
    ASSERT_FALSE(botPiece->enabled());
    bot->_evalProgress = 100.0f;  // due at once, were it alive
    h.Step(10);
    EXPECT_FALSE(bot->_targetOutpost);
    // Still exactly 100: the timer was neither advanced nor reset, so the bot's clock has stopped
    // altogether.
    EXPECT_EQ(bot->_evalProgress, 100.0f);
}

}  // namespace
