#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/PrefsFile.h"

namespace Global {

// The only door to the preference store: every persisted key, its type and its default.
// Update* operations (and ClaimAchievement) write and then force the store to disk; Set* and
// AddToCoins only write, and their values reach the disk with the next forced save.
//
// The store is opened on first use from PrefsFile::DefaultPath() (QUILLMOOR_DATA_DIR or the user's
// data folder); Open() picks another file (tests). A file that cannot be read falls back to its backup,
// so a broken main file never costs the player their coins.
class PlayerPrefsManager {
public:
    static inline const std::string MusicVolume = "A";
    static inline const std::string EffectsVolume = "B";
    static inline const std::string LastCheckedNewsName = "C";
    static inline const std::string LeftRightDeselectButton = "D";
    static inline const std::string Coins = "E";
    static inline const std::string NewsContent = "F";
    static inline const std::string NewsReceivedDate = "G";
    static inline const std::string DeselectButton = "H";
    static inline const std::string Quality = "I";
    static inline const std::string EquippedSkinCode = "J";
    static inline const std::string IsTutorialFinished = "K";
    // 1: the wheel zooms toward the pointer; 0: toward the middle of the view.
    static inline const std::string ZoomTowardPointer = "ZoomTowardPointer";
    // The alliance colours by name ("Normal", or one made for a colour-vision deficiency).
    static inline const std::string AlliancePalette = "AlliancePalette";
    // The size of every screen's text and buttons, in percent of the authored size.
    static inline const std::string UiScale = "UiScale";
    // 1: W, A, S and D pan the camera (select all is then Ctrl+A only); 0: A selects all.
    static inline const std::string WasdPans = "WasdPans";
    // 1: a match pauses when the window loses the focus or the app goes to the background; 0: it plays on.
    static inline const std::string PauseWhenAway = "PauseWhenAway";
    // Prefixes: the difficulty or map number follows in decimal ("M2", "N4").
    static inline const std::string DifficultyWinCount = "M";
    static inline const std::string MapWinCount = "N";

    static constexpr float DefaultMusicVolume = 0.5f;
    static constexpr float DefaultEffectsVolume = 0.8f;
    static constexpr int32_t DefaultLeftRightToggle = 1;
    static constexpr int32_t DefaultCoins = 10;
    static inline const std::string DefaultNewsReceivedDate = "22/11/2020";
    static constexpr int32_t DefaultDeselectButton = 1;
    static constexpr int32_t DefaultQuality = 0;
    static constexpr int32_t DefaultPauseWhenAway = 1;
    static inline const std::string DefaultEquippedSkinCode = "AA";
    static inline const std::string DefaultAlliancePalette = "Normal";
    static constexpr int32_t DefaultUiScale = 100;

    static float GetMusicVolume();
    static void SetMusicVolume(float volume);
    static float GetEffectsVolume();
    static void SetEffectsVolume(float volume);
    static std::string GetLastCheckedNewsName();
    static void UpdateLastCheckedNewsName(const std::string& name);
    static int32_t GetZoomTowardPointer();
    static void SetZoomTowardPointer(int32_t i);
    static std::string GetAlliancePalette();
    static void SetAlliancePalette(const std::string& name);
    static int32_t GetUiScale();
    static void SetUiScale(int32_t percent);
    static int32_t GetWasdPans();
    static void SetWasdPans(int32_t i);
    static int32_t GetPauseWhenAway();
    static void SetPauseWhenAway(int32_t i);
    static int32_t GetLeftRightToggle();
    static void SetLeftRightToggle(int32_t i);
    static int32_t GetCoins();
    // Saturates at the 32-bit limits rather than wrapping round.
    static void AddToCoins(int32_t i);
    static void UpdateCoins(int32_t coins);
    static std::string GetNewsContent();
    static void SetNewsContent(const std::string& jsonResponse);
    static std::string GetNewsReceivedDate();
    static void SetNewsReceivedDate(const std::string& lastNewsDate);
    static int32_t GetDeselectButton();
    static void SetDeselectButton(int32_t i);
    static int32_t GetQuality();
    static void SetQuality(int32_t qualityIndex);
    static std::string GetEquippedSkinCode();
    static void UpdateEquippedSkinCode(const std::string& code);
    static bool GetIsTutorialFinished();
    static void UpdateIsTutorialFinished(bool finished);
    static int32_t GetDifficultyWinCount(int32_t i);
    static int32_t GetMapWinCount(int32_t i);
    // One won match: "M" + StaticInformation::difficulty, and "N" + the map number of the active scene.
    static void UpdateWinsPlusOne();
    static bool IsSkinBought(const std::string& code);
    static void UpdateSkinToBought(const std::string& code);
    static bool IsAchievementClaimed(const std::string& code);
    static void ClaimAchievement(const std::string& code, int32_t reward);

    // Forces every written value to disk. False (and a log line) when the disk did not take it; the values
    // stay pending, and every later forced save tries again. Inside SaveTogether it is left to the end.
    static bool Save();
    // Runs `writes` with the forced saves they ask for held back, then saves once: what they wrote
    // reaches the disk together or not at all. Returns whether that save succeeded.
    static bool SaveTogether(const std::function<void()>& writes);

    // --- Store management (not game operations) ---
    // Uses this file from now on, loading it (or its backup) at once; unsaved values of the store open
    // until now are dropped.
    static void Open(const std::filesystem::path& file);
    static std::filesystem::path path();
    // Values written since the last successful save.
    static bool HasUnsavedChanges();
    // The reason the last save failed, with the step and the path; empty after a good one.
    static std::string lastSaveError();
    // The same in plain words for the player ("the disk is full").
    static std::string lastSaveReason();
    // How the store was found when it was opened: the file, the backup, nothing, or damage, with where
    // damaged copies were kept.
    static const engine::PrefsFile::LoadResult& lastLoad();
    // Whether the player has read what lastLoad() says; set by the notice that tells them.
    static bool loadProblemSeen();
    static void SeeLoadProblem();
    // A store in memory alone, which starts empty and never reaches the disk (its saves succeed without
    // writing), until EndScratch puts back the store used before, unsaved values and all. A replay plays
    // on one, so that it never pays, counts or saves anything. No effect when one is in use already.
    static void BeginScratch();
    static void EndScratch();
    static bool scratch();
    // For a normal program exit: saves what is still pending.
    static void Shutdown();
    // Forgets the store in memory; the next use opens the default file again. For tests.
    static void Reset();
    // Composite key: prefix and decimal number, no separator, no leading zeros ("M" + 2 = "M2").
    static std::string CompositeKey(const std::string& prefix, int32_t number);
    // Whether a key is one of the fixed ones above: "A" ... "K" alone, a named setting, or "M" or "N"
    // followed by digits.
    // Authored codes (skins, achievements) share the key space and must be none of them.
    static bool IsFixedKey(const std::string& key);

private:
    static void UpdateDifficultyWinCountPlusOne(int32_t i);
    static void UpdateMapWinCountPlusOne(int32_t i);
    static engine::PrefsFile& Store();
    static void WriteInt(const std::string& key, int32_t value);
    static void WriteFloat(const std::string& key, float value);
    static void WriteString(const std::string& key, const std::string& value);
};

}  // namespace Global
