// The match bar and the game-over figures over a scripted match: the HUD test scene with pieces and
// outposts placed by hand and the match's events told by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hud/HudScene.h"
#include "engine/ui/Text.h"
#include "hud/GameOverCanvas.h"
#include "hud/MatchBar.h"
#include "hud/TextContrast.h"
#include "match/MatchTally.h"
#include "scenes/MatchHud.h"

using engine::vec3;
using PlayScene::Alliance;

namespace {

class MatchBarTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        tally = hud.gM->gameObject().AddComponent<PlayScene::MatchTally>();
        hud.gM->events.Listen(*tally);
        engine::RectTransform* root =
            scenes::MatchHud::BuildMatchBar(hud.gM->scene(), hud.canvas->gameObject(), *hud.gM, *tally);
        bar = root->gameObject().GetComponent<PlayScene::MatchBar>();
    }
    // Left edge and width of a colour's segment on the pieces or the outposts bar; width 0 when hidden.
    std::pair<float, float> SegmentOf(Alliance alliance, bool pieces) {
        for (auto& s : bar->segments)
            if (s.alliance == alliance) {
                engine::RectTransform* rect = pieces ? s.pieces.get() : s.outposts.get();
                if (!rect || !rect->gameObject().activeSelf()) return {0.0f, 0.0f};
                return {rect->anchoredPosition().x, rect->rect().width};
            }
        return {-1.0f, -1.0f};
    }

    PlayScene::MatchTally* tally = nullptr;
    PlayScene::MatchBar* bar = nullptr;
};

TEST_F(MatchBarTest, ShowsThePlayersColourEveryColoursSharesAndTheMatchTime) {
    // Red 2 pieces, Blue 1, Green 1; of four outposts Red owns one, Green one, two are unowned.
    hud.AddPiece(Alliance::Red, vec3(0.0f));
    hud.AddPiece(Alliance::Red, vec3(1.0f, 0.0f, 0.0f));
    hud.AddPiece(Alliance::Blue, vec3(2.0f, 0.0f, 0.0f));
    hud.AddPiece(Alliance::Green, vec3(3.0f, 0.0f, 0.0f));
    const Alliance owners[] = {Alliance::Red, Alliance::Neutral, Alliance::Green, Alliance::Neutral};
    for (int k = 0; k < 4; ++k) {
        PlayScene::Outpost* outpost = hud.AddOutpost(vec3(-1.0f - k, 0.0f, 0.0f));
        outpost->outpostAlliance = owners[k];
        hud.gM->allOutposts.push_back(outpost);
    }
    h.Step();
    h.StepSeconds(75.0f);

    EXPECT_EQ(bar->playerText->text, "You are Red");
    EXPECT_EQ(bar->timeText->text, "1:15");
    // The shares side by side along the track in the match's colour order, unowned last, as fractions of it.
    struct Segment {
        Alliance alliance;
        bool pieces;
        float left, width;
    };
    const std::vector<Segment> expected = {
        {Alliance::Red, true, 0.0f, 0.5f},      {Alliance::Blue, true, 0.5f, 0.25f},
        {Alliance::Green, true, 0.75f, 0.25f},  {Alliance::Red, false, 0.0f, 0.25f},
        {Alliance::Blue, false, 0.0f, 0.0f},    {Alliance::Green, false, 0.25f, 0.25f},
        {Alliance::Neutral, false, 0.5f, 0.5f},
    };
    const float track = bar->trackWidth;
    ASSERT_GT(track, 0.0f);
    for (const Segment& e : expected) {
        SCOPED_TRACE(std::string(PlayScene::AllianceName(e.alliance)) + (e.pieces ? " pieces" : " outposts"));
        const auto [left, width] = SegmentOf(e.alliance, e.pieces);
        EXPECT_NEAR(width, e.width * track, 1e-3f);
        if (e.width > 0.0f) EXPECT_NEAR(left, e.left * track, 1e-3f);
    }

    // Blue loses its piece: the others share the whole bar.
    hud.groups[Alliance::Blue]->_allPieces.clear();
    h.Step();
    EXPECT_NEAR(SegmentOf(Alliance::Red, true).second, track * 2 / 3, 1e-3f);
    EXPECT_NEAR(SegmentOf(Alliance::Green, true).second, track / 3, 1e-3f);
    EXPECT_EQ(SegmentOf(Alliance::Blue, true).second, 0.0f);

    // Decided: the game-over figures take the bar's place.
    hud.gM->events.MatchDecided(true);
    h.Step();
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

// The player's line names the player's colour in that colour, made readable on the bar.
TEST_F(MatchBarTest, ThePlayersLineIsInThePlayersColour) {
    hud.gM->playerAlliance = Alliance::Blue;
    h.Step();
    EXPECT_EQ(bar->playerText->text, "You are Blue");
    const engine::vec4 shown = bar->playerText->color;
    EXPECT_GE(PlayScene::ContrastRatio(shown, bar->plateColour), 4.5f);
    EXPECT_GT(shown.b, shown.r);
    EXPECT_GT(shown.b, shown.g);
}

TEST(MatchBarClockTest, ShowsWholeMinutesAndSeconds) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0:00"}, {59.9f, "0:59"}, {60.0f, "1:00"}, {605.5f, "10:05"}, {-3.0f, "0:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(PlayScene::MatchBar::Clock(seconds), shown) << seconds;
}

