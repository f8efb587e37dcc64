#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/AndroidInput.h"
#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/AttackAction.h"
#include "control/ControlFixture.h"
#include "match/MatchFixture.h"

namespace {

using Controller::AndroidInput;
using Controller::InputController;
using engine::TouchPhase;
using engine::vec2;
using engine::vec3;
using match_test::Alliance;
using PlayScene::Piece;

using control_test::kEnemyLayer;
using control_test::kPlayerLayer;

// A small match seen through the match camera (pitched 45 degrees, orthographic size 4 on 800 x 450
// pixels: 56.25 pixels a unit across), with the touch controller from the factory, a HUD panel in the
// bottom-right corner and the deselect button in the top-right one. Authored pieces: a pair of red ones
// side by side, one more red on the right and one at the back (the player's), and a blue one, far enough
// apart not to fight. Across the screen a board unit is 56.25 pixels, so the drag threshold of 0.2 units
// a frame is 11.25 pixels and the trail threshold 5.6.
class AndroidInputTest : public control_test::ControlFixture {
protected:
    enum { kLeft, kLeftMate, kRight, kBack, kEnemy };  // indices into _authored

    void TearDown() override {
        Controller::InputFactory::touchOnDesktop = false;
        MatchFixture::TearDown();
    }

    void Make(int deselectSetting, engine::RuntimePlatform platform = engine::RuntimePlatform::Android) {
        engine::AppServices::SetPlatform(platform);
        MakeMatch({{Alliance::Red, vec3(-3.0f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(-2.7f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(3.0f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(-3.0f, 0.0f, -7.0f)},
                   {Alliance::Blue, vec3(0.0f, 0.0f, -1.0f)}},
                  deselectSetting);
        ASSERT_NE(Controller(), nullptr);
    }

    AndroidInput* Controller() { return h.FindOfType<AndroidInput>(); }
    // A board point clear of every piece and of the bases.
    static vec3 OpenBoard() { return vec3(1.5f, 0.0f, -5.5f); }

    std::vector<Piece*> Pieces(std::initializer_list<int> indices) {
        std::vector<Piece*> out;
        for (int i : indices) out.push_back(Authored(i));
        return out;
    }
    engine::GameObject* Trail() { return Find("Trail"); }
    engine::GameObject* Find(const std::string& name) { return h.Find(name); }

    // One frame of touches each.
    static engine::Touch T(int finger, TouchPhase phase, vec2 p, vec2 delta = vec2(0.0f)) {
        return {finger, phase, p, delta};
    }
    void Down(vec2 p) { h.Touches({T(0, TouchPhase::Began, p)}); }
    void Move(vec2 from, vec2 to) { h.Touches({T(0, TouchPhase::Moved, to, to - from)}); }
    void Up(vec2 p) { h.Touches({T(0, TouchPhase::Ended, p)}); }
    void Tap(vec2 p) {
        Down(p);
        Up(p);
    }
    // A held finger moved from `from` by `step` pixels a frame, `frames` times; returns where it ends.
    vec2 Drag(vec2 from, vec2 step, int frames) {
        vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            Move(p, p + step);
            p += step;
        }
        return p;
    }
    void Run() { h.Flush(); }
};

TEST_F(AndroidInputTest, FactoryAddsTheTouchControllerOnAndroidAndForTouchPlayOnADesktop) {
    for (bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop with touch play" : "Android");
        Controller::InputFactory::touchOnDesktop = desktop;
        Make(1, desktop ? engine::RuntimePlatform::Desktop : engine::RuntimePlatform::Android);
        ASSERT_EQ(h.FindAllOfType<InputController>().size(), 1u);
        AndroidInput* c = Controller();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(_factory->_inputController.get(), c);
        EXPECT_EQ(&c->gameObject(), &_factory->gameObject());
        EXPECT_EQ(c->Gm(), _gm);
        EXPECT_EQ(c->DeselectButton(), _button);
        EXPECT_EQ(c->SelectionTexture(), _touchImage);
        EXPECT_EQ(c->DoubleTapTexture(), _doubleTapImage);
        EXPECT_EQ(c->TrailTemplate().name, "Trail");
        EXPECT_EQ(c->mode, "start");
    }
}

TEST_F(AndroidInputTest, TapOnAnOwnPieceMakesItTheWholeSelection) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        Select({kLeft, kRight});
        Tap(BodyPixel(Authored(kBack)));
        Run();
        EXPECT_EQ(Selected(), Pieces({kBack}));
        EXPECT_EQ(ButtonShown(), setting == 1);
        EXPECT_EQ(Controller()->mode, "simpleClick");
        h.StepSeconds(0.5f);
        EXPECT_EQ(Marks(), 0) << "no order";
    }
}

TEST_F(AndroidInputTest, TapOnAnEnemyOrdersTheSelectedToAttackItAtOnce) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        Select({kLeft, kRight});
        Controller()->EnableDeselectButton();
        Tap(BodyPixel(Authored(kEnemy)));
        Run();
        for (int i : {kLeft, kRight}) {
            const PlayScene::AttackAction* attack = Authored(i)->GetAttackEvent();
            ASSERT_NE(attack, nullptr);
            EXPECT_EQ(attack->TargetPiece.get(), Authored(kEnemy));
        }
        EXPECT_EQ(Authored(kBack)->GetAttackEvent(), nullptr) << "not selected";
        EXPECT_EQ(Selected().size(), setting == 1 ? 2u : 0u);
        EXPECT_EQ(ButtonShown(), setting == 1);
    }
}

