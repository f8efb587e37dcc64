/*
 * Builds the seven panels of the practice lesson, from step 5 to step 11, and the hint animations
 * that play on them. Build picks the wording for the controls, lays the panels out in step order
 * and hands the objects that change during a step to the lesson controller. HintController finds
 * its targets by path strings, so an object renamed in a panel must be renamed in its curves too.
 * Buttons lead back into the lesson or the manager, while the animator waits for triggers that
 * carry the clips' names.
 */
#include "scenes/TutorialLesson.h"

#include <functional>
#include <memory>
#include <string>

#include "art/HintIcons.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/MatchAssets.h"
#include "scenes/TutorialPanels.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::RectTransform;
using engine::vec2;
using engine::vec4;
using Tutorial::TutorialController;
using ClipPtr = std::shared_ptr<AnimationClip>;

constexpr float kCardY = 14.0f;  // the cards sit at the bottom, clear of the minimap and the settings button
// Low enough to hide a reading card under the panel's edge: the card is 104 high and anchored to
// the bottom, so its top stays at -56 or lower whatever its pivot.
constexpr float kCardHiddenY = -160.0f;

// The words of the player's controls.
struct Words {
    const char* zoomOut;
    const char* selectPiece;
    const char* sendPiece;
    const char* selectThree;
    const char* attack;
    const char* deselect;
    const char* freePlay;
};

// The braces fill Words by position and its fields share one type, so two sentences swapped here
// would still compile and show up in the wrong step. Both lists must follow the order of the
// fields.
Words WordsFor(bool touch) {
    if (touch)
        return {"Pinch two fingers together on the screen to zoom out and see the whole board.",
                "Tap your piece to select it.",
                "Now tap the outpost: your piece walks there.",
                "A blue enemy has come for your outpost! Select three pieces: double-tap on them, or double-tap "
                "beside them and slide your finger over them.",
                "Now tap the enemy to attack it!",
                "Open Settings (top left) and tap the Deselect button box: a button to clear your selection "
                "appears while pieces are selected.",
                "Free play: tap, double-tap and slide to command your pieces and capture the outposts. Press "
                "Finish when you are done."};
    return {"Roll the mouse wheel towards you to zoom out and see the whole board.",
            "Click your piece to select it.",
            "Now click the outpost: your piece walks there.",
            "A blue enemy has come for your outpost! Select three pieces: click beside them, press again on "
            "the same spot and drag a box over them.",
            "Now click the enemy to attack it!",
            "Open Settings (top left) and click the Deselect button box: a button to clear your selection "
            "appears while pieces are selected.",
            "Free play: click, drag boxes and send your pieces to capture the outposts. Press Finish when you "
            "are done."};
}

engine::Image* Picture(engine::Scene& s, engine::Transform& parent, const std::string& name, vec2 anchor, vec2 position,
                       vec2 size, std::shared_ptr<engine::Texture> sprite, vec4 colour = vec4(1.0f)) {
    // Pictures are decoration laid over cards and other widgets, so raycastTarget goes off below
    // and the pointer passes through them.
    auto* image = widgets::Widget(s, name, &parent, anchor, position, size)->gameObject().AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

// Three small red pieces in a row, as the selection demos show them.
void DemoPieces(engine::Scene& s, engine::Transform& parent) {
    // One texture serves the three dots. It takes its colour from the first base entry of the
    // match assets, so those must be loaded before the panels are built.
    const auto dot =
        widgets::FlatTexture("Demo piece", MatchAssets::Get().base[0]->color, vec4(0.3f, 0.05f, 0.05f, 1.0f));
    for (int k = 0; k < 3; ++k)
        Picture(s, parent, "Piece" + std::to_string(k), vec2(0.5f), vec2(-24.0f + 24.0f * k, -4.0f), vec2(14.0f), dot);
}

// Returns the object it has just switched off, so that a caller can hide it and store its address
// in one expression.
engine::GameObject& Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return object;
}