// The game-over screen shows the player's own figures of the match, as they stood at the decision.
TEST_F(MatchBarTest, TheGameOverScreenShowsThePlayersFigures) {
    engine::Scene& s = hud.gM->scene();
    auto* screen = s.CreateGameObject("GameOverCanvas");
    auto* over = screen->AddComponent<Global::GameOverCanvas>();
    auto text = [&](const std::string& name) {
        return s.CreateGameObject(name, &screen->transform())->AddComponent<engine::Text>();
    };
    over->gameOverText = text("Title");
    over->coinsText = text("Coins");
    over->timeText = text("Time");
    over->madeText = text("Made");
    over->lostText = text("Lost");
    over->killsText = text("Kills");
    over->outpostsText = text("Outposts");
    over->gM = hud.gM;
    over->tally = tally;
    screen->SetActive(false);
    hud.gM->events.Listen(*over);
    h.Step();

    auto& events = hud.gM->events;
    PlayScene::Piece* red = hud.AddPiece(Alliance::Red, vec3(0.0f));
    PlayScene::Piece* red2 = hud.AddPiece(Alliance::Red, vec3(1.0f, 0.0f, 0.0f));
    PlayScene::Piece* blue = hud.AddPiece(Alliance::Blue, vec3(2.0f, 0.0f, 0.0f));
    for (PlayScene::Piece* p : {red, red2, blue}) events.PieceSpawned(*p);
    events.PieceLevelledUp(*red);
    events.PieceLevelledUp(*blue);  // another colour's kill is not the player's
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(3.0f, 0.0f, 0.0f));
    outpost->_otherColliders.push_back(red);
    events.CaptureStarted(*outpost);
    outpost->outpostAlliance = Alliance::Red;
    events.CaptureEnded(*outpost);
    events.PieceDied(*red2);
    h.StepSeconds(125.0f);
    events.PieceDied(*red);
    events.MatchDecided(false);
    h.StepSeconds(30.0f);  // the match plays on behind the screen; the figures stand

    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(over->gameOverText->text, "YOU LOSE!");
    const std::vector<std::pair<engine::Text*, std::string>> shown = {
        {over->timeText.get(), "2:05"}, {over->madeText.get(), "2"},     {over->lostText.get(), "2"},
        {over->killsText.get(), "1"},   {over->outpostsText.get(), "1"},
    };
    for (const auto& [label, value] : shown) EXPECT_EQ(label->text, value) << label->gameObject().name;
}

}  // namespace
