// The tutorial drawn in a window (under Xvfb in CI): its arrows show over the very things they point at.
// With QUILLMOOR_SHOTS set, the pictures are also written there (docs/tutorial-*.png).
#include <algorithm>

#include "engine/render/Screenshot.h"
#include "support/Window.h"
#include "tutorial/TutorialScenes.h"

namespace tutorial_test {
namespace {

std::string g_why;  // why no window could be opened

// Runs as an argument to the base class constructor, before _shots exists, so it uses a temporary
// Shots and leaves the failure reason in a namespace variable.
std::unique_ptr<engine::App> Window() { return support::Shots().OpenWindow(g_why); }

class TutorialWindowTest : public TutorialScenes {
protected:
    // A null window makes the base class build a plain Headless instead; SetUp then skips the
    // test.
    TutorialWindowTest() : TutorialScenes(Window()) {}
    void SetUp() override {
        if (!h.app().window()) GTEST_SKIP() << g_why;
        // Every rendered frame replaces _pixels, so the counts below measure the last frame drawn.
        // A test has to step after a change before it measures.
        h.app().afterRender = [this] {
            _pixels = engine::Screenshot::ReadFramebuffer(h.app().width(), h.app().height());
        };
    }
    void Keep(const std::string& name) { _shots.Keep(name, h.app(), _pixels); }

    // The hint arrows' gold in a box of the frame, in screen pixels from the bottom-left.
    int GoldIn(vec2 low, vec2 high) const {
        // The loops clamp the box to the frame, so a spot near an edge gives a smaller box and one
        // outside it gives 0. Rows run from the bottom with four bytes per pixel: in a frame 800
        // wide, x = 5, y = 2 starts at byte (2 * 800 + 5) * 4 = 6420.
        const int w = h.app().width(), ht = h.app().height();
        int n = 0;
        for (int y = std::max(0, int(low.y)); y < std::min(ht, int(high.y)); ++y)
            for (int x = std::max(0, int(low.x)); x < std::min(w, int(high.x)); ++x) {
                const uint8_t* p = &_pixels[(static_cast<size_t>(y) * w + x) * 4];
                // Green has an upper bound as well, which keeps white out: (255, 210, 60) counts,
                // (255, 255, 255) does not.
                n += p[0] > 230 && p[1] > 190 && p[1] < 235 && p[2] < 120 ? 1 : 0;
            }
        return n;
    }
    // An arrow pointing down at a spot stands just above it.
    int GoldAbove(vec2 spot) const {
        // Offsets are written for a frame 450 pixels high and scaled to the real one. At 900 high,
        // s is 2 and the box is 100 wide and 240 tall, starting at the spot and reaching up.
        const float s = h.app().height() / 450.0f;
        return GoldIn(spot + vec2(-25.0f, 0.0f) * s, spot + vec2(25.0f, 120.0f) * s);
    }