// A card to read at the bottom of a panel, with the button that goes on.
engine::GameObject& ReadingCard(engine::Scene& s, engine::GameObject& panel, const std::string& name, float y,
                                const std::string& text, const std::string& label, std::function<void()> onClick) {
    // Card returns the text, not the card, so the card is fetched as the text's parent below; the
    // button must hang on the card to move and hide with it.
    engine::Text* t =
        TutorialPanels::Card(s, panel.transform(), name, vec2(0.5f, 0.0f), vec2(0.0f, y), vec2(470.0f, 104.0f), text);
    // The text is held at the top because the button takes the card's lower edge.
    t->alignment = engine::TextAnchor::UpperCenter;
    engine::Transform& card = *t->transform().parent();
    TutorialPanels::Button(s, card, "Continue", vec2(0.0f, 22.0f), label)->onClick.AddListener(std::move(onClick));
    return card.gameObject();
}

// The name given here becomes the animator state and the trigger as well, so it has to be one of
// the controller's trigger names.
ClipPtr Clip(const std::string& name, bool loop) { return std::make_shared<AnimationClip>(name, loop); }

// Turns an object on or off from within a clip. Active is animated as a number, 1 for shown and 0
// for hidden, held constant between two keys a hundredth of a second apart.
void Show(const ClipPtr& clip, const std::string& path, bool shown) {
    clip->SetCurve(path, AnimatedProperty::Active, AnimationCurve::Constant(0.0f, 0.01f, shown ? 1.0f : 0.0f));
}

