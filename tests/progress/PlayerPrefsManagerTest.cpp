/*
 * Exercises the static preference store against real files, so that each test can tell what is in
 * memory from what is on disk. The fixture opens the store on an empty temporary folder. Tests
 * then write through the store's setters and read back either through its getters or through a
 * second, independent file object loaded from the same path. Several tests loop over tables of
 * cases and run the fixture's teardown and setup by hand, because the store, the match state and
 * the active scene are global and would carry over from one case to the next.
 */
#include "progress/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "progress/PrefsFixture.h"
#include "progress/StaticInformation.h"

using Global::PlayerPrefsManager;
using Global::StaticInformation;

namespace {

// Gives the shared fixture this suite's name, which TEST_F takes from the class.
class PlayerPrefsManagerTest : public progress_test::PrefsFixture {};

using Stored = std::variant<int32_t, float, std::string>;

// The value under a key, read with the type of `like`, as text; "<absent>" when there is none.
std::string Describe(const engine::PrefsFile& file, const std::string& key, const Stored& like) {
    // Must come first: the getters below hand back a fallback both for a missing key and for a
    // value of another type, so they can't tell the two apart.
    if (!file.HasKey(key)) return "<absent>";
    // The fallback is a value no case stores, so a key holding another type shows up as "int -999"
    // and fails the comparison instead of matching by chance.
    if (std::holds_alternative<int32_t>(like)) return "int " + std::to_string(file.GetInt(key, -999));
    if (std::holds_alternative<float>(like)) return "float " + std::to_string(file.GetFloat(key, -999.0f));
    return "string " + file.GetString(key, "<wrong type>");
}

// Formats the expected side exactly like the overload above, so one string comparison covers both
// type and value and a failure prints both. Floats go through std::to_string with six decimals:
// 0.3f becomes "float 0.300000", and smaller differences go unnoticed.
std::string Describe(const Stored& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return "float " + std::to_string(*f);
    return "string " + std::get<std::string>(value);
}

TEST_F(PlayerPrefsManagerTest, FreshStoreReadsEveryDefault) {
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetEffectsVolume(), 0.8f);
    EXPECT_EQ(PlayerPrefsManager::GetLastCheckedNewsName(), "");
    EXPECT_EQ(PlayerPrefsManager::GetLeftRightToggle(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
    EXPECT_EQ(PlayerPrefsManager::GetNewsContent(), "");
    EXPECT_EQ(PlayerPrefsManager::GetNewsReceivedDate(), "22/11/2020");
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetQuality(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AA");
    EXPECT_FALSE(PlayerPrefsManager::GetIsTutorialFinished());
    EXPECT_EQ(PlayerPrefsManager::GetAlliancePalette(), "Normal");
    EXPECT_EQ(PlayerPrefsManager::GetUiScale(), 100);
    // The loop index is streamed into the failure message, since the line alone would not tell
    // which counter was wrong.
    for (int d = 0; d < 3; ++d) EXPECT_EQ(PlayerPrefsManager::GetDifficultyWinCount(d), 0) << d;
    for (int m = 0; m < 5; ++m) EXPECT_EQ(PlayerPrefsManager::GetMapWinCount(m), 0) << m;
    EXPECT_FALSE(PlayerPrefsManager::IsSkinBought("AA"));
    EXPECT_FALSE(PlayerPrefsManager::IsAchievementClaimed("win1"));
    // Reading must not mark the store as changed either, or a later shutdown would write a file
    // full of defaults.
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
    // Reading defaults writes nothing.
    EXPECT_TRUE(OnDisk().Keys().empty());
}

// Pins the keys as literals because they are what saved files contain: after a changed constant,
// values stored under the old key would no longer be found and would read as defaults.
TEST_F(PlayerPrefsManagerTest, KeyConstantsAreTheOneLetterKeys) {
    const std::vector<std::pair<std::string, std::string>> keys = {
        {PlayerPrefsManager::MusicVolume, "A"},
        {PlayerPrefsManager::EffectsVolume, "B"},
        {PlayerPrefsManager::LastCheckedNewsName, "C"},
        {PlayerPrefsManager::LeftRightDeselectButton, "D"},
        {PlayerPrefsManager::Coins, "E"},
        {PlayerPrefsManager::NewsContent, "F"},
        {PlayerPrefsManager::NewsReceivedDate, "G"},
        {PlayerPrefsManager::DeselectButton, "H"},
        {PlayerPrefsManager::Quality, "I"},
        {PlayerPrefsManager::EquippedSkinCode, "J"},
        {PlayerPrefsManager::IsTutorialFinished, "K"},
        {PlayerPrefsManager::DifficultyWinCount, "M"},
        {PlayerPrefsManager::MapWinCount, "N"},
    };
    for (const auto& [constant, key] : keys) EXPECT_EQ(constant, key);
}

// The number is appended in plain decimal, so "N" and 12 give "N12". Counters already on disk are
// found by these exact strings.
TEST_F(PlayerPrefsManagerTest, CompositeKeysHaveNoSeparatorOrLeadingZeros) {
    EXPECT_EQ(PlayerPrefsManager::CompositeKey("M", 2), "M2");
    EXPECT_EQ(PlayerPrefsManager::CompositeKey("N", 4), "N4");
    EXPECT_EQ(PlayerPrefsManager::CompositeKey("N", 0), "N0");
    EXPECT_EQ(PlayerPrefsManager::CompositeKey("N", 12), "N12");
}

TEST_F(PlayerPrefsManagerTest, FixedKeysAreTheLettersAndTheCounterFamilies) {
    // A counter key is M or N followed by digits alone. "M007" counts as fixed although
    // CompositeKey would write 7 as "M7", so the check is wider than the keys the store builds.
    for (const char* key : {"A", "E", "K", "M0", "M2", "N4", "N12", "M007", "AlliancePalette", "UiScale"})
        EXPECT_TRUE(PlayerPrefsManager::IsFixedKey(key)) << key;
    // Free for authored codes.
    for (const char* key : {"", "L", "O", "Z", "a", "M", "N", "MX", "N1a", "AA", "E1", "firstVictory"})
        EXPECT_FALSE(PlayerPrefsManager::IsFixedKey(key)) << key;
}

// Every writing operation: the key and typed value it stores, and whether it forces the store to disk.
struct WriteCase {
    // Names the failing case in the trace.
    const char* operation;
    // Kept as a callable because each case runs it twice, on two separate fresh stores.
    std::function<void()> write;
    std::string key;
    // Its held type matters as much as its value: it also selects the getter that Describe reads
    // the file with.
    Stored value;
    // True when the operation itself must save; false when the value may wait in memory for a
    // later save.
    bool forcesSave;
};

// The expected values assume a fresh store. AddToCoins(35) starts from the default 10 and stores
// 45, and UpdateWinsPlusOne raises M0 from 0 to 1 because the fixture has just reset the
// difficulty. ClaimAchievement also changes the coins, but only its claim key is compared here.
std::vector<WriteCase> WriteCases() {
    return {
        {"SetMusicVolume", [] { PlayerPrefsManager::SetMusicVolume(0.3f); }, "A", 0.3f, false},
        {"SetEffectsVolume", [] { PlayerPrefsManager::SetEffectsVolume(0.25f); }, "B", 0.25f, false},
        {"UpdateLastCheckedNewsName", [] { PlayerPrefsManager::UpdateLastCheckedNewsName("note7"); }, "C",
         std::string("note7"), true},
        {"SetLeftRightToggle", [] { PlayerPrefsManager::SetLeftRightToggle(0); }, "D", int32_t(0), false},
        {"AddToCoins", [] { PlayerPrefsManager::AddToCoins(35); }, "E", int32_t(45), false},
        {"UpdateCoins", [] { PlayerPrefsManager::UpdateCoins(3); }, "E", int32_t(3), true},
        {"SetNewsContent", [] { PlayerPrefsManager::SetNewsContent("{\"documents\":[]}"); }, "F",
         std::string("{\"documents\":[]}"), false},
        {"SetNewsReceivedDate", [] { PlayerPrefsManager::SetNewsReceivedDate("01/02/2024"); }, "G",
         std::string("01/02/2024"), false},
        {"SetDeselectButton", [] { PlayerPrefsManager::SetDeselectButton(0); }, "H", int32_t(0), false},
        {"SetQuality", [] { PlayerPrefsManager::SetQuality(2); }, "I", int32_t(2), false},
        {"SetAlliancePalette", [] { PlayerPrefsManager::SetAlliancePalette("Tritanopia"); }, "AlliancePalette",
         std::string("Tritanopia"), false},
        {"SetUiScale", [] { PlayerPrefsManager::SetUiScale(150); }, "UiScale", int32_t(150), false},
        {"UpdateEquippedSkinCode", [] { PlayerPrefsManager::UpdateEquippedSkinCode("AC"); }, "J", std::string("AC"),
         true},
        {"UpdateIsTutorialFinished(true)", [] { PlayerPrefsManager::UpdateIsTutorialFinished(true); }, "K", int32_t(1),
         true},
        {"UpdateIsTutorialFinished(false)", [] { PlayerPrefsManager::UpdateIsTutorialFinished(false); }, "K",
         int32_t(0), true},
        {"UpdateSkinToBought", [] { PlayerPrefsManager::UpdateSkinToBought("AB"); }, "AB", int32_t(1), true},
        {"ClaimAchievement", [] { PlayerPrefsManager::ClaimAchievement("win1", 25); }, "win1", int32_t(1), true},
        {"UpdateWinsPlusOne", [] { PlayerPrefsManager::UpdateWinsPlusOne(); }, "M0", int32_t(1), true},
    };
}

// Runs each case twice: once with an explicit save, to check key and type, and once without, to
// check whether the operation saved by itself. One pass could not show both, since the explicit
// save hides the difference.
TEST_F(PlayerPrefsManagerTest, EachWriteUsesItsKeyAndTypeAndOnlyUpdatesForceTheDisk) {
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.operation);
        // The framework has already set the fixture up, so it is torn down before each new setup.
        // That removes the previous folder and gives the case an empty one.
        TearDown();
        SetUp();
        c.write();
        // Brings the operations that don't save by themselves to disk; for the others it has
        // nothing new to add.
        PlayerPrefsManager::Save();
        engine::PrefsFile saved = OnDisk();
        EXPECT_EQ(Describe(saved, c.key, c.value), Describe(c.value));

        // Again from scratch, this time ending the program abnormally straight after the write.
        TearDown();
        SetUp();
        c.write();
        // Loading the file without a save or shutdown in between shows what a killed process would
        // leave behind.
        engine::PrefsFile afterCrash = OnDisk();
        if (c.forcesSave) {
            EXPECT_EQ(Describe(afterCrash, c.key, c.value), Describe(c.value));
            EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
        } else {
            // The key is new to this folder, so its absence proves that nothing was written, not
            // merely that an old value stayed.
            EXPECT_FALSE(afterCrash.HasKey(c.key));
            EXPECT_TRUE(PlayerPrefsManager::HasUnsavedChanges());
        }
    }
}

// Uses values that differ from the defaults, so a getter that lost its value and fell back would
// be caught.
TEST_F(PlayerPrefsManagerTest, ValuesReadBackThroughTheirGetters) {
    PlayerPrefsManager::SetMusicVolume(0.3f);
    PlayerPrefsManager::SetEffectsVolume(0.25f);
    PlayerPrefsManager::UpdateLastCheckedNewsName("note7");
    PlayerPrefsManager::SetLeftRightToggle(0);
    PlayerPrefsManager::UpdateCoins(77);
    PlayerPrefsManager::SetNewsContent("body");
    PlayerPrefsManager::SetNewsReceivedDate("01/02/2024");
    PlayerPrefsManager::SetDeselectButton(0);
    PlayerPrefsManager::SetQuality(2);
    PlayerPrefsManager::SetAlliancePalette("Protanopia");
    PlayerPrefsManager::SetUiScale(175);
    PlayerPrefsManager::UpdateEquippedSkinCode("AC");
    PlayerPrefsManager::UpdateIsTutorialFinished(true);
    PlayerPrefsManager::UpdateSkinToBought("AB");
    // Stops the test on failure, as the checks below would then only compare defaults.
    ASSERT_TRUE(PlayerPrefsManager::Save());

    // A new run of the program.
    PlayerPrefsManager::Reset();
    // Reset dropped the values held in memory, so whatever is read from here on came from the
    // file.
    PlayerPrefsManager::Open(prefsPath());
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetEffectsVolume(), 0.25f);
    EXPECT_EQ(PlayerPrefsManager::GetLastCheckedNewsName(), "note7");
    EXPECT_EQ(PlayerPrefsManager::GetLeftRightToggle(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 77);
    EXPECT_EQ(PlayerPrefsManager::GetNewsContent(), "body");
    EXPECT_EQ(PlayerPrefsManager::GetNewsReceivedDate(), "01/02/2024");
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetQuality(), 2);
    EXPECT_EQ(PlayerPrefsManager::GetAlliancePalette(), "Protanopia");
    EXPECT_EQ(PlayerPrefsManager::GetUiScale(), 175);
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AC");
    EXPECT_TRUE(PlayerPrefsManager::GetIsTutorialFinished());
    EXPECT_TRUE(PlayerPrefsManager::IsSkinBought("AB"));
    // Equipping "AC" above stored its code under the equipped-skin key; it does not mark the skin
    // as bought.
    EXPECT_FALSE(PlayerPrefsManager::IsSkinBought("AC"));
}

