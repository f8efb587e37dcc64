/*
 * Checks that a recorded match survives being written and read, that damaged or foreign input is
 * refused with a useful reason, and that the replay folder and the scratch store leave the
 * player's data alone. The format tests work on bytes in memory: a sample is serialized, possibly
 * altered, and parsed again. The folder tests use real files and the preference fixture, because
 * the replay folder lies beside the preference file.
 */
#include "progress/Replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "progress/PrefsFixture.h"
#include "progress/ReplayFolder.h"

namespace {

namespace fs = std::filesystem;
using Global::PlayerPrefsManager;
using Global::Replay;
using Global::ReplayFolder;

// Equal seeds give equal replays, so a test can change one field at a time, or use the seed to
// recognise which replay a file holds.
Replay Sample(uint64_t seed = 7) {
    Replay r;
    r.scene = "Map2";
    r.seed = seed;
    r.difficulty = 2;
    r.color = PlayScene::Alliance::Green;
    r.skin = "AB";
    r.ownedSkins = {"AA", "AB"};
    r.coins = 40;
    r.width = 1280;
    r.height = 720;
    r.deselectButton = 0;
    r.touch = true;
    r.tape.start = {3.5, 3.48, 210, 0.004};
    for (int i = 0; i < 300; ++i) {
        engine::InputTape::Entry e;
        e.seconds = 1.0f / 60.0f;
        e.screen = engine::vec2(1280.0f, 720.0f);
        // Integer division keeps the mouse still for ten frames at a time, so the tape has both
        // resting and moving stretches.
        e.input.mouse = engine::vec2(static_cast<float>(i / 10), 300.0f);
        // Held for frames 101 to 119.
        e.input.button = i > 100 && i < 120;
        r.tape.frames.push_back(e);
    }
    return r;
}

// Returns the refusal text, or an empty string when the bytes were accepted. Exceptions of other
// types are not caught and fail the test.
std::string Message(const std::string& bytes) {
    try {
        Replay::Parse(bytes, "last.qmr");
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

TEST(ReplayTest, AReplayComesBackFromItsFileExactly) {
    const Replay r = Sample();
    EXPECT_EQ(Replay::Parse(r.Serialize(), "file"), r);
}

// The replays with another game or format version are serialized normally, so their checksum is
// right and the version itself has to be the reason for the refusal.
TEST(ReplayTest, WhatIsNotAWholeReplayOfThisVersionIsRefusedWithTheFileAndTheReason) {
    const std::string good = Sample().Serialize();
    Replay other = Sample();
    other.gameVersion = "0.0.1";
    Replay format = Sample();
    format.formatVersion = Replay::kFormatVersion + 1;
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "is not a replay file"},
        {"some text", "{\"scene\": \"Map0\"}", "is not a replay file"},
        {"cut inside the header", good.substr(0, 10), "is cut short"},
        {"cut inside the contents", good.substr(0, good.size() / 2), "is cut short"},
        {"without its checksum", good.substr(0, good.size() - 8), "is cut short"},
        {"with bytes after its end", good + "more", "bytes follow its end"},
        {"recorded by another version", other.Serialize(), "was recorded by Quillmoor 0.0.1"},
        {"of another format", format.Serialize(), "format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = Message(c.bytes);
        // The message must name the file as well as the reason.
        EXPECT_NE(message.find("last.qmr: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

// Flips one bit in each byte in turn, header and checksum included. The reason is left open, as
// the place of the damage decides which check notices it.
TEST(ReplayTest, EveryFlippedByteIsRefused) {
    const std::string good = Sample().Serialize();
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x10);
        EXPECT_NE(Message(bad), "") << "byte " << i;
    }
}

// Serialize accepts the empty scene and adds a matching checksum, so the refusal has to come from
// checking the field itself.
TEST(ReplayTest, AFieldOutOfRangeInsideAGoodChecksumIsNamed) {
    Replay r = Sample();
    r.scene = "";
    EXPECT_NE(Message(r.Serialize()).find("scene"), std::string::npos);
}

TEST(ReplayTest, TenMinutesOfAMouseThatNeverRestsTakeAFewHundredKilobytesAtMost) {
    Replay r = Sample();
    r.tape.frames.clear();
    // 36000 frames against a limit of 409600 bytes leaves about 11 bytes per frame.
    for (int i = 0; i < 60 * 600; ++i) {
        engine::InputTape::Entry e;
        // A windowed game's frame times are never quite alike.
        e.seconds = 1.0f / 60.0f + static_cast<float>(i % 7) * 1e-4f;
        e.screen = engine::vec2(1280.0f, 720.0f);
        // Moves 7 across and 3 down each frame, wrapping at the edges, so no frame repeats the
        // previous position.
        e.input.mouse = engine::vec2(static_cast<float>((i * 7) % 1280), static_cast<float>((i * 3) % 720));
        // A 200-frame cycle: pressed on frame 0, held through 29, released on 30.
        e.input.button = i % 200 < 30;
        e.input.buttonDown = i % 200 == 0;
        e.input.buttonUp = i % 200 == 30;
        r.tape.frames.push_back(e);
    }
    const std::string bytes = r.Serialize();
    EXPECT_LT(bytes.size(), 400u * 1024u);
    // Exact equality, so the small size can't come from rounding.
    EXPECT_EQ(Replay::Parse(bytes, "long").tape, r.tape);
}

class ReplayFolderTest : public progress_test::PrefsFixture {};

TEST_F(ReplayFolderTest, TheNewestTenOfOursAreKeptAndNothingElseIsTouched) {
    const fs::path folder = ReplayFolder::Path();
    EXPECT_EQ(folder, _dir / "replays");
    fs::create_directories(folder);
    // Near misses: a letter for the number, leading zeros, and an extra ending.
    const std::vector<std::string> foreign = {"notes.txt", "replay-x.qmr", "replay-007.qmr", "replay-3.qmr.old"};
    for (const auto& name : foreign) std::ofstream(folder / name) << "not ours";
    fs::create_directories(folder / "replay-2.qmr");
    std::ofstream(_dir / "replay-1.qmr") << "outside the folder";

    // The folder named replay-2.qmr blocks that number, so seed 1 becomes replay-3 and seed 13
    // becomes replay-15. Keeping ten leaves 6 to 15, and replay-6 holds seed 4.
    for (uint64_t seed = 1; seed <= 13; ++seed) {
        std::string error;
        const fs::path file = ReplayFolder::Save(Sample(seed), error);
        ASSERT_FALSE(file.empty()) << error;
        EXPECT_EQ(Replay::Load(file).seed, seed);
    }
    const auto kept = ReplayFolder::Files();
    ASSERT_EQ(kept.size(), ReplayFolder::kKept);
    // Numbers go on past the folder that holds one of them.
    EXPECT_EQ(kept.front().filename(), "replay-6.qmr");
    EXPECT_EQ(kept.back().filename(), "replay-15.qmr");
    EXPECT_EQ(Replay::Load(kept.front()).seed, 4u);
    for (const auto& name : foreign) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / "replay-2.qmr"));
    EXPECT_TRUE(fs::exists(_dir / "replay-1.qmr"));
}

TEST_F(ReplayFolderTest, AScratchStoreNeverReachesTheDiskAndThePlayersStoreComesBackAsItWas) {
    PlayerPrefsManager::UpdateCoins(25);
    // Left pending on purpose, to show that EndScratch restores unsaved values and their unsaved
    // state too.
    PlayerPrefsManager::SetMusicVolume(0.3f);  // written, not yet saved
    PlayerPrefsManager::BeginScratch();
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), PlayerPrefsManager::DefaultCoins) << "a scratch store starts empty";
    PlayerPrefsManager::UpdateCoins(999);
    PlayerPrefsManager::UpdateWinsPlusOne();
    // Reports success although nothing reaches the file, so callers behave as usual during
    // playback.
    EXPECT_TRUE(PlayerPrefsManager::Save());
    std::string error;
    EXPECT_TRUE(ReplayFolder::Save(Sample(), error).empty()) << "no replay is written while one plays";
    EXPECT_EQ(OnDisk().GetInt(PlayerPrefsManager::Coins), 25);
    PlayerPrefsManager::EndScratch();
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 25);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.3f);
    EXPECT_TRUE(PlayerPrefsManager::HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(ReplayFolder::Path()));
}

}  // namespace
