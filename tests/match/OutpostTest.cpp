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

struct CaptureCase {
    int pieces;
    float seconds;
};
class OutpostCaptureTest : public OutpostTest, public testing::WithParamInterface<CaptureCase> {};

TEST_P(OutpostCaptureTest, CaptureTakesTwentyPieceSeconds) {
    std::vector<Authored> pieces;
    for (int i = 0; i < GetParam().pieces; ++i) pieces.push_back({Alliance::Red, vec3(-0.2f + 0.2f * i, 0, 0.1f)});
    Outpost* outpost = Board(pieces);
    h.Step(3);
    EXPECT_GT(outpost->GetInvasionProgress(), 0.0f);
    for (Piece* p : _authored) EXPECT_TRUE(p->isInvading);
    EXPECT_EQ(outpost->GetInvadingColor(), Group(Alliance::Red)->baseMaterial->color);
    const float t = SecondsToCapture(outpost, Alliance::Red, 25.0f);
    EXPECT_NEAR(t + 3.0f / 60.0f, GetParam().seconds, 0.1f);
    EXPECT_EQ(outpost->outpostAlliance, Alliance::Red);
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
    h.StepSeconds(2.0f);
    EXPECT_GT(outpost->GetInvasionProgress(), 1.5f);
    MoveTo(blue, vec3(0.1f, 0, -0.1f));
    h.Step(3);
    EXPECT_FLOAT_EQ(outpost->GetInvasionProgress(), 0.0f);
    EXPECT_FALSE(red->isInvading);
    EXPECT_FALSE(blue->isInvading);
    MoveTo(blue, vec3(3, 0, 0));
    h.Step(3);
    EXPECT_GT(outpost->GetInvasionProgress(), 0.0f);
    EXPECT_LT(outpost->GetInvasionProgress(), 0.1f);
    EXPECT_TRUE(red->isInvading);
}

TEST_F(OutpostTest, TheOwnersArrivalAlsoResetsTheCapture) {
    Outpost* outpost = Board({{Alliance::Red, vec3(3, 0, 0)}, {Alliance::Blue, vec3(0, 0, 0.1f)}});
    h.Step();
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
    EXPECT_TRUE(outpost->GetOtherColliders().empty());
}

TEST_F(OutpostTest, TheOwnersPiecesHealAHundredthPerFrame) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}});
    Piece* red = _authored[0];
    h.Step();
    outpost->outpostAlliance = Alliance::Red;
    red->TakeDamage(10.0f, nullptr);
    h.Step(3);
    const float before = red->GetHealth();
    EXPECT_GT(before, 90.0f);
    h.Step(10);
    EXPECT_NEAR(red->GetHealth(), before + 0.1f, 1e-4f);
    EXPECT_FALSE(red->isInvading);
    // Never past the maximum.
    red->TakeDamage(-(100.0f - red->GetHealth()) + 0.005f, nullptr);
    const float nearlyFull = red->GetHealth();
    h.Step(5);
    EXPECT_EQ(red->GetHealth(), nearlyFull);
}

TEST_F(OutpostTest, ADyingPieceCountsUntilItsObjectIsGone) {
    Outpost* outpost = Board({{Alliance::Red, vec3(0, 0, 0.1f)}});
    Piece* red = _authored[0];
    h.StepSeconds(0.5f);
    red->TakeDamage(100.0f, nullptr);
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
    outpost->SetEnabled(false);
    outpost->outpostAlliance = Alliance::Red;
    _authored[0]->TakeDamage(100.0f, nullptr);  // three left, one outpost: cap four
    h.Step();
    red->RandomVariateSpawn();
    EXPECT_EQ(red->GetSpawnAttempts(), 1);
}

TEST_F(OutpostTest, NoInvadingColourWithoutAPiece) {
    Outpost* outpost = Board({});
    h.Step();
    EXPECT_THROW(outpost->GetInvadingColor(), engine::Error);
}

}  // namespace
