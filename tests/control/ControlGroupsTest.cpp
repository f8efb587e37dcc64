/*
 * Checks numbered groups of pieces from the input side: simulated keys, touches and clicks go in,
 * and the stored members, the selection, the camera and the order marks are read back. Each test
 * first calls Make, which builds the match, attaches the groups to the factory's object and puts
 * the strip on the HUD. Expected piece lists are compared in order, so they follow the order of
 * the authored pieces and not that of selecting. The platform and the WASD setting are static
 * state outliving a match, so the fixture puts both back.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "control/ControlFixture.h"
#include "control/ControlGroups.h"
#include "control/GroupButton.h"
#include "control/GroupStrip.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/MatchFixture.h"
#include "progress/StaticInformation.h"
#include "scenes/GroupStripBuilder.h"

namespace {

using Controller::ControlGroups;
using engine::TouchPhase;
using engine::vec2;
using engine::vec3;
using match_test::Alliance;
using PlayScene::Piece;

// The controllers' small match (see ControlFixture) with the control groups beside the input controller,
// and the strip on its HUD. Three red pieces (the player's), spread out, and a blue one.
class ControlGroupsTest : public control_test::ControlFixture {
protected:
    // These are indices into the piece list that Make passes to MakeMatch, so the two must keep
    // the same order.
    enum { kLeft, kRight, kBack, kEnemy };

    void TearDown() override {
        // The setting is static, and a test that turns it on would otherwise change what the A key
        // does in the tests after it.
        Global::StaticInformation::SetWasdPans(false);
        MatchFixture::TearDown();
    }

    void Make(bool touch) {
        // The platform has to be set before MakeMatch, which runs the first frame with the factory
        // in the scene. It goes back to Desktop right after; the strip learns of touch through its
        // own argument.
        engine::AppServices::SetPlatform(touch ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
        MakeMatch({{Alliance::Red, vec3(-3.0f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(3.0f, 0.0f, -3.0f)},
                   {Alliance::Red, vec3(-3.0f, 0.0f, -7.0f)},
                   {Alliance::Blue, vec3(0.0f, 0.0f, -1.0f)}},
                  1);
        engine::AppServices::SetPlatform(engine::RuntimePlatform::Desktop);
        _groups = _factory->gameObject().AddComponent<ControlGroups>();
        _groups->gM = _gm;
        _groups->deselectButton = _button;
        _strip = scenes::GroupStripBuilder::Build(h.scene(), *h.Find("HUD"), *_groups, touch);
        h.Step();
    }

    std::vector<Piece*> Pieces(std::initializer_list<int> indices) {
        std::vector<Piece*> out;
        for (int i : indices) out.push_back(Authored(i));
        return out;
    }
    // Hides the button as well, so that a later ButtonShown() can only come from the recall under
    // test.
    void Deselect() {
        Player()->DeselectAll();
        _button->SetActive(false);
    }
    // The player's pieces but the one given, in the group's order.
    std::vector<Piece*> OwnBut(int dead) {
        // Compares by pointer and starts from the whole group, so the list includes spawned pieces
        // and is right whether or not the dead piece has been removed yet.
        std::vector<Piece*> out;
        for (Piece* p : Player()->GetAllPieces())
            if (p != Authored(dead)) out.push_back(p);
        return out;
    }
    // The board point in the middle of the view.
    vec3 ViewMiddle() const { return _rig->ScreenWorldPosition(engine::Input::screenSize() * 0.5f); }

    // One frame with a key pressed, others held.
    void Key(int key, std::vector<int> held = {}) {
        engine::Input::Frame f;
        f.mouse = vec2(400.0f, 225.0f);
        // Only the digit or letter counts as newly pressed; a modifier such as Ctrl goes into the
        // held keys.
        f.keysDown = {key};
        f.keys = std::move(held);
        h.Queue(f);
        h.Flush();
    }

    // A finger on a strip button: pressed for `seconds`, then lifted.
    vec2 ButtonPixel(const std::string& name) { return support::Headless::Middle(*h.Find(name)); }
    // With 0 seconds the loop body is skipped and the touch is a plain tap: Began, then Ended.
    // Longer presses add one Stationary frame per headless frame, all with finger id 0.
    void Press(const std::string& name, float seconds) {
        const vec2 p = ButtonPixel(name);
        h.Touches({{0, TouchPhase::Began, p, vec2(0.0f)}});
        for (float t = 0.0f; t < seconds; t += engine::App::kHeadlessFrame)
            h.Touches({{0, TouchPhase::Stationary, p, vec2(0.0f)}});
        h.Touches({{0, TouchPhase::Ended, p, vec2(0.0f)}});
        h.Flush();
    }

    ControlGroups* _groups = nullptr;
    Controller::GroupStrip* _strip = nullptr;
};

TEST_F(ControlGroupsTest, CtrlDigitStoresADigitRecallsAndTwiceQuicklyGoesThere) {
    Make(false);
    Select({kLeft, kBack});
    Key(SDLK_2, {SDLK_LCTRL});
    EXPECT_EQ(_groups->Members(2), Pieces({kLeft, kBack}));
    EXPECT_EQ(Selected(), Pieces({kLeft, kBack})) << "storing keeps the selection";

    // Select adds to what is already selected, so group 3 receives all three pieces, listed left,
    // right, back although the right one was selected last.
    Select({kRight});
    Key(SDLK_KP_3, {SDLK_RCTRL});
    EXPECT_EQ(_groups->Members(3), Pieces({kLeft, kRight, kBack})) << "the keypad's digits too";

    Deselect();
    const vec3 before = _cam->transform().position();
    Key(SDLK_2);
    EXPECT_EQ(Selected(), Pieces({kLeft, kBack}));
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(_cam->transform().position(), before) << "one recall does not move the camera";

    // A pause of 0.2 seconds still counts as a double recall, while the 0.6 seconds in the table
    // below does not.
    h.StepSeconds(0.2f);
    Key(SDLK_2);
    const vec3 centre = ControlGroups::Centre(Pieces({kLeft, kBack}));
    EXPECT_NEAR(ViewMiddle().x, centre.x, 1e-3f);
    EXPECT_NEAR(ViewMiddle().z, centre.z, 1e-3f);

    // Slower than the double recall, or another group in between: the camera stays.
    const struct {
        const char* what;
        std::vector<int> keys;
        // The second row pauses only 0.05 seconds, so time alone would allow a double recall and
        // the 2 in between must prevent it. Both rows end on 3 and so share one expected
        // selection.
        float pause;
    } slow[] = {{"slow", {SDLK_3, SDLK_3}, 0.6f}, {"another group between", {SDLK_3, SDLK_2, SDLK_3}, 0.05f}};
    for (const auto& c : slow) {
        SCOPED_TRACE(c.what);
        h.StepSeconds(1.0f);
        const vec3 at = _cam->transform().position();
        for (int key : c.keys) {
            Key(key);
            h.StepSeconds(c.pause);
        }
        EXPECT_EQ(_cam->transform().position(), at);
        EXPECT_EQ(Selected(), Pieces({kLeft, kRight, kBack}));
    }
    EXPECT_EQ(Marks(), 0) << "no key gave an order";
}

TEST_F(ControlGroupsTest, StoringNothingEmptiesAGroupAndAnEmptyGroupKeepsTheSelection) {
    Make(false);
    Select({kLeft});
    Key(SDLK_1, {SDLK_LCTRL});
    Deselect();
    // Storing with nothing selected overwrites the group instead of leaving its old member in
    // place.
    Key(SDLK_1, {SDLK_LCTRL});
    EXPECT_TRUE(_groups->Members(1).empty());
    Select({kRight});
    Key(SDLK_1);
    EXPECT_EQ(Selected(), Pieces({kRight}));
    EXPECT_TRUE(_groups->Members(0).empty());
    EXPECT_TRUE(_groups->Members(10).empty());
}

TEST_F(ControlGroupsTest, ADeadPieceLeavesItsGroups) {
    Make(false);
    Select({kLeft, kRight, kBack});
    Key(SDLK_4, {SDLK_LCTRL});
    Deselect();
    // No frame runs between the damage and the first check, so Members itself has to leave the
    // dead piece out.
    Authored(kRight)->TakeDamage(1000.0f, nullptr);
    // Before its group has removed it (the same frame) and after.
    EXPECT_EQ(_groups->Members(4), Pieces({kLeft, kBack}));
    h.Step();
    EXPECT_EQ(_groups->Members(4), Pieces({kLeft, kBack}));
    Key(SDLK_4);
    EXPECT_EQ(Selected(), Pieces({kLeft, kBack}));
    h.StepSeconds(2.0f);  // the body is gone
    Key(SDLK_4);
    EXPECT_EQ(Selected(), Pieces({kLeft, kBack}));
}

TEST_F(ControlGroupsTest, ASelectsOnlyThePlayersLivingPiecesAndSpaceCentresOnTheSelection) {
    const struct {
        bool wasdPans;
        std::vector<int> held;
        // With WASD panning on, a plain A selects nothing and Ctrl+A is needed; with it off, both
        // select.
        bool selects;
    } cases[] = {{false, {}, true}, {false, {SDLK_LCTRL}, true}, {true, {}, false}, {true, {SDLK_LCTRL}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wasd pans " << c.wasdPans << ", ctrl " << !c.held.empty());
        Make(false);
        Global::StaticInformation::SetWasdPans(c.wasdPans);
        Authored(kBack)->TakeDamage(1000.0f, nullptr);
        Key(SDLK_a, c.held);
        // Only two authored red pieces are left alive, so more than two proves that spawned pieces
        // are covered too.
        ASSERT_GT(OwnBut(kBack).size(), 2u) << "the authored pieces and the spawned ones";
        EXPECT_EQ(Selected(), c.selects ? OwnBut(kBack) : std::vector<Piece*>{});
        EXPECT_FALSE(Authored(kEnemy)->isSelected);
    }

    // The last case leaves every living piece selected, which has to be cleared before Space can
    // be tried on an empty selection.
    Deselect();
    const vec3 at = _cam->transform().position();
    Key(SDLK_SPACE);
    EXPECT_EQ(_cam->transform().position(), at) << "nothing selected: the camera stays";
    Select({kRight});
    Key(SDLK_SPACE);
    EXPECT_NEAR(ViewMiddle().x, Authored(kRight)->GetPosition().x, 1e-3f);
    EXPECT_NEAR(ViewMiddle().z, Authored(kRight)->GetPosition().z, 1e-3f);
}

TEST_F(ControlGroupsTest, ByTouchALongPressStoresATapRecallsAndADoubleTapGoesThere) {
    Make(true);
    Select({kLeft, kRight});
    Press("Group5", 0.7f);
    EXPECT_EQ(_groups->Members(5), Pieces({kLeft, kRight}));
    EXPECT_EQ(Selected(), Pieces({kLeft, kRight})) << "the long press recalled nothing on release";

    Deselect();
    // Adds a piece outside the group, so the recall must replace the selection and not merely add
    // to it.
    Select({kBack});
    const vec3 before = _cam->transform().position();
    Press("Group5", 0.0f);
    EXPECT_EQ(Selected(), Pieces({kLeft, kRight}));
    EXPECT_EQ(_cam->transform().position(), before);
    h.StepSeconds(0.1f);
    Press("Group5", 0.0f);
    const vec3 centre = ControlGroups::Centre(Pieces({kLeft, kRight}));
    EXPECT_NEAR(ViewMiddle().x, centre.x, 1e-3f);
    EXPECT_NEAR(ViewMiddle().z, centre.z, 1e-3f);

    // A dead piece leaves the group and its count.
    Authored(kLeft)->TakeDamage(1000.0f, nullptr);
    h.Step();
    Deselect();
    Press("Group5", 0.0f);
    EXPECT_EQ(Selected(), Pieces({kRight}));
    const engine::Text* count = h.Find("Group5")->transform().Find("Count")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(count->text, "1");

    // "All": the living own pieces; nothing on the strip reached the board.
    Deselect();
    h.Touches({{0, TouchPhase::Began, ButtonPixel("SelectAll"), vec2(0.0f)}});
    h.Touches({{0, TouchPhase::Ended, ButtonPixel("SelectAll"), vec2(0.0f)}});
    h.Flush();
    EXPECT_EQ(Selected(), OwnBut(kLeft));
    // Waits before counting, so that an order arriving some frames late would show as well.
    h.StepSeconds(0.5f);
    EXPECT_EQ(Marks(), 0);
}

TEST_F(ControlGroupsTest, WithAMouseTheStripShowsOnlyTheKeptGroupsWithTheirCounts) {
    Make(false);
    EXPECT_EQ(h.Find("SelectAll"), nullptr);
    // Groups count from 1 and slots from 0: group 7 is slots[6].
    for (int n = 1; n <= ControlGroups::GroupCount; ++n)
        EXPECT_FALSE(_strip->slots[static_cast<size_t>(n - 1)].button->gameObject().activeSelf()) << n;
    Select({kLeft, kRight});
    Key(SDLK_7, {SDLK_LCTRL});
    Select({kBack});
    // Group 3 is stored after group 7 and holds three pieces, since the earlier two are still
    // selected. The strip must nevertheless place it to the left.
    Key(SDLK_3, {SDLK_LCTRL});
    h.Step();
    engine::GameObject* seven = h.Find("Group7");
    engine::GameObject* three = h.Find("Group3");
    ASSERT_TRUE(seven->activeSelf());
    ASSERT_TRUE(three->activeSelf());
    EXPECT_EQ(seven->transform().Find("Count")->gameObject().GetComponent<engine::Text>()->text, "2");
    // Side by side in number order, round the strip's middle.
    const engine::Rect r3 = engine::RectTransform::Of(*three)->GetScreenRect();
    const engine::Rect r7 = engine::RectTransform::Of(*seven)->GetScreenRect();
    EXPECT_LT(r3.xMax(), r7.x);
    // The outer edges of the two buttons must average 400, the middle of the 800 pixel wide
    // screen.
    EXPECT_NEAR((r3.x + r7.xMax()) * 0.5f, 400.0f, 1.0f);
    // A click on a kept group recalls it as its key does.
    Deselect();
    h.ClickOn(*three);
    EXPECT_EQ(Selected(), Pieces({kLeft, kRight, kBack}));
    EXPECT_EQ(Marks(), 0);
}

}  // namespace