// The hint animations by their trigger names, on the canvas that holds the panels.
std::shared_ptr<engine::AnimatorController> HintController() {
    // Paths start at the canvas that holds the animator: first the panel's name, then the names of
    // its children. With kFirstStep at 5 the four prefixes stand for steps 5, 6, 7 and 8.
    const std::string p5 = Tutorial::TutorialManager::PanelName(TutorialLesson::kFirstStep) + "/";
    const std::string p6 = Tutorial::TutorialManager::PanelName(TutorialLesson::kFirstStep + 1) + "/";
    const std::string p7 = Tutorial::TutorialManager::PanelName(TutorialLesson::kFirstStep + 2) + "/";
    const std::string p8 = Tutorial::TutorialManager::PanelName(TutorialLesson::kFirstStep + 3) + "/";

    // The wheel rolls towards the player, again and again.
    auto wheel = Clip(TutorialController::ZoomOutPC, true);
    // Both pictures are set, not just the wanted one, so the result doesn't depend on which hint
    // was up before.
    Show(wheel, p5 + "Card/MouseHint", true);
    Show(wheel, p5 + "Card/PinchHint", false);
    // The wheel moves from 9 down to -7 in 0.7 seconds, jumps back to 9 within a hundredth and
    // rests there until 1.0. First and last key are equal, so the loop has no visible seam, and
    // the upward jump is too short to look like rolling the other way.
    wheel->SetCurve(p5 + "Card/MouseHint/Wheel", AnimatedProperty::AnchoredPositionY,
                    AnimationCurve{{0.0f, 9.0f, engine::TangentMode::Linear},
                                   {0.7f, -7.0f, engine::TangentMode::Linear},
                                   {0.71f, 9.0f, engine::TangentMode::Constant},
                                   {1.0f, 9.0f}});
    // Two fingertips close on each other.
    auto pinch = Clip(TutorialController::ZoomOutAndroid, true);
    Show(pinch, p5 + "Card/PinchHint", true);
    Show(pinch, p5 + "Card/MouseHint", false);
    // The sign mirrors one finger's path into the other's: finger 0 goes from (-34, 22) to (-9,
    // 6), finger 1 from (34, -22) to (9, -6). They meet near the centre at 0.9 seconds and hold
    // until 1.3. The first keys match the positions ZoomPanel gives the pictures.
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? -1.0f : 1.0f;
        const std::string finger = p5 + "Card/PinchHint/Finger" + std::to_string(k);
        pinch->SetCurve(finger, AnimatedProperty::AnchoredPositionX,
                        AnimationCurve{{0.0f, 34.0f * side}, {0.9f, 9.0f * side}, {1.3f, 9.0f * side}});
        pinch->SetCurve(finger, AnimatedProperty::AnchoredPositionY,
                        AnimationCurve{{0.0f, -22.0f * side}, {0.9f, -6.0f * side}, {1.3f, -6.0f * side}});
    }
    // The board's overview card comes up once the camera has drawn back.
    auto overview = Clip(TutorialController::Tutorial4, false);
    // Starts from the height the card is built at, so it doesn't jump when the clip begins, and
    // ends at the resting height of the other bottom cards after 0.45 seconds.
    overview->SetCurve(p6 + "Card", AnimatedProperty::AnchoredPositionY,
                       AnimationCurve::EaseInOut(0.0f, kCardHiddenY, 0.45f, kCardY));
    // The piece stands on the outpost: the praise fades in.
    auto praise = Clip(TutorialController::Tutorial5, false);
    // The praise is built inactive, so the clip has to activate it as well as fade it; the alpha
    // curve alone would change nothing on screen.
    Show(praise, p7 + "WellDone", true);
    praise->SetCurve(p7 + "WellDone", AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0.0f, 0.0f, 0.4f, 1.0f));
    // A box drawn over the three pieces, the pointer at its corner.
    auto box = Clip(TutorialController::RectSelect, true);
    Show(box, p8 + "Card/RectDemo", true);
    Show(box, p8 + "Card/SlideDemo", false);
    // Box and pointer share their key times, which keeps the pointer on the moving corner. The box
    // starts at (-42, 13); at 1.2 seconds it measures 84 by 34, so its far corner is at -42 + 84 =
    // 42 and 13 - 34 = -21, the pointer's own keys. Change one set and the other must follow.
    const AnimationCurve width{{0.0f, 0.0f}, {0.35f, 0.0f}, {1.2f, 84.0f}, {2.0f, 84.0f}};
    const AnimationCurve height{{0.0f, 0.0f}, {0.35f, 0.0f}, {1.2f, 34.0f}, {2.0f, 34.0f}};
    box->SetCurve(p8 + "Card/RectDemo/Box", AnimatedProperty::SizeX, width);
    box->SetCurve(p8 + "Card/RectDemo/Box", AnimatedProperty::SizeY, height);
    box->SetCurve(p8 + "Card/RectDemo/Cursor", AnimatedProperty::AnchoredPositionX,
                  AnimationCurve{{0.0f, -42.0f}, {0.35f, -42.0f}, {1.2f, 42.0f}, {2.0f, 42.0f}});
    box->SetCurve(p8 + "Card/RectDemo/Cursor", AnimatedProperty::AnchoredPositionY,
                  AnimationCurve{{0.0f, 13.0f}, {0.35f, 13.0f}, {1.2f, -21.0f}, {2.0f, -21.0f}});
    // A finger sliding over the three pieces.
    auto slide = Clip(TutorialController::Slide, true);
    Show(slide, p8 + "Card/SlideDemo", true);
    Show(slide, p8 + "Card/RectDemo", false);
    // The finger rests for 0.3 seconds, then crosses from -48 to 48, past the dots at -24, 0 and
    // 24, and rests again before the loop restarts.
    slide->SetCurve(p8 + "Card/SlideDemo/Finger", AnimatedProperty::AnchoredPositionX,
                    AnimationCurve{{0.0f, -48.0f}, {0.3f, -48.0f}, {1.3f, 48.0f}, {1.8f, 48.0f}});
    // Three are selected: the arrow goes to the enemy.
    auto attack = Clip(TutorialController::AttackEnemy, false);
    // Swaps the request to select for the request to attack. Both demos are hidden, since either
    // the box or the slide may have been playing when this trigger comes.
    Show(attack, p8 + "AttackHint", true);
    Show(attack, p8 + "Card/SelectText", false);
    Show(attack, p8 + "Card/AttackText", true);
    Show(attack, p8 + "Card/RectDemo", false);
    Show(attack, p8 + "Card/SlideDemo", false);

    auto c = std::make_shared<engine::AnimatorController>();
    // A state without a clip, in which no hint is driven.
    c->AddState("Idle", nullptr);
    for (const ClipPtr& clip : {wheel, pinch, overview, praise, box, slide, attack}) {
        // One name serves as state and trigger. The transition starts from any state, so a hint
        // can replace another directly, for instance the box demo by the attack hint, without
        // passing through Idle.
        c->AddState(clip->name, clip);
        // A trigger set again while its hint plays is left alone.
        c->AddAnyStateTransition(clip->name).WhenTrigger(clip->name).NotToSelf();
    }
    return c;
}

