/*
 * Keeps the player's settings, coins, win counts and purchases in one key-value store, behind
 * static functions that share a single process-wide state. A getter asks Store, which opens the
 * file on first use, and passes the default to use for an absent key. Setters go through WriteInt,
 * WriteFloat or WriteString, which change the values in memory and mark the state dirty. Save
 * takes them to disk, unless SaveTogether is holding saves back or a scratch store is in use. The
 * shared state has no lock, so calls from several threads must not overlap.
 */
#include "progress/PlayerPrefsManager.h"

#include <cctype>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsFile.h"
#include "progress/RewardDatabase.h"
#include "progress/StaticInformation.h"

namespace Global {
namespace {

// Everything that belongs to one open store sits together here, so that opening, resetting or
// putting aside a store is one assignment and no flag or error text of the old store leaks into
// the new one.
struct StoreState {
    std::unique_ptr<engine::PrefsFile> file;
    bool dirty = false;
    std::string lastSaveError;
    std::string lastSaveReason;
    bool loadProblemSeen = false;
    int heldSaves = 0;  // depth of SaveTogether calls running now; the outermost saves
    bool scratch = false;
};

StoreState& State() {
    // Built on the first call. Its address never changes, so a reference from State() stays valid
    // even when the contents are replaced, as Open relies on.
    static StoreState state;
    return state;
}

// The store put aside while a scratch one is in use.
std::unique_ptr<StoreState>& Aside() {
    static std::unique_ptr<StoreState> aside;
    return aside;
}

// Counters and balances stop at the 32-bit limits instead of wrapping round.
int32_t SaturatingAdd(int32_t a, int32_t b, const char* what) {
    // The sum is taken in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 gives
    // 2147483648 here, which is above the limit and comes back as 2147483647.
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) {
        engine::Log::Warn(std::string(what) + " is at its limit; kept at the maximum");
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        engine::Log::Warn(std::string(what) + " is at its limit; kept at the minimum");
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

}  // namespace

// Opens the default file only when no store is there yet; Open and BeginScratch put their own file
// in place first and so prevent that. The result of the load is not looked at here but stays
// available through lastLoad().
engine::PrefsFile& PlayerPrefsManager::Store() {
    StoreState& s = State();
    if (!s.file) {
        s.file = std::make_unique<engine::PrefsFile>(engine::PrefsFile::DefaultPath());
        s.file->Load();
        s.dirty = false;
    }
    return *s.file;
}

void PlayerPrefsManager::Open(const std::filesystem::path& file) {
    StoreState& s = State();
    // Replaces the whole state before loading, so the dirty flag, the save errors, the held saves
    // and the scratch flag all start afresh with the new file.
    s = StoreState{};
    s.file = std::make_unique<engine::PrefsFile>(file);
    s.file->Load();
}

std::filesystem::path PlayerPrefsManager::path() { return Store().path(); }
// Reads the state without going through Store(), so asking does not open the file.
bool PlayerPrefsManager::HasUnsavedChanges() { return State().dirty; }
std::string PlayerPrefsManager::lastSaveError() { return State().lastSaveError; }
std::string PlayerPrefsManager::lastSaveReason() { return State().lastSaveReason; }
const engine::PrefsFile::LoadResult& PlayerPrefsManager::lastLoad() { return Store().lastLoad(); }
bool PlayerPrefsManager::loadProblemSeen() { return State().loadProblemSeen; }
void PlayerPrefsManager::SeeLoadProblem() { State().loadProblemSeen = true; }

void PlayerPrefsManager::Reset() {
    State() = StoreState{};
    // The store put aside goes too, or a later EndScratch could bring it back.
    Aside().reset();
}

void PlayerPrefsManager::BeginScratch() {
    // A second call would otherwise put the scratch store aside over the player's own, which would
    // then be lost.
    if (State().scratch) return;
    Store();  // the player's own store is opened before it is put aside, so that it comes back loaded
    Aside() = std::make_unique<StoreState>(std::move(State()));
    // Moving hands over the file but merely copies the flags and the counter, so the old values
    // must be cleared here; a pending dirty flag would otherwise carry over to the scratch store.
    State() = StoreState{};
    // Load() is not called, so the getters give their defaults: GetCoins starts at 10. Having a
    // file object in place also keeps Store() from opening the default one.
    State().file = std::make_unique<engine::PrefsFile>(std::filesystem::path());
    State().scratch = true;
}

// The scratch values are dropped with their state, and the player's dirty flag and save errors
// return as they were. Without a scratch store in use this does nothing.
void PlayerPrefsManager::EndScratch() {
    if (!State().scratch || !Aside()) return;
    State() = std::move(*Aside());
    Aside().reset();
}

bool PlayerPrefsManager::scratch() { return State().scratch; }

void PlayerPrefsManager::Shutdown() {
    StoreState& s = State();
    // Tests the state directly, so that an exit without any use of the store does not open it just
    // to save nothing.
    if (s.file && s.dirty) Save();
}

bool PlayerPrefsManager::Save() {
    engine::PrefsFile& store = Store();
    StoreState& s = State();
    // Answers true although nothing is written yet; the dirty flag stays set and the outermost
    // SaveTogether reports the real outcome.
    if (s.heldSaves > 0) return true;
    if (s.scratch) {
        s.dirty = false;
        return true;
    }
    engine::PrefsFile::SaveResult result = store.Save();  // logs its own failure
    if (!result) {
        // Both texts get a stand-by wording, so that an empty string can keep meaning that the
        // last save went well.
        s.lastSaveError = result.error.empty() ? "unknown failure" : result.error;
        s.lastSaveReason = result.reason.empty() ? "the system gave no reason" : result.reason;
        // Still unsaved: the next forced save or the exit tries again.
        return false;
    }
    s.lastSaveError.clear();
    s.lastSaveReason.clear();
    s.dirty = false;
    return true;
}

// Calls may nest. An inner call lowers the depth from 2 to 1 and returns true without saving; the
// outer one lowers it from 1 to 0 and saves.
bool PlayerPrefsManager::SaveTogether(const std::function<void()>& writes) {
    StoreState& s = State();
    ++s.heldSaves;
    try {
        writes();
    } catch (...) {
        // Without this step the depth would never return to 0 and every later save would be held
        // back. What was written before the exception stays in memory, pending for the next save.
        --s.heldSaves;
        throw;
    }
    // The depth must drop before Save runs, since Save returns early while it is above 0.
    return --s.heldSaves > 0 || Save();
}

std::string PlayerPrefsManager::CompositeKey(const std::string& prefix, int32_t number) {
    return prefix + std::to_string(number);
}

// "E" and "M12" are fixed keys, while "AA", "MA" and "M" alone are not: a single letter counts
// only from A to K, and M or N needs at least one digit and nothing but digits after it.
bool PlayerPrefsManager::IsFixedKey(const std::string& key) {
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'K') return true;
    if (key == ZoomTowardPointer || key == AlliancePalette || key == UiScale || key == WasdPans || key == PauseWhenAway)
        return true;
    if (key.size() >= 2 && (key[0] == 'M' || key[0] == 'N')) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold.
        for (size_t i = 1; i < key.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
        return true;
    }
    return false;
}

// The flag is set after Store() has returned, because opening the store on first use clears it.
// The other two writers keep the same order.
void PlayerPrefsManager::WriteInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
    State().dirty = true;
}

