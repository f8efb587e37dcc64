/*
 * Builds three tutorial panels over the map selection and files them with one TutorialManager as
 * steps 2, 3 and 4. Buttons laid over the real controls take the clicks: the arrows' clicks are
 * passed on to the carousel, the reward's goes to the TutorialInputMapSelect overlay. The overlay
 * holds the hints, buttons and text box that have to change within a step, while the manager's
 * NextTutorial ends a step. Parts that come later in a step are built hidden.
 */
#include "scenes/StageSelectTutorial.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/UiMode1.h"
#include "scenes/TutorialPanels.h"
#include "tutorial/TutorialInputMapSelect.h"
#include "tutorial/TutorialManager.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::vec2;
using Tutorial::TutorialInputMapSelect;
using Tutorial::TutorialManager;

// Serves as both the fade's length and the time of its event, so the event falls on the moment the
// alpha reaches 1.
constexpr float kAppearSeconds = 0.6f;
constexpr float kSkipCorner = 1.0f;  // the skin picker's button has the bottom left

// The reward's text fades in and then asks for its continue button.
std::shared_ptr<engine::AnimatorController> AppearThenGoOn() {
    // Made at the first call and kept for the rest of the run, so a rebuilt scene gets the same
    // controller again.
    static const auto controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("Appear");
        clip->SetCurve("", engine::AnimatedProperty::GroupAlpha,
                       engine::AnimationCurve::Linear(0.0f, 0.0f, kAppearSeconds, 1.0f));
        // The name has to match the one the box's Animator listens for in Build. With another name
        // the text would still fade in, but the overlay would not be told that the fade has ended.
        clip->AddEvent(kAppearSeconds, "OpenRewardTextBox");
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Appear", clip);
        return c;
    }();
    return controller;
}

}  // namespace

