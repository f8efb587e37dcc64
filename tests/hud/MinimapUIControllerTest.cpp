/*
 * Checks how the minimap places, colours and removes its markers for pieces and outposts. The
 * mapping from the minimap camera's picture to the screen is a static function, tested on plain
 * numbers first and then used by a fixture test for its expected position. In the fixture tests an
 * Add call makes the marker, and h.Step lets it follow its owner's position or alliance.
 */
#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/input/Input.h"

using namespace engine;
using PlayScene::Alliance;

namespace {

struct MarkerCase {
    // A pixel in the minimap camera's picture; (150, 150) lands on the screen's top right corner.
    vec3 minimapPixel;
    vec2 screen;
    vec3 placed;
};

TEST(MinimapMarkerPositionTest, MinimapPixelsMapToTheScreensTopRightCorner) {
    const std::vector<MarkerCase> cases = {
        {{150, 150, 0}, {1600, 900}, {1600, 900, 0}},
        {{350, 150, 0}, {1600, 900}, {2000, 900, 0}},
        {{0, 0, 0}, {1600, 900}, {1300, 600, 0}},
        {{150, 150, 0}, {800, 450}, {800, 450, 0}},
        {{0, 0, 0}, {800, 450}, {650, 300, 0}},
        {{150, 150, 8}, {1600, 900}, {1600, 900, 16}},  // depth follows the same scale
    };
    // The offset from 150 is scaled and added to the screen size. At 1600 x 900 the scale is 2, so
    // pixel 0 gives 1600 - 300 = 1300 and 900 - 300 = 600; at 800 x 450 it is 1, giving 650 and
    // 300.
    for (const MarkerCase& c : cases) {
        const vec3 got = PlayScene::MinimapUIController::MarkerPosition(c.minimapPixel, c.screen);
        EXPECT_NEAR(got.x, c.placed.x, 1e-3f);
        EXPECT_NEAR(got.y, c.placed.y, 1e-3f);
        EXPECT_NEAR(got.z, c.placed.z, 1e-3f);
    }
    // A UI scale sizes the minimap's canvas units: the markers follow them, not the screen's width.
    const struct {
        vec3 minimapPixel;
        float unitPixels;
        vec3 placed;
    } scaled[] = {
        {{0, 0, 0}, 1.2f, {1100, 540, 0}},  // 75 % on 1280 x 720
        {{0, 0, 0}, 3.2f, {800, 240, 0}},   // 200 %
        {{100, 150, 0}, 2.0f, {1180, 720, 0}},
    };
    // Here the scale is passed in: 1280 - 150 * 1.2 = 1100 and 720 - 180 = 540. At 200 % it is
    // 1280 / 800 * 2 = 3.2, which moves the same pixel to 800 and 240.
    for (const auto& c : scaled) {
        const vec3 got = PlayScene::MinimapUIController::MarkerPosition(c.minimapPixel, {1280, 720}, c.unitPixels);
        EXPECT_NEAR(got.x, c.placed.x, 1e-3f) << c.unitPixels;
        EXPECT_NEAR(got.y, c.placed.y, 1e-3f) << c.unitPixels;
    }
}

class MinimapUIControllerTest : public hudtest::HudFixture {};

TEST_F(MinimapUIControllerTest, PieceMarkersTakeTheAllianceColourAndFollowTheirPieces) {
    PlayScene::Piece* red = hud.AddPiece(Alliance::Red, vec3(1.0f, 0.0f, 2.0f));
    PlayScene::Piece* blue = hud.AddPiece(Alliance::Blue, vec3(-3.0f, 0.0f, 0.5f));
    hud.minimap->AddUICircle(red);
    hud.minimap->AddUICircle(blue);
    GameObject* redMarker = hud.minimap->FindUICircle(red);
    ASSERT_NE(redMarker, nullptr);
    EXPECT_TRUE(redMarker->activeSelf());
    EXPECT_EQ(redMarker->transform().parent(), &hud.minimap->transform());
    EXPECT_EQ(redMarker->GetComponent<Image>()->color, hudtest::kRed);
    EXPECT_EQ(hud.minimap->FindUICircle(blue)->GetComponent<Image>()->color, hudtest::kBlue);

    // One step at the old place, then a move and another step: a marker placed just once would
    // fail.
    h.Step();
    red->transform().SetPosition(vec3(4.0f, 0.0f, -2.0f));
    h.Step();
    const vec3 want = PlayScene::MinimapUIController::MarkerPosition(
        hud.minimapCamera->WorldToScreenPoint(red->GetPosition()), Input::screenSize());
    const vec3 got = redMarker->transform().position();
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(MinimapUIControllerTest, RemovingACircleDestroysItAndMissingOnesAreIgnored) {
    PlayScene::Piece* piece = hud.AddPiece(Alliance::Red, vec3(0.0f));
    hud.minimap->AddUICircle(piece);
    Ref<GameObject> marker = hud.minimap->FindUICircle(piece);
    hud.minimap->RemoveUICircle(piece);
    EXPECT_EQ(hud.minimap->circleCount(), 0u);
    hud.minimap->RemoveUICircle(piece);
    h.Step();
    EXPECT_FALSE(marker);
}

TEST_F(MinimapUIControllerTest, OutpostDiamondFollowsItsOwnersColourFromNeutralGray) {
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(2.0f, 0.0f, 2.0f));
    hud.minimap->AddUISquare(outpost);
    const PlayScene::OutpostInformation* info = hud.minimap->FindUISquare(outpost);
    ASSERT_NE(info, nullptr);
    // A turn of 45 degrees about z makes the square a diamond.
    EXPECT_NEAR(math::Angle(info->Go->transform().rotation(), math::Euler(0, 0, 45)), 0.0f, 1e-3f);
    // Until the next after-frame step the marker keeps its template's colour.
    EXPECT_EQ(info->Image->color, vec4(1.0f, 0.0f, 1.0f, 1.0f));
    h.Step();
    EXPECT_EQ(info->Image->color, hudtest::kGray);
    outpost->outpostAlliance = Alliance::Green;
    h.Step();
    EXPECT_EQ(info->Image->color, hudtest::kGreen);
}

// Changes an outpost's owner in the per-frame step, as a completed capture does.
class Capture : public Component {
public:
    PlayScene::Outpost* outpost = nullptr;
    // Works once: the next Update hands the outpost to Blue and clears this. Set outpost before
    // arming, as it is dereferenced without a check.
    bool armed = false;
    void Update() override {
        if (armed) outpost->outpostAlliance = Alliance::Blue;
        armed = false;
    }
};

TEST_F(MinimapUIControllerTest, ACaptureShowsOnTheMinimapInTheSameFrame) {
    PlayScene::Outpost* outpost = hud.AddOutpost(vec3(0.0f));
    hud.minimap->AddUISquare(outpost);
    auto* capture = h.scene().CreateGameObject("Capture")->AddComponent<Capture>();
    capture->outpost = outpost;
    h.Step();
    capture->armed = true;
    // A single step must carry the change: Update sets the owner, then the after-frame pass
    // colours the marker. Colouring before the updates would show the old owner for one more
    // frame.
    h.Step();
    EXPECT_EQ(hud.minimap->FindUISquare(outpost)->Image->color, hudtest::kBlue);
}

}  // namespace