// A forced save writes the whole store, not just its own key. Settings changed without a save
// therefore ride along with the next purchase, claim or coin update.
TEST_F(PlayerPrefsManagerTest, PendingSettingReachesDiskWithAnyLaterForcedSave) {
    const std::vector<std::pair<const char*, std::function<void()>>> forcedSaves = {
        {"Save", [] { PlayerPrefsManager::Save(); }},
        {"UpdateCoins", [] { PlayerPrefsManager::UpdateCoins(12); }},
        {"ClaimAchievement", [] { PlayerPrefsManager::ClaimAchievement("win1", 5); }},
        {"UpdateSkinToBought", [] { PlayerPrefsManager::UpdateSkinToBought("AB"); }},
    };
    for (const auto& [name, save] : forcedSaves) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        // The old value has to be set and saved explicitly: a default is not written to the file,
        // so there would be nothing on disk to compare with.
        PlayerPrefsManager::SetMusicVolume(0.5f);
        PlayerPrefsManager::Save();
        PlayerPrefsManager::SetMusicVolume(0.3f);
        EXPECT_FLOAT_EQ(OnDisk().GetFloat("A", -1.0f), 0.5f);  // an abnormal end now keeps the old value
        save();
        EXPECT_FLOAT_EQ(OnDisk().GetFloat("A", -1.0f), 0.3f);
    }
}

