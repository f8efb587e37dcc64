/*
 * Plays small matches with one outpost at the origin and checks how capturing, contesting, healing
 * and the list of touching pieces behave. Board builds the match and switches the pieces' own
 * logic off; MoveTo then shifts a piece on or off the outpost by hand. The outpost learns of
 * pieces through physics contacts, so frames are stepped between a move and the checks on
 * progress, flags or owner. Several tests set the owner directly instead of waiting out the twenty
 * seconds a lone piece needs.
 */
#include "match/Outpost.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Error.h"
#include "match/MatchFixture.h"

using namespace match_test;
using PlayScene::Outpost;
using PlayScene::Piece;

namespace {

// One outpost in the middle of the board; pieces are dummies (their own logic off) so that they stand
// where a test puts them.
class OutpostTest : public MatchFixture {
protected:
    // Fills _authored in the order of `pieces`, so a test finds its pieces there by index. Call it
    // once, before touching _authored or stepping frames.
    Outpost* Board(const std::vector<Authored>& pieces,
                   std::vector<Alliance> alliances = {Alliance::Red, Alliance::Blue}) {
        Options o;
        o.alliances = alliances;
        o.outposts = {vec3(0, 0, 0)};
        o.pieces = pieces;
        Match(o);
        for (Piece* p : _authored) p->SetEnabled(false);
        return _outposts[0];
    }
    static void MoveTo(Piece* p, const vec3& at) { p->transform().SetPosition(at); }

    // Seconds of frames until the outpost changes hands, at most `limit`.
    float SecondsToCapture(Outpost* outpost, Alliance by, float limit) {
        // Time is counted in frames of 1/60 s. If the outpost is not taken, the loop gives up at
        // about `limit` and returns that, so a caller has to check the owner as well.
        float t = 0.0f;
        while (outpost->outpostAlliance != by && t < limit) {
            h.Step();
            t += 1.0f / 60.0f;
        }
        return t;
    }
};

TEST_F(OutpostTest, StartsNeutralWithTheNeutralMaterial) {
    Outpost* outpost = Board({});
    h.Step();
    EXPECT_EQ(outpost->outpostAlliance, Alliance::Neutral);
    EXPECT_EQ(outpost->meshRenderer->sharedMaterial, _gm->neutralOutpostMaterial);
    EXPECT_FLOAT_EQ(Outpost::GetTimeNeeded(), 20.0f);
}

// The expected time is 20 s divided by the number of pieces: one piece needs 20 s, three need
// about 6.67 s.
struct CaptureCase {
    int pieces;
    float seconds;
};
class OutpostCaptureTest : public OutpostTest, public testing::WithParamInterface<CaptureCase> {};

TEST_P(OutpostCaptureTest, CaptureTakesTwentyPieceSeconds) {
    std::vector<Authored> pieces;
    // Three pieces get x = -0.2, 0 and 0.2, close enough to the centre that they all touch the
    // outpost without sharing one spot.
    for (int i = 0; i < GetParam().pieces; ++i) pieces.push_back({Alliance::Red, vec3(-0.2f + 0.2f * i, 0, 0.1f)});
    Outpost* outpost = Board(pieces);
    // A few frames let the contacts be reported and the capture get going, so progress and flags
    // can be checked while it is still under way.
    h.Step(3);
    EXPECT_GT(outpost->GetInvasionProgress(), 0.0f);
    for (Piece* p : _authored) EXPECT_TRUE(p->isInvading);
    EXPECT_EQ(outpost->GetInvadingColor(), Group(Alliance::Red)->baseMaterial->color);
    const float t = SecondsToCapture(outpost, Alliance::Red, 25.0f);
    // The three frames stepped earlier belong to the capture too, so their 0.05 s is added back.
    // The tolerance of 0.1 s is six frames.
    EXPECT_NEAR(t + 3.0f / 60.0f, GetParam().seconds, 0.1f);
    EXPECT_EQ(outpost->outpostAlliance, Alliance::Red);
    // Taking the outpost also clears the progress and, below, the invading flags, although the
    // pieces have not moved.
    EXPECT_FLOAT_EQ(outpost->GetInvasionProgress(), 0.0f);
    EXPECT_EQ(outpost->meshRenderer->sharedMaterial, Group(Alliance::Red)->outpostMaterial);
    for (Piece* p : _authored) EXPECT_FALSE(p->isInvading);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutpostCaptureTest,
                         testing::Values(CaptureCase{1, 20.0f}, CaptureCase{3, 20.0f / 3.0f}));

TEST_F(OutpostTest, ASecondAllianceResetsTheCaptureUntilItLeaves) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}, {Alliance::Blue, vec3(3, 0, 0)}});
    Piece* red = _authored[0];
    Piece* blue = _authored[1];
    // Two seconds of one piece bring the progress to about 2; the check asks for 1.5 to leave room
    // for the first contact.
    h.StepSeconds(2.0f);
    EXPECT_GT(outpost->GetInvasionProgress(), 1.5f);
    MoveTo(blue, vec3(0.1f, 0, -0.1f));
    h.Step(3);
    // A contested outpost drops its progress to zero rather than holding it, and neither side
    // counts as invading.
    EXPECT_FLOAT_EQ(outpost->GetInvasionProgress(), 0.0f);
    EXPECT_FALSE(red->isInvading);
    EXPECT_FALSE(blue->isInvading);
    MoveTo(blue, vec3(3, 0, 0));
    h.Step(3);
    EXPECT_GT(outpost->GetInvasionProgress(), 0.0f);
    // Three frames give at most 0.05 of progress. A capture that resumed from its earlier value
    // would stand near 2, so the upper bound proves a fresh start.
    EXPECT_LT(outpost->GetInvasionProgress(), 0.1f);
    EXPECT_TRUE(red->isInvading);
}

