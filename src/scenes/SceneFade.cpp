/*
 * Builds the cover that clears when a menu scene opens and darkens before it closes.
 * FadeController makes the two clips and the states that play them; Build makes the canvas,
 * attaches that controller and routes the closing clip's event to the CanvasFadeInOut it returns.
 * The clips find the cover by its object name, so "Cover" has to read the same in both functions.
 */
#include "scenes/SceneFade.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/CanvasFadeInOut.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;

std::shared_ptr<engine::AnimatorController> FadeController() {
    auto in = std::make_shared<AnimationClip>("FadeIn");
    in->SetCurve("Cover", AnimatedProperty::ColorA, AnimationCurve::Linear(0.0f, 1.0f, SceneFade::kSeconds, 0.0f));
    auto out = std::make_shared<AnimationClip>(Global::CanvasFadeInOut::fadeOut);
    out->SetCurve("Cover", AnimatedProperty::ColorA, AnimationCurve::Linear(0.0f, 0.0f, SceneFade::kSeconds, 1.0f));
    // The event sits on the curve's last key, 0.4 s in, so the hand-over comes when the cover is
    // fully opaque.
    out->AddEvent(SceneFade::kSeconds, "NextScene");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("FadeIn", in);
    c->AddState("Clear", nullptr);
    c->AddState("FadeOut", out);
    c->AddTransition("FadeIn", "Clear").AtExitTime();
    // NotToSelf keeps a second trigger from restarting a running fade, which would jump the cover
    // back to clear.
    c->AddAnyStateTransition("FadeOut").WhenTrigger(Global::CanvasFadeInOut::fadeOut).NotToSelf();
    return c;
}

}  // namespace

Global::CanvasFadeInOut& SceneFade::Build(engine::Scene& s, engine::GameObject& screen) {
    auto* root = s.CreateGameObject("Fade");
    root->AddComponent<engine::Canvas>()->sortingOrder = 20;
    root->AddComponent<engine::CanvasScaler>();
    engine::RectTransform::Of(*root);
    auto* cover = widgets::Stretch(s, "Cover", &root->transform())->gameObject().AddComponent<engine::Image>();
    cover->color = engine::vec4(0.02f, 0.03f, 0.05f, 0.0f);
    // The cover lies over the screen even while clear and would otherwise take the clicks meant
    // for the buttons below.
    cover->raycastTarget = false;

    auto* fade = root->AddComponent<Global::CanvasFadeInOut>();
    fade->obj = &screen;
    auto* animator = root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = FadeController();
    animator->AddEventListener("NextScene", [fade] { fade->NextScene(); });
    return *fade;
}

}  // namespace scenes