// Starts from the default balance: 10 + 35 = 45, then 45 - 40 = 5. A negative amount is how coins
// are taken away.
TEST_F(PlayerPrefsManagerTest, AddToCoinsAddsToTheBalance) {
    PlayerPrefsManager::AddToCoins(35);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 45);
    PlayerPrefsManager::AddToCoins(-40);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 5);
}

// Signed overflow is undefined in C++, so the sum has to be limited before it is stored. Here max
// - 5 plus 100 ends at max, and the achievement's payment, which adds to the same balance, must
// stop there too.
TEST_F(PlayerPrefsManagerTest, CoinsStopAtTheIntegerLimitsInsteadOfWrapping) {
    PlayerPrefsManager::UpdateCoins(std::numeric_limits<int32_t>::max() - 5);
    PlayerPrefsManager::AddToCoins(100);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), std::numeric_limits<int32_t>::max());
    PlayerPrefsManager::ClaimAchievement("rich", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), std::numeric_limits<int32_t>::max());

    // The lower end works the same way: min + 1 minus 10 stops at min. The balance is not held at
    // zero, so debts are representable.
    PlayerPrefsManager::UpdateCoins(std::numeric_limits<int32_t>::min() + 1);
    PlayerPrefsManager::AddToCoins(-10);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), std::numeric_limits<int32_t>::min());
}

