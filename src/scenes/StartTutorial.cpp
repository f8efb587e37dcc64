/*
 * Builds the first two tutorial panels over the start screen and registers them with a
 * TutorialManager as steps 0 and 1. The menu's startTutorial event starts the manager, the
 * welcome's button moves it to step 1, and the button over Play moves it on and begins the fade
 * out of the scene. The listeners hold Refs to the manager and the fade and test them at each
 * click.
 */
#include "scenes/StartTutorial.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/CanvasFadeInOut.h"
#include "menus/StartMainCanvas.h"
#include "scenes/TutorialPanels.h"
#include "tutorial/TutorialManager.h"

namespace scenes {
namespace {

using engine::vec2;
using Tutorial::TutorialManager;

// The skip button goes to the right-hand corner.
constexpr float kSkipCorner = 1.0f;  // the menu column has the left
// The room right of the menu column, where the start screen's panels open.
const vec2 kPanelArea{130.0f, -25.0f};

}  // namespace

// The play rectangle and the menu are used at once and must not be null; the fade is only looked
// at when Play is clicked.
void StartTutorial::Build(engine::Scene& s, const Controls& controls, bool touch) {
    TutorialManager& manager = TutorialPanels::Canvas(s);
    engine::Ref<TutorialManager> managerRef = &manager;
    controls.menu->startTutorial.AddListener([managerRef] {
        if (auto* m = managerRef.get()) m->StartTutorial();
    });

    // Step 0: welcome.
    {
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, 0, true, kSkipCorner);
        engine::Text* text = TutorialPanels::Card(
            s, panel.transform(), "Card", vec2(0.5f), kPanelArea, vec2(440.0f, 150.0f),
            std::string("Welcome to Quillmoor! Your pieces are red: send them to capture outposts and beat every other "
                        "colour. A few steps show you how; ") +
                (touch ? "tap" : "click") + " Skip tutorial if you know the game.");
        // Keeps the text at the card's top, clear of the button near its bottom edge.
        text->alignment = engine::TextAnchor::UpperCenter;
        TutorialPanels::Button(s, *text->transform().parent(), "Continue", vec2(0.0f, 24.0f), "Let's go")
            ->onClick.AddListener([managerRef] {
                if (auto* m = managerRef.get()) m->NextTutorial();
            });
    }

    // Step 1: the menu's play button leads on to the map selection.
    {
        engine::GameObject& panel = TutorialPanels::Panel(s, manager, 1, true, kSkipCorner);
        TutorialPanels::HintAt(
            s, panel.transform(), "PlayHint", *controls.play,
            {vec2(1.0f, 0.5f), vec2(30.0f, 0.0f), -90.0f, vec2(1.0f, 0.5f), vec2(86.0f, 0.0f), vec2(0.0f, 0.5f)},
            std::string(touch ? "Tap" : "Click") + " Play to choose a map.");
        engine::Ref<Global::CanvasFadeInOut> fade = controls.fade;
        // The cover takes the click meant for the menu's play button, so it has to start the fade
        // itself. The manager moves on first, from step 1 to step 2, which is the step the map
        // selection's panels begin with; so the step has changed before the scene starts to leave.
        TutorialPanels::Over(s, panel.transform(), "Play", *controls.play)->onClick.AddListener([managerRef, fade] {
            if (auto* m = managerRef.get()) m->NextTutorial();
            if (auto* f = fade.get()) f->FadeOutTrigger();
        });
    }
}

}  // namespace scenes
