#include <gtest/gtest.h>

#include "../hud/HudScene.h"
#include "match/MatchTally.h"

using engine::vec3;
using PlayScene::Alliance;

namespace {

class MatchTallyTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        tally = hud.gM->gameObject().AddComponent<PlayScene::MatchTally>();
        hud.gM->events.Listen(*tally);
        h.Step();  // the first frame: the match begins
    }
    PlayScene::MatchTally* tally = nullptr;
};

// A scripted match told through the match's events: what each colour made, lost, killed and took.
TEST_F(MatchTallyTest, CountsWhatTheMatchTellsPerColour) {
    auto& events = hud.gM->events;
    PlayScene::Piece* red1 = hud.AddPiece(Alliance::Red, vec3(0.0f));
    PlayScene::Piece* red2 = hud.AddPiece(Alliance::Red, vec3(1.0f, 0.0f, 0.0f));
    PlayScene::Piece* blue = hud.AddPiece(Alliance::Blue, vec3(2.0f, 0.0f, 0.0f));
    for (PlayScene::Piece* p : {red1, red2, blue}) events.PieceSpawned(*p);
    events.PieceLevelledUp(*red1);
    events.PieceLevelledUp(*red1);
    events.PieceDied(*blue);
    events.PieceDied(*red2);

    // Red takes a neutral outpost; Blue's capture of another is contested and ends with no new owner.
    PlayScene::Outpost* taken = hud.AddOutpost(vec3(3.0f, 0.0f, 0.0f));
    PlayScene::Outpost* held = hud.AddOutpost(vec3(-3.0f, 0.0f, 0.0f));
    taken->_otherColliders.push_back(red1);  // the capture slider takes its colour from who stands there
    held->_otherColliders.push_back(blue);
    events.CaptureStarted(*taken);
    events.CaptureStarted(*held);
    events.CaptureStarted(*taken);  // told again while the progress has not moved: still one capture
    taken->outpostAlliance = Alliance::Red;
    events.CaptureEnded(*taken);
    events.CaptureEnded(*held);
    events.CaptureEnded(*taken);  // an end without a start counts nothing

    struct Expected {
        Alliance alliance;
        int spawned, lost, kills, taken;
    };
    for (const Expected& e : {Expected{Alliance::Red, 2, 1, 2, 1}, Expected{Alliance::Blue, 1, 1, 0, 0},
                              Expected{Alliance::Green, 0, 0, 0, 0}}) {
        SCOPED_TRACE(PlayScene::AllianceName(e.alliance));
        const auto& f = tally->Of(e.alliance);
        EXPECT_EQ(f.spawned, e.spawned);
        EXPECT_EQ(f.lost, e.lost);
        EXPECT_EQ(f.kills, e.kills);
        EXPECT_EQ(f.outpostsTaken, e.taken);
    }
}

// The clock runs from the first frame to the first decision and then stands; an alliance falls once.
TEST_F(MatchTallyTest, TheMatchTimeStopsAtTheDecisionAndTheFirstEliminationStays) {
    auto& events = hud.gM->events;
    h.StepSeconds(10.0f);
    EXPECT_NEAR(tally->Duration(), 10.0f, 0.05f);
    EXPECT_FALSE(tally->decidedAt());

    events.AllianceEliminated(*hud.groups[Alliance::Blue]);
    const float fell = *tally->Of(Alliance::Blue).eliminatedAt;
    h.StepSeconds(5.0f);
    events.AllianceEliminated(*hud.groups[Alliance::Blue]);
    EXPECT_EQ(*tally->Of(Alliance::Blue).eliminatedAt, fell);
    EXPECT_FALSE(tally->Of(Alliance::Green).eliminatedAt);

    events.MatchDecided(false);
    events.MatchDecided(true);  // a later word changes nothing
    const float at = tally->Duration();
    EXPECT_NEAR(at, 15.0f, 0.05f);
    EXPECT_EQ(tally->playerWon(), false);
    h.StepSeconds(3.0f);
    EXPECT_EQ(tally->Duration(), at);
}

}  // namespace
