// The overlays and minimap markers the match asks for, through a real overlay controller and minimap.
#include <gtest/gtest.h>

#include "hud/HudScene.h"
#include "match/MatchFixture.h"

using namespace match_test;
using PlayScene::Piece;

namespace {

// Adds a real HUD to the fixture's match. WithHud puts the construction into the options, and
// Match runs it at the end of the build, so canvas and minimap stay null until then.
class MatchHudTest : public MatchFixture {
protected:
    PlayScene::MainCanvasController* canvas = nullptr;
    PlayScene::MinimapUIController* minimap = nullptr;

    // Takes the options by value and replaces extra, so a callback the caller had put there is
    // lost; the other fields pass through unchanged.
    Options WithHud(Options o) {
        o.extra = [this](engine::Scene& s) {
            engine::GameObject* cam = s.CreateGameObject("Main Camera");
            auto* camera = cam->AddComponent<engine::Camera>();
            camera->orthographic = true;
            cam->transform().SetPosition(vec3(0, 10, 0));
            // A pitch of 90 degrees turns the camera to look straight down on the board from a
            // height of 10.
            cam->transform().SetEulerAngles(vec3(90, 0, 0));
            engine::GameObject* miniCam = s.CreateGameObject("Minimap Camera");
            auto* minimapCamera = miniCam->AddComponent<engine::Camera>();
            minimapCamera->orthographic = true;
            miniCam->transform().SetPosition(vec3(0, 20, 0));
            miniCam->transform().SetEulerAngles(vec3(90, 0, 0));

            engine::GameObject* hud = s.CreateGameObject("HUD");
            hud->AddComponent<engine::Canvas>();
            hud->AddComponent<engine::CanvasScaler>();
            engine::RectTransform::Of(*hud);
            hud->AddComponent<engine::AudioSource>()->playOnAwake = false;
            canvas = hud->AddComponent<PlayScene::MainCanvasController>();
            engine::GameObject* overlays = s.CreateGameObject("Overlays", &hud->transform());
            engine::RectTransform::Of(*overlays);
            engine::GameObject* mini = s.CreateGameObject("Minimap", &hud->transform());
            engine::RectTransform::Of(*mini);
            minimap = mini->AddComponent<PlayScene::MinimapUIController>();

            _gm->mainCamera = camera;
            _gm->healthBarTemplate = hudtest::SliderTemplate("HealthBar", false);
            _gm->invasionSliderTemplate = hudtest::SliderTemplate("InvasionSlider", true);
            _gm->eliminationTextTemplate = hudtest::TextTemplate();
            _gm->minimapPieceIndicatorTemplate = hudtest::MarkerTemplate("PieceIndicator");
            _gm->minimapOutpostIndicatorTemplate = hudtest::MarkerTemplate("OutpostIndicator");
            // Both listeners are attached during the build, before the first frame spawns the
            // groups' pieces, so the events of those first spawns reach them.
            _gm->events.Listen(*canvas);
            _gm->events.Listen(*minimap);
            canvas->gM = _gm;
            canvas->uiSpawnElementsParent = &overlays->transform();
            minimap->gM = _gm;
            minimap->minimapCam = minimapCamera;
        };
        return o;
    }
};

TEST_F(MatchHudTest, SpawnedPiecesGetABarAndACircleTheDeadLoseThem) {
    Match(WithHud({}));
    h.Step(2);
    // The two default groups have six pieces between them after spawning; the single death below
    // brings the count to 5.
    EXPECT_EQ(canvas->healthBarCount(), 6u);
    EXPECT_EQ(minimap->circleCount(), 6u);
    Piece* dying = Group(Alliance::Blue)->GetAllPieces()[0];
    EXPECT_NE(canvas->FindHealthBar(dying), nullptr);
    dying->TakeDamage(100.0f, nullptr);
    h.Step();
    EXPECT_EQ(canvas->FindHealthBar(dying), nullptr);
    EXPECT_EQ(minimap->FindUICircle(dying), nullptr);
    EXPECT_EQ(canvas->healthBarCount(), 5u);
}

TEST_F(MatchHudTest, TheLastDeathShowsTheEliminationBannerAndALevelUpItsText) {
    Match(WithHud({}));
    h.Step(2);
    Piece* winner = Group(Alliance::Red)->GetAllPieces()[0];
    winner->LevelUp();
    // Checked without stepping a frame first, so the text has to exist as soon as LevelUp returns.
    EXPECT_NE(canvas->FindLvlUpText(winner), nullptr);
    for (Piece* p : Group(Alliance::Blue)->GetAllPieces()) p->TakeDamage(100.0f, nullptr);
    h.Step();
    EXPECT_NE(canvas->FindEliminationText(Group(Alliance::Blue)), nullptr);
    // Only Blue lost its pieces, so exactly one banner may be up.
    EXPECT_EQ(canvas->eliminationTextCount(), 1u);
}

TEST_F(MatchHudTest, ACaptureShowsItsSliderUntilItEnds) {
    Options o;
    o.outposts = {vec3(0, 0, 0)};
    // Red starts 0.1 from the outpost's centre, inside the trigger radius of 0.4, and Blue starts
    // 3 away, well outside, so Red is alone there at first.
    o.pieces = {{Alliance::Red, vec3(0, 0, 0.1f)}, {Alliance::Blue, vec3(3, 0, 0)}};
    Match(WithHud(o));
    // With the piece components switched off, their own behaviour can't move them or start a
    // fight, and the positions set here decide the capture.
    for (Piece* p : _authored) p->SetEnabled(false);
    PlayScene::Outpost* outpost = _outposts[0];
    h.Step(3);
    ASSERT_NE(canvas->FindInvasionSlider(outpost), nullptr);
    EXPECT_EQ(canvas->invasionSliderCount(), 1u);
    // About 0.14 from the centre, so Blue is now inside the trigger together with Red, and the
    // slider must go.
    _authored[1]->transform().SetPosition(vec3(0.1f, 0, -0.1f));  // contested
    h.Step(3);
    EXPECT_EQ(canvas->FindInvasionSlider(outpost), nullptr);
}

}  // namespace
