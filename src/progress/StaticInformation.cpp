/*
 * Holds the settings and shared objects of one run in static members. The deselect button,
 * tutorial flag and platform flag are copied in together on first use and answered from memory
 * afterwards, while the UI scale is read from the preference store each time. Setters that must
 * outlast the run write to the store as well.
 */
#include "progress/StaticInformation.h"

#include <algorithm>

#include "engine/platform/AppServices.h"
#include "engine/ui/CanvasScaler.h"
#include "progress/PlayerPrefsManager.h"

namespace Global {

void StaticInformation::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _deselectButton = PlayerPrefsManager::GetDeselectButton();
    _isTutorialFinished = PlayerPrefsManager::GetIsTutorialFinished();
    _isAndroid = engine::AppServices::isAndroid();
}

int32_t StaticInformation::DeselectButton() {
    EnsureLoaded();
    return _deselectButton;
}

void StaticInformation::SetDeselectButton(int32_t value) {
    // Loading comes first even for a write; otherwise the first later read would load the stored
    // value over the one set here.
    EnsureLoaded();
    _deselectButton = value;
}

const std::string& StaticInformation::DefaultSkinCode() {
    static const std::string code = "AA";
    return code;
}

bool StaticInformation::IsTutorialFinished() {
    EnsureLoaded();
    return _isTutorialFinished;
}

void StaticInformation::SetIsTutorialFinished(bool finished) {
    EnsureLoaded();
    _isTutorialFinished = finished;
}

bool StaticInformation::IsAndroid() {
    EnsureLoaded();
    return _isAndroid;
}

std::vector<PlayScene::Alliance> StaticInformation::GetAllAlliances(int32_t n) {
    using PlayScene::Alliance;
    static constexpr Alliance order[] = {Alliance::Red,    Alliance::Blue,   Alliance::Green,
                                         Alliance::Yellow, Alliance::Purple, Alliance::Turquoise};
    // Keeps order + count inside the array: -1 gives an empty list and 9 gives all six.
    const int32_t count = std::clamp<int32_t>(n, 0, 6);
    return std::vector<Alliance>(order, order + count);
}

int32_t StaticInformation::UiScale() {
    const int32_t stored = PlayerPrefsManager::GetUiScale();
    const bool known = std::find(UiScales.begin(), UiScales.end(), stored) != UiScales.end();
    return known ? stored : PlayerPrefsManager::DefaultUiScale;
}

void StaticInformation::SetUiScale(int32_t percent) {
    // Picks the step with the smallest distance: 140 is 15 from 125 and 10 from 150, so 150 wins.
    // The 64-bit subtraction keeps extreme values of percent from overflowing.
    const int32_t step = *std::min_element(UiScales.begin(), UiScales.end(), [percent](int32_t a, int32_t b) {
        return std::abs(int64_t(a) - percent) < std::abs(int64_t(b) - percent);
    });
    // Must precede ApplyUiScale, which takes its value from the store: 150 becomes a factor of
    // 1.5.
    PlayerPrefsManager::SetUiScale(step);
    ApplyUiScale();
}

void StaticInformation::ApplyUiScale() { engine::CanvasScaler::uiScale = static_cast<float>(UiScale()) / 100.0f; }

void StaticInformation::EnableDeselectButton() {
    // Both copies are set, because the one in memory is not read again once loaded and the store
    // alone would go unnoticed until the next run.
    SetDeselectButton(1);
    PlayerPrefsManager::SetDeselectButton(1);
}

void StaticInformation::DisableDeselectButton() {
    SetDeselectButton(0);
    PlayerPrefsManager::SetDeselectButton(0);
}

void StaticInformation::SetQuality(int32_t qualityIndex) {
    PlayerPrefsManager::SetQuality(qualityIndex);
    engine::AppServices::SetQualityLevel(qualityIndex);
    engine::AppServices::SetVSyncCount(0);
    switch (qualityIndex) {
        case 0:
            engine::AppServices::SetTargetFrameRate(30);
            break;
        case 1:
            engine::AppServices::SetTargetFrameRate(60);
            break;
        case 2:
            engine::AppServices::SetTargetFrameRate(engine::AppServices::isAndroid() ? 60 : 300);
            break;
        // Any other index is still stored and passed on as the quality level, but the frame rate
        // cap stays as it was.
        default:
            break;
    }
}

void StaticInformation::Reset() {
    playerColor = DefaultColor;
    difficulty = 0;
    tutorialIndex = 0;
    matchSeed.reset();
    freshSeedPerMatch = false;
    matchSpeed = 1.0f;
    // Makes the next getter read the store again, replacing the three values set below.
    _loaded = false;
    _deselectButton = 1;
    _isTutorialFinished = false;
    _isAndroid = false;
    _music = nullptr;
    _effectsMixer.reset();
}

}  // namespace Global