void PlayerPrefsManager::WriteFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
    State().dirty = true;
}

void PlayerPrefsManager::WriteString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
    State().dirty = true;
}

float PlayerPrefsManager::GetMusicVolume() { return Store().GetFloat(MusicVolume, DefaultMusicVolume); }
void PlayerPrefsManager::SetMusicVolume(float volume) { WriteFloat(MusicVolume, volume); }

float PlayerPrefsManager::GetEffectsVolume() { return Store().GetFloat(EffectsVolume, DefaultEffectsVolume); }
void PlayerPrefsManager::SetEffectsVolume(float volume) { WriteFloat(EffectsVolume, volume); }

std::string PlayerPrefsManager::GetLastCheckedNewsName() { return Store().GetString(LastCheckedNewsName, ""); }
void PlayerPrefsManager::UpdateLastCheckedNewsName(const std::string& name) {
    WriteString(LastCheckedNewsName, name);
    Save();
}

int32_t PlayerPrefsManager::GetZoomTowardPointer() { return Store().GetInt(ZoomTowardPointer, 0); }
void PlayerPrefsManager::SetZoomTowardPointer(int32_t i) { WriteInt(ZoomTowardPointer, i); }
int32_t PlayerPrefsManager::GetWasdPans() { return Store().GetInt(WasdPans, 0); }
void PlayerPrefsManager::SetWasdPans(int32_t i) { WriteInt(WasdPans, i); }

std::string PlayerPrefsManager::GetAlliancePalette() {
    return Store().GetString(AlliancePalette, DefaultAlliancePalette);
}
void PlayerPrefsManager::SetAlliancePalette(const std::string& name) { WriteString(AlliancePalette, name); }

int32_t PlayerPrefsManager::GetUiScale() { return Store().GetInt(UiScale, DefaultUiScale); }
void PlayerPrefsManager::SetUiScale(int32_t percent) { WriteInt(UiScale, percent); }

int32_t PlayerPrefsManager::GetPauseWhenAway() { return Store().GetInt(PauseWhenAway, DefaultPauseWhenAway); }
void PlayerPrefsManager::SetPauseWhenAway(int32_t i) { WriteInt(PauseWhenAway, i); }

