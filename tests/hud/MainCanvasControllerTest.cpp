/*
 * Runs the match canvas through simulated frames and checks its health bars, invasion sliders,
 * level-up texts, elimination banners and settings button. A test makes pieces and outposts
 * through hud, asks the canvas for overlays, then calls h.Step so that the canvas moves, sizes and
 * ages them. The Find methods look an entry up by its owner and return null once it is dropped.
 * The game object behind an entry goes later, so it is watched through a Ref taken beforehand.
 */
#include <gtest/gtest.h>

#include "HudScene.h"
#include "hud/TextContrast.h"

using namespace engine;
using PlayScene::Alliance;

namespace {

class MainCanvasControllerTest : public hudtest::HudFixture {
protected:
    vec2 SizeOf(const Ref<RectTransform>& rect) { return rect->rect().size(); }
    // Level-up texts and banners share TextInformation, so this serves both. A fade runs between
    // -1, the value a new text starts with, and 0.
    float DilationOf(const PlayScene::TextInformation* info) { return info->Txt->dilation; }
};

// Sizes are in canvas units of the 800 x 450 reference, whatever the camera's zoom.
struct ZoomCase {
    // Smaller means closer: halving it doubles the bar and slider sizes below.
    float orthographicSize;
    // Bar and slider sizes are constants divided by the orthographic size: 250 and 100 for the
    // bar, 400 and 150 for the slider. At 5 that gives 50 x 20 and 80 x 30.
    vec2 healthBar;
    vec2 invasionSlider;
    // 3000 and 250 divided by the orthographic size, but the height stops at 40, twice the
    // smallest font. At 10 the plain quotient would be 25, yet 40 is expected.
    vec2 lvlUpText;
    // Of the cases, 1.25 alone rises above the floor: 28 there means 14 at 2.5, which the floor
    // lifts to 20.
    float lvlUpFont;
};

// The level-up text grows as the camera zooms in but never drops below a readable 20 units, and its box
// stays tall enough for it.
TEST_F(MainCanvasControllerTest, OverlaysGrowAsTheCameraZoomsIn) {
    const std::vector<ZoomCase> cases = {
        {5.0f, {50, 20}, {80, 30}, {600, 50}, 20.0f},
        {10.0f, {25, 10}, {40, 15}, {300, 40}, 20.0f},
        {2.5f, {100, 40}, {160, 60}, {1200, 100}, 20.0f},
        {1.25f, {200, 80}, {320, 120}, {2400, 200}, 28.0f},
    };
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(1.0f, 0.0f, 0.0f));
    // An invader is listed before the slider is added, since the slider is coloured for the side
    // that captures.
    outpost->_otherColliders.push_back(hud.AddPiece(Alliance::Blue, vec3(1.0f, 0.0f, 0.0f)));
    hud.canvas->AddHealthBar(piece);
    hud.canvas->AddInvasionSlider(outpost);
    hud.canvas->AddLvlUpText(piece);
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.orthographicSize);
        hud.camera->orthographicSize = c.orthographicSize;
        h.Step();
        const auto* bar = hud.canvas->FindHealthBar(piece);
        const auto* slider = hud.canvas->FindInvasionSlider(outpost);
        const auto* text = hud.canvas->FindLvlUpText(piece);
        // A fatal check, since the lines below dereference all three: a missing overlay ends the
        // test here instead of crashing it.
        ASSERT_TRUE(bar && slider && text);
        EXPECT_EQ(SizeOf(bar->Rect), c.healthBar);
        EXPECT_EQ(SizeOf(slider->Rect), c.invasionSlider);
        EXPECT_EQ(SizeOf(text->Rect), c.lvlUpText);
        EXPECT_FLOAT_EQ(text->Txt->fontSize, c.lvlUpFont);
    }
}

