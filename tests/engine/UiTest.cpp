/*
 * Exercises the UI layer on a headless application: canvas scaling and anchoring, hit tests,
 * clicks, and the widgets built on them. A test builds a small tree of rect transforms under a
 * canvas, queues mouse, touch, wheel or key input on the harness, and flushes it so that the event
 * system handles it before the expectations read the widgets' state. Pointer positions are pixels
 * with y up, while the rectangles read back have their origin at the top left. The UI scale, the
 * screen size, the simulation pace and the log sink are shared across the process, so a test that
 * alters the scale, the pace or the sink puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SimulationPace.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Placement of one UI object. The defaults centre a 100 x 100 object in its parent, so a
// designated initializer such as {.size = {200, 60}} needs to name just what differs. Positional
// initializers follow the order anchorMin, anchorMax, pivot, position, size.
struct Layout {
    // With both anchors at one point, size is the object's own size. With the anchors apart it is
    // added to the span between them, so vec2(0) fills the parent and vec2(-20, -20) leaves a
    // margin of 10 on every side.
    vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

// Creates the object under its parent and copies the placement onto a new RectTransform. The
// returned pointer belongs to the scene, and callers go on to add graphics and widgets to its game
// object.
RectTransform* UiObject(Scene& s, const std::string& name, Transform* parent, const Layout& l) {
    GameObject* g = s.CreateGameObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->sizeDelta = l.size;
    rt->SetAnchoredPosition(l.position);
    return rt;
}

// Root object for a UI tree. The CanvasScaler is left at its defaults, which the layout tests rely
// on: a screen 800 pixels wide gives a scale factor of 1, and one 1600 wide gives 2.
Canvas* MakeCanvas(Scene& s, const std::string& name = "Canvas") {
    GameObject* g = s.CreateGameObject(name);
    g->AddComponent<RectTransform>();
    auto* c = g->AddComponent<Canvas>();
    g->AddComponent<CanvasScaler>();
    return c;
}

// What a game component sees in its Update, which runs after the event system.
class PointerProbe : public Component {
public:
    // One entry per Update, so the length of the vector also tells how many frames the probe has
    // seen. Tests clear it before the frame they care about.
    std::vector<bool> over;
    std::vector<int> clicksSeen;
    // Points at the fixture's counter, which has to outlive the probe's last Update.
    int* clicks = nullptr;
    void Update() override {
        over.push_back(EventSystem::current()->IsPointerOverGameObject());
        if (clicks) clicksSeen.push_back(*clicks);
    }
};

// A canvas with a button of 200 x 60 canvas units in the middle of an 800 x 450 screen: pixels
// 300..500 across and 195..255 up.
class UiTest : public ::testing::Test {
protected:
    // Also called directly by tests that loop over cases. It starts the counter at zero and points
    // every fixture member at the objects of the new scene, so pointers taken from an earlier
    // scene must not be kept across a call.
    void SetUp() override {
        clicks = 0;
        h.Build([&](Scene& s) {
            // The probe is created ahead of the EventSystem, so a test in which it sees the
            // frame's click cannot be passing thanks to creation order.
            probe = s.CreateGameObject("probe")->AddComponent<PointerProbe>();
            probe->clicks = &clicks;
            s.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
            canvas = MakeCanvas(s);
            RectTransform* rt = UiObject(s, "Button", &canvas->transform(), {.size = {200, 60}});
            image = rt->gameObject().AddComponent<Image>();
            button = rt->gameObject().AddComponent<Button>();
            button->targetGraphic = image;
            // The label is stretched over the whole button. It is a raycast target too, and as a
            // child it lies in front of the button's image, so a pointer on the button hits the
            // label first and the click has to find its way up to the Button.
            RectTransform* label =
                UiObject(s, "Text", &rt->transform(), {vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0)});
            label->gameObject().AddComponent<Text>()->text = "Play";
        });
        button->onClick.AddListener([this] { ++clicks; });
    }
    EventSystem* events() { return EventSystem::current(); }
    // Plays one frame with the mouse resting at p, no button down, and returns what the event
    // system then reports. It advances the scene, so it also lets pending changes to the tree take
    // effect before the hit test.
    bool OverAt(vec2 p) {
        Input::Frame f;
        f.mouse = p;
        h.Queue(f);
        h.Flush();
        return events()->IsPointerOverGameObject();
    }

    // At this screen size the canvas scale is 1, which lets the fixture's tests use canvas units
    // and pixels interchangeably.
    support::Headless h{vec2(800, 450)};
    PointerProbe* probe = nullptr;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// ---- Layout ----------------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    Layout layout;
    std::optional<Layout> child;  // when set, the measured rectangle is the child's
    // Applied to the child alone; cases without a child leave it unread.
    vec3 childScale;
    Rect at800x450, at1600x900, at1280x1024;  // screen pixels, origin top-left
};

// The UI scale multiplies the screen-width scale, and stops where the canvas would get smaller than the
// units its layout needs, never below the authored scale.
TEST(CanvasScalerTest, UiScaleGrowsTheUnitsUntilTheLayoutWouldNoLongerFit) {
    // Expected factor: the smaller of width / 800 * uiScale and the largest scale at which
    // minimumSize still fits the screen. For 1280 x 720 needing 470 x 345 at scale 2, the wish is
    // 1.6 * 2 = 3.2, but the height allows 720 / 345 = 2.087 and the width 2.723, so the height
    // decides. At scale 1.25 the wish of 2.0 is below both limits and stands.
    const struct {
        float uiScale;
        vec2 screen;
        vec2 minimumSize;
        float factor;
    } cases[] = {
        {1.0f, {1280, 720}, {800, 450}, 1.6f},   // as authored
        {0.75f, {1280, 720}, {800, 450}, 1.2f},  // smaller always fits
        {2.0f, {1280, 720}, {800, 450}, 1.6f},   // a full-screen layout has no room to grow
        {2.0f, {1280, 720}, {470, 345}, 720.0f / 345.0f},
        {1.25f, {1280, 720}, {470, 345}, 2.0f},
        {2.0f, {800, 600}, {800, 450}, 1.0f},  // 4:3: the width is the limit
        {2.0f, {800, 600}, {470, 345}, 800.0f / 470.0f},
        {2.0f, {1280, 720}, {0, 0}, 3.2f},  // no minimum: the whole scale
    };
    for (const auto& c : cases) {
        CanvasScaler::uiScale = c.uiScale;
        // A scaler with no game object or canvas is enough, because the factor is asked for a
        // given screen size.
        CanvasScaler scaler;
        scaler.minimumSize = c.minimumSize;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.uiScale << " on " << c.screen.x << " x " << c.screen.y << " needing " << c.minimumSize.x;
    }
    // uiScale is static: left at the last case's value, it would change the pixel sizes that later
    // tests in the same process expect.
    CanvasScaler::uiScale = 1.0f;
}

TEST(RectTransformTest, AnchorsPivotAndScaleAtSeveralWindowSizes) {
    // Scales are 1, 2 and 1.6 for the three widths. The last window is taller in proportion, so
    // its canvas is 800 x 640 units: the stretched panel is then (640 - 20) * 1.6 = 992 pixels
    // high, and the bottom-centred one has its top at 1024 - 20 * 1.6 - 40 * 1.6 = 928. The scaled
    // child grows about its own pivot, the top-left corner, so the corner stays 10 units in from
    // the parent's at (300, 175), while its 20 x 10 units become 40 x 20.
    const std::vector<LayoutCase> cases = {
        {"top-right corner",
         {vec2(1), vec2(1), vec2(1), vec2(-10, -10), vec2(100, 50)},
         std::nullopt,
         vec3(1),
         Rect(690, 10, 100, 50),
         Rect(1380, 20, 200, 100),
         Rect(1104, 16, 160, 80)},
        {"stretched with margins",
         {vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(-20, -20)},
         std::nullopt,
         vec3(1),
         Rect(10, 10, 780, 430),
         Rect(20, 20, 1560, 860),
         Rect(16, 16, 1248, 992)},
        {"bottom centre",
         {vec2(0.5f, 0), vec2(0.5f, 0), vec2(0.5f, 0), vec2(0, 20), vec2(200, 40)},
         std::nullopt,
         vec3(1),
         Rect(300, 390, 200, 40),
         Rect(600, 780, 400, 80),
         Rect(480, 928, 320, 64)},
        {"scaled child at its parent's top-left",
         {vec2(0.5f), vec2(0.5f), vec2(0.5f), vec2(0), vec2(200, 100)},
         Layout{vec2(0, 1), vec2(0, 1), vec2(0, 1), vec2(10, -10), vec2(20, 10)},
         vec3(2, 2, 1),
         Rect(310, 185, 40, 20),
         Rect(620, 370, 80, 40),
         Rect(496, 448, 64, 32)},
    };
    for (const LayoutCase& c : cases) {
        support::Headless h{vec2(800, 450)};
        // Declared outside the build callback because the rectangles are read after it has
        // returned.
        RectTransform* measured = nullptr;
        h.Build([&](Scene& s) {
            Canvas* canvas = MakeCanvas(s);
            RectTransform* rt = UiObject(s, "panel", &canvas->transform(), c.layout);
            measured = rt;
            if (c.child) {
                measured = UiObject(s, "child", &rt->transform(), *c.child);
                measured->transform().SetLocalScale(c.childScale);
            }
        });
        // One tree goes through the three sizes in turn, so the later two check that an existing
        // layout is updated and not merely that a first layout is right.
        const std::vector<std::pair<vec2, Rect>> screens = {
            {vec2(800, 450), c.at800x450}, {vec2(1600, 900), c.at1600x900}, {vec2(1280, 1024), c.at1280x1024}};
        for (const auto& [screen, expected] : screens) {
            // The window changes size between frames; the layout follows.
            Input::SetScreenSize(screen);
            // The canvas takes up the new screen size during a frame; reading the rectangle
            // without this step would not test the resize.
            h.Step();
            const Rect r = measured->GetScreenRect();
            EXPECT_NEAR(r.x, expected.x, 1e-3f) << c.name << " at " << screen.x;
            EXPECT_NEAR(r.y, expected.y, 1e-3f) << c.name << " at " << screen.x;
            EXPECT_NEAR(r.width, expected.width, 1e-3f) << c.name << " at " << screen.x;
            EXPECT_NEAR(r.height, expected.height, 1e-3f) << c.name << " at " << screen.x;
        }
    }
}

TEST(RectTransformTest, CanvasUnitsScaleWithTheScreenWidth) {
    support::Headless h{vec2(1600, 900)};
    Canvas* canvas = nullptr;
    RectTransform* bar = nullptr;
    h.Build([&](Scene& s) {
        canvas = MakeCanvas(s);
        bar = UiObject(s, "bar", &canvas->transform(), {.position = {100, 50}, .size = {50, 20}});
    });
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->size(), vec2(800, 450));
    // The bar's centre is 100 right of and 50 above the canvas centre (400, 225), so it is at x =
    // 500 and y = 275 up. Its left edge is 500 - 25 = 475, and its top is 450 - (275 + 10) = 165
    // from the top. The screen rectangle is the same one times 2.
    EXPECT_EQ(bar->GetCanvasRect(), Rect(475, 165, 50, 20));
    EXPECT_EQ(bar->GetScreenRect(), Rect(950, 330, 100, 40));
}

TEST(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    support::Headless h{vec2(800, 450)};
    RectTransform* bar = nullptr;
    h.Build([&](Scene& s) {
        Canvas* canvas = MakeCanvas(s);
        bar = UiObject(s, "bar", &canvas->transform(), {.size = {50, 20}});
    });
    // A health bar placed on a camera's screen point: world space under a canvas is pixels, y up.
    bar->transform().SetPosition(vec3(100, 50, 0));
    // The anchors are at the canvas centre, so the anchored position is (100, 50) - (400, 225).
    // This is read before a frame has run: writing the transform's position has to be reflected at
    // once.
    EXPECT_EQ(bar->anchoredPosition(), vec2(-300, -175));
    EXPECT_EQ(bar->GetScreenRect(), Rect(75, 390, 50, 20));
    // A frame of layout must keep the position that was set, not restore the one the bar was
    // created with.
    h.Step();
    EXPECT_EQ(bar->transform().position(), vec3(100, 50, 0));
    // Anchored positions hold across a new window width; the pixel position scales.
    Input::SetScreenSize(vec2(1600, 900));
    h.Step();
    EXPECT_EQ(bar->anchoredPosition(), vec2(-300, -175));
    // The offset of (-300, -175) units is unchanged, but the scale is now 2 and the centre (800,
    // 450): 800 - 600 = 200 and 450 - 350 = 100.
    EXPECT_EQ(bar->transform().position(), vec3(200, 100, 0));
}

// ---- Hit tests -------------------------------------------------------------------------------------

TEST_F(UiTest, PointerOverARaycastTargetOfAnActiveCanvas) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool over;
    };
    // The changes reach canvas, image and button through the fixture, so each one acts on the
    // scene that the latest SetUp made, although the lambdas are created before the loop.
    const std::vector<Case> cases = {
        {"shown", [] {}, true},
        {"canvas object hidden", [&] { canvas->gameObject().SetActive(false); }, false},
        {"canvas disabled", [&] { canvas->SetEnabled(false); }, false},
        {"button object hidden", [&] { button->gameObject().SetActive(false); }, false},
        {"image not a raycast target, the label is", [&] { image->raycastTarget = false; }, true},
        {"nothing a raycast target",
         [&] {
             image->raycastTarget = false;
             button->GetComponentInChildren<Text>()->raycastTarget = false;
         },
         false},
        {"image disabled, label too small to matter",
         [&] {
             image->SetEnabled(false);
             // A negative size on a stretched label shrinks it from 200 x 60 to 10 x 10 around the
             // centre, pixels 395..405 by 220..230, which leaves the probed point (310, 200)
             // uncovered.
             button->GetComponentInChildren<Text>()->rectTransform()->sizeDelta = vec2(-190, -50);
         },
         false},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh scene per case
        c.change();
        // The first point lies just inside the button's lower left corner. The second is 10 pixels
        // left of its edge and must miss in every case, which guards against a hit test that
        // ignores the rectangle.
        EXPECT_EQ(OverAt(vec2(310, 200)), c.over) << c.name;
        EXPECT_FALSE(OverAt(vec2(290, 200))) << c.name;
    }
}

// Two canvases overlap at the screen centre. The cover's 100 x 100 square lies wholly over the
// middle of the button, so the order of the canvases alone decides which of the two buttons gets
// the click.
TEST_F(UiTest, RaycastAllListsTopmostFirstAndHigherSortingOrderWins) {
    Canvas* top = nullptr;
    Button* cover = nullptr;
    int coverClicks = 0;
    Scene& s = h.scene();
    top = MakeCanvas(s, "Overlay");
    RectTransform* rt = UiObject(s, "Cover", &top->transform(), {.size = {100, 100}});
    rt->gameObject().AddComponent<Image>();
    cover = rt->gameObject().AddComponent<Button>();
    cover->onClick.AddListener([&] { ++coverClicks; });
    top->sortingOrder = 5;

    h.Step();
    const auto hits = events()->RaycastAll(vec2(400, 225));
    // An ASSERT, as the lines below index the result. The cover contributes one entry for its
    // image, the fixture's button one for its image and one for the label.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "Cover");
    EXPECT_EQ(hits[1].gameObject->name, "Text");  // a child draws over its parent
    EXPECT_EQ(hits[2].gameObject->name, "Button");

    h.Click(vec2(400, 225));
    h.Flush();
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(clicks, 0);

    // Flipping the order on the live canvas is enough; the next queued click already goes to the
    // fixture's button and the cover's count stays put.
    top->sortingOrder = -5;
    h.Click(vec2(400, 225));
    h.Flush();
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(clicks, 1);
}

// Asked without an id, the event system answers for the touches if the frame has some and for the
// mouse otherwise. Asked with an id, it answers for that one pointer.
TEST_F(UiTest, TouchesCountWhileThereAreAnyElseTheMouse) {
    Input::Frame f;
    f.mouse = vec2(400, 225);  // over the button
    // Finger 7 is on empty screen while the mouse rests on the button, so the two sources would
    // give opposite answers.
    f.touches = {{7, TouchPhase::Began, vec2(50, 50), vec2(0)}};
    h.Queue(f);
    h.Flush();
    EXPECT_FALSE(events()->IsPointerOverGameObject());
    EXPECT_TRUE(events()->IsPointerOverGameObject(PointerEventData::kMouse));
    EXPECT_FALSE(events()->IsPointerOverGameObject(7));

    // One finger over the UI is enough for the answer without an id, even though finger 7 is still
    // off it.
    f.touches = {{7, TouchPhase::Moved, vec2(50, 50), vec2(0)}, {8, TouchPhase::Began, vec2(420, 230), vec2(0)}};
    h.Queue(f);
    h.Flush();
    EXPECT_TRUE(events()->IsPointerOverGameObject());
    EXPECT_TRUE(events()->IsPointerOverGameObject(8));
}

// ---- Clicks ----------------------------------------------------------------------------------------

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        vec2 press, release;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"down and up on it", {400, 225}, {410, 230}, 1},
        {"down on it, up elsewhere", {400, 225}, {100, 100}, 0},
        {"down elsewhere, up on it", {100, 100}, {400, 225}, 0},
        {"down on it, up on its label", {310, 200}, {400, 225}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        // The three held frames at the press point keep press and release in separate frames; a
        // press and release within a single frame are covered by a test of their own further down.
        h.Press(c.press);
        h.Hold(c.press, 3);
        h.Release(c.release);
        h.Flush();
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// The held state is checked twice with the same click. In the second round the flag is set on the
// canvas object alone, and the button two levels of the test's interest below must pick it up from
// its ancestor.
TEST_F(UiTest, WhileTheSimulationIsHeldOnlyWidgetsThatKeepRunningHearThePointer) {
    SimulationPace::SetPaused(true);
    h.Click({400, 225});
    h.Flush();
    EXPECT_EQ(clicks, 0);
    canvas->gameObject().keepsRunning = true;
    h.Click({400, 225});
    h.Flush();
    EXPECT_EQ(clicks, 1);
    // The pause is global state and would keep the following tests' widgets from hearing the
    // pointer.
    SimulationPace::Reset();
}

// Pins down the order within a frame: the pointer is hit-tested, the click runs its listeners,
// then components update. The hit result is kept for the rest of the frame, so hiding the button
// in its own click does not turn the pointer's answer to false until the next frame.
TEST_F(UiTest, ClickRunsBeforeTheFramesUpdatesAndTheyStillSeeThePointerOverTheUi) {
    // The click hides the button; game code in the same frame must still treat the pointer as on the UI.
    button->onClick.AddListener([this] { button->gameObject().SetActive(false); });
    h.Step();
    // Drops the entries of the frames run so far, so that the exact comparisons below cover the
    // one queued frame.
    probe->clicksSeen.clear();
    probe->over.clear();
    Input::Frame f;
    f.mouse = vec2(400, 225);
    f.buttonDown = f.buttonUp = true;  // pressed and released within one frame
    h.Queue(f);
    h.Flush();
    // A single entry of 1 says two things: exactly one Update ran, and it ran after the listener
    // had counted the click.
    EXPECT_EQ(probe->clicksSeen, std::vector<int>{1});
    EXPECT_EQ(probe->over, std::vector<bool>{true});
    h.Step();
    EXPECT_EQ(probe->over.back(), false);
}

// Being disabled stops the click but not the hit: the button still shields what is behind it. The
// check sits in the button itself, as calling Click() directly is refused as well.
TEST_F(UiTest, DisabledButtonsCatchThePointerButDoNotClick) {
    button->interactable = false;
    h.Click(vec2(400, 225));
    h.Flush();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events()->IsPointerOverGameObject());
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
    button->Click();
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    button->Click();
    EXPECT_EQ(clicks, 1);
}

// Three ways for a touch to finish. Ended over the button clicks; Canceled, or a finger missing
// from the next frame's list, must drop the press. New finger ids keep the sequences apart.
TEST_F(UiTest, TouchTapClicksAndACancelledTouchDoesNot) {
    h.Touches({{3, TouchPhase::Began, vec2(400, 225), vec2(0)}});
    h.Touches({{3, TouchPhase::Stationary, vec2(400, 225), vec2(0)}});
    h.Touches({{3, TouchPhase::Ended, vec2(400, 225), vec2(0)}});
    h.Flush();
    EXPECT_EQ(clicks, 1);
    h.Touches({{4, TouchPhase::Began, vec2(400, 225), vec2(0)}});
    h.Touches({{4, TouchPhase::Canceled, vec2(400, 225), vec2(0)}});
    h.Touches({{5, TouchPhase::Began, vec2(400, 225), vec2(0)}});
    h.Touches({});  // the finger vanished without an end
    h.Flush();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ButtonStateFollowsThePointer) {
    h.Hold(vec2(100, 100));
    h.Flush();
    EXPECT_EQ(button->state(), Selectable::State::Normal);
    // A frame with the mouse over the button and no button down, which is hovering rather than
    // pressing.
    Input::Frame f;
    f.mouse = vec2(400, 225);
    h.Queue(f);
    h.Flush();
    EXPECT_EQ(button->state(), Selectable::State::Highlighted);
    h.Press(vec2(400, 225));
    h.Flush();
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    EXPECT_EQ(button->tint(), button->colors.pressedColor);
}

// An exception from a listener is caught by Invoke and reported as one log line carrying its
// message. The throwing listener sits between the two others, so a stop at the exception would
// leave 20 out of the results.
TEST(EventTest, ListenersRunInOrderAndOneThatThrowsDoesNotStopTheRest) {
    std::vector<std::string> errors;
    // The sink writes into a local vector, so it has to be taken out again before that vector
    // goes. The previous sink is restored ahead of the ASSERT, which may leave the test early.
    auto previous = Log::SetSink([&](Log::Level, const std::string& line) { errors.push_back(line); });
    Event<int> e;
    std::vector<int> got;
    e.AddListener([&](int v) { got.push_back(v); });
    const int thrower = e.AddListener([](int) { throw std::runtime_error("bad listener"); });
    e.AddListener([&](int v) { got.push_back(v * 10); });
    e.Invoke(2);
    Log::SetSink(previous);
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad listener"), std::string::npos);
    // AddListener's return value identifies the listener for removal, and the two others stay
    // registered.
    e.RemoveListener(thrower);
    EXPECT_EQ(e.listenerCount(), 2);
    e.RemoveAllListeners();
    e.Invoke(3);
    EXPECT_EQ(got.size(), 2u);
}

// ---- Slider, toggle, dropdown, scrolling -----------------------------------------------------------

// A slider of 200 x 20 in the middle of the screen (pixels 300..500 across, 215..235 up), with a fill
// area and a handle area spanning it, as the usual slider template has them.
Slider* MakeSlider(Scene& s, Transform* parent) {
    RectTransform* root = UiObject(s, "Slider", parent, {.size = {200, 20}});
    root->gameObject().AddComponent<Image>();
    auto* slider = root->gameObject().AddComponent<Slider>();
    RectTransform* fillArea =
        UiObject(s, "Fill Area", &root->transform(), {vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0)});
    // Anchored to the left edge with no width of its own: the fill's width comes wholly from
    // anchorMax.x, which the slider moves to the value's fraction of the range.
    RectTransform* fill =
        UiObject(s, "Fill", &fillArea->transform(), {vec2(0), vec2(0, 1), vec2(0.5f), vec2(0), vec2(0)});
    fill->gameObject().AddComponent<Image>();
    RectTransform* handleArea =
        UiObject(s, "Handle Slide Area", &root->transform(), {vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0)});
    // The handle is 10 units wide and centred on its anchor, so at either end of the range half of
    // it reaches beyond the slider.
    RectTransform* handle =
        UiObject(s, "Handle", &handleArea->transform(), {vec2(0), vec2(0, 1), vec2(0.5f), vec2(0), vec2(10, 0)});
    handle->gameObject().AddComponent<Image>();
    // Assigned after the parts exist. The slider draws its value through these two rectangles, and
    // the tests read the result back from them.
    slider->fillRect = fill;
    slider->handleRect = handle;
    return slider;
}

TEST_F(UiTest, SliderFollowsAPressAndADrag) {
    Slider* slider = MakeSlider(h.scene(), &canvas->transform());
    // The fixture's button occupies the same middle of the screen; hiding it leaves the slider
    // alone under the pointer.
    button->gameObject().SetActive(false);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    // A press away from the handle jumps to the pointer: (350 - 300) / 200 = 0.25.
    h.Press(vec2(350, 225));  // a quarter along
    h.Flush();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    h.Hold(vec2(450, 229));
    h.Hold(vec2(600, 300));  // past the end: clamped
    h.Release(vec2(600, 300));
    h.Flush();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // One call per change of value. The release happens at the clamped end, off the slider, and
    // adds no fourth entry.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    // The fill spans the value; the handle sits on it.
    EXPECT_EQ(slider->fillRect->anchorMax, vec2(1.0f, 1.0f));
    EXPECT_NEAR(slider->handleRect->GetScreenRect().center().x, 500.0f, 1e-3f);

    // Grabbing the handle does not jump, dragging keeps the grip.
    slider->SetValue(0.5f);
    // At 0.5 the handle's centre is x = 400 and it covers 395..405. A jump to the pointer would
    // give 103 / 200 = 0.515, so the unchanged 0.5 shows that the 3 px offset is remembered.
    // Dragging 20 px then adds 20 / 200 = 0.1.
    h.Press(vec2(403, 225));  // 3 px right of the handle's centre
    h.Flush();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    h.Hold(vec2(423, 225));
    h.Release(vec2(423, 225));
    h.Flush();
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
}

TEST_F(UiTest, SliderRangeWholeNumbersAndQuietSets) {
    Slider* slider = MakeSlider(h.scene(), &canvas->transform());
    button->gameObject().SetActive(false);
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    int notified = 0;
    slider->onValueChanged.AddListener([&](float) { ++notified; });
    // 0.33 of a range of 10 is 3.3, which the whole-number setting rounds to 3. Press and release
    // at the same spot make one change and so one notification.
    h.Press(vec2(300 + 200 * 0.33f, 225));
    h.Release(vec2(300 + 200 * 0.33f, 225));
    h.Flush();
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(notified, 1);
    // Quiet for the listeners but not for the visuals: the fill is at 8 / 10 without a frame in
    // between.
    slider->SetValueWithoutNotify(8);
    EXPECT_EQ(notified, 1);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.8f);
    slider->SetValue(8);  // unchanged: no call
    // Clamped to maxValue before it is stored, and counted as one change, from 8 to 10.
    slider->SetValue(42);
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(notified, 2);

    slider->interactable = false;
    // Would set a value near the low end if the slider still listened to the pointer.
    h.Press(vec2(310, 225));
    h.Release(vec2(310, 225));
    h.Flush();
    EXPECT_EQ(slider->value(), 10.0f);
}

// The toggle begins switched on, so the first click turns it off. The mark's enabled flag follows
// the state with every kind of set, including the one that does not notify.
TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    RectTransform* rt = UiObject(h.scene(), "Toggle", &canvas->transform(), {.position = {0, 150}, .size = {40, 40}});
    rt->gameObject().AddComponent<Image>();
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    RectTransform* mark = UiObject(h.scene(), "Checkmark", &rt->transform(), {.size = {30, 30}});
    toggle->graphic = mark->gameObject().AddComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // An offset of 150 up from the centre (400, 225) puts the toggle's middle at y = 375, clear of
    // the fixture's button.
    h.Click(vec2(400, 375));
    h.Flush();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->graphic->enabled());
    toggle->SetIsOn(true);  // no change, no call
    toggle->SetIsOn(false);
    // One entry from the click and one from SetIsOn(false). The quiet set and the set to the
    // current state add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

TEST_F(UiTest, DropdownOpensPicksAndClosesOnAPressElsewhere) {
    RectTransform* rt = UiObject(h.scene(), "Quality", &canvas->transform(), {.position = {0, 150}, .size = {160, 30}});
    rt->gameObject().AddComponent<Image>();
    auto* dropdown = rt->gameObject().AddComponent<Dropdown>();
    RectTransform* caption =
        UiObject(h.scene(), "Label", &rt->transform(), {vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0)});
    dropdown->captionText = caption->gameObject().AddComponent<Text>();
    // Row index and value are the same number: picking "High" gives 2.
    dropdown->options = {{"Low", nullptr}, {"Medium", nullptr}, {"High", nullptr}};
    dropdown->itemHeight = 20;
    dropdown->SetValueWithoutNotify(0);
    std::vector<int> picked;
    dropdown->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    // The control spans pixels 320..480 across and 360..390 up; rows hang below it, 20 px each.

    h.Click(vec2(400, 375));
    h.Flush();
    // An ASSERT because the positions clicked next mean something just while the list is open.
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(OverAt(vec2(20, 20)));  // an open list covers the screen
    // With rows of 20 px hanging from y = 360, row i covers 340 - 20 * i up to 360 - 20 * i, which
    // for i = 2 is 300..320.
    h.Click(vec2(400, 310));            // the third row: 300..320 up
    h.Flush();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "High");
    EXPECT_EQ(picked, std::vector<int>{2});

    // Both clicks are queued before a single flush: the first opens the list, the second closes
    // it. The closing press is used up by the list, so the button under it does not count a click
    // and the value keeps the earlier pick.
    h.Click(vec2(400, 375));
    h.Click(vec2(400, 225));  // on the button, under the open list's catcher
    h.Flush();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(clicks, 0);
}

// A 200 x 100 viewport (pixels 300..500 across, 175..275 up) over a 200 x 400 list of eight rows that
// count their clicks.
ScrollRect* MakeScrollList(Scene& s, Transform* parent, int& rowClicks) {
    RectTransform* view = UiObject(s, "Scroll View", parent, {.size = {200, 100}});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    // The content hangs from the viewport's top edge and takes its width. With 400 units of
    // content in a 100-unit view there are 300 to scroll, the divisor in the expectations of the
    // scrolling tests; position 1 is the top of the list and 0 the bottom.
    RectTransform* content =
        UiObject(s, "Content", &view->transform(), {vec2(0, 1), vec2(1, 1), vec2(0.5f, 1), vec2(0), vec2(0, 400)});
    scroll->content = content;
    for (int i = 0; i < 8; ++i) {
        // Row i covers 50 * i to 50 * i + 50 below the content's top, so the eight rows fill the
        // 400 units without gaps.
        RectTransform* row = UiObject(s, "Row", &content->transform(),
                                      {vec2(0, 1), vec2(1, 1), vec2(0.5f, 1), vec2(0, -50.0f * i), vec2(0, 50)});
        row->gameObject().AddComponent<Image>();
        row->gameObject().AddComponent<Button>()->onClick.AddListener([&rowClicks] { ++rowClicks; });
    }
    return scroll;
}

TEST_F(UiTest, ScrollListMovesWithWheelAndDragWithoutClickingItsRows) {
    button->gameObject().SetActive(false);
    int rowClicks = 0;
    ScrollRect* scroll = MakeScrollList(h.scene(), &canvas->transform(), rowClicks);
    h.Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    h.Wheel(vec2(400, 225), -3);  // towards the user: further down the list
    h.Flush();
    // Three wheel steps move the list by 60 units, 20 for each.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 60.0f / 300.0f, 1e-4f);
    // The first row now lies above the viewport: clipped away, it catches nothing there.
    EXPECT_FALSE(OverAt(vec2(400, 300)));

    // The content moves with the pointer, so press and release are over the same row: 75 + 60
    // units down the list at the start, 15 + 120 at the end, both 135. Distance alone makes this a
    // drag, and without that rule the release would count as a click. The full 60 px count towards
    // the scroll, including those before the threshold was passed.
    h.Press(vec2(400, 200));
    h.Hold(vec2(400, 230));  // drag up by 30 px, past the threshold
    h.Hold(vec2(400, 260));
    h.Release(vec2(400, 260));
    h.Flush();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 120.0f / 300.0f, 1e-4f);
    EXPECT_EQ(rowClicks, 0);

    h.Click(vec2(400, 200));  // a plain click still reaches a row
    h.Flush();
    EXPECT_EQ(rowClicks, 1);

    // Starts the next wheel move at the very end, where ten further steps must not push the
    // position below 0.
    scroll->SetVerticalNormalizedPosition(0.0f);
    h.Wheel(vec2(400, 225), -10);  // kept at the bottom
    h.Flush();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(UiTest, ScrollListFollowsATouchDragAndATapStillPicksARow) {
    button->gameObject().SetActive(false);
    int rowClicks = 0;
    ScrollRect* scroll = MakeScrollList(h.scene(), &canvas->transform(), rowClicks);
    h.Step();
    // Same finger id and x throughout, so a gesture is described by its phases and heights.
    auto finger = [&](TouchPhase phase, float y) { h.Touches({{7, phase, vec2(400, y), vec2(0)}}); };
    finger(TouchPhase::Began, 190);
    finger(TouchPhase::Moved, 220);
    finger(TouchPhase::Moved, 250);  // 60 px up: the list follows the finger
    finger(TouchPhase::Ended, 250);
    h.Flush();
    // As with the mouse, the finger ends on the row it began on, and the drag has to suppress the
    // click.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 60.0f / 300.0f, 1e-4f);
    EXPECT_EQ(rowClicks, 0);

    finger(TouchPhase::Began, 200);
    finger(TouchPhase::Ended, 200);
    h.Flush();
    EXPECT_EQ(rowClicks, 1);

    // 170 px downwards is more than the 60 that are scrolled at this point, so the position stops
    // at 1 instead of passing it.
    finger(TouchPhase::Began, 190);
    finger(TouchPhase::Moved, 100);  // down past the top: held at the start
    finger(TouchPhase::Moved, 20);
    finger(TouchPhase::Ended, 20);
    h.Flush();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

// The viewport shows 100 of 400 units. A row below it is brought in bottom edge first, a row above
// it top edge first, and one already in view moves nothing.
TEST_F(UiTest, ScrollIntoViewSlidesTheListTheLeastThatShowsARow) {
    button->gameObject().SetActive(false);
    int rowClicks = 0;
    ScrollRect* scroll = MakeScrollList(h.scene(), &canvas->transform(), rowClicks);
    h.Step();
    // The content's children are the rows in creation order, so the child index is the row number.
    auto row = [&](int i) { return RectTransform::Of(scroll->content->transform().GetChild(i)->gameObject()); };
    scroll->ScrollIntoView(*row(1));  // already shown: stays
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // To have the row's lower edge, 300, at the bottom of a 100-unit view, the list must be
    // scrolled by 200 of its 300 units.
    scroll->ScrollIntoView(*row(5));  // 250..300 down the list: its bottom on the viewport's
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 300.0f, 1e-4f);
    // Row 4 covers 200..250 and the view now starts at 200, so it already fits exactly and the
    // position stays the same.
    scroll->ScrollIntoView(*row(4));  // just above: its top on the viewport's
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 300.0f, 1e-4f);
    // Row 2 begins at 100, above the view, so the list goes back to an offset of 100.
    scroll->ScrollIntoView(*row(2));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 100.0f / 300.0f, 1e-4f);
}

TEST_F(UiTest, LayoutGroupsLineUpActiveChildrenAndFitTheirContent) {
    // Both axes run through the same numbers; the helper values below pick the coordinate that the
    // axis lays out along.
    for (auto axis : {LayoutGroup::Axis::Horizontal, LayoutGroup::Axis::Vertical}) {
        const bool across = axis == LayoutGroup::Axis::Horizontal;
        SCOPED_TRACE(across ? "horizontal" : "vertical");
        // Starts with no size of its own, pinned to the canvas's lower left corner, so the extent
        // checked further down can only come from the group.
        RectTransform* list =
            UiObject(h.scene(), "List", &canvas->transform(), {vec2(0), vec2(0), vec2(0), vec2(0), vec2(0)});
        auto* group = list->gameObject().AddComponent<LayoutGroup>();
        group->axis = axis;
        group->spacing = 5;
        group->padding = 10;
        std::vector<RectTransform*> items;
        for (float length : {40.0f, 60.0f, 30.0f, 20.0f}) {
            const vec2 size = across ? vec2(length, 25) : vec2(25, length);
            items.push_back(UiObject(h.scene(), "Item", &list->transform(), {.size = size}));
        }
        items[2]->gameObject().SetActive(false);  // takes no room
        // Lays the canvas out at once, so the rectangles can be read without running a frame.
        canvas->SyncLayout();
        const int along = across ? 0 : 1;
        // Each start is the previous start plus length plus spacing: 10, 10 + 40 + 5 = 55, then 55
        // + 60 + 5 = 120 as the hidden item is passed over. Its slot holds a 0 that the loop does
        // not compare.
        const float expected[] = {10, 55, 0, 120};
        for (size_t i : {0u, 1u, 3u}) {
            const Rect r = items[i]->GetCanvasRect();  // top-left origin
            // Vertical positions are measured from the canvas top while the list sits at the
            // bottom, so the gap above it, 450 less its height, is taken off to get the offset
            // inside the list.
            EXPECT_FLOAT_EQ(across ? r.xMin() : r.yMin() - (450 - list->rect().height), expected[i]) << i;
        }
        EXPECT_FLOAT_EQ(list->rect().size()[along], 10 + 40 + 5 + 60 + 5 + 20 + 10);
        // Keeps the first axis's list out of the second round, as both hang under the same canvas.
        list->gameObject().SetActive(false);
    }
}

// The highlight and the value are separate: arrow keys move the first, and Enter on the main keys
// or the keypad copies it to the second.
TEST_F(UiTest, DropdownKeysMoveTheHighlightPickWithEnterAndCloseWithEscape) {
    RectTransform* rt = UiObject(h.scene(), "Quality", &canvas->transform(), {.position = {0, 150}, .size = {160, 30}});
    rt->gameObject().AddComponent<Image>();
    auto* dropdown = rt->gameObject().AddComponent<Dropdown>();
    dropdown->options = {{"Low", nullptr}, {"Medium", nullptr}, {"High", nullptr}};
    dropdown->SetValueWithoutNotify(1);
    std::vector<int> picked;
    dropdown->onValueChanged.AddListener([&](int v) { picked.push_back(v); });

    h.Click(vec2(400, 375));
    h.Flush();
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->highlighted(), 1);                                 // opens on the chosen row
    for (SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}) h.Key(key);  // stops at the last row
    h.Flush();
    EXPECT_EQ(dropdown->highlighted(), 2);
    // From row 2 the three ups go 1, 0 and stay at 0, and the down returns to 1. Enter therefore
    // picks the row that was already chosen, which closes the list without a notification.
    for (SDL_Keycode key : {SDLK_UP, SDLK_UP, SDLK_UP, SDLK_DOWN}) h.Key(key);
    h.Key(SDLK_RETURN);
    h.Flush();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_TRUE(picked.empty());  // the same value again: no change to tell

    h.Click(vec2(400, 375));
    h.Key(SDLK_UP);
    // Escape drops the moved highlight: the value remains 1.
    h.Key(SDLK_ESCAPE);
    h.Flush();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    h.Click(vec2(400, 375));
    h.Key(SDLK_UP);
    h.Key(SDLK_KP_ENTER);
    h.Flush();
    // The one entry comes from the last round alone, from 1 up to 0 and confirmed.
    EXPECT_EQ(picked, std::vector<int>{0});
    EXPECT_EQ(dropdown->value(), 0);
}

// Nested groups combine: alphas multiply, 0.5 * 0.5 = 0.25, and an outer group that is not
// interactable or does not block raycasts decides for the button below it as well.
TEST_F(UiTest, CanvasGroupsFadeLetThePointerThroughAndSwitchWidgetsOff) {
    GameObject& panel = UiObject(h.scene(), "Panel", &canvas->transform(), {.size = {400, 200}})->gameObject();
    // The panel is centred on the canvas and the button on the panel, so the button keeps its
    // place at the middle of the screen. The panel has no graphic and catches no pointer itself.
    button->transform().SetParent(&panel.transform(), false);
    auto* outer = panel.AddComponent<CanvasGroup>();
    auto* inner = button->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(button->gameObject()), 0.25f);

    h.Click(vec2(400, 225));
    h.Flush();
    EXPECT_EQ(clicks, 1);
    outer->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    h.Click(vec2(400, 225));
    h.Flush();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(OverAt(vec2(400, 225)));  // still in the way of the board
    outer->blocksRaycasts = false;
    EXPECT_FALSE(OverAt(vec2(400, 225)));
    // Both of the group's flags are still false here; disabling the component is what takes them
    // out of account.
    outer->SetEnabled(false);  // a switched-off group has no say
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_TRUE(OverAt(vec2(400, 225)));
}

// The canvas keeps its draw order between frames, and every change of the tree's shape shows in it: an
// object added or removed, switched off, moved in its parent's order or under another parent, a graphic
// disabled or removed on its own.
TEST(CanvasTest, DrawOrderFollowsEveryChangeOfTheTreesShape) {
    support::Headless h;
    Canvas* canvas = nullptr;
    std::vector<Image*> images;
    h.Build([&](Scene& s) {
        canvas = MakeCanvas(s);
        for (const char* name : {"a", "b", "c"})
            images.push_back(UiObject(s, name, &canvas->transform(), {})->gameObject().AddComponent<Image>());
    });
    // Asks the canvas afresh on every call, so each expectation sees the list after the change
    // just above it. The names come out parent first, then its children, then the next sibling.
    const auto names = [&] {
        std::string out;
        for (const Graphic* g : canvas->GraphicsInDrawOrder()) out += g->gameObject().name;
        return out;
    };
    EXPECT_EQ(names(), "abc");
    // Same address on both calls: the list is handed out by reference, not built as a new object
    // per query.
    EXPECT_EQ(&canvas->GraphicsInDrawOrder(), &canvas->GraphicsInDrawOrder());
    Image* d = UiObject(h.scene(), "d", &images[0]->transform(), {})->gameObject().AddComponent<Image>();
    EXPECT_EQ(names(), "adbc");
    images[1]->SetEnabled(false);
    EXPECT_EQ(names(), "adc");
    // Hiding a takes its child d out too, while b is still missing because its own graphic is
    // disabled.
    images[0]->gameObject().SetActive(false);
    EXPECT_EQ(names(), "c");
    images[0]->gameObject().SetActive(true);
    images[2]->transform().SetSiblingIndex(0);
    EXPECT_EQ(names(), "cad");
    d->transform().SetParent(&images[2]->transform());
    EXPECT_EQ(names(), "cda");
    // Removes the Image component and leaves its game object in the tree. The step lets the
    // destruction take effect before the order is read.
    Destroy(d);
    h.Step();
    EXPECT_EQ(names(), "ca");
    // Takes the whole object; images[0] must not be used after the next step.
    Destroy(&images[0]->gameObject());
    h.Step();
    EXPECT_EQ(names(), "c");
    images[1]->SetEnabled(true);
    EXPECT_EQ(names(), "cb");
}

TEST(AppServicesTest, OnlyWebAddressesAreOpenedAndQuitEndsTheLoop) {
    support::Headless h;
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.org", "HTTPS:/x"})
        EXPECT_FALSE(AppServices::OpenURL(refused)) << refused;
    // The address is recorded on acceptance, so this check has to come before the accepted call
    // below.
    EXPECT_EQ(AppServices::lastOpenedURL(), "");
    EXPECT_TRUE(AppServices::OpenURL("https://example.org/privacy"));
    EXPECT_EQ(AppServices::lastOpenedURL(), "https://example.org/privacy");

    struct Quitter : Component {
        int frames = 0;
        void Update() override {
            // Asks for the end from inside a frame. If the request were ignored, Run() would not
            // return and the test would hang instead of failing.
            if (++frames == 5) AppServices::Quit();
        }
    };
    Quitter* q = nullptr;
    h.Build([&](Scene& s) { q = s.CreateGameObject("q")->AddComponent<Quitter>(); });
    h.app().Run();
    // Exactly 5: the loop ends with the frame that asked for it, with no further Update on this
    // component.
    EXPECT_EQ(q->frames, 5);
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenInOrderAndFitsItsHeight) {
    Scene& s = h.scene();
    button->gameObject().SetActive(false);
    // A 300-unit wide list at the top of the screen, rows of 40, 60 and 20 units.
    RectTransform* list =
        UiObject(s, "List", &canvas->transform(), {vec2(0.5f, 1), vec2(0.5f, 1), vec2(0.5f, 1), vec2(0), vec2(300, 0)});
    // Four different paddings, so that a mix-up of two sides shows in the numbers.
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->paddingLeft = 10;
    layout->paddingRight = 20;
    layout->paddingTop = 5;
    layout->paddingBottom = 7;
    layout->spacing = 4;
    std::vector<RectTransform*> rows;
    for (float height : {40.0f, 60.0f, 20.0f})
        rows.push_back(UiObject(s, "Row", &list->transform(), {.size = {50, height}}));
    // Tops in the order the rows were created, whatever their order in the tree. The list hangs
    // from the canvas's top edge, so these are also offsets inside the list; -1 stands for a
    // hidden row.
    auto tops = [&] {
        std::vector<float> out;
        for (RectTransform* row : rows) out.push_back(row->gameObject().activeSelf() ? row->GetCanvasRect().y : -1.0f);
        return out;
    };
    h.Step();
    // 5 is the top padding, then 5 + 40 + 4 = 49 and 49 + 60 + 4 = 113.
    EXPECT_EQ(tops(), (std::vector<float>{5, 49, 113}));
    EXPECT_FLOAT_EQ(list->rect().height, 5 + 40 + 4 + 60 + 4 + 20 + 7);
    // Across the width less the padding.
    EXPECT_FLOAT_EQ(rows[0]->GetCanvasRect().x, 250 + 10);
    // The rows were created 50 wide and are stretched by the group: 300 - 10 - 20 = 270.
    EXPECT_FLOAT_EQ(rows[0]->GetCanvasRect().width, 270);

    // Moving a child in the order moves it in the stack; a hidden child leaves no gap.
    rows[0]->transform().SetAsLastSibling();
    rows[1]->gameObject().SetActive(false);
    // Lays out directly instead of through a frame. The order is now the hidden row, the 20-unit
    // row, the 40-unit row, so the tops are 5 for rows[2] and 5 + 20 + 4 = 29 for rows[0].
    layout->Layout();
    EXPECT_EQ(tops(), (std::vector<float>{29, -1, 5}));
    EXPECT_FLOAT_EQ(list->rect().height, 5 + 20 + 4 + 40 + 7);
}

}  // namespace