TEST_F(PlayerPrefsManagerTest, WinCounterStopsAtTheIntegerLimit) {
    Preload([](engine::PrefsFile& f) { f.SetInt("M1", std::numeric_limits<int32_t>::max()); });
    // Has to follow Preload, which resets the match state and with it the difficulty.
    StaticInformation::difficulty = 1;
    PlayerPrefsManager::UpdateWinsPlusOne();
    EXPECT_EQ(PlayerPrefsManager::GetDifficultyWinCount(1), std::numeric_limits<int32_t>::max());
}

// A stored flag counts as set when it equals 1, not when it is merely nonzero; 2 and -1 both read
// as false.
TEST_F(PlayerPrefsManagerTest, BooleansAreTrueOnlyForOne) {
    Preload([](engine::PrefsFile& f) {
        f.SetInt("AB", 2);
        f.SetInt("AC", 1);
        f.SetInt("AD", -1);
        f.SetInt("win1", 2);
        f.SetInt("K", 2);
    });
    EXPECT_FALSE(PlayerPrefsManager::IsSkinBought("AB"));
    EXPECT_TRUE(PlayerPrefsManager::IsSkinBought("AC"));
    EXPECT_FALSE(PlayerPrefsManager::IsSkinBought("AD"));
    EXPECT_FALSE(PlayerPrefsManager::IsAchievementClaimed("win1"));
    EXPECT_FALSE(PlayerPrefsManager::GetIsTutorialFinished());
}