    support::Shots _shots;
    std::vector<uint8_t> _pixels;
};

TEST_F(TutorialWindowTest, ThePracticeMatchsArrowsPointAtThePieceTheOutpostAndTheEnemy) {
    EnterPractice();
    h.Step(30);
    Keep("tutorial-step0.png");
    ZoomOut();
    AfterGlide();
    h.Step(40);
    Press("TutorialCanvas6/Card/Continue");
    AfterGlide();
    h.Step(2);
    // At a height of 450 the full box holds 50 * 120 = 6000 pixels, so 60 asks for about one
    // percent of it in gold.
    EXPECT_GT(GoldAbove(PieceOnScreen(*lesson->playerPiece)), 60) << "the arrow over the piece";
    SelectThePiece();
    h.Step(20);
    Keep("tutorial-step2.png");
    EXPECT_GT(GoldAbove(OnScreen(scenes::TutorialScene::kOutpost + vec3(0.0f, 0.3f, 0.0f))), 60)
        << "the arrow over the outpost";
    // Selecting the piece moves the hint to the outpost. The limit of 10 rather than 0 tolerates a
    // few stray pixels of a similar colour.
    EXPECT_LT(GoldAbove(PieceOnScreen(*lesson->playerPiece)), 10) << "the piece's arrow has gone";
    SendItOntoTheOutpost();
    ToTheAttack();
    SelectAround(OthersThanTheLessonsPiece());
    h.Step(20);
    Keep("tutorial-step3.png");
    EXPECT_GT(GoldAbove(PieceOnScreen(*Blue())), 60) << "the arrow over the enemy";
}

TEST_F(TutorialWindowTest, TheStartScreenWelcomesThenPointsAtPlay) {
    h.Load("Start");
    h.Step(40);
    Keep("tutorial-start.png");
    // The welcome card, dark over the backdrop's bright board.
    engine::GameObject* card = Widget(scenes::TutorialPanels::kCanvasName, "TutorialCanvas0/Card");
    ASSERT_NE(card, nullptr);
    const vec2 c = CentreOf(*card);
    const int w = h.app().width();
    int dark = 0;
    // A strip 200 wide and 20 tall, starting 20 pixels above the card's centre. It holds 4000
    // pixels, so the check below wants more than half of them dark.
    for (int y = int(c.y) + 20; y < int(c.y) + 40; ++y)
        for (int x = int(c.x) - 100; x < int(c.x) + 100; ++x) {
            const uint8_t* p = &_pixels[(static_cast<size_t>(y) * w + x) * 4];
            dark += p[0] < 60 && p[1] < 60 && p[2] < 70 ? 1 : 0;
        }
    EXPECT_GT(dark, 2000) << "the welcome card";
    Press("TutorialCanvas0/Card/Continue");
    h.Step(30);
    const engine::Rect play = engine::RectTransform::Of(*h.Find("Play"))->GetScreenRect();
    const float s = h.app().height() / 450.0f, right = play.x + play.width;
    // Widget rectangles count y from the top, the frame from the bottom. With a height of 450, a
    // button at y = 300 and 50 tall has its middle at 450 - 325 = 125.
    const float mid = h.app().height() - (play.y + play.height / 2);
    EXPECT_GT(GoldIn(vec2(right + 10.0f * s, mid - 25.0f * s), vec2(right + 90.0f * s, mid + 25.0f * s)), 60)
        << "the arrow right of the play button";
}

TEST_F(TutorialWindowTest, TheMapSelectionsArrowsPointAtTheCarouselsArrowsAndTheReward) {
    // Set before the load, because the scene picks its panel from this index; the start screen's
    // two panels are passed over.
    Global::StaticInformation::tutorialIndex = 2;
    h.Load("StageSelect");
    h.Step(60);
    // Counts gold in a square of 80 by 80 scaled pixels, centred at an offset from the control. At
    // a height of 450, an offset of -75 covers x from 115 to 35 pixels left of the control's
    // centre.
    auto beside = [this](const char* control, vec2 side) {
        const vec2 c = CentreOf(*h.Find(control));
        const float s = h.app().height() / 450.0f;
        return GoldIn(c + side * s - vec2(40.0f) * s, c + side * s + vec2(40.0f) * s);
    };
    EXPECT_GT(beside("Right", vec2(-75.0f, 0.0f)), 60) << "the arrow left of the right arrow";
    Keep("tutorial-mapselect-arrows.png");
    Press("TutorialCanvas2/RightArrow");
    h.Step(40);
    EXPECT_GT(beside("Left", vec2(75.0f, 0.0f)), 60) << "the arrow right of the left arrow";
    Press("TutorialCanvas2/LeftArrow");
    h.Step(40);
    EXPECT_GT(beside("Reward", vec2(0.0f, -55.0f)), 60) << "the arrow under the reward";
    Press("TutorialCanvas3/Reward");
    h.Step(60);
}

}  // namespace
}  // namespace tutorial_test
