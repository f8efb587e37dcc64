/*
 * Plays scripted mouse and key frames against a small hand-placed match and checks the selection,
 * the orders given, the controller's mode and the camera. A test builds its match with Make,
 * usually selects pieces directly, then queues presses, holds and releases that Step or Flush
 * plays; Marks counts the orders that resulted. The mode string ties the gestures together: it
 * outlives the release, so what one press does can depend on the gesture before it. The deselect
 * setting runs through many tests: with 0 an order drops the selection, with 1 the selection stays
 * and the button is there to clear it. The later tests add the shift, right-button, middle-button
 * and keyboard controls on the same fixture.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "control/PcInputController.h"
#include "engine/core/SimulationPace.h"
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
#include "control/ControlFixture.h"
#include "match/MatchFixture.h"
#include "match/AttackAction.h"
#include "progress/StaticInformation.h"

namespace {

using Controller::InputController;
using Controller::PcInputController;
using engine::vec2;
using engine::vec3;
using match_test::Alliance;
using PlayScene::Piece;

using control_test::kEnemyLayer;
using control_test::kPlayerLayer;

// A small match seen through the match camera (pitched 45 degrees, 15 behind and 10 above the red base at
// z = -5, orthographic size 4 on 800 x 450 pixels: 56.25 pixels a unit), with the mouse controller from
// the factory, a HUD panel in the bottom-right corner and the deselect button in the top-right one.
// Authored pieces: three red ones (the player's) and a blue one, far enough apart not to fight.
class PcInputControllerTest : public control_test::ControlFixture {
protected:
    enum { kLeft, kRight, kBack, kEnemy };  // indices into _authored

    void Make(int deselectSetting) {
        // The order of this list must match the enum above: the fourth entry, the blue piece, is
        // kEnemy = 3. Tests that call Make in a loop look the pieces up again after it instead of
        // keeping pointers from the round before.
        MakeMatch({{Alliance::Red, vec3(-3.0f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(3.0f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(-3.0f, 0.0f, -7.0f)},
                   {Alliance::Blue, vec3(0.0f, 0.0f, -1.0f)}},
                  deselectSetting);
        // A fatal failure here leaves only Make; the calling test goes on.
        ASSERT_NE(_factory->_inputController.get(), nullptr);
    }

    // Looked up on each call rather than stored, so it gives the current match's controller after
    // another Make.
    PcInputController* Controller() { return h.FindOfType<PcInputController>(); }

    void Click(vec2 p) {
        h.Click(p);
        h.Flush();
    }
    // A rectangle is begun by pressing again where the last press was: click at `from`, press there again,
    // drag to `to` and release.
    void DragRectangle(vec2 from, vec2 to) {
        // This is a real click: with pieces selected and the board under `from`, it would also
        // give them a move order. Callers that count orders must start with nothing selected.
        Click(from);
        h.Press(from);
        h.Hold(to);
        h.Release(to);
        h.Flush();
    }
};

TEST_F(PcInputControllerTest, FactoryAddsTheMouseControllerOnDesktop) {
    Make(1);
    ASSERT_EQ(h.FindAllOfType<InputController>().size(), 1u);
    PcInputController* c = Controller();
    EXPECT_EQ(_factory->_inputController.get(), c);
    EXPECT_EQ(&c->gameObject(), &_factory->gameObject());
    EXPECT_EQ(c->Gm(), _gm);
    EXPECT_EQ(c->DeselectButton(), _button);
    EXPECT_EQ(c->SelectionTexture(), _pcImage);
    // The mode "start" and the two zero points are the state of a controller that has handled no
    // press. Later tests use the same values to show that a press was ignored.
    EXPECT_EQ(c->mode, "start");
    EXPECT_EQ(c->orgMousePos, vec3(0.0f));
    EXPECT_EQ(c->orgWorldPos, vec3(0.0f));
}

TEST_F(PcInputControllerTest, FactoryHandsTheTouchImagesOnAndroid) {
    // The platform has to be set before Make, because the factory picks the images while the match
    // is being built.
    engine::AppServices::SetPlatform(engine::RuntimePlatform::Android);
    Make(1);
    // Put back at once, before a fatal assertion can leave the test with the global platform still
    // on Android.
    engine::AppServices::SetPlatform(engine::RuntimePlatform::Desktop);
    ASSERT_EQ(h.FindAllOfType<InputController>().size(), 1u);
    InputController* c = _factory->_inputController.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SelectionTexture(), _touchImage);
    EXPECT_EQ(c->DoubleTapTexture(), _doubleTapImage);
    EXPECT_EQ(c->Gm(), _gm);
    EXPECT_EQ(c->DeselectButton(), _button);
}

TEST_F(PcInputControllerTest, ClickOnAnOwnPieceMakesItTheWholeSelection) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        // Two other pieces are selected first, so the test tells replacing from adding: {left,
        // right} must become {back}, not all three.
        Select({kLeft, kRight});
        Click(BodyPixel(Authored(kBack)));
        EXPECT_EQ(Selected(), std::vector<Piece*>{Authored(kBack)});
        EXPECT_EQ(ButtonShown(), setting == 1);
        EXPECT_EQ(Marks(), 0) << "no order";
        EXPECT_EQ(Controller()->mode, "simpleClick");
    }
}

TEST_F(PcInputControllerTest, ClickOnAnEnemyOrdersTheSelectedToAttackIt) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        Select({kLeft, kRight});
        Controller()->EnableDeselectButton();
        Click(BodyPixel(Authored(kEnemy)));
        // Both selected pieces must aim at the very object that was clicked, hence the comparison
        // of pointers.
        for (int i : {kLeft, kRight}) {
            const PlayScene::AttackAction* attack = Authored(i)->GetAttackEvent();
            ASSERT_NE(attack, nullptr);
            EXPECT_EQ(attack->TargetPiece.get(), Authored(kEnemy));
        }
        EXPECT_EQ(Authored(kBack)->GetAttackEvent(), nullptr) << "not selected";
        // With setting 0 the order uses the selection up and the button goes away; with setting 1
        // both stay, so further orders can follow.
        if (setting == 0) {
            EXPECT_TRUE(Selected().empty());
            EXPECT_FALSE(ButtonShown());
        } else {
            EXPECT_EQ(Selected(), (std::vector<Piece*>{Authored(kLeft), Authored(kRight)}));
            EXPECT_TRUE(ButtonShown());
        }
    }
}

TEST_F(PcInputControllerTest, ClickOnTheBoardOrAnOutpostSendsTheSelectedThere) {
    struct Case {
        const char* what;
        vec3 target;  // where the click lands
        int setting;
    };
    // The outpost's top lies 0.05 above the board, so that click meets another collider, yet it
    // must work as a move order too.
    const Case cases[] = {
        {"board", vec3(1.5f, 0.0f, -5.5f), 0},
        {"board", vec3(1.5f, 0.0f, -5.5f), 1},
        {"outpost top", vec3(2.5f, 0.05f, -4.5f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", setting " << c.setting);
        Make(c.setting);
        Select({kLeft, kRight});
        Click(PixelOf(c.target));
        EXPECT_EQ(Marks(), 2) << "one order per selected piece";
        // Every selected piece gets the clicked point itself as its destination, not a place in a
        // formation around it. Height is left out of the comparison.
        for (int i : {kLeft, kRight}) {
            const vec3 d = Authored(i)->agent->destination();
            EXPECT_NEAR(d.x, c.target.x, 1e-3f);
            EXPECT_NEAR(d.z, c.target.z, 1e-3f);
        }
        // An unselected piece must not receive a path from the order.
        EXPECT_FALSE(Authored(kBack)->agent->hasPath());
        EXPECT_EQ(Selected().size(), c.setting == 1 ? 2u : 0u);
    }
}

TEST_F(PcInputControllerTest, WhileTheMatchIsPausedClicksGiveNoOrdersThenOrAfter) {
    Make(1);
    Select({kLeft, kRight});
    engine::SimulationPace::SetPaused(true);
    Click(PixelOf(vec3(1.5f, 0.0f, -5.5f)));
    // A click on an own piece is tried as well: pausing blocks changes of selection, not just
    // orders.
    Click(BodyPixel(Authored(kBack)));
    EXPECT_EQ(Marks(), 0);
    EXPECT_FALSE(Authored(kLeft)->agent->hasPath());
    EXPECT_EQ(Selected(), (std::vector<Piece*>{Authored(kLeft), Authored(kRight)}));
    engine::SimulationPace::SetPaused(false);
    // A few running frames after the pause would bring out a click that had been stored instead of
    // dropped.
    h.Step(5);
    EXPECT_EQ(Marks(), 0) << "nothing was kept for later";
    EXPECT_FALSE(Authored(kLeft)->agent->hasPath());
}

TEST_F(PcInputControllerTest, AtHalfSpeedAClickOnTheOffBeatStillGivesItsOrder) {
    for (int offBeat : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "off beat " << offBeat);
        Make(1);
        engine::SimulationPace::Reset();
        engine::SimulationPace::SetSpeed(0.5f);
        // Running zero or one frame first shifts the click by a frame against the half-speed
        // rhythm, so both positions in the beat are tried. The pace is reset beforehand so that
        // both rounds count from the same start.
        h.Step(offBeat);
        Select({kLeft, kRight});
        Click(PixelOf(vec3(1.5f, 0.0f, -5.5f)));
        EXPECT_EQ(Marks(), 2);
        EXPECT_NEAR(Authored(kLeft)->agent->destination().x, 1.5f, 1e-3f);
    }
}

TEST_F(PcInputControllerTest, ClickOnTheBoardWithNothingSelectedGivesNoOrder) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        Click(PixelOf(vec3(1.5f, 0.0f, -5.5f)));
        EXPECT_EQ(Marks(), 0);
        // Goes through the player's whole list, not only the three authored pieces.
        for (Piece* p : Player()->GetAllPieces()) EXPECT_FALSE(p->agent->hasPath());
        EXPECT_FALSE(ButtonShown());
    }
}

TEST_F(PcInputControllerTest, ClickOnNothingClearsAndOnAForeignSolidChangesNothing) {
    Make(1);
    Select({kLeft, kRight});
    Controller()->EnableDeselectButton();
    // The ray hits something solid that is neither board, outpost nor piece. The click ends there:
    // no order is given and nothing is deselected, unlike the click into emptiness below.
    Click(PixelOf(vec3(-1.0f, 0.5f, -8.0f)));  // the rock's top
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Marks(), 0);

    Click(vec2(400.0f, 5.0f));  // below the board's near edge: the ray meets nothing
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ButtonShown());
}

TEST_F(PcInputControllerTest, RectangleAddsThePiecesInsideWhicheverWayItIsDragged) {
    Make(1);
    // Around the left and back pieces, clear of the base's pieces and the right piece.
    const vec2 topLeft(FootPixel(Authored(kLeft)) + vec2(-40.0f, 40.0f));
    // The two pieces share x = -3, so the rectangle is 80 pixels wide. The right piece stands 6
    // units away, 6 * 56.25 = 337.5 pixels, far outside it.
    const vec2 bottomRight(FootPixel(Authored(kBack)) + vec2(40.0f, -40.0f));
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "bottom-right to top-left" : "top-left to bottom-right");
        Player()->DeselectAll();
        const vec2 from = reversed ? bottomRight : topLeft;
        const vec2 to = reversed ? topLeft : bottomRight;
        // The first click comes before Select on purpose. With the right piece already selected it
        // would order that piece to move, and the check for zero orders would fail.
        Click(from);
        Select({kRight});  // already selected: kept
        h.Press(from);
        h.Hold(to, 3);
        // Plays the press and one of the three held frames, so the rectangle is examined while the
        // drag is still going on.
        h.Step(2);
        EXPECT_EQ(Controller()->mode, "drawSelectionRectangle");
        // The rectangle is drawn over the overlay while it is dragged out.
        ASSERT_EQ(engine::GUI::drawList().size(), 1u);
        EXPECT_EQ(engine::GUI::drawList()[0].texture, _pcImage);
        // The points are passed in the opposite order to the drag; the function sorts them, so the
        // result is the same.
        EXPECT_EQ(engine::GUI::drawList()[0].position, InputController::RectFromDragPoints(to, from));
        h.Release(to);
        h.Flush();
        // The rectangle adds to the selection: the right piece outside it stays selected.
        EXPECT_EQ(Selected(), (std::vector<Piece*>{Authored(kLeft), Authored(kRight), Authored(kBack)}));
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(Controller()->mode, "simpleClick");
        EXPECT_EQ(Marks(), 0);
        EXPECT_TRUE(engine::GUI::drawList().empty());
        h.StepSeconds(0.6f);
    }
}

TEST_F(PcInputControllerTest, RectangleTakesItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
    struct Case {
        const char* edge;
        vec2 from, to;  // offsets from the piece's pixel
        bool selected;
    };
    // An edge belongs to the rectangle on the left and top only. In "left" the rectangle spans x
    // offsets 0 to 60 and the piece at 0 is taken; in "right" it spans -60 to 0 and the piece at 0
    // is not. Two rectangles side by side therefore never both take a piece on their common edge.
    const Case cases[] = {
        {"left", {0.0f, 30.0f}, {60.0f, -30.0f}, true},
        {"top", {-30.0f, 0.0f}, {30.0f, -60.0f}, true},
        {"right", {-60.0f, 30.0f}, {0.0f, -30.0f}, false},
        {"bottom", {-30.0f, 60.0f}, {30.0f, 0.0f}, false},
    };
    Make(0);
    Piece* piece = Authored(kLeft);
    const vec2 at = FootPixel(piece);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Player()->DeselectAll();
        DragRectangle(at + c.from, at + c.to);
        // Compared exactly, since a shift of a fraction of a pixel would move the piece off the
        // edge and turn the result round.
        EXPECT_EQ(FootPixel(piece), at) << "the piece stood still";
        EXPECT_EQ(piece->isSelected, c.selected);
    }
}

TEST_F(PcInputControllerTest, DoubleClickOnTheBoardGivesOneOrderAndSelectsNothing) {
    Make(1);
    Select({kLeft});
    const vec2 p = PixelOf(vec3(1.5f, 0.0f, -5.5f));
    Click(p);
    EXPECT_EQ(Marks(), 1);
    // The second press at the same pixel begins a rectangle, and releasing without movement leaves
    // it empty. An empty rectangle adds no piece and gives no order, so the earlier selection and
    // the single mark remain.
    h.Press(p);
    h.Step();
    EXPECT_EQ(Controller()->mode, "drawSelectionRectangle");
    h.Release(p);
    h.Flush();
    EXPECT_EQ(Marks(), 1) << "the second click gave no order";
    EXPECT_EQ(Selected(), std::vector<Piece*>{Authored(kLeft)});
    EXPECT_EQ(Controller()->mode, "simpleClick");
}

TEST_F(PcInputControllerTest, AFirstPressAtTheCornerPixelStartsARectangle) {
    Make(1);
    // The last press position starts out as zero, so a first press at pixel (0, 0) matches it and
    // counts as a press in the same place again.
    h.Press(vec2(0.0f));
    h.Flush();
    EXPECT_EQ(Controller()->mode, "drawSelectionRectangle");
}

TEST_F(PcInputControllerTest, DragMovesTheCameraWithTheGrabbedPointAndGlidesOn) {
    Make(0);
    Select({kLeft});
    const vec2 p(300.0f, 300.0f);
    h.Press(p);
    // Ten moves of 4 pixels make 40 pixels, about 0.71 units of board at 56.25 pixels a unit.
    for (int dx = 4; dx <= 40; dx += 4) h.Hold(p + vec2(static_cast<float>(dx), 0.0f));
    h.Flush();
    EXPECT_EQ(Controller()->mode, "moveCam");
    EXPECT_FALSE(_rig->released);
    // The board point grabbed at the press is under the pointer still.
    const vec3 grabbed = Controller()->orgWorldPos;
    // The camera has moved while the pointer did, so this point equals the grabbed one only if the
    // camera followed by exactly the dragged distance.
    const vec3 under = _rig->MouseWorldPosition();
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.z, grabbed.z, 1e-3f);

    h.Release(p + vec2(40.0f, 0.0f));
    h.Flush();
    EXPECT_TRUE(_rig->released);
    EXPECT_EQ(Controller()->mode, "moveCam") << "stays until the next press";
    // No input is queued for the next frame, so any movement in it comes from the glide alone.
    const float before = _cam->transform().position().x;
    h.Step();
    EXPECT_LT(_cam->transform().position().x, before) << "glides on the way it was dragged";
    EXPECT_EQ(Marks(), 0) << "a drag is no click";
    EXPECT_EQ(Selected(), std::vector<Piece*>{Authored(kLeft)});
}

TEST_F(PcInputControllerTest, OnePixelOfMovementTurnsAPressIntoADrag) {
    struct Case {
        int stillFrames;  // held without moving before the release
        bool glides;
    };
    // Movement is remembered for a short while: after two still frames the release still sets off
    // a glide, after three it leaves the camera where it is.
    const Case cases[] = {{0, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stillFrames << " still frames");
        Make(0);
        Select({kLeft});
        const vec2 p(300.0f, 300.0f), q(301.0f, 300.0f);
        const vec3 start = _cam->transform().position();
        h.Press(p);
        // The first of these frames makes the one-pixel move and the others hold still there.
        h.Hold(q, 1 + c.stillFrames);
        h.Release(q);
        h.Flush();
        const vec3 released = _cam->transform().position();
        // One pixel is 8/450 units of board.
        EXPECT_NEAR(released.x - start.x, -8.0f / 450.0f, 1e-4f);
        EXPECT_EQ(Marks(), 0);
        EXPECT_EQ(Selected().size(), 1u);
        h.Step();
        if (c.glides)
            EXPECT_LT(_cam->transform().position().x, released.x);
        else
            EXPECT_EQ(_cam->transform().position(), released);
    }
}

TEST_F(PcInputControllerTest, TheHudBlocksBoardInputAndTheWheelExceptAfterADrag) {
    struct Case {
        const char* what;
        bool dragFirst;
        vec2 wheelAt;
        float expectedSize;
    };
    // One notch takes the size from 4 to 3, while 4 means that the wheel was blocked. After a drag
    // the controller is still in its camera mode, and in that mode the panel does not stop the
    // wheel.
    const Case cases[] = {
        {"over the board", false, {400.0f, 300.0f}, 3.0f},
        {"over the panel", false, {750.0f, 50.0f}, 4.0f},
        {"over the panel after a drag", true, {750.0f, 50.0f}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(1);
        if (c.dragFirst) {
            // Queued without a flush, so the wheel frame follows the drag directly in the same
            // script.
            h.Press(vec2(400.0f, 300.0f));
            h.Hold(vec2(420.0f, 300.0f));
            h.Release(vec2(420.0f, 300.0f));
        }
        h.Wheel(c.wheelAt, 1.0f);
        h.Flush();
        EXPECT_FLOAT_EQ(_cam->orthographicSize, c.expectedSize);
    }

    // A press on the panel is ignored, unless it follows a drag.
    Make(1);
    h.Press(PanelPixel());
    h.Release(PanelPixel());
    h.Flush();
    // The mode and the press position are both as they were at the start, so the controller did
    // not even record the press.
    EXPECT_EQ(Controller()->mode, "start");
    EXPECT_EQ(Controller()->orgMousePos, vec3(0.0f));
    h.Press(vec2(400.0f, 300.0f));
    h.Hold(vec2(420.0f, 300.0f));
    h.Release(vec2(420.0f, 300.0f));
    // The drag's mode lasts until the next press, so this one gets past the panel: it becomes a
    // simple click and its position is recorded.
    h.Press(PanelPixel());
    h.Flush();
    EXPECT_EQ(Controller()->mode, "simpleClick");
    EXPECT_EQ(Controller()->orgMousePos, vec3(PanelPixel(), 0.0f));
}

TEST_F(PcInputControllerTest, TheDeselectButtonClearsTheSelectionAndHidesWhenNothingIsSelected) {
    Make(1);
    const vec2 topLeft(FootPixel(Authored(kLeft)) + vec2(-40.0f, 40.0f));
    const vec2 bottomRight(FootPixel(Authored(kBack)) + vec2(40.0f, -40.0f));
    DragRectangle(topLeft, bottomRight);
    ASSERT_EQ(Selected().size(), 2u);
    ASSERT_TRUE(ButtonShown());
    Click(ButtonPixel());
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Marks(), 0) << "the press on the button reached no piece";

    // Shown with nothing selected, the per-frame step hides it.
    Select({kLeft});
    Controller()->EnableDeselectButton();
    h.Step();
    EXPECT_TRUE(ButtonShown());
    // The selection is emptied directly on the group, with no click, so only the next frame's own
    // check can hide the button.
    Player()->DeselectAll();
    h.Step();
    EXPECT_FALSE(ButtonShown());
}

TEST_F(PcInputControllerTest, WithTheSettingOffSelectionsDoNotShowTheButton) {
    Make(0);
    DragRectangle(FootPixel(Authored(kLeft)) + vec2(-40.0f, 40.0f), FootPixel(Authored(kBack)) + vec2(40.0f, -40.0f));
    // The setting affects the button alone; the rectangle still selects both pieces.
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(PcInputControllerTest, TrailOverlayFollowsThePointerUntilTheTrailIsGone) {
    Make(1);
    PcInputController* c = Controller();
    engine::GameObject* trail = scene().CreateGameObject("Trail");
    auto* ribbon = trail->AddComponent<engine::TrailRenderer>();
    c->trail = trail;
    // Mode and trail are set by hand, so the drawing can be tested without the gesture that leads
    // to it.
    c->mode = "drawTrail";
    h.Queue({.mouse = vec2(500.0f, 300.0f)});
    h.Step();
    const vec3 p = c->TouchOnPlanePoint();
    // A zero vector would make the following checks meaningless, so it is ruled out first.
    ASSERT_NE(p, vec3(0.0f));
    // On the plane through 0.9 of the camera's position, facing it.
    const engine::Transform& cam = _cam->transform();
    // A point lies on the plane when its offset from a known point of the plane has no part along
    // the normal, here the camera's forward direction.
    EXPECT_NEAR(glm::dot(p - 0.9f * cam.position(), cam.forward()), 0.0f, 1e-3f);
    EXPECT_EQ(trail->transform().position(), p);
    EXPECT_FLOAT_EQ(ribbon->widthMultiplier, 4.0f * 40.0f);
    ASSERT_EQ(engine::GUI::drawList().size(), 1u);
    EXPECT_EQ(engine::GUI::drawList()[0].position, InputController::CircleFromPoint(vec2(500.0f, 300.0f)));
    EXPECT_EQ(engine::GUI::drawList()[0].texture, _pcImage);

    // Once it fades out it stays put; once it is gone the mode falls back to the default.
    ribbon->autodestruct = true;
    h.Queue({.mouse = vec2(200.0f, 200.0f)});
    h.Step();
    // The pointer went to (200, 200) in that frame, yet the trail must still be at its earlier
    // point.
    EXPECT_EQ(trail->transform().position(), p);
    scene().Destroy(trail);
    h.Step(2);
    EXPECT_EQ(c->mode, "start");

    // The overlay still gets an entry in this mode, though without an image, so drawing must cope
    // with a null texture.
    c->mode = "doubleClick";
    h.Step();
    ASSERT_EQ(engine::GUI::drawList().size(), 1u);
    EXPECT_EQ(engine::GUI::drawList()[0].texture, nullptr) << "the mouse controller has no double-tap image";
}

TEST(InputControllerGeometryTest, RectanglesAndCirclesInOverlayPixels) {
    support::Headless h(vec2(1920.0f, 1080.0f));
    using R = engine::Rect;
    // Overlay y runs from the top, so the upper edge at 900 becomes 1080 - 900 = 180. The x range
    // 100 to 300 gives the width of 200.
    EXPECT_EQ(InputController::RectFromDragPoints(vec2(100, 900), vec2(300, 700)), R(100, 180, 200, 200));
    EXPECT_EQ(InputController::RectFromDragPoints(vec2(300, 700), vec2(100, 900)), R(100, 180, 200, 200));
    EXPECT_EQ(InputController::RectFromDragPoints(vec2(50, 50), vec2(50, 50)).width, 0.0f);
    // A tenth of the height in whole pixels: 108 each way on 1080 pixels.
    EXPECT_EQ(InputController::CircleFromPoint(vec2(500, 400)), R(392, 572, 216, 216));

    engine::Input::SetScreenSize(vec2(800.0f, 455.0f));
    // The division drops the half: 45.5 becomes 45. The circle's box then starts at 0 - 45 = -45
    // and 455 - (0 + 45) = 410, and is 90 wide. It may reach outside the screen and is not
    // clipped.
    EXPECT_EQ(InputController::CircleFromPoint(vec2(0, 0)), R(-45, 410, 90, 90)) << "455 div 10 is 45";
}

TEST_F(PcInputControllerTest, TheSmallCircleShrinksAsTheCameraZoomsOut) {
    Make(1);
    engine::Input::SetScreenSize(vec2(1920.0f, 1080.0f));
    _cam->orthographicSize = 5.0f;
    const engine::Rect r = Controller()->SmallCircleFromPoint(vec2(500.0f, 400.0f));
    // The radius goes with the inverse of the orthographic size: 43.2 pixels at size 5 and 21.6 at
    // size 10, where the width is thus 43.2. Unlike the larger circle's, it keeps its fraction.
    EXPECT_FLOAT_EQ(r.width, 2.0f * 43.2f);
    EXPECT_FLOAT_EQ(r.height, 2.0f * 43.2f);
    EXPECT_FLOAT_EQ(r.x, 500.0f - 43.2f);
    EXPECT_FLOAT_EQ(r.y, 1080.0f - (400.0f + 43.2f));
    _cam->orthographicSize = 10.0f;
    EXPECT_FLOAT_EQ(Controller()->SmallCircleFromPoint(vec2(500.0f, 400.0f)).width, 43.2f);
    // The screen size is global, so the usual 800 x 450 is put back.
    engine::Input::SetScreenSize(vec2(800.0f, 450.0f));
}

// The desktop controls beside the design's gestures, through the same scripted frames.
class DesktopControlsTest : public PcInputControllerTest {
protected:
    // One frame of the secondary (right) or middle button at a pixel, keys held.
    void Button(int button, bool down, bool held, bool up, vec2 p, std::vector<int> keys = {}) {
        engine::Input::Frame f;
        f.mouse = p;
        f.keys = std::move(keys);
        // Each button has its own three flags in the frame. The index is 0 for left, 1 for right
        // and 2 for middle; another index would queue a frame with no button at all.
        if (button == 0) f.buttonDown = down, f.button = held, f.buttonUp = up;
        if (button == 1) f.rightDown = down, f.right = held, f.rightUp = up;
        if (button == 2) f.middleDown = down, f.middle = held, f.middleUp = up;
        h.Queue(f);
    }
    // Plays six frames: a press, four held moves and a release. From (300, 300) to (340, 260) the
    // moves pass (310, 290), (320, 280) and (330, 270) and end on the target, so the release adds
    // no movement. The keys stay down throughout, the release included.
    void Drag(int button, vec2 from, vec2 to, std::vector<int> keys = {}) {
        Button(button, true, true, false, from, keys);
        for (int k = 1; k <= 4; ++k)
            Button(button, false, true, false, from + (to - from) * (static_cast<float>(k) / 4.0f), keys);
        Button(button, false, false, true, to, keys);
        h.Flush();
    }
    // A drag of zero length: the button stays down for several frames, but without movement it
    // still counts as a click.
    void RightClick(vec2 p) { Drag(1, p, p); }
};

TEST_F(DesktopControlsTest, ShiftDragDrawsTheRectangleFromThePressAndSelectsThePiecesInside) {
    Make(1);
    const vec2 topLeft(FootPixel(Authored(kLeft)) + vec2(-40.0f, 40.0f));
    const vec2 bottomRight(FootPixel(Authored(kBack)) + vec2(40.0f, -40.0f));
    const vec3 camera = _cam->transform().position();
    // With shift held no earlier click is needed, so the first press already begins the rectangle.
    Drag(0, topLeft, bottomRight, {SDLK_LSHIFT});
    EXPECT_EQ(Selected(), (std::vector<Piece*>{Authored(kLeft), Authored(kBack)}));
    // Compared exactly, because a plain left drag over the same path would have moved the camera.
    EXPECT_EQ(_cam->transform().position(), camera) << "the board did not move";
    EXPECT_EQ(Controller()->mode, "simpleClick");
    EXPECT_EQ(Marks(), 0);
}

TEST_F(DesktopControlsTest, RightClickOrdersTheSelectionAsTheClickDoes) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "setting " << setting);
        Make(setting);
        Select({kLeft, kRight});
        Controller()->EnableDeselectButton();
        RightClick(BodyPixel(Authored(kEnemy)));
        for (int i : {kLeft, kRight}) {
            ASSERT_NE(Authored(i)->GetAttackEvent(), nullptr);
            EXPECT_EQ(Authored(i)->GetAttackEvent()->TargetPiece.get(), Authored(kEnemy));
        }
        EXPECT_EQ(Selected().empty(), setting == 0);
        EXPECT_EQ(ButtonShown(), setting == 1);

        // On the board: a move order for each selected piece.
        Select({kBack});
        // With setting 1 the earlier selection may still be there, and the marks of earlier orders
        // may be too. So the number of selected pieces is read rather than assumed, and only the
        // increase in marks is compared.
        const int marks = Marks(), ordered = static_cast<int>(Selected().size());
        RightClick(vec2(400.0f, 200.0f));
        EXPECT_EQ(Marks() - marks, ordered);
        EXPECT_EQ(Selected().empty(), setting == 0);
        // On an own piece: no order, and the selection stays as it was.
        Select({kLeft});
        const auto before = Selected();
        // Here the right button differs from the left one, whose click on an own piece would make
        // that piece the selection.
        RightClick(BodyPixel(Authored(kRight)));
        EXPECT_EQ(Selected(), before);
    }
}

TEST_F(DesktopControlsTest, MiddleOrRightDragPansWithTheGrabbedPointAndGivesNoOrder) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        Make(1);
        Select({kLeft});
        const vec2 from(300.0f, 300.0f), to(340.0f, 260.0f);
        // Taken before the drag; afterwards the same board point must lie under the pixel where
        // the drag ended.
        const vec3 grabbed = _rig->ScreenWorldPosition(from);
        const vec3 camera = _cam->transform().position();
        Drag(button, from, to);
        EXPECT_NE(_cam->transform().position(), camera);
        const vec3 under = _rig->ScreenWorldPosition(to);
        EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
        EXPECT_NEAR(under.z, grabbed.z, 1e-3f);
        // The right button orders on a click and pans on a drag, so movement has to cancel the
        // order. Otherwise each pan would also send the selected piece away.
        EXPECT_EQ(Marks(), 0) << "a drag is no order";
        EXPECT_EQ(Selected(), std::vector<Piece*>{Authored(kLeft)});
    }
}

TEST_F(DesktopControlsTest, ArrowKeysAndWasdPanAlongTheScreen) {
    // The letters pan only with their setting on (A selects all otherwise); the arrows always do.
    const struct {
        std::vector<int> keys;
        bool wasdPans;
        // Unit vectors, which lets the checks below split the movement with a plain dot product.
        vec3 way;  // zero: the camera stays
    } cases[] = {
        {{SDLK_RIGHT}, false, vec3(1, 0, 0)},  {{SDLK_UP}, false, vec3(0, 0, 1)},   {{SDLK_a}, true, vec3(-1, 0, 0)},
        {{SDLK_s}, true, vec3(0, 0, -1)},      {{SDLK_a}, false, vec3(0)},          {{SDLK_d}, false, vec3(0)},
        {{SDLK_LCTRL, SDLK_a}, true, vec3(0)}, {{SDLK_LEFT}, true, vec3(-1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keys.back() << " wasd " << c.wasdPans);
        Make(1);
        Global::StaticInformation::SetWasdPans(c.wasdPans);
        const vec3 start = _cam->transform().position();
        // No button is down and the pointer rests in the middle, so the keys are the only input.
        // With Ctrl held as well, A must not pan even when the letters are set to.
        for (int i = 0; i < 30; ++i) Button(0, false, false, false, vec2(400.0f, 225.0f), c.keys);
        h.Flush();
        const vec3 moved = _cam->transform().position() - start;
        // A zero direction would make the projection below pass or fail for no reason, so standing
        // still is checked by length.
        if (c.way == vec3(0)) {
            EXPECT_NEAR(glm::length(moved), 0.0f, 1e-4f);
            continue;
        }
        EXPECT_GT(glm::dot(moved, c.way), 0.5f);
        // Takes away the part along the expected direction and requires the rest to vanish. A
        // movement of (1.2, 0, 0) along (1, 0, 0) has a dot product of 1.2 and leaves zero; a
        // slanted one would leave its sideways part.
        EXPECT_NEAR(glm::length(moved - c.way * glm::dot(moved, c.way)), 0.0f, 1e-3f) << "along that way only";
    }
    // The setting is global. Only non-fatal checks come before this in the body, so a failed case
    // does not keep it from being switched off.
    Global::StaticInformation::SetWasdPans(false);
}

TEST_F(DesktopControlsTest, TheZoomSettingKeepsThePointUnderThePointer) {
    Make(1);
    // Well away from the middle, so the two kinds of zoom give clearly different results.
    const vec2 pointer(650.0f, 120.0f);
    const vec3 middle = _rig->ScreenWorldPosition(vec2(400.0f, 225.0f));
    h.Wheel(pointer, 1.0f);
    h.Flush();
    EXPECT_NEAR(glm::distance(_rig->ScreenWorldPosition(vec2(400.0f, 225.0f)), middle), 0.0f, 1e-3f)
        << "the design's zoom";

    Global::StaticInformation::SetZoomTowardPointer(true);
    // Measured after the first notch, at size 3. Zooming to size 2 about the middle would shift
    // the point under this pointer, 250 pixels to the side, from about 3.33 to 2.22 units away;
    // the setting must prevent that shift.
    const vec3 under = _rig->ScreenWorldPosition(pointer);
    h.Wheel(pointer, 1.0f);
    h.Flush();
    EXPECT_FLOAT_EQ(_cam->orthographicSize, 2.0f);
    EXPECT_NEAR(glm::distance(_rig->ScreenWorldPosition(pointer), under), 0.0f, 1e-3f);
    Global::StaticInformation::SetZoomTowardPointer(false);
}

}  // namespace