// Types are not converted: the integer 1 under "A" does not become a volume of 1.0 but gives the
// default 0.5.
TEST_F(PlayerPrefsManagerTest, ValueOfAnotherTypeReadsAsTheDefault) {
    Preload([](engine::PrefsFile& f) {
        f.SetString("E", "lots");
        f.SetInt("A", 1);
        f.SetFloat("J", 2.0f);
    });
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.5f);
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AA");
    // Adding builds on what the getter reports, so the unreadable "lots" counts as 10 and the
    // result is 10 + 5 = 15.
    PlayerPrefsManager::AddToCoins(5);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 15);
}

TEST_F(PlayerPrefsManagerTest, ClaimAchievementPaysOnceAndSavesOnlyWhenItClaims) {
    // Pays 25 on top of the default 10. Coins and claim mark must both be on disk afterwards, or a
    // crash could leave one without the other.
    PlayerPrefsManager::ClaimAchievement("win1", 25);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 35);
    EXPECT_TRUE(PlayerPrefsManager::IsAchievementClaimed("win1"));
    EXPECT_EQ(OnDisk().GetInt("E", -1), 35);
    EXPECT_EQ(OnDisk().GetInt("win1", -1), 1);

    // Acts as a probe: this unsaved change would reach the disk if the repeated claim below saved
    // anything.
    PlayerPrefsManager::SetMusicVolume(0.1f);
    PlayerPrefsManager::ClaimAchievement("win1", 25);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 35);
    EXPECT_TRUE(PlayerPrefsManager::HasUnsavedChanges());  // the second claim forced no save
    EXPECT_FALSE(OnDisk().HasKey("A"));
}

// A win raises two counters: one chosen by difficulty and, if the scene name yields a number, one
// chosen by map. A name without a usable number still counts for its difficulty.
TEST_F(PlayerPrefsManagerTest, WinsAreCountedByDifficultyAndByTheMapOfTheSceneName) {
    struct Case {
        std::string scene;
        int difficulty;
        int wins;
        std::string mapKey;  // empty: no map counter is touched
        int mapCount;
    };
    const std::vector<Case> cases = {
        {"Map1", 2, 2, "N1", 2},
        {"Map0", 0, 1, "N0", 1},
        {"Map4", 1, 3, "N4", 3},
        {"Map01", 0, 1, "N1", 1},  // digits read as a number: no leading zero in the key
        {"Map12", 1, 1, "N12", 1},
        {"M1ap2", 1, 1, "N12", 1},  // every digit of the name, in order
        {"Start", 2, 1, "", 0},
        {"Tutorial", 0, 2, "", 0},
        {"Map99999999999", 1, 1, "", 0},  // too large for a map number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Counters add up, so each case needs an empty store of its own.
        TearDown();
        SetUp();
        EnterScene(c.scene);
        StaticInformation::difficulty = c.difficulty;
        for (int i = 0; i < c.wins; ++i) PlayerPrefsManager::UpdateWinsPlusOne();

        const engine::PrefsFile disk = OnDisk();  // counted wins are on disk at once
        // All three difficulties are checked, so a win credited to a second one would fail as
        // well.
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(disk.GetInt("M" + std::to_string(d), 0), d == c.difficulty ? c.wins : 0) << d;
        // Collects the map counters that exist instead of looking up the expected one, so a
        // counter written under a wrong key is noticed too.
        std::vector<std::string> mapKeys;
        for (const std::string& key : disk.Keys())
            if (key[0] == 'N') mapKeys.push_back(key);
        if (c.mapKey.empty()) {
            EXPECT_TRUE(mapKeys.empty());
        } else {
            EXPECT_EQ(mapKeys, std::vector<std::string>{c.mapKey});
            EXPECT_EQ(disk.GetInt(c.mapKey, 0), c.mapCount);
        }
    }
}

