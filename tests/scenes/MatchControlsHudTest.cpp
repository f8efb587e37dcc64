// The match screen's group strip and controls overlay, on the authored Map0 scene: headless for their
// rectangles and keys, in a window for what is drawn.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "control/CameraController.h"
#include "control/ControlGroups.h"
#include "control/GroupButton.h"
#include "control/GroupStrip.h"
#include "control/InputFactory.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HelpPanel.h"
#include "hud/SettingsPanel.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Headless.h"
#include "support/Window.h"

namespace {

using engine::vec2;

// Runs one match at a time: Match throws away the engine of the call before and builds a new one,
// and the other helpers act on whichever engine `_h` holds. So Match has to come first in a test,
// and a reference taken from an earlier Match is dead after the next.
class MatchControlsHudTest : public testing::Test {
protected:
    // The engine goes before the static state and the data it ran on. `touchOnDesktop` is static
    // and would otherwise carry a touch test's choice into the next test.
    void TearDown() override {
        _h.reset();
        Controller::InputFactory::touchOnDesktop = false;
        engine::SceneManager::Reset();
        _data.reset();
    }
    // Map0 on a fresh engine (headless at `screen`, or the given window), by touch or with a mouse.
    support::Headless& Match(bool touch, vec2 screen, std::unique_ptr<engine::App> window = nullptr) {
        // The old engine is destroyed before the new one is made and before the scenes and data
        // are reset, so nothing of the last match still runs on them.
        _h.reset();
        _h = window ? std::make_unique<support::Headless>(std::move(window))
                    : std::make_unique<support::Headless>(screen);
        engine::SceneManager::Reset();
        _data.reset();
        _data.emplace("controls-hud");
        // Set on each call, since the flag outlives a match, and before Load, so that the scene
        // comes up under the chosen kind of input.
        Controller::InputFactory::touchOnDesktop = touch;
        _h->Load("Map0");
        _h->Step();
        return *_h;
    }
    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* o = _h->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Sends one frame in which `key` goes down while the keys in `held` are reported as held, so
    // Key(SDLK_1, {SDLK_LCTRL}) is Ctrl+1. The frame also carries a mouse position, the same on
    // each call. The flush before returning lets a test check the outcome on its next line.
    void Key(int key, std::vector<int> held = {}) {
        engine::Input::Frame f;
        f.mouse = vec2(5.0f, 5.0f);
        f.keysDown = {key};
        f.keys = std::move(held);
        _h->Queue(f);
        _h->Flush();
    }
    // A widget pressed and released: by a finger, or by the mouse.
    void Press(engine::GameObject& widget, bool touch) {
        if (!touch) return _h->ClickOn(widget);
        // The finger lands and lifts at the same point with no movement between, so it is a tap
        // and not a drag.
        const vec2 p = support::Headless::Middle(widget);
        _h->Touches({{0, engine::TouchPhase::Began, p, vec2(0.0f)}});
        _h->Touches({{0, engine::TouchPhase::Ended, p, vec2(0.0f)}});
        _h->Flush();
    }
    // The help's window (hidden objects are not found by name).
    engine::GameObject& HelpWindow() { return *_h->FindOfType<PlayScene::HelpPanel>()->window.get(); }
    // Looks the name up from the help window's own transform, so an object of the same name
    // elsewhere in the scene is not taken for it.
    engine::GameObject& InHelp(const std::string& name) {
        engine::Transform* found = HelpWindow().transform().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return found->gameObject();
    }
    // Joins the texts found under the help window, with a line break after each. A test can thus
    // ask for a whole label: "\nA\n" matches a text that is just A, and not the A inside "Ctrl +
    // A". Whether an object is active is not looked at here.
    std::string HelpText() {
        engine::GameObject& window = HelpWindow();
        std::string all;
        for (engine::GameObject* o : _h->scene().objects())
            if (o->transform().IsChildOf(&window.transform()))
                if (auto* text = o->GetComponent<engine::Text>()) all += text->text + "\n";
        return all;
    }