TEST_F(AndroidInputTest, TapOnTheBoardMovesTheSelectedAboutAThirdOfASecondLater) {
    struct Case {
        const char* what;
        vec3 target;
        int setting;
    };
    const Case cases[] = {
        {"board", OpenBoard(), 0},
        {"board", OpenBoard(), 1},
        {"outpost top", vec3(2.5f, 0.05f, -4.5f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", setting " << c.setting);
        Make(c.setting);
        Select({kLeft, kRight});
        Tap(PixelOf(c.target));
        Run();
        EXPECT_EQ(Marks(), 0) << "not at once";
        h.StepSeconds(0.25f);
        EXPECT_EQ(Marks(), 0) << "still waiting for a double tap";
        EXPECT_FALSE(Authored(kLeft)->agent->hasPath());
        // The selection as it is when the wait ends gets the orders.
        Select({kBack});
        h.StepSeconds(0.1f);
        EXPECT_EQ(Marks(), 3);
        for (int i : {kLeft, kRight, kBack}) {
            const vec3 d = Authored(i)->agent->destination();
            EXPECT_NEAR(d.x, c.target.x, 1e-3f);
            EXPECT_NEAR(d.z, c.target.z, 1e-3f);
        }
        EXPECT_EQ(Selected().size(), c.setting == 1 ? 3u : 0u);
    }
}

TEST_F(AndroidInputTest, ADoubleTapOnTheBoardCancelsTheMoveAndKeepsTheSelection) {
    Make(1);
    Select({kLeft, kRight});
    const vec2 p = PixelOf(OpenBoard());
    Tap(p);
    Down(p);
    Run();
    EXPECT_EQ(Controller()->mode, "doubleClick");
    // The held second tap shows the double-tap circle.
    ASSERT_EQ(engine::GUI::drawList().size(), 1u);
    EXPECT_EQ(engine::GUI::drawList()[0].texture, _doubleTapImage);
    EXPECT_EQ(engine::GUI::drawList()[0].position, InputController::CircleFromPoint(p));
    Up(p);
    Run();
    EXPECT_EQ(Controller()->mode, "start");
    h.StepSeconds(0.6f);
    EXPECT_EQ(Marks(), 0);
    EXPECT_FALSE(Authored(kLeft)->agent->hasPath());
    EXPECT_EQ(Selected(), Pieces({kLeft, kRight})) << "no own piece in the circle: the selection stays";
}

TEST_F(AndroidInputTest, ASecondTapTooLateOrTooFarIsAPlainTap) {
    struct Case {
        const char* what;
        int waitFrames;  // between the first tap's release and the second press
        vec3 second;     // where the second tap lands
    };
    const Case cases[] = {
        {"too late", 20, OpenBoard()},                         // 0.35 s after the first began
        {"too far", 0, OpenBoard() + vec3(0.5f, 0.0f, 0.0f)},  // half a unit from the lift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(1);
        Tap(PixelOf(OpenBoard()));
        Run();
        h.Step(c.waitFrames);
        Down(PixelOf(c.second));
        Run();
        EXPECT_EQ(Controller()->mode, "simpleClick");
    }
}

TEST_F(AndroidInputTest, DoubleTapOnAClusterReplacesTheSelectionWithIt) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        Select({kRight, kBack});
        const vec2 between = (FootPixel(Authored(kLeft)) + FootPixel(Authored(kLeftMate))) * 0.5f;
        Tap(between);
        Tap(between);
        Run();
        EXPECT_EQ(Selected(), Pieces({kLeft, kLeftMate}));
        EXPECT_EQ(ButtonShown(), setting == 1);
        EXPECT_EQ(Controller()->mode, "start");
        h.StepSeconds(0.5f);
        EXPECT_EQ(Marks(), 0) << "a double tap gives no order";
    }
}