TEST_F(MainCanvasControllerTest, OverlaysSitAboveOrBelowTheirOwnersOnScreen) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(2.0f, 0.0f, 0.0f));
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(-2.0f, 0.0f, 0.0f));
    outpost->_otherColliders.push_back(hud.AddPiece(Alliance::Blue, vec3(-2.0f, 0.0f, 0.0f)));
    hud.canvas->AddHealthBar(piece);
    hud.canvas->AddInvasionSlider(outpost);
    hud.canvas->AddLvlUpText(piece);
    h.Step();
    // The camera looks along +z with +y up: one world unit is 450 / 10 pixels.
    const float unit = 45.0f;
    const vec3 bar = hud.canvas->FindHealthBar(piece)->Rect->transform().position();
    const vec3 slider = hud.canvas->FindInvasionSlider(outpost)->Rect->transform().position();
    const vec3 text = hud.canvas->FindLvlUpText(piece)->GO->transform().position();
    // Two units right of the centre is 400 + 90 = 490, and 0.6 up is 225 + 27 = 252.
    EXPECT_NEAR(bar.x, 400.0f + 2.0f * unit, 1e-3f);
    EXPECT_NEAR(bar.y, 225.0f + 0.6f * unit, 1e-3f);
    // Mirrored to 400 - 90 = 310, and 0.4 below its outpost: 225 - 18 = 207.
    EXPECT_NEAR(slider.x, 400.0f - 2.0f * unit, 1e-3f);
    EXPECT_NEAR(slider.y, 225.0f - 0.4f * unit, 1e-3f);
    EXPECT_NEAR(text.y, 225.0f + 0.5f * unit, 1e-3f);
    // The clones live under the overlay parent and are shown.
    EXPECT_EQ(hud.canvas->FindHealthBar(piece)->Rect->transform().parent(), hud.overlays);
    EXPECT_TRUE(hud.canvas->FindHealthBar(piece)->Slider->gameObject().activeInHierarchy());
    EXPECT_TRUE(hud.canvas->FindInvasionSlider(outpost)->Slider->gameObject().activeInHierarchy());
}

TEST_F(MainCanvasControllerTest, SlidersShowHealthAndCaptureProgress) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(1.0f, 0.0f, 0.0f));
    outpost->_otherColliders.push_back(hud.AddPiece(Alliance::Blue, vec3(1.0f, 0.0f, 0.0f)));
    hud.canvas->AddHealthBar(piece);
    hud.canvas->AddInvasionSlider(outpost);
    piece->TakeDamage(50.0f, nullptr);
    // A progress of 5 has to read as 0.25 below, so a full slider stands for 20.
    outpost->_invasionProgress = 5.0f;
    h.Step();
    EXPECT_FLOAT_EQ(hud.canvas->FindHealthBar(piece)->Slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(hud.canvas->FindInvasionSlider(outpost)->Slider->value(), 0.25f);
    // The fill takes the capturing alliance's colour, a little transparent, and keeps it.
    const vec4 fill = hud.canvas->FindInvasionSlider(outpost)->Fill->color;
    EXPECT_EQ(fill, vec4(vec3(hudtest::kBlue), 0.8f));
}

TEST_F(MainCanvasControllerTest, RemovingAnOverlayDestroysItAndMissingOnesAreIgnored) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    PlayScene::Piece* other = hud.AddPiece(Alliance::Red, vec3(1.0f, 0.0f, 0.0f));
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(1.0f, 0.0f, 0.0f));
    outpost->_otherColliders.push_back(other);
    hud.canvas->AddHealthBar(piece);
    hud.canvas->AddHealthBar(other);
    hud.canvas->AddInvasionSlider(outpost);
    h.Step();
    // Taken before the removal, as the lookup returns null afterwards. The Ref does not keep the
    // object alive: it reads false once the object is destroyed.
    Ref<GameObject> bar = &hud.canvas->FindHealthBar(piece)->Slider->gameObject();
    Ref<GameObject> slider = &hud.canvas->FindInvasionSlider(outpost)->Slider->gameObject();

    hud.canvas->RemoveHealthBar(piece);
    hud.canvas->RemoveInvasionSlider(outpost);
    // Checked before any step: the entries must go with the call itself, while the game objects
    // have until the end of the next step.
    EXPECT_EQ(hud.canvas->FindHealthBar(piece), nullptr);
    EXPECT_EQ(hud.canvas->FindInvasionSlider(outpost), nullptr);
    EXPECT_NE(hud.canvas->FindHealthBar(other), nullptr);
    h.Step();
    EXPECT_FALSE(bar);
    EXPECT_FALSE(slider);

    // Removing twice, removing a text that was never added and passing null must all leave the
    // other piece's bar in place.
    hud.canvas->RemoveHealthBar(piece);
    hud.canvas->RemoveInvasionSlider(outpost);
    hud.canvas->RemoveLvlUpText(piece);
    hud.canvas->RemoveHealthBar(nullptr);
    h.Step();
    EXPECT_EQ(hud.canvas->healthBarCount(), 1u);
}