    // Optional so that Match can drop the data and make it afresh for each match, not just once
    // per test.
    std::optional<support::GameData> _data;
    std::unique_ptr<support::Headless> _h;
};

// Loads a new match for each mix of window size, UI scale, input and deselect side, which makes 4
// x 2 x 2 x 2 = 32 of them. In each it collects the strip's button rectangles, then holds them
// against the window's edges, against one another and against the rest of the HUD.
TEST_F(MatchControlsHudTest, TheGroupStripKeepsClearOfTheOtherHud) {
    // The wide windows, and a squarer one, whose canvas the largest UI scale narrows the most.
    const vec2 sizes[] = {{800.0f, 450.0f}, {1280.0f, 720.0f}, {1920.0f, 1080.0f}, {1024.0f, 768.0f}};
    // The authored size, and the largest UI scale, which narrows the canvas as far as its layout lets it.
    const float uiScales[] = {1.0f, 2.0f};
    for (const vec2 size : sizes)
        for (const float uiScale : uiScales)
            for (bool touch : {true, false})
                for (bool deselectLeft : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << size.x << " x " << size.y << ", UI x" << uiScale << (touch ? " touch" : " mouse")
                                 << (deselectLeft ? ", deselect left" : ", deselect right"));
                    support::Headless& h = Match(touch, size);
                    // Written on each pass, for 1 as well as for 2, so that no pass runs on the
                    // scale left by the one before. The Step further down gives the canvas a frame
                    // to lay itself out before rectangles are read.
                    engine::CanvasScaler::uiScale = uiScale;
                    // Every group kept (so the mouse's strip shows them all) and the deselect button shown.
                    auto* groups = h.FindOfType<Controller::ControlGroups>();
                    ASSERT_NE(groups, nullptr);
                    // Store keeps what is selected at that moment, so the selection has to come
                    // first. Groups count from 1 up to and including GroupCount.
                    groups->SelectAll();
                    for (int n = 1; n <= Controller::ControlGroups::GroupCount; ++n) groups->Store(n);
                    // This flips the side and does not set it, so it relies on Match having
                    // started with the button on the right.
                    if (deselectLeft) h.FindOfType<PlayScene::SettingsPanel>()->ToggleLeftRight();
                    Named("DeselectButton").SetActive(true);
                    h.Step();

                    engine::GameObject& strip = Named("GroupStrip");
                    if (touch && uiScale == 1.0f) {
                        // The first view keeps every base clear of the strip.
                        const engine::Rect r = engine::RectTransform::Of(strip)->GetScreenRect();
                        auto* rig = h.FindOfType<Controller::CameraController>();
                        const engine::Camera* cam = h.FindOfType<PlayScene::GameManager>()->mainCamera.get();
                        // With no marks the loop below would check nothing and still pass.
                        ASSERT_FALSE(rig->startMarks.empty());
                        for (const engine::vec3& base : rig->startMarks) {
                            const engine::vec3 p = cam->WorldToScreenPoint(base);
                            // The camera counts y from the bottom and UI rectangles count it from
                            // the top, hence the flip: in a window 450 high, a base at y 400 lies
                            // 50 below the top edge.
                            EXPECT_FALSE(r.Contains(vec2(p.x, size.y - p.y))) << base.x << ", " << base.z;
                        }
                    }
                    std::vector<engine::Rect> buttons;
                    for (const auto& slot : strip.GetComponent<Controller::GroupStrip>()->slots) {
                        ASSERT_TRUE(slot.button->gameObject().activeInHierarchy());
                        buttons.push_back(engine::RectTransform::Of(slot.button->gameObject())->GetScreenRect());
                    }
                    // The All button is checked along with the groups by touch only; with a mouse
                    // the list holds just the slots.
                    if (touch) buttons.push_back(engine::RectTransform::Of(Named("SelectAll"))->GetScreenRect());
                    for (size_t i = 0; i < buttons.size(); ++i) {
                        const engine::Rect& b = buttons[i];
                        EXPECT_GE(b.x, 0.0f);
                        EXPECT_LE(b.xMax(), size.x);
                        EXPECT_GE(b.y, 0.0f);
                        EXPECT_LE(b.yMax(), size.y);
                        // Starting at i + 1 compares each pair once and keeps a button from being
                        // held against itself.
                        for (size_t j = i + 1; j < buttons.size(); ++j)
                            EXPECT_FALSE(b.Overlaps(buttons[j])) << i << " " << j;
                    }

                    // Everything else shown on a canvas, but what follows the pieces and what fills the screen.
                    engine::GameObject& overlays = Named("Overlays");
                    std::set<std::string> others;
                    for (engine::Graphic* g : h.FindAllOfType<engine::Graphic>()) {
                        const engine::Transform& t = g->transform();
                        if (t.IsChildOf(&strip.transform()) || t.IsChildOf(&overlays.transform())) continue;
                        const engine::Rect r = engine::RectTransform::Of(g->gameObject())->GetScreenRect();
                        // Both sides must reach nine tenths for a graphic to be passed over: at
                        // 800 x 450 that is 720 wide and 405 high. A thin bar across the whole
                        // width is still checked.
                        if (r.width >= size.x * 0.9f && r.height >= size.y * 0.9f) continue;
                        others.insert(g->gameObject().name);
                        for (const engine::Rect& b : buttons)
                            EXPECT_FALSE(b.Overlaps(r)) << g->gameObject().name << " at " << r.x << ", " << r.y;
                    }
                    // Shows that the loop above did its work: if one of these were hidden or
                    // skipped by the filters, the overlap checks would pass without having looked
                    // at it.
                    for (const char* name : {"Minimap", "SettingsButton", "DeselectButton"})
                        EXPECT_TRUE(others.contains(name)) << name << " was among them";
                }
}