TEST_F(OutpostTest, TheOwnersArrivalAlsoResetsTheCapture) {
    Outpost* outpost = Board({{Alliance::Red, vec3(3, 0, 0)}, {Alliance::Blue, vec3(0, 0, 0.1f)}});
    h.Step();
    // Red owns the outpost from here while standing three units away, so Blue alone on it can
    // begin a capture.
    outpost->outpostAlliance = Alliance::Red;
    h.StepSeconds(1.0f);
    EXPECT_GT(outpost->GetInvasionProgress(), 0.5f);
    MoveTo(_authored[0], vec3(0.1f, 0, -0.1f));
    h.Step(3);
    EXPECT_FLOAT_EQ(outpost->GetInvasionProgress(), 0.0f);
    EXPECT_FALSE(_authored[1]->isInvading);
    EXPECT_EQ(outpost->outpostAlliance, Alliance::Red);
}

TEST_F(OutpostTest, SteppingOffEndsTheCaptureAndTheInvadingFlagAtOnce) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}});
    Piece* red = _authored[0];
    h.StepSeconds(1.0f);
    ASSERT_TRUE(red->isInvading);
    MoveTo(red, vec3(3, 0, 0));
    h.Step(3);
    EXPECT_FALSE(red->isInvading);
    EXPECT_FLOAT_EQ(outpost->GetInvasionProgress(), 0.0f);
    // The list itself has to be empty too; a piece left in it would keep counting as present.
    EXPECT_TRUE(outpost->GetOtherColliders().empty());
}

TEST_F(OutpostTest, TheOwnersPiecesHealAHundredthPerFrame) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}});
    Piece* red = _authored[0];
    h.Step();
    outpost->outpostAlliance = Alliance::Red;
    // No attacker is given, so this is plain damage: 100 falls to 90, and the next frames already
    // heal a little of it.
    red->TakeDamage(10.0f, nullptr);
    h.Step(3);
    const float before = red->GetHealth();
    EXPECT_GT(before, 90.0f);
    h.Step(10);
    // Ten frames at 0.01 each make 0.1.
    EXPECT_NEAR(red->GetHealth(), before + 0.1f, 1e-4f);
    EXPECT_FALSE(red->isInvading);
    // Never past the maximum.
    red->TakeDamage(-(100.0f - red->GetHealth()) + 0.005f, nullptr);
    // The negative damage above lifts the health to 99.995. One more heal of 0.01 would reach
    // 100.005, so it is left out entirely and the value stays exactly as it is.
    const float nearlyFull = red->GetHealth();
    h.Step(5);
    EXPECT_EQ(red->GetHealth(), nearlyFull);
}

TEST_F(OutpostTest, ADyingPieceCountsUntilItsObjectIsGone) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}});
    Piece* red = _authored[0];
    h.StepSeconds(0.5f);
    red->TakeDamage(100.0f, nullptr);
    // Half a second alive and half a second dying add up to about 1 of progress: the dead piece
    // has left its group but still touches the outpost.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(Group(Alliance::Red)->Contains(red));
    EXPECT_EQ(outpost->GetOtherColliders().size(), 1u);
    EXPECT_GT(outpost->GetInvasionProgress(), 0.9f);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(outpost->GetOtherColliders().empty());
    EXPECT_FLOAT_EQ(outpost->GetInvasionProgress(), 0.0f);
}

