/*
 * Turns keys, button calls, leaving the window and the settings window into calls on
 * SimulationPace, which holds the pause flag and the speed. Start puts a known pace in place,
 * Update then polls once a frame, and the methods that change the pace end in Refresh so that the
 * labels follow at once.
 */
#include "hud/PauseControl.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/SimulationPace.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Text.h"
#include "progress/StaticInformation.h"

namespace PlayScene {

using engine::Input;
using engine::SimulationPace;

std::string PauseControl::SpeedLabel(float speed) {
    std::ostringstream out;
    // A stream drops trailing zeros, so 1.0f gives "×1" and 0.5f gives "×0.5".
    out << "\u00d7" << speed;
    return out.str();
}

bool PauseControl::Offered(float speed) { return std::find(kSpeeds.begin(), kSpeeds.end(), speed) != kSpeeds.end(); }

bool PauseControl::paused() const { return SimulationPace::paused(); }
float PauseControl::speed() const { return SimulationPace::speed(); }

void PauseControl::Start() {
    const float start = Global::StaticInformation::matchSpeed;
    SimulationPace::Reset();
    // A speed outside kSpeeds, such as 3, falls back to 1, so that the stepping below starts from
    // a known entry.
    SimulationPace::SetSpeed(Offered(start) ? start : 1.0f);
    // Only leaving the window from now on pauses.
    _timesAway = engine::AppServices::timesAway();
    Refresh();
}

void PauseControl::OnDestroy() { SimulationPace::Reset(); }

void PauseControl::Update() {
    // Comparing a count rather than a focus flag catches a departure even if the player is back
    // before this frame. The count is taken over whatever the setting says, so an old departure
    // cannot pause the match later.
    if (const int away = engine::AppServices::timesAway(); away != _timesAway) {
        _timesAway = away;
        if (Global::StaticInformation::PauseWhenAway()) Pause();
    }
    if (Input::GetKeyDown(SDLK_p)) TogglePause();
    if (Input::GetKeyDown(SDLK_EQUALS) || Input::GetKeyDown(SDLK_PLUS) || Input::GetKeyDown(SDLK_KP_PLUS)) Faster();
    if (Input::GetKeyDown(SDLK_MINUS) || Input::GetKeyDown(SDLK_KP_MINUS)) Slower();
    WatchSettings();
    Refresh();
}

void PauseControl::WatchSettings() {
    const engine::GameObject* window = settingsWindow.get();
    const bool open = pausesWithSettings && window && window->activeInHierarchy();
    // Only a change of the window's state acts, so a player who resumes with P while the settings
    // are open is not paused again on the next frame.
    if (open == _settingsOpen) return;
    _settingsOpen = open;
    if (open) {
        // Must be read before Pause(), after which it would be true every time.
        _pausedBeforeSettings = paused();
        Pause();
    } else if (!_pausedBeforeSettings) {
        Resume();
    }
}

void PauseControl::TogglePause() {
    if (paused())
        Resume();
    else
        Pause();
}

void PauseControl::Pause() {
    SimulationPace::SetPaused(true);
    Refresh();
}

void PauseControl::Resume() {
    SimulationPace::SetPaused(false);
    Refresh();
}

int PauseControl::SpeedIndex() const {
    const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), speed());
    // A speed not in the table counts as entry 1 (x1), so Faster then gives x2 and Slower x0.5.
    return at == kSpeeds.end() ? 1 : static_cast<int>(at - kSpeeds.begin());
}

// From x4 the index is (3 + 1) % 4 = 0, which is x0.5.
void PauseControl::NextSpeed() { SetSpeed(kSpeeds[(SpeedIndex() + 1) % kSpeeds.size()]); }

void PauseControl::Faster() { SetSpeed(kSpeeds[std::min<size_t>(SpeedIndex() + 1, kSpeeds.size() - 1)]); }

// The index is signed, so at the slowest speed 0 - 1 = -1 is clamped back to 0.
void PauseControl::Slower() { SetSpeed(kSpeeds[std::max(SpeedIndex() - 1, 0)]); }

void PauseControl::SetSpeed(float speed) {
    if (!Offered(speed)) return;
    SimulationPace::SetSpeed(speed);
    Refresh();
}

void PauseControl::Refresh() {
    if (auto* label = pauseLabel.get()) {
        const char* words = paused() ? "Play" : "Pause";
        if (label->text != words) label->text = words;
    }
    if (auto* label = speedLabel.get()) {
        if (_labelWords.empty() || _labelSpeed != speed()) {
            _labelSpeed = speed();
            _labelWords = SpeedLabel(_labelSpeed);
        }
        if (label->text != _labelWords) label->text = _labelWords;
    }
}

}  // namespace PlayScene
