/*
 * Turns the mouse or the first touch into a press and a release on a 3D collider. Update hit-tests
 * only the moment the pointer goes down and remembers a hit in _pressed, so the release counts
 * wherever the pointer comes up. _clicked records that OnPointerDown accepted a press; until one
 * is accepted, OnPointerUp starts no fade.
 */
#include "menus/PlayButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "menus/CanvasFadeInOut.h"

namespace MapSelect {

void PlayButton::Start() { _clicked = false; }

void PlayButton::OnPointerDown() {
    if (engine::GameObject* skins = skinCanvas.get(); skins && skins->activeInHierarchy()) return;
    if (engine::GameObject* before = playbuttonBefore.get()) {
        if (engine::Transform* image = before->transform().Find("top/playButtonImg"))
            image->gameObject().SetActive(false);
        // The idle object itself stays active; just its image object and mesh renderers are
        // switched off.
        for (engine::MeshRenderer* r : before->GetComponentsInChildren<engine::MeshRenderer>(true))
            r->SetEnabled(false);
    }
    if (engine::GameObject* after = playbuttonAfter.get()) after->SetActive(true);
    _clicked = true;
}

void PlayButton::OnPointerUp() {
    if (!_clicked) return;
    if (Global::CanvasFadeInOut* fade = canvasFadeInOut.get()) fade->FadeOutTrigger();
}

bool PlayButton::HitsButton(const engine::vec2& screen) const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Collider* collider = GetComponent<engine::Collider>();
    // Without a main camera there is no ray to cast, and without a collider nothing to cast it at,
    // so the press counts as a miss.
    if (!camera || !collider) return false;
    // A widget over the button takes the pointer first.
    if (const engine::EventSystem* events = engine::EventSystem::current())
        if (!events->RaycastAll(screen).empty()) return false;
    engine::RaycastHit hit;
    return collider->Raycast(camera->ScreenPointToRay(screen), hit);
}

void PlayButton::Update() {
    bool down = false, up = false;
    engine::vec2 at(0.0f);
    // While a touch is reported the mouse is not read, so one frame never mixes the two sources.
    if (engine::Input::touchCount() > 0) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        at = touch.position;
        down = touch.phase == engine::TouchPhase::Began;
        up = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    } else {
        at = engine::Input::mousePosition();
        down = engine::Input::GetMouseButtonDown(0);
        up = engine::Input::GetMouseButtonUp(0);
    }
    // The press is handled before the release, so a down and an up reported in the same frame
    // still run both steps in order.
    if (down && HitsButton(at)) {
        _pressed = true;
        OnPointerDown();
    }
    if (up && _pressed) {
        _pressed = false;
        OnPointerUp();
    }
}

}  // namespace MapSelect
