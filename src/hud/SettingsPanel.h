#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioMixer;
class GameObject;
class RectTransform;
class Slider;
class Toggle;
}  // namespace engine

namespace Global {
class Audio;
}

namespace PlayScene {

// Music and effects volumes, the on-screen deselect button (on or off, left or right), saving, and
// the way back to the start screen. Sits on an object that stays active, so the deselect button's side
// is applied when the scene starts even while the window itself is hidden; Escape (or Android's back
// key) shows or hides the window, unless the screen's own keys look after it.
class SettingsPanel : public engine::Component {
public:
    static constexpr float MaxMusicValue = 0.8f;
    // The effects level is (volume - 1) x this, in decibels; at or below the floor volume it is silence.
    static constexpr float EffectsDbPerUnit = 40.0f;
    static constexpr float EffectsFloorVolume = 0.001f;
    static constexpr float SilenceDb = -80.0f;

    // Authored.
    engine::Ref<engine::Toggle> deselectButtonToggle;   // may be absent
    engine::Ref<engine::RectTransform> deselectButton;  // may be absent
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> effectsSlider;
    engine::Ref<engine::RectTransform> leftRightToggleImage;
    engine::Ref<engine::GameObject> window;  // what Escape shows and hides; may be absent
    // A window over this one (the controls): while it is shown Escape closes it and leaves the settings be.
    engine::Ref<engine::GameObject> windowAbove;
    bool escapeToggles = true;  // false where the screen's own keys open and close its panels

    void SetMusicVolume(float volume);
    void MuteMusic();
    void MaxMusic();
    void SetEffectsVolume(float volume);
    void MuteEffects();
    void MaxEffects();
    void ToggleValueChange();
    void ToggleLeftRight();
    void Save();
    void LoadStartScene();
    // Shows the window if hidden, hides it if shown.
    void ToggleWindow();
    // F11 and the full-screen toggle: the window fills the screen or not.
    void SetFullscreen(bool on);
    engine::Ref<engine::Toggle> fullscreenToggle;  // may be absent

    // The effects slider's level in decibels.
    static float EffectsDb(float volume);

    void Start() override;
    void Update() override;

    int32_t leftRightToggleValue() const { return _leftRightToggleValue; }
    Global::Audio* music() const;
    const std::shared_ptr<engine::AudioMixer>& effectsMixer() const { return _effectsMixer; }

private:
    void PlaceDeselectButton();

    engine::Ref<Global::Audio> _music;
    std::shared_ptr<engine::AudioMixer> _effectsMixer;
    int32_t _leftRightToggleValue = 1;
    engine::vec2 _toggleLeftPos{-25.0f, 0.0f};
    engine::vec2 _toggleRightPos{25.0f, 0.0f};
    // From the bottom corner of its side, so that it stays on a screen of any size.
    engine::vec2 _deselectPosLeft{50.0f, 30.0f};
    engine::vec2 _deselectPosRight{-50.0f, 30.0f};
};

}  // namespace PlayScene