// Goes through the ways in and out of the help, once with a mouse and once by touch. The window's
// state is carried from step to step, so each block counts on the one before having left both
// windows closed.
TEST_F(MatchControlsHudTest, TheHelpOpensWithF1QuestionMarkAndTheSettingsAndListsTheModesControls) {
    const struct {
        bool touch;
        std::vector<std::string> listed, notListed;
    } modes[] = {
        {false,
         {"Shift + drag", "Right click", "Drag (any button)", "Arrow keys", "Pointer at the edge", "Wheel",
          "Minimap click or drag", "Ctrl + 1 \u2026 9", "1 \u2026 9", "\nA\n", "Space", "F11", "P, pause button",
          "speed button", "F1 or ?", "Mouse and keyboard"},
         {"Double tap", "Two fingers", "Group: long press"}},
        {true,
         {"Tap a piece", "Double tap", "Double tap and drag", "Two fingers", "Group: long press", "Group: tap",
          "Group: double tap", "\nAll\n", "Minimap tap or drag", "Deselect button", "Touch"},
         {"Shift + drag", "Wheel", "Ctrl + 1"}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.touch ? "touch" : "mouse");
        support::Headless& h = Match(m.touch, vec2(800.0f, 450.0f));
        auto* help = h.FindOfType<PlayScene::HelpPanel>();
        ASSERT_NE(help, nullptr);
        engine::GameObject& window = HelpWindow();
        engine::GameObject* settings = h.FindOfType<PlayScene::SettingsPanel>()->window.get();
        ASSERT_FALSE(window.activeSelf());

        Key(SDLK_F1);
        ASSERT_TRUE(window.activeSelf());
        // Read while the window is open, and searched by substring: "Ctrl + 1" in the touch list
        // rules out the mouse's longer "Ctrl + 1 … 9" too.
        const std::string text = HelpText();
        for (const std::string& s : m.listed) EXPECT_NE(text.find(s), std::string::npos) << s;
        for (const std::string& s : m.notListed) EXPECT_EQ(text.find(s), std::string::npos) << s;
        // Escape closes the help and leaves the settings closed.
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(window.activeSelf());
        EXPECT_FALSE(settings->activeSelf());

        // The question mark is sent as the slash key with Shift held, which is where a US keyboard
        // has it.
        Key(SDLK_SLASH, {SDLK_LSHIFT});
        EXPECT_TRUE(window.activeSelf()) << "?";
        Press(InHelp("Close"), m.touch);
        EXPECT_FALSE(window.activeSelf());

        // From the settings window: Escape then closes the help first, and the settings after.
        Key(SDLK_ESCAPE);
        ASSERT_TRUE(settings->activeSelf());
        // The button sits in the settings window and is found by name only because that window is
        // open by now.
        Press(Named("ControlsButton"), m.touch);
        EXPECT_TRUE(window.activeSelf());
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(window.activeSelf());
        EXPECT_TRUE(settings->activeSelf());
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(settings->activeSelf());
    }
}

// The help has to answer keys and clicks while the simulation stands, and neither opening nor
// closing it may end the pause.
TEST_F(MatchControlsHudTest, TheHelpOpensAndClosesWhileTheMatchIsPaused) {
    Match(false, vec2(800.0f, 450.0f));
    Key(SDLK_p);
    ASSERT_TRUE(engine::SimulationPace::paused());
    Key(SDLK_F1);
    EXPECT_TRUE(HelpWindow().activeSelf()) << "F1";
    Press(InHelp("Close"), false);
    EXPECT_FALSE(HelpWindow().activeSelf()) << "its close button";
    EXPECT_TRUE(engine::SimulationPace::paused()) << "still paused";
}