// Reads both counters back by number, and also a map that was not played, which stays at 0.
TEST_F(PlayerPrefsManagerTest, WinGetterReadsTheCounters) {
    EnterScene("Map3");
    StaticInformation::difficulty = 1;
    PlayerPrefsManager::UpdateWinsPlusOne();
    EXPECT_EQ(PlayerPrefsManager::GetDifficultyWinCount(1), 1);
    EXPECT_EQ(PlayerPrefsManager::GetMapWinCount(3), 1);
    EXPECT_EQ(PlayerPrefsManager::GetMapWinCount(2), 0);
}

TEST_F(PlayerPrefsManagerTest, CoinsSurviveABrokenMainFileThroughTheBackup) {
    // Two saves are needed: the first creates the file, and the second has a previous file to keep
    // as the backup.
    PlayerPrefsManager::UpdateCoins(50);
    PlayerPrefsManager::UpdateCoins(70);  // the file holding 50 becomes the backup

    // Something outside the game damages the main file.
    std::ofstream(prefsPath(), std::ios::binary | std::ios::trunc) << "garbage";
    std::vector<std::string> warnings;
    auto previous =
        engine::Log::SetSink([&](engine::Log::Level, const std::string& line) { warnings.push_back(line); });
    PlayerPrefsManager::Reset();
    PlayerPrefsManager::Open(prefsPath());
    // The sink writes into the local vector by reference, so the previous one is put back before
    // that vector goes away.
    engine::Log::SetSink(previous);

    // The balance is the one before the last save, 50 and not 70, because the backup lags one save
    // behind.
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 50);
    EXPECT_FALSE(warnings.empty());

    // Saving again must not push the good backup out with the broken file.
    PlayerPrefsManager::AddToCoins(5);
    ASSERT_TRUE(PlayerPrefsManager::Save());
    EXPECT_EQ(OnDisk().GetInt("E", -1), 55);
    engine::PrefsFile backup(prefsPath().string() + ".bak");
    backup.Load();
    // A save normally turns the current main file into the backup. Here that file is garbage, so
    // the backup must still hold 50 while the main file holds 50 + 5 = 55.
    EXPECT_EQ(backup.GetInt("E", -1), 50);
}

TEST_F(PlayerPrefsManagerTest, FailedSaveIsReportedAndKeepsTheValuesPending) {
    // The parent folder does not exist, which makes the save fail without depending on file
    // permissions.
    const std::filesystem::path unwritable = _dir / "missing-folder" / "prefs.dat";
    PlayerPrefsManager::Open(unwritable);
    std::vector<std::pair<engine::Log::Level, std::string>> lines;
    auto previous = engine::Log::SetSink(
        [&](engine::Log::Level level, const std::string& line) { lines.emplace_back(level, line); });
    // Already tries to save and fails; the explicit call after it is a second attempt, used for
    // its return value.
    PlayerPrefsManager::UpdateCoins(99);
    const bool saved = PlayerPrefsManager::Save();
    engine::Log::SetSink(previous);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(PlayerPrefsManager::lastSaveError().empty());
    EXPECT_TRUE(PlayerPrefsManager::HasUnsavedChanges());
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 99);  // still there for the next attempt
    // Guards front(), which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().first, engine::Log::Level::Error);

    // Once the disk takes it, the failure is cleared.
    std::filesystem::create_directories(unwritable.parent_path());
    // The same pending values go out now that the folder exists; nothing has to be set again.
    EXPECT_TRUE(PlayerPrefsManager::Save());
    EXPECT_TRUE(PlayerPrefsManager::lastSaveError().empty());
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
}

