/*
 * Turns swipes and key presses on the map selection screen into the same calls its buttons make.
 * Stage 0 of the manager is the map carousel, driven through UiMode1; in any other stage left and
 * right change the difficulty through UiMode2. Each frame reads the keys first and then a single
 * touch, and both are ignored while UiMode2 has input disabled. A touch is followed by two points,
 * the last reference point and the current position, and yields at most one step.
 */
#include "menus/MapSelectInput.h"

#include <SDL_keycode.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "menus/MapSelectManager.h"
#include "menus/PlayButton.h"
#include "menus/UiMode1.h"
#include "menus/UiMode2.h"
#include "progress/StaticInformation.h"

namespace MapSelect {

float MapSelectInput::HorizontalValMove() const { return std::abs(_fingerDown.x - _fingerUp.x); }

float MapSelectInput::VerticalMove() const { return std::abs(_fingerDown.y - _fingerUp.y); }

void MapSelectInput::Update() {
    UiMode2* stage = uiMode2.get();
    if (!stage || !stage->IsInputEnabled()) return;
    ReadKeys();
    // With two or more fingers down nothing is tracked, so such a gesture cannot count as a swipe.
    if (engine::Input::touchCount() != 1) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            _swiped = false;
            // Both points start at the touch, so the measured distance begins at 0.
            _fingerUp = _fingerDown = touch.position;
            break;
        case engine::TouchPhase::Moved:
        // The end of a touch is tested as well, so a quick flick counts even if its last stretch
        // arrives only with the release.
        case engine::TouchPhase::Ended:
            _fingerDown = touch.position;
            CheckSwipe();
            break;
        default:
            break;
    }
}

void MapSelectInput::CheckSwipe() {
    const float h = HorizontalValMove(), v = VerticalMove();
    // The move has to pass the threshold and be more sideways than upright. With a threshold of
    // 20, 30 across and 10 down counts, while 30 across and 40 down does not.
    if (!(h > swipeThreshold && h > v)) return;
    MapSelectManager* m = manager.get();
    // Without a manager the stage is unknown and swipes go to the carousel.
    const bool carousel = !m || m->CurrentStage() == 0;
    // Stays set until the next touch begins, so one long drag moves a single step.
    if (!_swiped) {
        const float dx = _fingerDown.x - _fingerUp.x;
        // A finger moving right brings the previous map, or turns the difficulty left.
        if (dx > 0.0f) {
            _swiped = true;
            if (!carousel) {
                if (UiMode2* s = uiMode2.get()) s->DiffLeftArrow();
            } else if (UiMode1* c = uiMode1.get()) {
                c->ArrowLeftOnClick();
            }
        } else if (dx < 0.0f) {
            _swiped = true;
            if (!carousel) {
                if (UiMode2* s = uiMode2.get()) s->DiffRightArrow();
            } else if (UiMode1* c = uiMode1.get()) {
                c->ArrowRightOnClick();
            }
        }
    }
    // Later movement is measured from here, not from where the finger first landed.
    _fingerUp = _fingerDown;
}

void MapSelectInput::ReadKeys() {
    using engine::Input;
    MapSelectManager* m = manager.get();
    if (!m) return;
    // The match is on its way once the play button has been pressed.
    if (PlayButton* play = playButton.get(); play && play->clicked()) return;
    engine::GameObject* skins = skinCanvas.get();
    const bool picking = skins && skins->activeInHierarchy();

    // Handled ahead of the Android check below, because the back key has to work there too. It
    // closes the skin picker if that is open and leaves the stage only otherwise.
    if (Input::GetKeyDown(SDLK_ESCAPE) || Input::GetKeyDown(SDLK_AC_BACK)) {
        if (picking)
            skins->SetActive(false);
        else
            m->backButtonOnClick();
        return;
    }
    // The rest is the desktop's keyboard, and waits while the skin picker covers the stage.
    if (picking || Global::StaticInformation::IsAndroid()) return;
    const bool carousel = m->CurrentStage() == 0;
    const bool left = Input::GetKeyDown(SDLK_LEFT), right = Input::GetKeyDown(SDLK_RIGHT);
    if (left || right) {
        if (carousel) {
            // Left wins when both arrows go down in the same frame.
            if (UiMode1* c = uiMode1.get()) left ? c->ArrowLeftOnClick() : c->ArrowRightOnClick();
        } else if (UiMode2* s = uiMode2.get()) {
            left ? s->DiffLeftArrow() : s->DiffRightArrow();
        }
        return;
    }
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) {
        if (carousel) {
            // As the pick button would: not while a move runs.
            if (engine::Button* pick = pickButton.get(); pick && pick->IsInteractable()) pick->Click();
        } else if (PlayButton* play = playButton.get()) {
            // Press and release are sent together, so one key press makes a complete press of the
            // play button.
            play->OnPointerDown();
            play->OnPointerUp();
        }
    }
}

}  // namespace MapSelect