TEST_F(MatchControlsHudTest, TheWasdSwitchInTheHelpMakesTheLettersPanAndRelabelsTheKeys) {
    support::Headless& h = Match(false, vec2(800.0f, 450.0f));
    Key(SDLK_F1);
    Press(InHelp("WasdToggle"), false);
    EXPECT_TRUE(Global::StaticInformation::WasdPans());
    // The text is gathered again with the window still open, so the labels must change at once and
    // not at the next opening. Select all moves from A, as the mouse's list has it above, to Ctrl
    // + A.
    std::string text = HelpText();
    EXPECT_NE(text.find("Arrow keys, W A S D"), std::string::npos);
    EXPECT_NE(text.find("\nCtrl + A\n"), std::string::npos);
    Press(InHelp("Close"), false);

    // A pans now and selects nothing; Ctrl+A still selects all.
    PlayScene::AllianceGroup* player = h.FindOfType<PlayScene::GameManager>()->GetPlayerPieces();
    engine::Transform& camera = Named("Main Camera").transform();
    // A copy of the place before panning, which the check after the loop measures against.
    const engine::vec3 at = camera.position();
    // Twenty presses of D, each a frame of its own, add up to a shift along x well above the 0.1
    // asked for.
    for (int i = 0; i < 20; ++i) Key(SDLK_d);
    EXPECT_GT(camera.position().x, at.x + 0.1f);
    Key(SDLK_a);
    // Nothing has been selected in this match so far, so an empty selection shows that A no longer
    // selects.
    EXPECT_TRUE(player->GetAllSelected().empty());
    Key(SDLK_a, {SDLK_LCTRL});
    EXPECT_EQ(player->GetAllSelected().size(), player->GetAllPieces().size());
    EXPECT_TRUE(Named("DeselectButton").activeSelf()) << "offered, as after any selection";
}

// Stores two groups of one piece each, recalls each with two presses of its number, and looks at
// where the middle of the view ends up: on the first piece, which stands in the open, but well
// short of the second, which is far outside.
TEST_F(MatchControlsHudTest, ADoubleRecallMovesTheViewToTheGroupButKeepsItOverTheBoard) {
    support::Headless& h = Match(false, vec2(800.0f, 450.0f));
    PlayScene::AllianceGroup* player = h.FindOfType<PlayScene::GameManager>()->GetPlayerPieces();
    ASSERT_GE(player->GetAllPieces().size(), 2u);
    PlayScene::Piece* home = player->GetAllPieces()[0];
    PlayScene::Piece* far = player->GetAllPieces()[1];
    auto* rig = h.FindOfType<Controller::CameraController>();
    // The world point under the middle of the screen. It is a lambda because the rig moves during
    // the test, so each use has to work it out anew.
    auto middle = [&] { return rig->ScreenWorldPosition(engine::Input::screenSize() * 0.5f); };
    // How much of the view lies over the board when centred where it is now: 1 means that nothing
    // of it hangs past the edge.
    auto boardShare = [&] { return rig->board.Share(rig->ViewShape(), vec2(middle().x, middle().z)); };

    // The base lies by the board's edge, where the view cannot centre: this piece stands in the open.
    home->transform().SetPosition(engine::vec3(1.0f, 0.0f, 1.0f));
    home->SwitchToSelected();
    Key(SDLK_1, {SDLK_LCTRL});
    // Without this the first piece would still be selected and would be stored in group 2 as well.
    player->DeselectAll();
    far->SwitchToSelected();
    Key(SDLK_2, {SDLK_LCTRL});
    // The view away first, with the arrow keys.
    for (int i = 0; i < 60; ++i) Key(SDLK_LEFT);
    // Two presses with nothing between them but their own frames, so that they count as one double
    // recall.
    Key(SDLK_1);
    Key(SDLK_1);
    EXPECT_NEAR(middle().x, home->GetPosition().x, 1e-2f);
    EXPECT_NEAR(middle().z, home->GetPosition().z, 1e-2f);

    // A piece carried far off the board: the view goes its way only as far as it keeps over the board.
    far->transform().SetPosition(engine::vec3(60.0f, 0.0f, 0.0f));
    const float before = middle().x;
    Key(SDLK_2);
    Key(SDLK_2);
    // `beyond` is the part of the view that may hang past the board, and the last term allows for
    // rounding.
    EXPECT_GE(boardShare(), 1.0f - rig->board.beyond() - 1e-3f);
    EXPECT_GT(middle().x, before + 1.0f) << "towards the piece";
    // The piece stands at x = 60, so the view must have stopped before half the way there.
    EXPECT_LT(middle().x, 30.0f);
}