// Grouping matters where values belong together, such as a win and its reward: either both reach
// the disk or neither does.
TEST_F(PlayerPrefsManagerTest, WritesSavedTogetherReachTheDiskInOneSave) {
    EnterScene("Map1");
    StaticInformation::difficulty = 2;
    // Every forced save inside is held back: the file does not change until the end.
    const bool saved = PlayerPrefsManager::SaveTogether([&] {
        PlayerPrefsManager::UpdateWinsPlusOne();
        // The end of a nested group must not save; only the end of the outermost one does. The
        // coins become 10 + 75 = 85.
        PlayerPrefsManager::SaveTogether([] { PlayerPrefsManager::AddToCoins(75); });
        PlayerPrefsManager::Save();
        EXPECT_FALSE(std::filesystem::exists(prefsPath())) << "saved before the end";
    });
    EXPECT_TRUE(saved);
    const engine::PrefsFile disk = OnDisk();
    EXPECT_EQ(disk.GetInt("M2", -1), 1);
    EXPECT_EQ(disk.GetInt("N1", -1), 1);
    EXPECT_EQ(disk.GetInt("E", -1), 85);
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());

    // A refused save leaves all of them pending together, with the reason for the player.
    std::filesystem::create_directories(prefsPath().string() + ".tmp/in-the-way");
    // A folder now occupies the temporary name used while saving, and its subfolder keeps it from
    // being empty, so it can't be replaced by a file.
    EXPECT_FALSE(PlayerPrefsManager::SaveTogether([] {
        PlayerPrefsManager::UpdateWinsPlusOne();
        PlayerPrefsManager::AddToCoins(75);
    }));
    EXPECT_EQ(PlayerPrefsManager::lastSaveReason(), "something else stands where the save file goes");
    EXPECT_EQ(OnDisk().GetInt("M2", -1), 1);
    EXPECT_EQ(OnDisk().GetInt("E", -1), 85);
    std::filesystem::remove_all(prefsPath().string() + ".tmp");
    // Both refused changes were kept in memory and arrive together: wins 1 + 1 = 2, coins 85 + 75
    // = 160.
    ASSERT_TRUE(PlayerPrefsManager::Save());
    EXPECT_TRUE(PlayerPrefsManager::lastSaveReason().empty());
    EXPECT_EQ(OnDisk().GetInt("M2", -1), 2);
    EXPECT_EQ(OnDisk().GetInt("E", -1), 160);

    // A write that throws saves nothing and holds nothing back afterwards.
    EXPECT_THROW(PlayerPrefsManager::SaveTogether([] {
                     PlayerPrefsManager::AddToCoins(1);
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    // The extra coin stays in memory after the throw. The file still says 160 until the plain save
    // below writes 161, which also shows that saves are no longer held back.
    EXPECT_EQ(OnDisk().GetInt("E", -1), 160);
    EXPECT_TRUE(PlayerPrefsManager::Save());
    EXPECT_EQ(OnDisk().GetInt("E", -1), 161);
}

TEST_F(PlayerPrefsManagerTest, ShutdownSavesPendingValuesAndWritesNothingOtherwise) {
    // Nothing has changed yet, so no file may appear.
    PlayerPrefsManager::Shutdown();
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));

    // The store remains open on the same path after a shutdown and takes further writes.
    PlayerPrefsManager::SetMusicVolume(0.3f);
    PlayerPrefsManager::Shutdown();
    EXPECT_FLOAT_EQ(OnDisk().GetFloat("A", -1.0f), 0.3f);
}

TEST_F(PlayerPrefsManagerTest, StoreFollowsTheDataFolderSetting) {
    // Detaches the store from the fixture's path. Without an Open call, its next use has to work
    // out the path from the environment.
    PlayerPrefsManager::Reset();
    const char* old = std::getenv("QUILLMOOR_DATA_DIR");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string saved = old ? old : "";
    setenv("QUILLMOOR_DATA_DIR", (_dir / "data").c_str(), 1);
    PlayerPrefsManager::UpdateCoins(21);
    // Taken while the variable still points to the test's folder.
    const std::filesystem::path where = PlayerPrefsManager::path();
    // Restored before the checks, so other tests see the environment they started with. An unset
    // variable is removed again, since an empty one is not the same thing.
    if (old)
        setenv("QUILLMOOR_DATA_DIR", saved.c_str(), 1);
    else
        unsetenv("QUILLMOOR_DATA_DIR");

    EXPECT_EQ(where, _dir / "data" / "prefs.dat");
    engine::PrefsFile file(where);
    file.Load();
    EXPECT_EQ(file.GetInt("E", -1), 21);
}

}  // namespace