// The panel is made without a blocking image, because the player has to zoom the board itself
// while the card is up. Both hint pictures are built whatever the controls are; the clip that is
// triggered decides which one appears.
void ZoomPanel(engine::Scene& s, Tutorial::TutorialManager& manager, const Words& words) {
    engine::GameObject& panel = TutorialPanels::Panel(s, manager, TutorialLesson::kFirstStep, false);
    // The card stands 40 units right of the centre, as the hint pictures hang 62 units beyond its
    // left edge.
    engine::Text* text = TutorialPanels::Card(s, panel.transform(), "Card", vec2(0.5f, 0.0f), vec2(40.0f, kCardY),
                                              vec2(420.0f, 76.0f), words.zoomOut);
    engine::Transform& card = *text->transform().parent();
    auto* mouse = widgets::Widget(s, "MouseHint", &card, vec2(0.0f, 0.5f), vec2(-62.0f, 0.0f), vec2(40.0f, 60.0f));
    Picture(s, mouse->transform(), "Body", vec2(0.5f), vec2(0.0f), vec2(40.0f, 60.0f), art::MouseIcon());
    Picture(s, mouse->transform(), "Wheel", vec2(0.5f), vec2(0.0f, 9.0f), vec2(10.0f, 15.0f), art::WheelIcon());
    auto* pinch = widgets::Widget(s, "PinchHint", &card, vec2(0.0f, 0.5f), vec2(-62.0f, 0.0f), vec2(90.0f, 76.0f));
    // The fingers start at opposite corners, at the first keys of the pinch clip.
    for (int k = 0; k < 2; ++k)
        Picture(s, pinch->transform(), "Finger" + std::to_string(k), vec2(0.5f),
                vec2(k == 0 ? -34.0f : 34.0f, k == 0 ? 22.0f : -22.0f), vec2(26.0f), art::FingerIcon());
    mouse->gameObject().SetActive(false);
    pinch->gameObject().SetActive(false);
}

}  // namespace