TEST_F(MainCanvasControllerTest, AnOwnerRemovedWithoutWordTakesItsOverlaysAlong) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    hud.canvas->AddHealthBar(piece);
    hud.canvas->AddLvlUpText(piece);
    h.Step();
    Ref<GameObject> bar = &hud.canvas->FindHealthBar(piece)->Slider->gameObject();
    // The group's list is emptied first so that it keeps no entry for the piece about to be
    // destroyed. No Remove call follows: the canvas has to notice the loss by itself.
    hud.groups[Alliance::Red]->_allPieces.clear();
    Destroy(&piece->gameObject());
    // Two steps leave time for the piece to go and for the canvas to drop its entries and the
    // bar's object.
    h.Step(2);
    // Counts replace lookups here because piece no longer points at a live object.
    EXPECT_EQ(hud.canvas->healthBarCount(), 0u);
    EXPECT_EQ(hud.canvas->lvlUpTextCount(), 0u);
    EXPECT_FALSE(bar);
}

TEST_F(MainCanvasControllerTest, LevelUpTextFadesInHoldsFadesOutAndGoesAfter360Steps) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    hud.canvas->AddLvlUpText(piece);
    const auto* text = hud.canvas->FindLvlUpText(piece);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Txt->text, "Lvl up!");
    EXPECT_EQ(text->Txt->color, vec4(1.0f));
    EXPECT_FLOAT_EQ(DilationOf(text), -1.0f);
    Ref<GameObject> go = text->GO;

    // Steps counted by after-frame passes: dilation after step n.
    const std::vector<std::pair<int, float>> expected = {
        {1, 1.0f / 60.0f - 1.0f}, {30, -0.5f}, {59, -1.0f / 60.0f}, {60, -1.0f / 60.0f},
        {299, -1.0f / 60.0f},     {300, 0.0f}, {330, -0.5f},        {359, -59.0f / 60.0f}};
    // With n as the step, dilation is n / 60 - 1 up to step 59, then stays at -1/60 through step
    // 299. From 300 on it is (300 - n) / 60, so it jumps to 0 in step 300 and is back at -0.5 by
    // 330. The cases sit on both sides of these changes.
    int step = 0;
    for (const auto& [at, dilation] : expected) {
        h.Step(at - step);
        step = at;
        SCOPED_TRACE(at);
        text = hud.canvas->FindLvlUpText(piece);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->AnimProg, at);
        EXPECT_NEAR(DilationOf(text), dilation, 1e-6f);
    }
    // Step 360 drops the entry; the object is checked one step later.
    h.Step();
    EXPECT_EQ(hud.canvas->FindLvlUpText(piece), nullptr);
    h.Step();
    EXPECT_FALSE(go);
}

TEST_F(MainCanvasControllerTest, ASecondLevelUpRestartsTheOneText) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    hud.canvas->AddLvlUpText(piece);
    // At 200 the text is in its hold. Without a restart it would end after 160 more steps, long
    // before the 360 expected below.
    h.Step(200);
    Ref<GameObject> first = hud.canvas->FindLvlUpText(piece)->GO;
    hud.canvas->AddLvlUpText(piece);
    EXPECT_EQ(hud.canvas->lvlUpTextCount(), 1u);
    EXPECT_EQ(hud.canvas->FindLvlUpText(piece)->AnimProg, 0);
    h.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(hud.canvas->FindLvlUpText(piece)->AnimProg, 1);
    // 1 + 358 = 359, the last step that leaves the text in place; the next one ends it.
    h.Step(358);
    EXPECT_NE(hud.canvas->FindLvlUpText(piece), nullptr);
    h.Step();
    EXPECT_EQ(hud.canvas->FindLvlUpText(piece), nullptr);
}

TEST_F(MainCanvasControllerTest, ADyingPieceLosesItsLevelUpTextAtOnce) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    hud.canvas->AddLvlUpText(piece);
    h.Step(10);
    Ref<GameObject> go = hud.canvas->FindLvlUpText(piece)->GO;
    hud.canvas->RemoveLvlUpText(piece);
    // A removal plays no fade-out: ten steps in, the text is still fading in, and the entry is
    // gone at once.
    EXPECT_EQ(hud.canvas->FindLvlUpText(piece), nullptr);
    h.Step();
    EXPECT_FALSE(go);
}