TEST_F(AndroidInputTest, AThirdQuickTapIsAPlainTap) {
    Make(1);
    const vec2 between = (FootPixel(Authored(kLeft)) + FootPixel(Authored(kLeftMate))) * 0.5f + vec2(0.0f, -30.0f);
    Tap(between);
    Tap(between);
    Run();
    ASSERT_EQ(Selected(), Pieces({kLeft, kLeftMate}));
    Down(between);
    Run();
    EXPECT_EQ(Controller()->mode, "simpleClick") << "after a double tap the mode is the default one";
    Up(between);
    Run();
    // Just below the pair: a board tap, which sends the pair there once the wait is over.
    h.StepSeconds(0.4f);
    EXPECT_EQ(Marks(), 2);
    EXPECT_TRUE(Authored(kLeft)->agent->hasPath());
}

TEST_F(AndroidInputTest, AQuickDragAfterADoubleTapDrawsATrailThatAddsThePiecesItPasses) {
    Make(1);
    Select({kBack});
    // From two units left of the pair to a unit right of the middle, 20 pixels a frame.
    const vec2 start = PixelOf(vec3(-5.0f, 0.0f, -3.0f));
    Tap(start);
    Down(start);
    Move(start, start + vec2(20.0f, 0.0f));
    Run();
    AndroidInput* c = Controller();
    EXPECT_EQ(c->mode, "drawTrail");
    EXPECT_TRUE(c->movedSincePressed);
    engine::GameObject* trail = Trail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(c->trail.get(), trail);
    EXPECT_EQ(Selected(), Pieces({kBack})) << "the pair is not reached yet";

    const vec2 end = Drag(start + vec2(20.0f, 0.0f), vec2(20.0f, 0.0f), 15);
    Run();
    // The ribbon follows the finger on the plane in front of the camera.
    EXPECT_EQ(trail->transform().position(), c->TouchOnPlanePoint());
    auto* ribbon = trail->GetComponent<engine::TrailRenderer>();
    EXPECT_FLOAT_EQ(ribbon->widthMultiplier, 4.0f * 40.0f);
    EXPECT_GT(ribbon->positionCount(), 5);
    EXPECT_EQ(Selected(), Pieces({kLeft, kLeftMate, kBack}));
    EXPECT_TRUE(ButtonShown());

    Up(end);
    Run();
    EXPECT_TRUE(ribbon->autodestruct);
    EXPECT_FALSE(ribbon->emitting);
    EXPECT_EQ(c->mode, "drawTrail") << "until the ribbon has faded";
    // The circle stays where the finger was lifted.
    h.Step();
    ASSERT_EQ(engine::GUI::drawList().size(), 1u);
    EXPECT_EQ(engine::GUI::drawList()[0].texture, _touchImage);
    EXPECT_EQ(engine::GUI::drawList()[0].position, InputController::CircleFromPoint(end));
    ASSERT_TRUE(h.StepUntil([&] { return Trail() == nullptr; }, 1.0f));
    h.Step();
    EXPECT_EQ(c->mode, "start");
    EXPECT_EQ(Selected(), Pieces({kLeft, kLeftMate, kBack})) << "the trail's pieces stay selected";
    EXPECT_EQ(Marks(), 0);
}