int32_t PlayerPrefsManager::GetLeftRightToggle() {
    return Store().GetInt(LeftRightDeselectButton, DefaultLeftRightToggle);
}
void PlayerPrefsManager::SetLeftRightToggle(int32_t i) { WriteInt(LeftRightDeselectButton, i); }

int32_t PlayerPrefsManager::GetCoins() { return Store().GetInt(Coins, DefaultCoins); }
// A negative amount takes coins away. The new balance waits for a save, which lets
// ClaimAchievement write it together with its mark.
void PlayerPrefsManager::AddToCoins(int32_t i) { WriteInt(Coins, SaturatingAdd(GetCoins(), i, "coin balance")); }
void PlayerPrefsManager::UpdateCoins(int32_t coins) {
    WriteInt(Coins, coins);
    Save();
}

std::string PlayerPrefsManager::GetNewsContent() { return Store().GetString(NewsContent, ""); }
void PlayerPrefsManager::SetNewsContent(const std::string& jsonResponse) { WriteString(NewsContent, jsonResponse); }

std::string PlayerPrefsManager::GetNewsReceivedDate() {
    return Store().GetString(NewsReceivedDate, DefaultNewsReceivedDate);
}
void PlayerPrefsManager::SetNewsReceivedDate(const std::string& lastNewsDate) {
    WriteString(NewsReceivedDate, lastNewsDate);
}

int32_t PlayerPrefsManager::GetDeselectButton() { return Store().GetInt(DeselectButton, DefaultDeselectButton); }
void PlayerPrefsManager::SetDeselectButton(int32_t i) { WriteInt(DeselectButton, i); }

int32_t PlayerPrefsManager::GetQuality() { return Store().GetInt(Quality, DefaultQuality); }
void PlayerPrefsManager::SetQuality(int32_t qualityIndex) { WriteInt(Quality, qualityIndex); }

std::string PlayerPrefsManager::GetEquippedSkinCode() {
    return Store().GetString(EquippedSkinCode, DefaultEquippedSkinCode);
}
void PlayerPrefsManager::UpdateEquippedSkinCode(const std::string& code) {
    WriteString(EquippedSkinCode, code);
    Save();
}

// Stored as a number, of which only 1 means finished; an absent key reads as 0.
bool PlayerPrefsManager::GetIsTutorialFinished() { return Store().GetInt(IsTutorialFinished, 0) == 1; }
void PlayerPrefsManager::UpdateIsTutorialFinished(bool finished) {
    WriteInt(IsTutorialFinished, finished ? 1 : 0);
    Save();
}

int32_t PlayerPrefsManager::GetDifficultyWinCount(int32_t i) {
    return Store().GetInt(CompositeKey(DifficultyWinCount, i), 0);
}
int32_t PlayerPrefsManager::GetMapWinCount(int32_t i) { return Store().GetInt(CompositeKey(MapWinCount, i), 0); }

// With 4 stored under "M2", a win at difficulty 2 stores 5; the first win counts up from 0.
void PlayerPrefsManager::UpdateDifficultyWinCountPlusOne(int32_t i) {
    WriteInt(CompositeKey(DifficultyWinCount, i), SaturatingAdd(GetDifficultyWinCount(i), 1, "difficulty win count"));
    Save();
}

void PlayerPrefsManager::UpdateMapWinCountPlusOne(int32_t i) {
    WriteInt(CompositeKey(MapWinCount, i), SaturatingAdd(GetMapWinCount(i), 1, "map win count"));
    Save();
}

// The difficulty count goes up for every win, the map count only when the active scene has a map
// number. Each update asks for its own save, so wrap the call in SaveTogether to get a single one.
void PlayerPrefsManager::UpdateWinsPlusOne() {
    UpdateDifficultyWinCountPlusOne(StaticInformation::difficulty);
    if (auto map = RewardDatabase::MapNumberOf(engine::SceneManager::activeSceneName())) UpdateMapWinCountPlusOne(*map);
}

// The code itself is the key, with no prefix. Skins and achievements therefore need distinct
// codes, or buying one would also mark the other as claimed.
bool PlayerPrefsManager::IsSkinBought(const std::string& code) { return Store().GetInt(code, 0) == 1; }
void PlayerPrefsManager::UpdateSkinToBought(const std::string& code) {
    WriteInt(code, 1);
    Save();
}

bool PlayerPrefsManager::IsAchievementClaimed(const std::string& code) { return Store().GetInt(code, 0) == 1; }
void PlayerPrefsManager::ClaimAchievement(const std::string& code, int32_t reward) {
    // A claimed code ends here, so that a repeated call pays no second reward.
    if (Store().GetInt(code, 0) == 1) return;
    WriteInt(code, 1);
    // Neither the mark nor the coins force a save on their own, so the Save below takes both at
    // once.
    AddToCoins(reward);
    Save();
}

}  // namespace Global
