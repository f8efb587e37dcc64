/*
 * Connects the settings controls to the music player, the effects mixer and the stored
 * preferences. Start fetches the player and the mixer that the volume methods use later, and fills
 * the controls without notifying, so that showing a value is not taken for a change by the player.
 * After that Update handles only keys, and the other methods each carry out one control's action.
 */
#include "hud/SettingsPanel.h"

#include <SDL_keycode.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "hud/Audio.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace PlayScene {

using Global::PlayerPrefsManager;
using Global::StaticInformation;

float SettingsPanel::EffectsDb(float volume) {
    // Volume 1 gives 0 dB and 0.5 gives -20 dB. Just above the floor the level is about -40 dB,
    // and from there it drops straight to -80.
    return volume > EffectsFloorVolume ? (volume - 1.0f) * EffectsDbPerUnit : SilenceDb;
}

Global::Audio* SettingsPanel::music() const { return _music.get(); }

void SettingsPanel::Start() {
    // The switch shows the setting and, when it is off, the button goes, as a switch by the player would
    // have it; but the setting is not written back, so that the tutorial's setting for the run alone never
    // reaches the store.
    if (auto* toggle = deselectButtonToggle.get()) {
        const bool on = StaticInformation::DeselectButton() == 1;
        toggle->SetIsOnWithoutNotify(on);
        if (!on)
            if (auto* button = deselectButton.get()) button->gameObject().SetActive(false);
    }

    _music = StaticInformation::Music();
    if (auto* player = _music.get())
        if (auto* slider = musicSlider.get()) slider->SetValueWithoutNotify(player->GetVolume());

    _effectsMixer = StaticInformation::EffectsMixer();
    // The slider takes the stored volume, not the mixer's level, which is in decibels.
    if (_effectsMixer)
        if (auto* slider = effectsSlider.get()) slider->SetValueWithoutNotify(PlayerPrefsManager::GetEffectsVolume());

    // Read before placing the button, since PlaceDeselectButton goes by this field alone.
    _leftRightToggleValue = PlayerPrefsManager::GetLeftRightToggle();
    PlaceDeselectButton();
}

void SettingsPanel::Update() {
    // This turns off F11 here as well as Escape and the back key.
    if (!escapeToggles) return;
    // Android's back key arrives as AC_BACK.
    if (engine::Input::GetKeyDown(SDLK_ESCAPE) || engine::Input::GetKeyDown(SDLK_AC_BACK)) {
        // One press closes one window: with the upper one shown, the settings window keeps its
        // state.
        if (engine::GameObject* above = windowAbove.get(); above && above->activeSelf())
            above->SetActive(false);
        else
            ToggleWindow();
    }
    if (engine::Input::GetKeyDown(SDLK_F11)) SetFullscreen(!engine::AppServices::fullscreen());
}

void SettingsPanel::SetFullscreen(bool on) {
    engine::AppServices::SetFullscreen(on);
    // Keeps the switch in step when the change came from F11, without the switch reporting a
    // change of its own.
    if (auto* toggle = fullscreenToggle.get()) toggle->SetIsOnWithoutNotify(on);
}

void SettingsPanel::ToggleWindow() {
    if (auto* w = window.get()) w->SetActive(!w->activeSelf());
}

void SettingsPanel::SetMusicVolume(float volume) {
    if (auto* player = _music.get()) player->ChangeVolume(volume);
}

void SettingsPanel::MuteMusic() {
    if (auto* player = _music.get()) player->MuteAudio();
    // The player is already muted, so the slider only follows and does not send a second volume
    // change.
    if (auto* slider = musicSlider.get()) slider->SetValueWithoutNotify(0.0f);
}

void SettingsPanel::MaxMusic() {
    if (auto* player = _music.get()) player->MaxAudio();
    if (auto* slider = musicSlider.get()) slider->SetValueWithoutNotify(MaxMusicValue);
}

void SettingsPanel::SetEffectsVolume(float volume) {
    // The volume is stored even when there is no mixer to apply it to.
    PlayerPrefsManager::SetEffectsVolume(volume);
    if (_effectsMixer) _effectsMixer->SetFloat("MasterVol", EffectsDb(volume));
}

void SettingsPanel::MuteEffects() {
    // Going through SetEffectsVolume changes the preference and the mixer together; the slider is
    // then moved silently.
    SetEffectsVolume(0.0f);
    if (auto* slider = effectsSlider.get()) slider->SetValueWithoutNotify(0.0f);
}

void SettingsPanel::MaxEffects() {
    SetEffectsVolume(1.0f);
    if (auto* slider = effectsSlider.get()) slider->SetValueWithoutNotify(1.0f);
}

void SettingsPanel::ToggleValueChange() {
    auto* toggle = deselectButtonToggle.get();
    // A missing switch counts as off. Switching on only records the setting here, while switching
    // off also hides the button at once.
    if (toggle && toggle->isOn()) {
        StaticInformation::EnableDeselectButton();
        return;
    }
    if (auto* button = deselectButton.get()) button->gameObject().SetActive(false);
    StaticInformation::DisableDeselectButton();
}

void SettingsPanel::ToggleLeftRight() {
    // Any value other than 1 becomes 1, so the field holds 0 or 1 after a press.
    _leftRightToggleValue = _leftRightToggleValue == 1 ? 0 : 1;
    PlayerPrefsManager::SetLeftRightToggle(_leftRightToggleValue);
    PlaceDeselectButton();
}

void SettingsPanel::PlaceDeselectButton() {
    const bool right = _leftRightToggleValue == 1;
    if (auto* knob = leftRightToggleImage.get()) knob->SetAnchoredPosition(right ? _toggleRightPos : _toggleLeftPos);
    if (auto* button = deselectButton.get()) {
        // Equal anchors pin the button to one bottom corner. The offset must change with the
        // corner, as its x points inward: -50 from the right edge, 50 from the left.
        button->anchorMin = button->anchorMax = engine::vec2(right ? 1.0f : 0.0f, 0.0f);
        button->SetAnchoredPosition(right ? _deselectPosRight : _deselectPosLeft);
    }
}

void SettingsPanel::Save() { PlayerPrefsManager::Save(); }

void SettingsPanel::LoadStartScene() { engine::SceneManager::LoadScene("Start"); }

}  // namespace PlayScene