TEST_F(MainCanvasControllerTest, EliminationBannerNamesTheTeamInItsColour) {
    hud.canvas->AddEliminationText(hud.groups[Alliance::Blue]);
    const auto* banner = hud.canvas->FindEliminationText(hud.groups[Alliance::Blue]);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Txt->text, "Blue Team has been eliminated!");
    // The test's deep blue would not read on the banner's dark plate: it is lightened until it does.
    EXPECT_NE(banner->Txt->color, hudtest::kBlue);
    // The demand is a minimum contrast against the plate, not a fixed colour, so the exact tint
    // may change as long as the text reads.
    EXPECT_GE(PlayScene::ContrastRatio(banner->Txt->color, PlayScene::MainCanvasController::kBannerPlate),
              PlayScene::MainCanvasController::kBannerContrast);
    // Lightening must not wash the team out: blue still outweighs red.
    EXPECT_GT(banner->Txt->color.b, banner->Txt->color.r);
    EXPECT_FLOAT_EQ(banner->Txt->dilation, -1.0f);
    EXPECT_EQ(banner->GO->transform().parent(), hud.overlays);

    // A colour that already reads keeps its exact shade.
    hud.canvas->AddEliminationText(hud.groups[Alliance::Green]);
    EXPECT_EQ(hud.canvas->FindEliminationText(hud.groups[Alliance::Green])->Txt->color, hudtest::kGreen);
}

TEST_F(MainCanvasControllerTest, EliminationSoundPlaysForOthersButNotForThePlayer) {
    h.Step();
    AudioSource* source = hud.canvas->audioSource();
    ASSERT_NE(source, nullptr);
    hud.canvas->AddEliminationText(hud.groups[Alliance::Green]);
    EXPECT_EQ(source->clip, hud.sounds->greenEliminated);
    EXPECT_TRUE(source->isPlaying());
    // Without this stop the green clip could still be playing and hide whether the next banner
    // started a sound.
    source->Stop();

    hud.canvas->AddEliminationText(hud.groups[Alliance::Red]);  // the player's own alliance
    // The clip is still swapped to the red one; what is held back is the playing, and the banner
    // appears all the same.
    EXPECT_EQ(source->clip, hud.sounds->redEliminated);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NE(hud.canvas->FindEliminationText(hud.groups[Alliance::Red]), nullptr);
}

// Banners hang in a column from the top of the screen (800 x 450, one pixel per canvas unit here), each
// right under the one before; when the first goes, the next moves up into its place.
TEST_F(MainCanvasControllerTest, BannersStackDownTheColumnAndMoveUpWhenOneGoes) {
    using PlayScene::MainCanvasController;
    PlayScene::AllianceGroup* blue = hud.groups[Alliance::Blue];
    PlayScene::AllianceGroup* green = hud.groups[Alliance::Green];
    const float height = MainCanvasController::kBannerSize.y;
    // Positions are banner centres with y upwards, hence half a height below the top margin. The
    // second centre lies one height and one gap lower.
    const float first = 450.0f - MainCanvasController::kBannerTop - height / 2;
    const float second = first - height - MainCanvasController::kBannerGap;
    hud.canvas->AddEliminationText(blue);
    // The head start of 100 steps makes blue end while green still has 100 steps to live.
    h.Step(100);
    hud.canvas->AddEliminationText(green);
    h.Step();
    EXPECT_EQ(hud.canvas->FindEliminationText(blue)->GO->transform().position(), vec3(400, first, 0));
    EXPECT_EQ(hud.canvas->FindEliminationText(green)->GO->transform().position(), vec3(400, second, 0));

    // Blue's banner has lived 101 steps; it goes in its 480th.
    h.Step(378);
    // 101 + 378 = 479, the last step that leaves blue's banner in place.
    ASSERT_NE(hud.canvas->FindEliminationText(blue), nullptr);
    Ref<GameObject> blueBanner = hud.canvas->FindEliminationText(blue)->GO;
    h.Step();
    EXPECT_EQ(hud.canvas->FindEliminationText(blue), nullptr);
    // In the step that ends blue, green has not moved yet; it takes the free place in the
    // following one.
    EXPECT_EQ(hud.canvas->FindEliminationText(green)->GO->transform().position(), vec3(400, second, 0));
    h.Step();
    EXPECT_FALSE(blueBanner);
    EXPECT_EQ(hud.canvas->FindEliminationText(green)->GO->transform().position(), vec3(400, first, 0));
}

