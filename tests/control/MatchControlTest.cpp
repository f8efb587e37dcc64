/*
 * Loads the whole "Map0" scene without a window for each test, drives it with scripted pointer,
 * key and SDL input, and checks where the camera, the selection and the deselect button end up.
 * The fixture gives every test its own data folder and resets the global managers before and
 * after, so no test inherits another's scene or settings. Input is queued as frames on the shared
 * `h` and takes effect when those frames are played, so expected positions are computed first and
 * results read after the flush. Pixels count from the bottom-left, while screen rectangles count
 * from the top, hence the flips of y.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>

#include <filesystem>
#include <string>

#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "control/MinimapNavigation.h"
#include "control/PcInputController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hud/SettingsPanel.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

using engine::vec2;
using engine::vec3;

// The authored match scene with its camera rig, input and deselect button.
class MatchControlTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name both go into the folder name, so test processes running
        // side by side do not share files.
        _folder =
            std::filesystem::temp_directory_path() / ("quillmoor-control-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left files behind; removing a folder
        // that does not exist is no error.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        // The data folder variable is set before this, so code that looks it up from the reset
        // onwards gets the test's own folder.
        Reset();
        h.Load("Map0");
        h.Step();
        _gm = h.FindOfType<PlayScene::GameManager>();
        // A fatal failure in SetUp makes the test body be skipped, so the tests can use _gm
        // without checking it again.
        ASSERT_NE(_gm, nullptr);
    }
    void TearDown() override {
        // The fixture's `h` is still alive here, as members are destroyed only after TearDown.
        Reset();
        std::filesystem::remove_all(_folder);
    }
    // The scenes are registered last, so they are available whatever the resets before it cleared,
    // and SetUp can load by name straight after.
    static void Reset() {
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
    }

    // The share of the view over the board, by the rig's own outline of it.
    float BoardShare() {
        const auto* rig = h.FindOfType<Controller::CameraController>();
        // The view is placed by the board point under the screen's middle; its height is dropped
        // because the outline is measured in x and z. A share of 1 means the whole view lies over
        // the board.
        const vec3 middle = rig->ScreenWorldPosition(engine::Input::screenSize() * 0.5f);
        return rig->board.Share(rig->ViewShape(), vec2(middle.x, middle.z));
    }

    support::Headless h;
    // Belongs to the loaded scene and is only borrowed here.
    PlayScene::GameManager* _gm = nullptr;
    std::filesystem::path _folder;
};

TEST_F(MatchControlTest, TheSceneCarriesTheRigTheControllerAndTheButton) {
    engine::GameObject* cameraObject = h.Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* rig = cameraObject->GetComponent<Controller::CameraController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(_gm->cameraController.get(), rig);
    EXPECT_EQ(_gm->mainCamera.get(), cameraObject->GetComponent<engine::Camera>());
    ASSERT_FALSE(rig->board.empty()) << "the view keeps over the board";
    // The view may hang over the edge by the share beyond(). With 0.1, for example, at least 0.9
    // must be over the board, less a thousandth for rounding.
    EXPECT_GE(BoardShare(), 1.0f - rig->board.beyond() - 1e-3f) << "the camera starts over the board";
    ASSERT_TRUE(rig->audioListenerObject);
    EXPECT_NE(rig->audioListenerObject->GetComponent<engine::AudioListener>(), nullptr);

    const auto controllers = h.FindAllOfType<Controller::InputController>();
    // Exactly one controller must exist, and the factory is then looked up on that controller's
    // own object, which proves that the factory added it beside itself.
    ASSERT_EQ(controllers.size(), 1u);
    auto* factory = controllers[0]->GetComponent<Controller::InputFactory>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->_inputController.get(), controllers[0]);
    EXPECT_NE(dynamic_cast<Controller::PcInputController*>(controllers[0]), nullptr);
    EXPECT_EQ(controllers[0]->Gm(), _gm);
    EXPECT_NE(controllers[0]->SelectionTexture(), nullptr);

    engine::GameObject* button = controllers[0]->DeselectButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().parent(), &h.Find("HUD")->transform());
    EXPECT_NE(button->GetComponent<engine::Button>(), nullptr);
    EXPECT_FALSE(button->activeSelf());
    // The settings panel places it on its side and hides it when the setting goes off.
    auto* panel = h.FindOfType<PlayScene::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->deselectButton.get(), engine::RectTransform::Of(*button));
    EXPECT_EQ(engine::RectTransform::Of(*button)->anchoredPosition(), vec2(-50.0f, 30.0f));
}

TEST_F(MatchControlTest, ClickAPieceThenTheDeselectButton) {
    auto* camera = _gm->mainCamera.get();
    PlayScene::AllianceGroup* player = _gm->GetPlayerPieces();
    ASSERT_FALSE(player->GetAllPieces().empty());
    PlayScene::Piece* piece = player->GetAllPieces()[0];
    // Aims 0.15 above the piece's position, at its body, since a ray at the foot could land on the
    // board beside it.
    const vec2 body(camera->WorldToScreenPoint(piece->GetPosition() + vec3(0.0f, 0.15f, 0.0f)));
    h.Click(body);
    h.Flush();
    const auto selected = player->GetAllSelected();
    ASSERT_EQ(selected.size(), 1u) << "a piece of the player's was clicked";
    engine::GameObject* button = h.FindOfType<Controller::InputController>()->DeselectButton();
    ASSERT_TRUE(button->activeSelf());

    const auto corners = engine::RectTransform::Of(*button)->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so half their sum is the centre: (700, 30) and
    // (780, 60) give (740, 45). The corners are used directly as screen pixels.
    const vec2 centre = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
    h.Click(centre);
    h.Flush();
    EXPECT_TRUE(player->GetAllSelected().empty());
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(MatchControlTest, DraggingFarKeepsTheViewOverTheBoard) {
    engine::Transform& camera = h.Find("Main Camera")->transform();
    const auto* rig = h.FindOfType<Controller::CameraController>();
    // The smallest share the camera limits may leave, with a thousandth of slack.
    const float least = 1.0f - rig->board.beyond() - 1e-3f;
    const vec3 start = camera.position();
    // Drag the board towards the top-right over and over: the camera heads for the bottom-left.
    for (int stroke = 0; stroke < 6; ++stroke) {
        h.Press(vec2(300.0f, 150.0f));
        // Ten moves of (40, 25) pixels end at (700, 400), the same pixel as the release, so the
        // release itself adds no movement.
        for (int i = 1; i <= 10; ++i) h.Hold(vec2(300.0f + 40.0f * i, 150.0f + 25.0f * i));
        h.Release(vec2(700.0f, 400.0f));
        h.Flush();
        // The camera may glide on after a release, so the limit is checked once it has had thirty
        // more frames to do so.
        h.Step(30);
        EXPECT_GE(BoardShare(), least) << "stroke " << stroke;
    }
    const vec3 p = camera.position();
    EXPECT_LT(p.x, start.x - 1.0f) << "moved left";
    // The lower limit alone would also hold for a camera that hardly moved. The upper one shows
    // that the limit is what stopped it.
    EXPECT_LT(BoardShare(), least + 0.01f) << "pressed against the board's edge";
}

TEST_F(MatchControlTest, ArrowKeysPanTheCameraOnlyAsFarAsTheBoard) {
    engine::Transform& camera = h.Find("Main Camera")->transform();
    const auto* rig = h.FindOfType<Controller::CameraController>();
    const float least = 1.0f - rig->board.beyond() - 1e-3f;
    const vec3 start = camera.position();
    for (int i = 0; i < 600; ++i) {
        engine::Input::Frame f;
        // The pointer rests in the middle of the 800 x 450 screen, so only the key can cause
        // movement.
        f.mouse = vec2(400.0f, 225.0f);
        f.keys = {SDLK_RIGHT};
        h.Queue(f);
    }
    h.Flush();
    const vec3 p = camera.position();
    EXPECT_GT(p.x, start.x + 1.0f);
    EXPECT_GE(BoardShare(), least);
    EXPECT_LT(BoardShare(), least + 0.01f) << "pressed against the board's right side";
}

TEST_F(MatchControlTest, ThePointerAtAnEdgeOfAFocusedFullScreenWindowPansThatWay) {
    engine::Transform& camera = h.Find("Main Camera")->transform();
    auto* rig = h.FindOfType<Controller::CameraController>();
    const vec2 screen = engine::Input::screenSize();
    const float edge = Controller::PcInputController::EdgePanMargin;
    struct Case {
        const char* what;
        bool focusedFullscreen;
        vec2 pointer;
        vec2 direction;  // on the board: x right, z up the screen
    };
    // The margin is inclusive: a pointer at x = edge pans and one at edge + 1 does not. In the
    // corner both axes pan at full speed, (1, 1) rather than a direction of length 1.
    const Case cases[] = {
        {"left edge", true, {0.0f, screen.y * 0.5f}, {-1.0f, 0.0f}},
        {"within the left margin", true, {edge, screen.y * 0.5f}, {-1.0f, 0.0f}},
        {"right edge", true, {screen.x - 1.0f, screen.y * 0.5f}, {1.0f, 0.0f}},
        {"bottom edge", true, {screen.x * 0.5f, 0.0f}, {0.0f, -1.0f}},
        {"top edge", true, {screen.x * 0.5f, screen.y - 1.0f}, {0.0f, 1.0f}},
        {"top-right corner", true, {screen.x - 1.0f, screen.y - 1.0f}, {1.0f, 1.0f}},
        {"just inside the margin", true, {edge + 1.0f, screen.y * 0.5f}, {0.0f, 0.0f}},
        {"the middle", true, screen * 0.5f, {0.0f, 0.0f}},
        {"a window that is not full screen", false, {0.0f, screen.y * 0.5f}, {0.0f, 0.0f}},
    };
    constexpr int kFrames = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zoomed in over the middle, where the board leaves room to pan every way.
        rig->ZoomCamera(10.0f);
        rig->CenterOn(vec3(0.0f));
        const vec3 start = camera.position();
        // Read after the zoom, because the pan speed grows with the orthographic size.
        const float size = _gm->mainCamera->orthographicSize;
        engine::AppServices::SetFocusedFullscreen(c.focusedFullscreen);
        for (int i = 0; i < kFrames; ++i) {
            engine::Input::Frame f;
            f.mouse = c.pointer;
            h.Queue(f);
        }
        h.Flush();
        // The flag is global, so it is put back before the checks and before the next case sets up
        // its camera.
        engine::AppServices::SetFocusedFullscreen(false);
        const vec3 moved = camera.position() - start;
        // Speed times size times the simulated time. At size 2, ten frames pan KeyPanSpeed * 20 *
        // kHeadlessFrame units, and a direction of -1 turns that into the same distance the other
        // way.
        const float step = Controller::CameraController::KeyPanSpeed * size * kFrames * engine::App::kHeadlessFrame;
        EXPECT_NEAR(moved.x, c.direction.x * step, 1e-3f);
        EXPECT_NEAR(moved.z, c.direction.y * step, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    }
}

TEST_F(MatchControlTest, AMinimapClickMovesTheViewOverThatBoardPoint) {
    engine::GameObject* minimap = h.Find("Minimap");
    ASSERT_NE(minimap, nullptr);
    auto* navigation = minimap->GetComponent<Controller::MinimapNavigation>();
    ASSERT_NE(navigation, nullptr);
    const auto* rig = h.FindOfType<Controller::CameraController>();
    const vec2 screen = engine::Input::screenSize();
    // A little left of and below the minimap's middle: a board point the bounds let the view reach.
    const engine::Rect r = engine::RectTransform::Of(*minimap)->GetScreenRect();
    // The rectangle's y grows downwards and the pointer's upwards. For a 100 x 100 minimap centred
    // at (100, 350) on a 450 pixel high screen this gives (93, 95).
    const vec2 pixel(r.center().x - r.width * 0.07f, screen.y - (r.center().y + r.height * 0.05f));
    const vec3 target = navigation->BoardPoint(pixel);
    // Keeps the target clearly away from the board's origin, so a click that merely centred the
    // view there would not pass.
    EXPECT_LT(target.x, -0.5f);
    EXPECT_LT(target.z, -0.5f);
    EXPECT_NEAR(target.y, 0.0f, 1e-4f);
    h.Click(pixel);
    h.Flush();
    const vec3 middle = rig->ScreenWorldPosition(screen * 0.5f);
    EXPECT_NEAR(middle.x, target.x, 1e-2f);
    EXPECT_NEAR(middle.z, target.z, 1e-2f);
    EXPECT_TRUE(_gm->GetPlayerPieces()->GetAllSelected().empty()) << "the board under the minimap took no click";

    // The view's outline sits on the minimap around that point.
    const engine::Rect outline = navigation->ViewOutline();
    EXPECT_GT(outline.width, 4.0f);
    EXPECT_GE(outline.x, r.x);
    EXPECT_LE(outline.xMax(), r.xMax());
    // Turns the outline's centre back into a pointer pixel, because BoardPoint takes the same kind
    // of position as a click.
    const vec2 centre(outline.center().x, screen.y - outline.center().y);
    EXPECT_LT(glm::distance(navigation->BoardPoint(centre), vec3(target.x, 0.0f, target.z)), 1.5f);
}

TEST_F(MatchControlTest, OnADrawableTwiceTheWindowAClickOnAPieceSelectsIt) {
    // The window is 400 x 225 points and draws 800 x 450 pixels: SDL's mouse events come in points.
    engine::Input::SetPointScale(vec2(2.0f));
    auto* camera = _gm->mainCamera.get();
    PlayScene::Piece* piece = _gm->GetPlayerPieces()->GetAllPieces()[0];
    const vec2 drawn(camera->WorldToScreenPoint(piece->GetPosition() + vec3(0.0f, 0.15f, 0.0f)));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Rounding to whole points costs up to one pixel an axis: 301 pixels become 151 points and
    // come back as 302. Diagonally that is about 1.41 pixels, within the limit of 2 below.
    e.motion.x = static_cast<int>(std::lround(drawn.x / 2.0f));
    // SDL counts y from the top, so the height is flipped before it is halved.
    e.motion.y = static_cast<int>(std::lround((engine::Input::screenSize().y - drawn.y) / 2.0f));
    engine::Input::HandleEvent(e);
    const vec2 pointer = engine::Input::mousePosition();
    EXPECT_LT(glm::distance(pointer, drawn), 2.0f);
    // Clicks where the event put the pointer, not at the exact projected pixel, so the conversion
    // is part of what is tested.
    h.Click(pointer);
    h.Flush();
    EXPECT_EQ(_gm->GetPlayerPieces()->GetAllSelected(), std::vector<PlayScene::Piece*>{piece});
    // The scale is global and would otherwise carry over into later tests.
    engine::Input::SetPointScale(vec2(1.0f));
}

}  // namespace
