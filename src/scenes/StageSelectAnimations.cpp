#include "scenes/StageSelectAnimations.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "match/Piece.h"
#include "menus/MapSelectManager.h"
#include "menus/SkinCanvas.h"
#include "menus/UiMode1.h"
#include "menus/UiMode2.h"
#include "scenes/StageSelectScene.h"

namespace scenes {
namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using ClipPtr = std::shared_ptr<AnimationClip>;

ClipPtr Clip(const std::string& name) { return std::make_shared<AnimationClip>(name); }

// Two resting states and the moves between them: "Mode2" takes the part to its stage-1 state, "Mode1"
// back. A trigger that finds the part where it is sent already is used up there, so that it never waits
// to fire later.
std::shared_ptr<AnimatorController> TwoPlaces(const ClipPtr& toStage1, const ClipPtr& toStage0, bool startsInStage1) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Stage0", nullptr);
    c->AddState("Stage1", nullptr);
    c->AddState("ToStage1", toStage1);
    c->AddState("ToStage0", toStage0);
    c->defaultState = startsInStage1 ? "Stage1" : "Stage0";
    c->AddTransition("Stage0", "ToStage1").WhenTrigger("Mode2");
    c->AddTransition("ToStage0", "ToStage1").WhenTrigger("Mode2");
    c->AddTransition("Stage1", "Stage1").WhenTrigger("Mode2");
    c->AddTransition("Stage1", "ToStage0").WhenTrigger("Mode1");
    c->AddTransition("ToStage1", "ToStage0").WhenTrigger("Mode1");
    c->AddTransition("Stage0", "Stage0").WhenTrigger("Mode1");
    c->AddTransition("ToStage1", "Stage1").AtExitTime();
    c->AddTransition("ToStage0", "Stage0").AtExitTime();
    return c;
}

engine::Animator* Animate(engine::GameObject& object, std::shared_ptr<AnimatorController> controller) {
    auto* animator = object.GetComponent<engine::Animator>();
    if (!animator) animator = object.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = std::move(controller);
    return animator;
}

ClipPtr Slide(const std::string& name, float from, float to, float seconds) {
    auto clip = Clip(name);
    clip->SetCurve("", AnimatedProperty::AnchoredPositionY, AnimationCurve::EaseInOut(0.0f, from, seconds, to));
    return clip;
}

ClipPtr Move(const std::string& name, engine::vec3 from, engine::vec3 to, float seconds) {
    auto clip = Clip(name);
    clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::EaseInOut(0.0f, from.x, seconds, to.x));
    clip->SetCurve("", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0.0f, from.y, seconds, to.y));
    clip->SetCurve("", AnimatedProperty::LocalPositionZ, AnimationCurve::EaseInOut(0.0f, from.z, seconds, to.z));
    return clip;
}

// The figure: a turn on the spot as the maps slide by, and a pop into its new skin.
std::shared_ptr<AnimatorController> FigureController(float yaw, float scale) {
    auto turn = Clip(MapSelect::UiMode1::JumpMapToMap);
    turn->SetCurve("", AnimatedProperty::LocalEulerY,
                   AnimationCurve::EaseInOut(0.0f, yaw, MapSelect::UiMode1::MoveSeconds, yaw + 360.0f));
    auto pop = Clip(MapSelect::SkinCanvas::ChangeSkin);
    const AnimationCurve grow{{0.0f, scale * 0.2f}, {0.18f, scale * 1.12f}, {0.3f, scale}};
    for (auto axis : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalScaleZ})
        pop->SetCurve("", axis, grow);

    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", nullptr);
    c->AddState("Turn", turn);
    c->AddState("ChangeSkin", pop);
    c->AddAnyStateTransition("Turn").WhenTrigger(MapSelect::UiMode1::JumpMapToMap);
    c->AddAnyStateTransition("ChangeSkin").WhenTrigger(MapSelect::SkinCanvas::ChangeSkin);
    c->AddTransition("Turn", "Idle").AtExitTime();
    c->AddTransition("ChangeSkin", "Idle").AtExitTime();
    // The stage changes move the figure by code; here they are only used up.
    c->AddTransition("Idle", "Idle").WhenTrigger("Mode1");
    c->AddTransition("Idle", "Idle").WhenTrigger("Mode2");
    return c;
}

}  // namespace

void StageSelectAnimations::Author(const Parts& p) {
    const float t = kStageSeconds;
    // The carousel's controls leave upwards; the stage's controls come up from below and say when they
    // have arrived or gone, which opens the stage to input again.
    engine::RectTransform::Of(*p.stage1)->SetAnchoredPosition(engine::vec2(0.0f, -kOffscreen));
    auto* stage0 = Animate(
        *p.stage0, TwoPlaces(Slide("Stage0Out", 0.0f, kOffscreen, t), Slide("Stage0In", kOffscreen, 0.0f, t), false));
    auto in = Slide("Stage1In", -kOffscreen, 0.0f, t), out = Slide("Stage1Out", 0.0f, -kOffscreen, t);
    in->AddEvent(t, "OnAnimationEnd");
    out->AddEvent(t, "OnAnimationEnd");
    auto* stage1 = Animate(*p.stage1, TwoPlaces(in, out, false));
    MapSelect::UiMode2* uiMode2 = p.uiMode2;
    stage1->AddEventListener("OnAnimationEnd", [uiMode2] { uiMode2->OnAnimationEnd(); });

    // The cylinder starts raised under the figure; going back lowers it to where the figure then stands.
    const engine::vec3 up = StageSelectScene::PedestalUp(), down = StageSelectScene::PedestalDown();
    auto* pedestal =
        Animate(*p.pedestal, TwoPlaces(Move("Raise", down, up, t * 0.6f), Move("Lower", up, down, t * 0.6f), true));
    const engine::vec3 shown = StageSelectScene::PlayButtonShown(), hidden = StageSelectScene::PlayButtonHidden();
    auto* play =
        Animate(*p.playButton, TwoPlaces(Move("Rise", hidden, shown, t), Move("Sink", shown, hidden, t), false));

    engine::Animator* figure = nullptr;
    if (PlayScene::Piece* piece = p.manager->piece.get()) {
        engine::Transform& f = piece->transform();
        figure = Animate(piece->gameObject(), FigureController(f.localEulerAngles().y, f.localScale().x));
    }
    p.manager->animators = {stage0, stage1, figure, pedestal, play};
}

}  // namespace scenes