// A banner with no room left below what it must keep clear of waits hidden, and does not age, until a
// place is free.
TEST_F(MainCanvasControllerTest, ABannerWithoutRoomWaitsUnseenAndUnaged) {
    auto* panel = RectTransform::Of(*hud.settingsPanel);
    panel->sizeDelta = vec2(800.0f, 412.0f);  // from just under the first banner's place to the bottom
    // The offset puts the panel's centre at 225 - 19 = 206, so its 412 units reach from 0 to 412
    // and leave 38 at the top, enough for one banner.
    panel->SetAnchoredPosition(vec2(0.0f, -19.0f));
    // A hidden panel claims no room, as the second half of the test shows, so it is switched on
    // first.
    hud.settingsPanel->SetActive(true);
    hud.canvas->keepClear.push_back(panel);
    PlayScene::AllianceGroup* blue = hud.groups[Alliance::Blue];
    PlayScene::AllianceGroup* green = hud.groups[Alliance::Green];
    hud.canvas->AddEliminationText(blue);
    hud.canvas->AddEliminationText(green);
    h.Step(10);
    const auto* shown = hud.canvas->FindEliminationText(blue);
    const auto* waiting = hud.canvas->FindEliminationText(green);
    EXPECT_TRUE(shown->GO->activeSelf());
    EXPECT_EQ(shown->AnimProg, 10);
    // Green has its entry but neither shows nor counts the ten steps, so its full run is still
    // ahead.
    EXPECT_FALSE(waiting->GO->activeSelf());
    EXPECT_EQ(waiting->AnimProg, 0);

    hud.settingsPanel->SetActive(false);
    h.Step();
    EXPECT_TRUE(waiting->GO->activeSelf());
    EXPECT_EQ(waiting->AnimProg, 1);
}

TEST_F(MainCanvasControllerTest, BannerFadesOverItsEightyStepRamps) {
    PlayScene::AllianceGroup* blue = hud.groups[Alliance::Blue];
    hud.canvas->AddEliminationText(blue);
    const std::vector<std::pair<int, float>> expected = {
        {1, 1.0f / 80.0f - 1.0f}, {40, -0.5f}, {79, -1.0f / 80.0f}, {80, -1.0f / 80.0f},
        {399, -1.0f / 80.0f},     {400, 0.0f}, {440, -0.5f},        {479, -79.0f / 80.0f}};
    // The shape of the level-up fade with longer times: n / 80 - 1 up to step 79, a hold at -1/80
    // through 399, then (400 - n) / 80. At 440 that is -40 / 80 = -0.5.
    int step = 0;
    for (const auto& [at, dilation] : expected) {
        h.Step(at - step);
        step = at;
        SCOPED_TRACE(at);
        const auto* banner = hud.canvas->FindEliminationText(blue);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->AnimProg, at);
        EXPECT_NEAR(DilationOf(banner), dilation, 1e-6f);
    }
    // Step 480 ends the banner.
    h.Step();
    EXPECT_EQ(hud.canvas->eliminationTextCount(), 0u);
}

TEST_F(MainCanvasControllerTest, AGroupEliminatedAgainGetsOneFreshBanner) {
    PlayScene::AllianceGroup* blue = hud.groups[Alliance::Blue];
    hud.canvas->AddEliminationText(blue);
    h.Step(50);
    Ref<GameObject> first = hud.canvas->FindEliminationText(blue)->GO;
    hud.canvas->AddEliminationText(blue);
    EXPECT_EQ(hud.canvas->eliminationTextCount(), 1u);
    EXPECT_EQ(hud.canvas->FindEliminationText(blue)->AnimProg, 0);
    h.Step();
    EXPECT_FALSE(first);
}

TEST_F(MainCanvasControllerTest, SettingsButtonTogglesThePanel) {
    EXPECT_FALSE(hud.settingsPanel->activeSelf());
    hud.canvas->SettingsButton();
    EXPECT_TRUE(hud.settingsPanel->activeSelf());
    hud.canvas->SettingsButton();
    EXPECT_FALSE(hud.settingsPanel->activeSelf());

    // With no panel the button has nothing to switch and must not dereference the null.
    hud.canvas->settingsPanel = nullptr;  // a scene without a panel
    EXPECT_NO_THROW(hud.canvas->SettingsButton());
}

TEST_F(MainCanvasControllerTest, AnInvasionTemplateWithoutAFillIsReportedByName) {
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(0.0f));
    outpost->_otherColliders.push_back(hud.AddPiece(Alliance::Blue, vec3(0.0f)));
    hud.gM->invasionSliderTemplate = hudtest::SliderTemplate("BareSlider", false);
    try {
        hud.canvas->AddInvasionSlider(outpost);
        // Reached when nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("BareSlider"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Fill Area"), std::string::npos);
    }
    // A failed add must leave no half-made entry behind for later steps to update.
    EXPECT_EQ(hud.canvas->invasionSliderCount(), 0u);
}

}  // namespace