TEST_F(AndroidInputTest, ASlowDragAfterADoubleTapSelectsUnderTheFingerWithoutATrail) {
    Make(0);
    Select({kBack});
    const vec3 camStart = _cam->transform().position();
    // Four pixels a frame is 0.07 units: under the trail threshold.
    const vec2 start = PixelOf(vec3(-5.0f, 0.0f, -3.0f));
    Tap(start);
    Down(start);
    const vec2 over = Drag(start, vec2(4.0f, 0.0f), 28);  // onto the left piece
    Run();
    AndroidInput* c = Controller();
    EXPECT_EQ(c->mode, "doubleClick");
    EXPECT_FALSE(c->movedSincePressed);
    EXPECT_EQ(Trail(), nullptr);
    EXPECT_TRUE(Authored(kLeft)->isSelected);
    EXPECT_TRUE(Authored(kBack)->isSelected) << "added to";
    EXPECT_EQ(_cam->transform().position(), camStart) << "no pan";

    // Lifted over the pair, it is a double tap there: they become the selection.
    Up(over);
    Run();
    EXPECT_EQ(c->mode, "start");
    EXPECT_EQ(Selected(), Pieces({kLeft, kLeftMate}));
}

TEST_F(AndroidInputTest, ATapBesideAnOwnPieceSelectsItOrMovesTheSelectionThere) {
    const vec2 offset(15.0f, 0.0f);  // misses the body, inside the small circle
    for (bool withSelection : {false, true}) {
        SCOPED_TRACE(withSelection ? "with a selection" : "nothing selected");
        Make(1);
        if (withSelection) Select({kLeft});
        const vec2 p = FootPixel(Authored(kRight)) + offset;
        Tap(p);
        Run();
        h.StepSeconds(0.4f);
        if (withSelection) {
            EXPECT_EQ(Selected(), Pieces({kLeft}));
            const vec3 d = Authored(kLeft)->agent->destination();
            EXPECT_NEAR(d.x, 3.0f + 15.0f / 56.25f, 1e-2f);
            EXPECT_NEAR(d.z, -3.0f, 1e-2f);
        } else {
            EXPECT_EQ(Selected(), Pieces({kRight}));
            EXPECT_TRUE(ButtonShown());
            EXPECT_EQ(Marks(), 0);
        }
    }

    // Further away than the small circle, it is a plain tap on the board.
    Make(1);
    Tap(FootPixel(Authored(kRight)) + vec2(30.0f, 0.0f));
    Run();
    EXPECT_TRUE(Selected().empty());
}

TEST_F(AndroidInputTest, ASlowOneFingerDragIsATapWhereItIsLifted) {
    Make(1);
    const vec3 camStart = _cam->transform().position();
    const vec2 on = BodyPixel(Authored(kRight));
    // Five pixels a frame is 0.09 units: under the drag threshold, however far it goes in all.
    Down(on - vec2(40.0f, 0.0f));
    const vec2 end = Drag(on - vec2(40.0f, 0.0f), vec2(5.0f, 0.0f), 8);
    Run();
    EXPECT_EQ(Controller()->mode, "simpleClick");
    EXPECT_EQ(_cam->transform().position(), camStart);
    Up(end);
    Run();
    EXPECT_EQ(Selected(), Pieces({kRight}));
}

TEST_F(AndroidInputTest, AQuickOneFingerDragPansWithTheGrabbedPointAndGlidesOn) {
    Make(0);
    Select({kLeft});
    const vec2 p(300.0f, 300.0f);
    Down(p);
    const vec2 end = Drag(p, vec2(15.0f, 0.0f), 6);
    Run();
    AndroidInput* c = Controller();
    EXPECT_EQ(c->mode, "moveCam");
    EXPECT_TRUE(c->movedSincePressed);
    EXPECT_FALSE(_rig->released);
    const vec3 under = _rig->TouchWorldPosition(0);
    EXPECT_NEAR(under.x, c->orgWorldPos.x, 1e-3f);
    EXPECT_NEAR(under.z, c->orgWorldPos.z, 1e-3f);

    Up(end);
    Run();
    EXPECT_TRUE(_rig->released);
    EXPECT_EQ(c->mode, "moveCam");
    const float before = _cam->transform().position().x;
    h.Step();
    EXPECT_LT(_cam->transform().position().x, before) << "glides on the way it was dragged";
    h.StepSeconds(0.5f);
    EXPECT_EQ(Marks(), 0) << "a drag is no tap";
    EXPECT_EQ(Selected(), Pieces({kLeft}));

    // The next touch stops the glide.
    Down(p);
    Run();
    EXPECT_FALSE(_rig->released);
}