// What the player sees: the strip's buttons over the board, and the help over everything once opened.
TEST_F(MatchControlsHudTest, TheStripAndTheHelpAreDrawn) {
    std::string why;
    auto window = support::OpenWindow(800, 450, why);
    // Where no window can be opened the test is skipped with the reason, not failed.
    if (!window) GTEST_SKIP() << why;
    std::vector<uint8_t> pixels;
    // Each rendered frame overwrites `pixels`, so a test that wants to keep a frame has to copy it
    // before the next Step.
    window->afterRender = [&] { pixels = engine::Screenshot::ReadFramebuffer(800, 450); };
    // Taken before the window is moved into Match, which leaves `window` empty; the pixel counts
    // below still need the app.
    engine::App* app = window.get();
    support::Headless& h = Match(true, vec2(800.0f, 450.0f), std::move(window));
    h.Step(2);
    ASSERT_FALSE(pixels.empty());
    // Screen rectangles and the frame's fractions both count from the top-left.
    auto fraction = [](const engine::Rect& r, float w, float hgt) {
        return std::array<float, 4>{r.x / w, r.y / hgt, r.xMax() / w, r.yMax() / hgt};
    };
    // The part of a rectangle's pixels that pass `test`. The total comes from the same counter
    // with a test that accepts everything, so both numbers cover exactly the same pixels.
    auto share = [&](const engine::Rect& r, auto test) {
        const auto f = fraction(r, 800.0f, 450.0f);
        const int all = support::CountPixels(*app, pixels, f[0], f[1], f[2], f[3], [](support::Rgb) { return true; });
        return static_cast<float>(support::CountPixels(*app, pixels, f[0], f[1], f[2], f[3], test)) /
               static_cast<float>(all);
    };
    const engine::Rect all = engine::RectTransform::Of(Named("SelectAll"))->GetScreenRect();
    const auto white = [](support::Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    EXPECT_GT(share(all, white), 0.6f) << "the light All button";
    const engine::Rect group = engine::RectTransform::Of(Named("Group1"))->GetScreenRect();
    EXPECT_GT(share(group, [](support::Rgb c) { return c.r > 0.35f && c.g > 0.35f && c.b > 0.35f; }), 0.6f)
        << "a pale empty group button";

    Key(SDLK_F1);
    h.Step();
    const engine::Rect help = engine::RectTransform::Of(HelpWindow())->GetScreenRect();
    // No pixel can pass both this and the pale test above, which wants each channel over 0.35. The
    // group button's rectangle turning dark therefore means that the help was drawn over it.
    const auto dark = [](support::Rgb c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.3f; };
    EXPECT_GT(share(help, dark), 0.7f) << "the help's dark window";
    EXPECT_GT(share(group, dark), 0.9f) << "over the strip";
    // The minimap's view outline, drawn over the canvases, stays under the help too: where the help covers
    // it the frame is the same without the minimap, but for what shows faintly through the window.
    const std::vector<uint8_t> withMinimap = pixels;
    engine::GameObject& minimap = Named("Minimap");
    const engine::Rect mapRect = engine::RectTransform::Of(minimap)->GetScreenRect();
    // The overlap of the two rectangles: the larger of the left and top edges, the smaller of the
    // right and bottom ones. A map from x = 10 to 110 under a help from 50 to 750 leaves 50 to
    // 110.
    const engine::Rect map =
        engine::Rect::MinMax(std::max(mapRect.x, help.x), std::max(mapRect.y, help.y),
                             std::min(mapRect.xMax(), help.xMax()), std::min(mapRect.yMax(), help.yMax()));
    // With little overlap the comparison below would look at few pixels or none and prove nothing.
    ASSERT_GT(map.width * map.height, 0.5f * mapRect.width * mapRect.height) << "the help covers most of it";
    minimap.SetActive(false);
    h.Step();
    int changed = 0;
    for (int y = static_cast<int>(map.y); y < static_cast<int>(map.yMax()); ++y)
        for (int x = static_cast<int>(map.x); x < static_cast<int>(map.xMax()); ++x) {
            // The frame's rows run from the bottom up with four bytes to a pixel, while `y` counts
            // from the top. The top row, y = 0, is therefore row 449, and its pixel x = 10 starts
            // at byte (449 * 800 + 10) * 4 = 1436840.
            const size_t i = (static_cast<size_t>(449 - y) * 800 + static_cast<size_t>(x)) * 4;
            // Counts channels, not pixels, and only changes of more than 80 out of 255. Six pixels
            // changed in all three channels make 18 and pass the limit below; seven make 21 and
            // fail.
            for (size_t c = 0; c < 3; ++c) changed += std::abs(withMinimap[i + c] - pixels[i + c]) > 80 ? 1 : 0;
        }
    EXPECT_LT(changed, 20);
    // Put back before the help closes, so that the last frame shows the HUD as it was at first.
    minimap.SetActive(true);
    Key(SDLK_ESCAPE);
    h.Step();
    EXPECT_LT(share(help, dark), 0.5f) << "gone again";
}

}  // namespace