// The left, right and reward rectangles are dereferenced without a test, so they must exist before
// this is called.
void StageSelectTutorial::Build(engine::Scene& s, const Controls& controls, bool touch) {
    const std::string press = touch ? "Tap" : "Click";
    TutorialManager& manager = TutorialPanels::Canvas(s);
    auto* overlay = manager.gameObject().AddComponent<TutorialInputMapSelect>();
    overlay->manager = &manager;
    overlay->inputManager = controls.input;
    // The listeners below outlive this call, so they hold Refs and test them at the click; once
    // the object behind a Ref is gone, that part of the click does nothing.
    engine::Ref<TutorialInputMapSelect> ref = overlay;
    engine::Ref<TutorialManager> managerRef = &manager;
    engine::Ref<MapSelect::UiMode1> carousel = controls.uiMode1;

    // Step 2: the arrows turn the carousel, right and then back left.
    {
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep, true, kSkipCorner);
        TutorialPanels::Card(s, panel.transform(), "Card", vec2(0.5f, 0.0f), vec2(0.0f, 96.0f), vec2(420.0f, 56.0f),
                             "This is the map selection: every map is a board to play on.");
        const vec2 left(0.0f, 0.5f), right(1.0f, 0.5f);  // the middles of a rectangle's sides
        // The arrows point from the board's side at the carousel's, the captions above them.
        overlay->canvas1.rightArrowClickImage = &TutorialPanels::HintAt(
            s, panel.transform(), "RightArrowHint", *controls.right,
            {left, vec2(-6.0f, 0.0f), 90.0f, vec2(1.0f, 1.0f), vec2(0.0f, 12.0f), vec2(1.0f, 0.0f)},
            press + " the right arrow to see the next map.");
        auto* next = TutorialPanels::Over(s, panel.transform(), "RightArrow", *controls.right);
        // The cover takes the click in place of the arrow beneath it, so the carousel has to be
        // turned from here. The step does not end yet: the overlay is told instead, and the left
        // arrow is still to come.
        next->onClick.AddListener([carousel, ref] {
            if (auto* c = carousel.get()) c->ArrowRightOnClick();
            if (auto* o = ref.get()) o->RightArrowMapSelect();
        });
        overlay->canvas1.rightArrowClickButton = &next->gameObject();
        engine::GameObject& back = TutorialPanels::HintAt(
            s, panel.transform(), "LeftArrowHint", *controls.left,
            {right, vec2(6.0f, 0.0f), -90.0f, vec2(0.0f, 1.0f), vec2(0.0f, 12.0f), vec2(0.0f, 0.0f)},
            press + " the left arrow to go back.");
        overlay->canvas1.leftArrowClickImage = &back;
        // Hidden along with its button below, so that the step opens with the right arrow alone;
        // the overlay keeps both for the second half.
        back.SetActive(false);
        auto* previous = TutorialPanels::Over(s, panel.transform(), "LeftArrow", *controls.left);
        // Going back is the second half of the step, so this click turns the carousel and then
        // moves the manager on to step 3.
        previous->onClick.AddListener([carousel, managerRef] {
            if (auto* c = carousel.get()) c->ArrowLeftOnClick();
            if (auto* m = managerRef.get()) m->NextTutorial();
        });
        overlay->canvas1.leftArrowClickButton = &previous->gameObject();
        previous->gameObject().SetActive(false);
    }

    // Step 3: the reward label, then what it means.
    {
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep + 1, true, kSkipCorner);
        TutorialPanels::HintAt(
            s, panel.transform(), "RewardHint", *controls.reward,
            {vec2(0.5f, 0.0f), vec2(0.0f, -4.0f), 180.0f, vec2(1.0f, 0.0f), vec2(0.0f, -56.0f), vec2(1.0f, 1.0f)},
            press + " the reward to see what a win here pays.");
        // The overlay's OpenRewardTextBox is reached twice in this step: first from this click,
        // then from the event at the end of the text's fade.
        TutorialPanels::Over(s, panel.transform(), "Reward", *controls.reward)->onClick.AddListener([ref] {
            if (auto* o = ref.get()) o->OpenRewardTextBox();
        });
        engine::Text* text = TutorialPanels::Card(
            s, panel.transform(), "RewardTextBox", vec2(0.5f), vec2(0.0f, -40.0f), vec2(440.0f, 110.0f),
            "A win on this map pays these coins; the harder the difficulty, the more. Coins buy new skins for "
            "your pieces in the shop.");
        text->alignment = engine::TextAnchor::UpperCenter;
        // Card returns the text, and its parent is the card itself. The group sits on that card,
        // so one alpha fades the background, the text and the continue button together.
        engine::GameObject& box = text->transform().parent()->gameObject();
        box.AddComponent<engine::CanvasGroup>();
        auto* appear = box.AddComponent<engine::Animator>();
        appear->runtimeAnimatorController = AppearThenGoOn();
        // The second call of the same method, 0.6 seconds into the clip.
        appear->AddEventListener("OpenRewardTextBox", [ref] {
            if (auto* o = ref.get()) o->OpenRewardTextBox();
        });
        overlay->canvas3.RewardTextBox = &box;
        // The whole box waits for the reward to be clicked. Its button is switched off separately
        // further down, because showing the box alone must not offer the way on before the text
        // can be read.
        box.SetActive(false);
        auto* go = TutorialPanels::Button(s, box.transform(), "ContinueButton", vec2(0.0f, 22.0f), "Continue");
        go->onClick.AddListener([managerRef] {
            if (auto* m = managerRef.get()) m->NextTutorial();
        });
        overlay->canvas3.ContinueButton = &go->gameObject();
        go->gameObject().SetActive(false);
    }

    // Step 4: on to the practice match.
    {
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, kFirstStep + 2, true, kSkipCorner);
        engine::Text* text =
            TutorialPanels::Card(s, panel.transform(), "Card", vec2(0.5f), vec2(0.0f, -30.0f), vec2(440.0f, 110.0f),
                                 "Before a real match, a practice one: it shows you how to command your pieces.");
        text->alignment = engine::TextAnchor::UpperCenter;
        TutorialPanels::Button(s, *text->transform().parent(), "Practice", vec2(0.0f, 22.0f), "Start practice")
            ->onClick.AddListener([managerRef] {
                // The step is advanced before the practice scene is asked for, so the manager has
                // already left step 4 when the scene change begins. One test of the Ref covers
                // both calls.
                if (auto* m = managerRef.get()) {
                    m->NextTutorial();
                    m->OpenTutorialScene();
                }
            });
    }
}

}  // namespace scenes