TEST_F(AndroidInputTest, TwoFingersZoomByTheirRelativeMovementAndKeepTheirMidpoint) {
    struct Case {
        const char* what;
        float startSize;
        vec2 move;  // of the right finger; the left one moves the opposite way
        float size;
    };
    const Case cases[] = {
        {"spread by 100 pixels", 4.0f, {50.0f, 0.0f}, 3.5f},
        {"pinched by 100 pixels", 4.0f, {-50.0f, 0.0f}, 4.5f},
        {"spread past the closest zoom", 1.2f, {50.0f, 0.0f}, 1.0f},
        {"spread diagonally", 4.0f, {30.0f, 40.0f}, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(1);
        _cam->orthographicSize = c.startSize;
        // Off the screen's middle, so that zooming shifts the board under the fingers.
        const vec2 a(200.0f, 250.0f), b(400.0f, 250.0f);
        h.Touches({T(0, TouchPhase::Began, a), T(1, TouchPhase::Began, b)});
        h.Touches({T(0, TouchPhase::Moved, a - c.move, -c.move), T(1, TouchPhase::Moved, b + c.move, c.move)});
        Run();
        AndroidInput* ctl = Controller();
        EXPECT_EQ(ctl->mode, "zoom");
        EXPECT_TRUE(ctl->_zoomedBefore);
        EXPECT_NEAR(_cam->orthographicSize, c.size, 1e-5f);
        const vec3 midNow = (_rig->TouchWorldPosition(0) + _rig->TouchWorldPosition(1)) * 0.5f;
        const vec3 midStart = (ctl->orgWorldPos + ctl->_orgWorldPos1) * 0.5f;
        EXPECT_NEAR(midNow.x, midStart.x, 1e-3f);
        EXPECT_NEAR(midNow.z, midStart.z, 1e-3f);
    }
}

TEST_F(AndroidInputTest, LiftingBothFingersTogetherLeavesTheCameraStill) {
    Make(1);
    const vec2 a(300.0f, 250.0f), b(500.0f, 250.0f);
    h.Touches({T(0, TouchPhase::Began, a), T(1, TouchPhase::Began, b)});
    h.Touches({T(0, TouchPhase::Moved, a + vec2(20.0f, 0.0f), vec2(20.0f, 0.0f)),
               T(1, TouchPhase::Moved, b + vec2(20.0f, 0.0f), vec2(20.0f, 0.0f))});
    h.Touches({T(0, TouchPhase::Ended, a + vec2(20.0f, 0.0f)), T(1, TouchPhase::Ended, b + vec2(20.0f, 0.0f))});
    Run();
    EXPECT_EQ(Controller()->mode, "zoom");
    EXPECT_FALSE(_rig->released);
    const vec3 at = _cam->transform().position();
    h.Step(5);
    EXPECT_EQ(_cam->transform().position(), at);
}

TEST_F(AndroidInputTest, ASecondFingerJoinsADragAndTheFingerLeftOverDragsOnAlone) {
    Make(1);
    AndroidInput* c = Controller();
    const vec2 p(300.0f, 300.0f);
    Down(p);
    vec2 f0 = Drag(p, vec2(15.0f, 0.0f), 3);
    Run();
    ASSERT_EQ(c->mode, "moveCam");

    // The second finger joins: a pinch, anchored on where it came down.
    const vec2 f1(600.0f, 200.0f);
    h.Touches({T(0, TouchPhase::Stationary, f0), T(1, TouchPhase::Began, f1)});
    Run();
    EXPECT_EQ(c->mode, "zoom");
    EXPECT_EQ(c->_secondTouchPrevPos, f1);
    EXPECT_EQ(c->_firstTouchPrevPos, f0);
    EXPECT_FLOAT_EQ(_cam->orthographicSize, 4.0f) << "neither finger moved";
    // Spread: the board slides from under each finger while their midpoint holds.
    const vec2 spread(40.0f, 0.0f);
    h.Touches({T(0, TouchPhase::Moved, f0 - spread, -spread), T(1, TouchPhase::Moved, f1 + spread, spread)});
    f0 -= spread;
    Run();
    EXPECT_LT(_cam->orthographicSize, 4.0f);
    ASSERT_GT(glm::distance(c->orgWorldPos, _rig->TouchWorldPosition(0)), 0.1f);

    // It is lifted; the first finger, moving on, is anchored afresh where it is and drags the board
    // from there, without a jump back to where it first came down.
    h.Touches({T(0, TouchPhase::Stationary, f0), T(1, TouchPhase::Ended, f1 + spread)});
    Run();
    const vec3 camBefore = _cam->transform().position();
    h.Touches({T(0, TouchPhase::Moved, f0 + vec2(0.0f, 10.0f), vec2(0.0f, 10.0f))});
    f0 += vec2(0.0f, 10.0f);
    Run();
    EXPECT_EQ(_cam->transform().position(), camBefore);
    EXPECT_EQ(c->mode, "moveCam");
    EXPECT_TRUE(c->movedSincePressed);
    EXPECT_FALSE(c->_zoomedBefore);
    const vec3 anchor = c->orgWorldPos;
    EXPECT_NEAR(glm::distance(anchor, _rig->TouchWorldPosition(0)), 0.0f, 1e-3f);
    const vec2 end = Drag(f0, vec2(-15.0f, 0.0f), 4);
    Run();
    EXPECT_EQ(c->orgWorldPos, anchor);
    const vec3 under = _rig->TouchWorldPosition(0);
    EXPECT_NEAR(under.x, anchor.x, 1e-3f);
    EXPECT_NEAR(under.z, anchor.z, 1e-3f);

    // And let go, the camera glides with the last pan.
    Up(end);
    Run();
    EXPECT_TRUE(_rig->released);
    const float before = _cam->transform().position().x;
    h.Step();
    EXPECT_GT(_cam->transform().position().x, before);
}

TEST_F(AndroidInputTest, TouchesThatBeginOnTheHudStayOffTheBoardExceptRightAfterADrag) {
    Make(1);
    AndroidInput* c = Controller();
    Select({kLeft});
    Tap(PanelPixel());
    Run();
    EXPECT_EQ(c->mode, "start");
    EXPECT_EQ(c->orgWorldPos, vec3(0.0f));
    EXPECT_EQ(Selected(), Pieces({kLeft})) << "no tap reached the board behind the panel";

    // The deselect button takes its own tap.
    c->EnableDeselectButton();
    h.Step();
    Tap(ButtonPixel());
    Run();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(c->mode, "start");

    // After a drag the mode stays "moveCam", so a touch on the panel is taken.
    const vec2 p(300.0f, 300.0f);
    Down(p);
    Up(Drag(p, vec2(15.0f, 0.0f), 3));
    Down(PanelPixel());
    Run();
    EXPECT_EQ(c->mode, "simpleClick");
    const vec3 under = _rig->TouchWorldPosition(0);
    EXPECT_NEAR(glm::distance(c->orgWorldPos, under), 0.0f, 1e-4f);
}

TEST_F(AndroidInputTest, ATapOnNothingClearsAndOnAForeignSolidChangesNothing) {
    Make(1);
    Select({kLeft, kRight});
    Controller()->EnableDeselectButton();
    Tap(PixelOf(vec3(-1.0f, 0.5f, -8.0f)));  // the rock's top
    Run();
    h.StepSeconds(0.4f);
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Marks(), 0);

    Tap(vec2(400.0f, 5.0f));  // below the board's near edge: the ray meets nothing
    Run();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ButtonShown());
}

}  // namespace
