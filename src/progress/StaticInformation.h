#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "progress/PlayerPrefsManager.h"
#include "vocab/Alliance.h"

namespace engine {
class AudioMixer;
}

namespace Global {

class Audio;

// The state of one run of the program that outlives every scene change.
// Fields are plain; the stored settings (deselect button, tutorial flag) and the platform flag are
// read on first use.
class StaticInformation {
public:
    static constexpr PlayScene::Alliance DefaultColor = PlayScene::Alliance::Red;

    static inline PlayScene::Alliance playerColor = PlayScene::Alliance::Red;
    static inline int32_t difficulty = 0;  // 0 easy, 1 medium, 2 hard
    static inline int32_t tutorialIndex = 0;
    // When set, every match starts its Random from this seed; with freshSeedPerMatch each match draws a new
    // one first. Left unset (tests), a match goes on from whatever state Random is in.
    static inline std::optional<uint64_t> matchSeed;
    static inline bool freshSeedPerMatch = false;
    // The game speed every match of the run starts at (--speed); the speed the player picks lasts one match.
    static inline float matchSpeed = 1.0f;

    // 1: the on-screen deselect button is offered in matches; 0: not.
    static int32_t DeselectButton();
    static void SetDeselectButton(int32_t value);  // not stored; see Enable/DisableDeselectButton
    static const std::string& DefaultSkinCode();
    static engine::Ref<Audio> Music() { return _music; }
    static void SetMusic(engine::Ref<Audio> music) { _music = std::move(music); }
    static std::shared_ptr<engine::AudioMixer> EffectsMixer() { return _effectsMixer; }
    static void SetEffectsMixer(std::shared_ptr<engine::AudioMixer> mixer) { _effectsMixer = std::move(mixer); }
    static bool IsTutorialFinished();
    static void SetIsTutorialFinished(bool finished);
    static bool IsAndroid();
    // The wheel's zoom: toward the pointer, or (the default) toward the middle of the view. Stored.
    static bool ZoomTowardPointer() { return Global::PlayerPrefsManager::GetZoomTowardPointer() == 1; }
    static void SetZoomTowardPointer(bool on) { Global::PlayerPrefsManager::SetZoomTowardPointer(on ? 1 : 0); }
    // Whether W, A, S and D pan the camera beside the arrow keys; off (the default), A selects all. Stored.
    static bool WasdPans() { return Global::PlayerPrefsManager::GetWasdPans() == 1; }
    static void SetWasdPans(bool on) { Global::PlayerPrefsManager::SetWasdPans(on ? 1 : 0); }

    // The alliance colours by palette name (an unknown name shows the normal colours). Stored.
    static std::string AlliancePalette() { return Global::PlayerPrefsManager::GetAlliancePalette(); }
    static void SetAlliancePalette(const std::string& name) { Global::PlayerPrefsManager::SetAlliancePalette(name); }
    // The UI scale in percent, one of these steps; a stored value that is none of them reads as 100.
    static constexpr std::array<int32_t, 6> UiScales{75, 100, 125, 150, 175, 200};
    static int32_t UiScale();
    // Stores it and applies it to every canvas; a value between steps goes to the nearest.
    static void SetUiScale(int32_t percent);
    // Applies the stored scale (at the start of a run).
    static void ApplyUiScale();
    // Whether a match pauses when the player leaves the window (the default). Stored.
    static bool PauseWhenAway() { return Global::PlayerPrefsManager::GetPauseWhenAway() != 0; }
    static void SetPauseWhenAway(bool on) { Global::PlayerPrefsManager::SetPauseWhenAway(on ? 1 : 0); }

    // The first n of Red, Blue, Green, Yellow, Purple, Turquoise; never Neutral. n is clamped to 0..6.
    static std::vector<PlayScene::Alliance> GetAllAlliances(int32_t n);
    // Set to 1 / 0 and store it (not forced to disk).
    static void EnableDeselectButton();
    static void DisableDeselectButton();
    // Stores the index, applies the quality level, turns vertical sync off and caps the frame rate.
    static void SetQuality(int32_t qualityIndex);

    // Back to the state of a fresh start; the stored values are read again on next use. For tests.
    static void Reset();

private:
    static void EnsureLoaded();

    static inline bool _loaded = false;
    static inline int32_t _deselectButton = 1;
    static inline bool _isTutorialFinished = false;
    static inline bool _isAndroid = false;
    static inline engine::Ref<Audio> _music;
    static inline std::shared_ptr<engine::AudioMixer> _effectsMixer;
};

}  // namespace Global
