/*
 * Makes the parts the tutorial's screens are put together from: the canvas, its panels, text
 * cards, buttons and swinging arrows. Canvas comes first, since the manager it returns is the
 * parent of the panels; cards and pointers then go into a panel or into one another. BoardPointer
 * and HintAt build on Pointer, adding a component that ties the arrow to an object on the board or
 * to another widget. The arrows share one animator controller, made on first use.
 */
#include "scenes/TutorialPanels.h"

#include <memory>

#include "art/HintIcons.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/BoardPointer.h"
#include "tutorial/OverWidget.h"
#include "tutorial/TutorialManager.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;

const vec4 kCard{0.08f, 0.09f, 0.13f, 0.9f};
const vec4 kGold{0.98f, 0.82f, 0.3f, 1.0f};
constexpr float kBob = 12.0f;  // canvas units the arrow swings back
constexpr float kBobSeconds = 0.8f;

// The arrow swinging back and forth along its own axis, for ever.
const std::shared_ptr<engine::AnimatorController>& BobController() {
    // Built at the first call and kept for the whole run, so a change to this controller or its
    // clip reaches every arrow that uses it.
    static const auto controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("Bob", true);
        // One period is out and back: 0 at the start, 12 units at 0.4 seconds, 0 again at 0.8.
        // Equal ends keep the loop smooth.
        const engine::AnimationCurve swing{{0.0f, 0.0f}, {kBobSeconds * 0.5f, kBob}, {kBobSeconds, 0.0f}};
        clip->SetCurve("Arrow", engine::AnimatedProperty::AnchoredPositionY, swing);
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Bob", clip);
        return c;
    }();
    return controller;
}

}  // namespace

// The manager is put on the canvas object itself, so a panel parented to the manager's transform
// lands on the canvas.
Tutorial::TutorialManager& TutorialPanels::Canvas(engine::Scene& s) {
    auto* root = s.CreateGameObject(kCanvasName);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*root);
    return *root->AddComponent<Tutorial::TutorialManager>();
}

// The step gives the panel only its name; its place in the manager's list comes from the order of
// calls. A panel starts inactive and is shown later. Without blocks it has no image of its own, so
// the pointer reaches the scene between its controls.
engine::GameObject& TutorialPanels::Panel(engine::Scene& s, Tutorial::TutorialManager& manager, int step, bool blocks,
                                          float skipCorner) {
    auto* panel = widgets::Stretch(s, Tutorial::TutorialManager::PanelName(step), &manager.transform());
    if (blocks) {
        // Clear, but it takes the pointer: the scene below reacts to nothing but the panel's controls.
        panel->gameObject().AddComponent<engine::Image>()->color = vec4(0.0f, 0.0f, 0.0f, 0.18f);
    }
    // The corner is the horizontal anchor, 0 for left and 1 for right, and the offset flips with
    // it to stay inside the panel: 62 from the left edge, -62 from the right.
    auto* skip =
        widgets::PanelButton(s, "Skip", &panel->transform(), vec2(skipCorner, 0.0f),
                             vec2(skipCorner > 0.5f ? -62.0f : 62.0f, 22.0f), vec2(112.0f, 28.0f), "Skip tutorial");
    skip->GetComponent<engine::Image>()->color = vec4(0.8f, 0.82f, 0.86f, 0.85f);
    engine::Ref<Tutorial::TutorialManager> ref = &manager;
    skip->onClick.AddListener([ref] {
        if (auto* m = ref.get()) m->EndTutorial();
    });
    manager.tutorialPanels.push_back(&panel->gameObject());
    panel->gameObject().SetActive(false);
    return panel->gameObject();
}

// Returns the text so that callers can restyle it; they reach the card as the text's parent, so no
// object may be put between the two.
engine::Text* TutorialPanels::Card(engine::Scene& s, engine::Transform& parent, const std::string& name, vec2 anchor,
                                   vec2 position, vec2 size, const std::string& text) {
    auto* card = widgets::Widget(s, name, &parent, anchor, position, size);
    card->gameObject().AddComponent<engine::Image>()->color = kCard;
    auto* label = widgets::Stretch(s, "Text", &card->transform());
    // The label is stretched over its card, so a negative sizeDelta is a margin: on a card of 470
    // by 104 the text gets 446 by 88.
    label->sizeDelta = vec2(-24.0f, -16.0f);
    auto* t = label->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = 17.0f;
    t->color = vec4(1.0f);
    t->raycastTarget = false;
    return t;
}

