/*
 * Starts the fade-out through an animator trigger, then passes control to the target's IFade when
 * called back.
 */
#include "menus/CanvasFadeInOut.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "menus/IFade.h"

namespace Global {

void CanvasFadeInOut::FadeOutTrigger() {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetTrigger(fadeOut);
}

void CanvasFadeInOut::NextScene() {
    engine::GameObject* target = obj.get();
    IFade* fade = target ? target->GetComponent<IFade>() : nullptr;
    // Reached both when `obj` is unset and when it carries no IFade.
    if (!fade) throw engine::Error(gameObject().name + ": the fade has no screen to hand over to");
    fade->NextScene();
}

}  // namespace Global