// The board's four pointers are dereferenced without a check, so the camera, both pieces and the
// outpost must exist before this is called. Panels are appended to the manager's list as they are
// made, so the blocks below have to stay in step order.
void TutorialLesson::Build(engine::Scene& s, Tutorial::TutorialManager& manager, TutorialController& lesson,
                           const Board& board, bool touch) {
    const Words words = WordsFor(touch);
    // The buttons hold this Ref and test it at each click: once it yields null, a click does
    // nothing.
    engine::Ref<TutorialController> ref = &lesson;
    // Turns a member function of the lesson into a click handler. The handler copies the Ref and
    // the member pointer, because the locals of Build are gone by the time a button is pressed.
    auto bind = [ref](void (TutorialController::*operation)()) {
        return [ref, operation] {
            if (TutorialController* l = ref.get()) (l->*operation)();
        };
    };

    // Step 0 of the lesson: zoom out.
    ZoomPanel(s, manager, words);

    // Step 1: the board from afar; the button takes the camera to the outpost. The card comes up with "Tutorial4".
    ReadingCard(s, TutorialPanels::Panel(s, manager, kFirstStep + 1, false), "Card", kCardHiddenY,
                "This is the practice board. Your pieces are red, the enemy is blue. The grey towers are outposts: "
                "stand on one to capture it.",
                "Show me", bind(&TutorialController::OutpostTutorialPos));

    // Step 2: select the piece and send it onto the outpost.
    {
        // The step opens with the request to select and the arrow over the piece. The outpost
        // arrow and the praise are built hidden, to be brought up later in the step.
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep + 2, false);
        engine::Text* ask = TutorialPanels::Card(s, panel.transform(), "SelectPiece", vec2(0.5f, 0.0f),
                                                 vec2(0.0f, kCardY), vec2(330.0f, 44.0f), words.selectPiece);
        // The lesson gets the whole card, not its text, so that hiding it removes the background
        // too.
        lesson.clickOnPlayerTextBox = &ask->transform().parent()->gameObject();
        lesson.clickOnPlayerImage =
            &TutorialPanels::BoardPointer(s, panel.transform(), "PiecePointer", *board.playerPiece, *board.camera);
        engine::GameObject& outpost =
            TutorialPanels::BoardPointer(s, panel.transform(), "OutpostPointer", *board.outpost, *board.camera);
        // The caption is a child of the arrow, so it follows the outpost with it and the two
        // appear and vanish together.
        TutorialPanels::Card(s, outpost.transform(), "Caption", vec2(0.5f, 1.0f), vec2(0.0f, 44.0f),
                             vec2(250.0f, 44.0f), words.sendPiece);
        lesson.clickOnOutpostImage = &Hidden(outpost);

        engine::GameObject& praise = ReadingCard(
            s, panel, "WellDone", kCardY,
            "Well done! Your piece is capturing the outpost: the bar under it fills while it stands there alone.",
            "Continue", bind(&TutorialController::StartCanvas6));
        // The fade of the praise animates GroupAlpha, which needs this component; it covers the
        // card, its text and its button in one go.
        praise.AddComponent<engine::CanvasGroup>();
        Hidden(praise);
    }

    // Step 3: select three and attack the enemy.
    {
        // This panel is also given to the lesson, which otherwise receives only parts of panels or
        // none.
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep + 3, false);
        lesson.canvas8 = &panel;
        engine::Text* select = TutorialPanels::Card(s, panel.transform(), "Card", vec2(0.5f, 0.0f), vec2(40.0f, kCardY),
                                                    vec2(560.0f, 96.0f), words.selectThree);
        engine::Transform& card = *select->transform().parent();
        // Card names its text "Text"; the attack clip looks for "Card/SelectText", so the new name
        // is what lets it hide this text.
        select->gameObject().name = "SelectText";
        auto* selectRect = RectTransform::Of(select->gameObject());
        // Ends the text at 72% of the card's width. The demos are anchored at 86%, the middle of
        // the strip left over, which is about 157 of the 560 units wide.
        selectRect->anchorMax = vec2(0.72f, 1.0f);
        // A second card of the same size, centred in the first and so covering it. Here
        // "AttackText" names the card itself, unlike "SelectText", so the clip shows background
        // and words together.
        engine::Text* attack =
            TutorialPanels::Card(s, card, "AttackText", vec2(0.5f), vec2(0.0f), vec2(560.0f, 96.0f), words.attack);
        attack->fontSize = 22.0f;
        Hidden(attack->transform().parent()->gameObject());

        auto* rect = widgets::Widget(s, "RectDemo", &card, vec2(0.86f, 0.5f), vec2(0.0f), vec2(120.0f, 80.0f));
        DemoPieces(s, rect->transform());
        // The box has no size until its clip plays. Its pivot, set below to the upper left corner,
        // keeps that corner still while the box grows to the right and down.
        auto* drawn = Picture(
            s, rect->transform(), "Box", vec2(0.5f), vec2(-42.0f, 13.0f), vec2(0.0f),
            widgets::FlatTexture("Demo box", vec4(0.55f, 0.95f, 0.6f, 0.35f), vec4(0.55f, 0.95f, 0.6f, 0.9f), false));
        RectTransform::Of(drawn->gameObject())->pivot = vec2(0.0f, 1.0f);
        // The mouse pointer at the box's growing corner, pointing up and to the left.
        TutorialPanels::Pointer(s, rect->transform(), "Cursor", vec2(0.5f), vec2(-42.0f, 13.0f), -135.0f, 18.0f);
        rect->gameObject().SetActive(false);

        // Takes the same place as the box demo, so only one of them may be active at a time; their
        // clips see to that by hiding each other's.
        auto* slide = widgets::Widget(s, "SlideDemo", &card, vec2(0.86f, 0.5f), vec2(0.0f), vec2(120.0f, 80.0f));
        DemoPieces(s, slide->transform());
        Picture(s, slide->transform(), "Finger", vec2(0.5f), vec2(-48.0f, -4.0f), vec2(26.0f), art::FingerIcon(),
                vec4(1.0f, 1.0f, 1.0f, 0.85f));
        slide->gameObject().SetActive(false);

        // Hangs on the panel and not on the card, as the clip's path "AttackHint" directly under
        // the panel expects.
        engine::GameObject& enemy =
            TutorialPanels::BoardPointer(s, panel.transform(), "AttackHint", *board.bluePiece, *board.camera);
        Hidden(enemy);
    }

    // Step 4: the enemy is beaten.
    ReadingCard(s, TutorialPanels::Panel(s, manager, kFirstStep + 4, false), "Card", kCardY,
                "The enemy is beaten! Pieces fight any enemy that comes close, and a piece that lands the last blow "
                "levels up.",
                "Continue", bind(&TutorialController::NextTutorial));

    // Step 5: turn the deselect button on, in the settings window (which the cards leave free).
    {
        // Card and arrow stay at the top beside the settings button. The confirmation, the button
        // to go on and its arrow start hidden and are handed to the lesson as canvas10.
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep + 5, false);
        TutorialPanels::Card(s, panel.transform(), "Card", vec2(0.5f, 1.0f), vec2(30.0f, -6.0f), vec2(450.0f, 56.0f),
                             words.deselect)
            ->fontSize = 15.0f;
        // An arrow at 0 degrees points down, so 180 turns it upwards to the corner with the
        // settings button.
        TutorialPanels::Pointer(s, panel.transform(), "SettingsPointer", vec2(0.0f, 1.0f), vec2(52.0f, -44.0f), 180.0f);
        engine::Text* done =
            TutorialPanels::Card(s, panel.transform(), "DeselectOn", vec2(0.5f, 0.0f), vec2(-40.0f, 12.0f),
                                 vec2(400.0f, 44.0f), "The Deselect button is on.");
        lesson.canvas10.bgFull = &Hidden(done->transform().parent()->gameObject());
        auto* next = widgets::PanelButton(s, "Continue", &panel.transform(), vec2(0.5f, 0.0f), vec2(230.0f, 34.0f),
                                          vec2(130.0f, 36.0f), "Continue");
        next->GetComponent<engine::Image>()->color = vec4(0.98f, 0.82f, 0.3f, 1.0f);
        next->onClick.AddListener(bind(&TutorialController::NextTutorial));
        lesson.canvas10.continueButton = &Hidden(next->gameObject());
        // Shares the button's horizontal position of 230 and sits 20 units higher, 54 against 34,
        // so the arrow points down at the button.
        lesson.canvas10.clickSymbol = &Hidden(
            TutorialPanels::Pointer(s, panel.transform(), "ClickSymbol", vec2(0.5f, 0.0f), vec2(230.0f, 54.0f), 0.0f));
    }

    // Step 6: free play, then the end of the tutorial.
    {
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep + 6, false);
        engine::Text* text = TutorialPanels::Card(s, panel.transform(), "Card", vec2(0.5f, 1.0f), vec2(0.0f, -6.0f),
                                                  vec2(470.0f, 56.0f), words.freePlay);
        text->fontSize = 15.0f;
        // Finishing goes to the manager, as the skip button of a panel does, not through the
        // lesson; hence a Ref of its own.
        engine::Ref<Tutorial::TutorialManager> managerRef = &manager;
        auto* finish = widgets::PanelButton(s, "Finish", &panel.transform(), vec2(0.5f, 0.0f), vec2(0.0f, 34.0f),
                                            vec2(150.0f, 36.0f), "Finish");
        finish->GetComponent<engine::Image>()->color = vec4(0.98f, 0.82f, 0.3f, 1.0f);
        finish->onClick.AddListener([managerRef] {
            if (auto* m = managerRef.get()) m->EndTutorial();
        });
    }

    // The animator must sit on the manager's object: the panels are its children, and the clips'
    // paths begin with the panels' names.
    auto* animator = manager.gameObject().AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = HintController();
    lesson.animator = animator;
    lesson.tutorialManager = &manager;
}

}  // namespace scenes