engine::Button* TutorialPanels::Button(engine::Scene& s, engine::Transform& card, const std::string& name,
                                       vec2 position, const std::string& label) {
    auto* button = widgets::PanelButton(s, name, &card, vec2(0.5f, 0.0f), position, vec2(150.0f, 32.0f), label);
    button->GetComponent<engine::Image>()->color = kGold;
    return button;
}

// Two nested objects share the work: the root holds position and rotation, the child "Arrow" holds
// the picture and swings. The swing therefore runs along the turned axis and doesn't fight
// whatever moves the root.
engine::GameObject& TutorialPanels::Pointer(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                            vec2 anchor, vec2 position, float degrees, float size) {
    auto* root = widgets::Widget(s, name, &parent, anchor, position, vec2(size));
    // With the pivot at the bottom centre the root turns about the arrow's tip, so the tip stays
    // on the given position at any angle.
    root->pivot = vec2(0.5f, 0.0f);
    root->transform().SetLocalEulerAngles(vec3(0.0f, 0.0f, degrees));
    auto* arrow = widgets::Widget(s, "Arrow", &root->transform(), vec2(0.5f, 0.0f), vec2(0.0f), vec2(size));
    auto* image = arrow->gameObject().AddComponent<engine::Image>();
    image->sprite = art::HintArrow();
    image->raycastTarget = false;
    root->gameObject().AddComponent<engine::Animator>()->runtimeAnimatorController = BobController();
    return root->gameObject();
}

// The centre position is only a start; the added component gets the target and the camera to place
// the arrow from.
engine::GameObject& TutorialPanels::BoardPointer(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                                 engine::Transform& target, engine::Camera& camera) {
    engine::GameObject& pointer = Pointer(s, parent, name, vec2(0.5f), vec2(0.0f), 0.0f);
    auto* follow = pointer.AddComponent<Tutorial::BoardPointer>();
    follow->target = &target;
    follow->camera = &camera;
    follow->lift = vec3(0.0f, 0.42f, 0.0f);  // over a figure's head
    return pointer;
}

engine::Button* TutorialPanels::Over(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                     engine::RectTransform& widget) {
    // sizeDelta is a real size only while the widget's anchors coincide; on a stretched widget it
    // is a difference from the parent's size.
    auto* rect = widgets::Widget(s, name, &parent, vec2(0.0f), vec2(0.0f), widget.sizeDelta);
    rect->gameObject().AddComponent<Tutorial::OverWidget>()->target = &widget;
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    // Fully transparent, yet still a graphic that can receive the pointer, which the button needs
    // in order to be clicked.
    image->color = vec4(1.0f, 1.0f, 1.0f, 0.0f);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    return button;
}

engine::GameObject& TutorialPanels::HintAt(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                           engine::RectTransform& widget, const HintPlace& place,
                                           const std::string& caption) {
    // This frame takes the widget's size, so the anchors in place are fractions of the widget:
    // arrow and caption can be set against its edges.
    auto* hint = widgets::Widget(s, name, &parent, vec2(0.0f), vec2(0.0f), widget.sizeDelta);
    hint->gameObject().AddComponent<Tutorial::OverWidget>()->target = &widget;
    Pointer(s, hint->transform(), "Arrow", place.tip, place.tipOffset, place.degrees);
    engine::Text* text =
        Card(s, hint->transform(), "Caption", place.caption, place.captionOffset, vec2(230.0f, 62.0f), caption);
    // The pivot decides which point of the caption lands on captionOffset; with (0, 0.5), for
    // example, the caption extends to the right of it.
    RectTransform::Of(text->transform().parent()->gameObject())->pivot = place.captionPivot;
    return hint->gameObject();
}

}  // namespace scenes