TEST_F(OutpostTest, ACapturedOutpostCountsForTheNextSpawnDecision) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}});
    h.Step();
    PlayScene::AllianceGroup* red = Group(Alliance::Red);
    // Four pieces against a cap of two: no attempt counts.
    red->RandomVariateSpawn();
    EXPECT_EQ(red->GetSpawnAttempts(), 0);
    // With its own logic off, the outpost keeps the owner set by hand while the spawn rule reads
    // it.
    outpost->SetEnabled(false);
    outpost->outpostAlliance = Alliance::Red;
    _authored[0]->TakeDamage(100.0f, nullptr);  // three left, one outpost: cap four
    h.Step();
    red->RandomVariateSpawn();
    EXPECT_EQ(red->GetSpawnAttempts(), 1);
}

// Each fixed step lists every piece it was told of once, in the order first told, however often the
// physics tells of it, also with pieces listed from elsewhere before.
TEST_F(OutpostTest, EachStepListsThePiecesItIsToldOfOnceInTheOrderFirstTold) {
    // A crowd of them too: a long list is searched another way.
    constexpr int kCrowd = 24;
    // The crowd stands at x = 3, clear of the outpost, so the contacts a step hears of are those
    // the test reports itself.
    std::vector<Authored> pieces;
    for (int k = 0; k < kCrowd; ++k) pieces.push_back({k % 2 ? Alliance::Blue : Alliance::Red, vec3(3, 0, 0.3f * k)});
    Outpost* outpost = Board(pieces);
    h.Step();
    std::vector<int> all, twiceBackwards, allBut5;
    for (int k = 0; k < kCrowd; ++k) all.push_back(k);
    // Gives 23, 23, 22, 22 and so on down to 0, 0: repeats next to each other, in reverse order.
    for (int k = kCrowd - 1; k >= 0; --k) twiceBackwards.insert(twiceBackwards.end(), {k, k});
    for (int k = 0; k < kCrowd; ++k)
        if (k != 5) allBut5.push_back(k);
    // The expected order when piece 5 is listed beforehand: 5, then 0 to 4 and 6 to 23.
    std::vector<int> fiveFirst{5};
    fiveFirst.insert(fiveFirst.end(), allBut5.begin(), allBut5.end());
    // Each piece is told of three times here, once going up and twice coming back down, and still
    // has to appear once.
    std::vector<int> allTwice = all;
    allTwice.insert(allTwice.end(), twiceBackwards.begin(), twiceBackwards.end());
    // The numbers are indices into _authored. The row {3}, {1, 3, 1} expects {3, 1}: 3 is there
    // already, 1 joins after it, and the repeats add nothing.
    const struct {
        std::vector<int> listedBefore;
        std::vector<int> told;
        std::vector<int> listed;
    } steps[] = {
        {{}, {0, 1, 0, 2, 1, 0}, {0, 1, 2}},
        {{}, {2, 0}, {2, 0}},
        {{}, {}, {}},
        {{3}, {1, 3, 1}, {3, 1}},
        {{}, {3, 3, 2, 1, 0, 2}, {3, 2, 1, 0}},
        {{}, allTwice, all},
        {{5}, allTwice, fiveFirst},
        {{}, twiceBackwards, std::vector<int>(all.rbegin(), all.rend())},
    };
    for (const auto& step : steps) {
        // Begins a new step. The rows share one outpost, so a piece left over from the row before
        // would show up as an extra entry.
        outpost->FixedUpdate();
        // Goes straight into the list without passing through OnTriggerStay, so the duplicate
        // check has to notice entries it did not add itself.
        for (int k : step.listedBefore) outpost->_otherColliders.emplace_back(_authored[k]);
        for (int k : step.told) outpost->OnTriggerStay(*_authored[k]->GetComponent<engine::Collider>());
        std::vector<Piece*> listed;
        for (const auto& piece : outpost->GetOtherColliders()) listed.push_back(piece.get());
        std::vector<Piece*> expected;
        for (int k : step.listed) expected.push_back(_authored[k]);
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(OutpostTest, NoInvadingColourWithoutAPiece) {
    Outpost* outpost = Board({});
    h.Step();
    // The colour is that of a piece on the outpost; with none there the call throws instead of
    // returning a default.
    EXPECT_THROW(outpost->GetInvadingColor(), engine::Error);
}

}  // namespace
