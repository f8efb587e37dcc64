/*
 * Exercises the preference store on real files: typed values in memory, their serialized bytes,
 * saving with a backup beside the main file, and loading that falls back from the file to the
 * backup to nothing. Each test gets a fresh temporary folder and a log sink that records lines, so
 * it can plant broken bytes and then check the load source, the kept copies and the log. Numbered
 * generations of values, written by FillGeneration and recognised by IsGeneration, tell an old
 * save from a new one and a whole one from a mixture. The later tests make saves fail on purpose
 * and kill a child process while it saves.
 */
#include "engine/platform/PrefsFile.h"

#include "engine/core/Log.h"
#include "support/KillTrial.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using engine::Log;
using engine::PrefsFile;

namespace {

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content. The length comes from the string, so NUL bytes are written too, and
// the stream closes on return, so a Load that follows sees all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies out the bit pattern, because == on floats would take -0.0 for 0.0 and would never match a
// NaN with itself.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// One save's worth of values, all derived from n, with a size that varies with n.
void FillGeneration(PrefsFile& prefs, int n) {
    prefs.SetInt("counter", n);
    prefs.SetFloat("half", n * 0.5f);
    // The length of 10 counts the NUL in the middle and the one that ends the literal, so the note
    // carries a newline and two NULs through every save.
    prefs.SetString("note", "gen " + std::to_string(n) + std::string("\nline\0two", 10));
    // Generation 3 fills the slots with 300 to 319, generation 4 with 400 to 419, so slots left
    // over from another save show up.
    for (int i = 0; i < 20; ++i) prefs.SetInt("slot" + std::to_string(i), n * 100 + i);
    // Generation 1 gives 201 times 'b', generation 2 gives 202 times 'c'. The length runs from 200
    // to 899 before it wraps.
    prefs.SetString("blob", std::string(200 + n % 700, static_cast<char>('a' + n % 26)));
}

// Fills a second store with generation n and compares the serialized bytes, so a missing, extra or
// changed key fails the check. The path "unused" is never touched, since that store is neither
// loaded nor saved. The comparison relies on the bytes not depending on the order in which values
// were set.
testing::AssertionResult IsGeneration(const PrefsFile& prefs, int n) {
    PrefsFile expected(fs::path("unused"));
    FillGeneration(expected, n);
    if (prefs.Serialize() != expected.Serialize())
        return testing::AssertionFailure() << "values are not exactly generation " << n;
    return testing::AssertionSuccess();
}

class PrefsFileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillmoor-prefs-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array and
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "prefs.dat";
        // The sink captures this, so it must not outlive the fixture; TearDown puts the previous
        // one back.
        previousSink = Log::SetSink([this](Log::Level level, const std::string& line) {
            logs.push_back({level, line});
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        std::error_code ec;
        // A test may have taken away write permission on the folder, and then its entries could
        // not be removed. Errors go into ec, so cleanup does not throw.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // Saves generation `older`, then `newer`, so the backup holds `older`.
    void SaveTwoGenerations(int older, int newer) {
        PrefsFile prefs(file);
        FillGeneration(prefs, older);
        // A failed ASSERT returns from this helper only: the test is marked as failed, but its
        // body goes on.
        ASSERT_TRUE(prefs.Save());
        FillGeneration(prefs, newer);
        ASSERT_TRUE(prefs.Save());
    }

    // The damaged copies kept beside the store, by name.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) kept.push_back(entry.path());
        // Directory iteration has no fixed order. Sorting makes the list comparable with
        // LoadResult::kept and gives tests a stable first element.
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    // Lets a loop count the copies of one round alone. Kept() returns a finished list, so nothing
    // is removed while the folder is still being iterated.
    void ForgetKept() const {
        for (const fs::path& p : Kept()) fs::remove(p);
    }

    // The level must match exactly, so an error does not count as a warning. Lines from earlier
    // loads count too unless the test clears logs in between.
    bool Logged(Log::Level level) const {
        for (const auto& [l, line] : logs)
            if (l == level) return true;
        return false;
    }

    fs::path dir;
    // The main store. Its backup has the same path with ".bak" added, which is how the tests read
    // or damage it.
    fs::path file;
    std::vector<std::pair<Log::Level, std::string>> logs;
    // What SetSink returned in SetUp, held for TearDown to restore.
    Log::Sink previousSink;
};

TEST_F(PrefsFileTest, RoundTripsEveryTypeAndOddBytes) {
    // Strings with an explicit length would otherwise end at their first NUL; the last key has 16
    // characters and a NUL as its 17th. The keys must all differ, because their number is compared
    // with the number of cases after loading.
    const std::vector<std::pair<std::string, PrefsFile::Value>> cases = {
        {"int zero", int32_t(0)},
        {"int minus one", int32_t(-1)},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"float", 1.5f},
        {"float minus zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float inf", std::numeric_limits<float>::infinity()},
        {"float -inf", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", std::string()},
        {"string newlines", std::string("one\ntwo\r\nthree\n")},
        {"string nul", std::string("a\0b\0", 4)},
        {"string high bytes", std::string("\xff\xfe\x80\x01", 4)},
        {"string utf8", std::string("Zo\xc3\xab \xf0\x9f\x8f\xb0")},
        {"string like a header", std::string("QMPF\x01\x00\x00\x00", 8)},
        {"string large", std::string(200000, 'x')},
        {"", std::string("empty key")},
        {std::string("key\nwith newline\0", 17), int32_t(7)},
    };
    {
        PrefsFile prefs(file);
        for (const auto& [key, value] : cases) {
            // get_if gives null unless the value holds that type, so just one of the three setters
            // runs for each case.
            if (auto* i = std::get_if<int32_t>(&value)) prefs.SetInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
            if (auto* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
        }
        ASSERT_TRUE(prefs.Save());
    }
    PrefsFile loaded(file);
    EXPECT_EQ(loaded.Load().source, PrefsFile::Source::File);
    EXPECT_EQ(loaded.Keys().size(), cases.size());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(loaded.HasKey(key));
        if (auto* i = std::get_if<int32_t>(&value)) {
            // The fallbacks here and below occur in none of the cases, so a value that was lost or
            // changed type cannot pass by accident.
            EXPECT_EQ(loaded.GetInt(key, 12345), *i);
        }
        if (auto* f = std::get_if<float>(&value)) {
            EXPECT_EQ(Bits(loaded.GetFloat(key, 2.0f)), Bits(*f));
        }
        if (auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(loaded.GetString(key, "fallback"), *s);
        }
    }
}

TEST_F(PrefsFileTest, TypesKeysAndDeletion) {
    PrefsFile prefs(file);
    EXPECT_EQ(prefs.GetInt("missing", 42), 42);
    EXPECT_EQ(prefs.GetFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");

    // A key holds one value; reading it as another type gives the fallback.
    prefs.SetInt("volume", 3);
    EXPECT_EQ(prefs.GetFloat("volume", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("volume", "x"), "x");
    // Setting a string replaces the integer under the same key, type included.
    prefs.SetString("volume", "loud");
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetString("volume"), "loud");

    prefs.SetInt("b", 1);
    prefs.SetInt("a", 2);
    // Keys come back sorted and not in the order of setting: b was set before a.
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"a", "b", "volume"}));
    prefs.DeleteKey("b");
    // Deleting a key that does not exist must do no harm.
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());

    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Keys().empty());
    ASSERT_TRUE(prefs.Save());
    PrefsFile loaded(file);
    // Gives Load something to throw away, since the saved file holds no keys.
    loaded.SetInt("stale", 1);
    // A store saved without keys still counts as File; Empty is for when there is nothing on disk.
    EXPECT_EQ(loaded.Load().source, PrefsFile::Source::File);
    EXPECT_TRUE(loaded.Keys().empty()) << "Load replaces what was in memory";
}

TEST_F(PrefsFileTest, SameValuesGiveSameBytesWhateverTheOrderOfSetting) {
    // Both stores stay in memory, so sharing one path does not matter. IsGeneration depends on the
    // property checked here.
    PrefsFile forward(file), backward(file);
    for (int i = 0; i < 10; ++i) forward.SetInt("k" + std::to_string(i), i);
    for (int i = 9; i >= 0; --i) backward.SetInt("k" + std::to_string(i), i);
    EXPECT_EQ(forward.Serialize(), backward.Serialize());
}

TEST_F(PrefsFileTest, NoFilesIsAQuietFirstStart) {
    PrefsFile prefs(file);
    PrefsFile::LoadResult result = prefs.Load();
    EXPECT_EQ(result.source, PrefsFile::Source::Empty);
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsFileTest, MissingFileFallsBackToBackup) {
    SaveTwoGenerations(1, 2);
    fs::remove(file);
    PrefsFile prefs(file);
    EXPECT_EQ(prefs.Load().source, PrefsFile::Source::Backup);
    EXPECT_TRUE(IsGeneration(prefs, 1));
    // Unlike a first start, a missing file with a backup beside it is reported.
    EXPECT_TRUE(Logged(Log::Level::Warning));
}

TEST_F(PrefsFileTest, TruncatedFileFallsBackToBackupThenToEmpty) {
    SaveTwoGenerations(1, 2);
    const std::string good = ReadBytes(file);
    const std::string backup = ReadBytes(file.string() + ".bak");
    ASSERT_FALSE(good.empty());
    // Tries every cut from the empty file to one byte short of the whole, so no length may pass
    // for a complete store.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        WriteBytes(file, good.substr(0, length));
        // Restored in every round, because the second half of the round before left a cut backup
        // behind.
        WriteBytes(file.string() + ".bak", backup);
        logs.clear();
        PrefsFile prefs(file);
        PrefsFile::LoadResult result = prefs.Load();
        ASSERT_EQ(result.source, PrefsFile::Source::Backup);
        ASSERT_TRUE(IsGeneration(prefs, 1));
        ASSERT_NE(result.message.find(file.string()), std::string::npos) << "names the broken file";
        ASSERT_TRUE(Logged(Log::Level::Warning));
        // The result must name just the copies that are really in the folder.
        ASSERT_EQ(result.kept, Kept());
        ASSERT_EQ(Kept().size(), 1u);
        ASSERT_EQ(ReadBytes(Kept()[0]), good.substr(0, length)) << "the broken file is kept as it was";
        ForgetKept();

        // The first load moved the broken file to its kept name, so it has to be written again.
        WriteBytes(file, good.substr(0, length));
        // The blob of generation 2 is one character longer than that of generation 1, so the
        // largest cuts could leave the backup whole. Taking the minimum removes at least one byte
        // each time.
        WriteBytes(file.string() + ".bak", backup.substr(0, std::min(length, backup.size() - 1)));
        logs.clear();
        result = prefs.Load();
        ASSERT_EQ(result.source, PrefsFile::Source::Damaged);
        // The same object held generation 1 after the first load, so this also shows that a load
        // without a usable file clears the memory.
        ASSERT_TRUE(prefs.Keys().empty());
        ASSERT_TRUE(Logged(Log::Level::Error));
        ASSERT_EQ(Kept().size(), 2u);
        ForgetKept();
    }
}

TEST_F(PrefsFileTest, GarbledFileFallsBackToBackupThenToEmpty) {
    SaveTwoGenerations(1, 2);
    const std::string good = ReadBytes(file);
    const std::string backup = ReadBytes(file.string() + ".bak");
    // Takes the bytes by value, so the good original stays intact for the next round.
    auto garble = [](std::string bytes, size_t at, unsigned char mask) {
        bytes[at] = static_cast<char>(bytes[at] ^ mask);
        return bytes;
    };
    // The masks flip the lowest bit, the highest bit and all eight. None is zero, so the byte
    // always changes.
    for (unsigned char mask : {0x01, 0x80, 0xff}) {
        for (size_t at = 0; at < good.size(); ++at) {
            SCOPED_TRACE("byte " + std::to_string(at) + " xor " + std::to_string(mask));
            WriteBytes(file, garble(good, at, mask));
            WriteBytes(file.string() + ".bak", backup);
            PrefsFile prefs(file);
            ASSERT_EQ(prefs.Load().source, PrefsFile::Source::Backup);
            ASSERT_TRUE(IsGeneration(prefs, 1));

            WriteBytes(file, garble(good, at, mask));
            // The two files can differ in length, and the modulo keeps the position inside the
            // backup.
            WriteBytes(file.string() + ".bak", garble(backup, at % backup.size(), mask));
            ASSERT_EQ(prefs.Load().source, PrefsFile::Source::Damaged);
            ForgetKept();
        }
    }
    WriteBytes(file, good + "extra");
    WriteBytes(file.string() + ".bak", backup);
    PrefsFile prefs(file);
    EXPECT_EQ(prefs.Load().source, PrefsFile::Source::Backup) << "trailing bytes are not ignored";
}

TEST_F(PrefsFileTest, BothCopiesDamagedAreKeptUnderNamesThatSaySoAndNeverOverwritten) {
    SaveTwoGenerations(1, 2);
    // The two copies get different damage, a cut store and plain text, so that a mix-up of the
    // kept copies would be noticed.
    const std::string brokenFile = ReadBytes(file).substr(0, 30);
    const std::string brokenBackup = "not a preference file at all";
    WriteBytes(file, brokenFile);
    WriteBytes(file.string() + ".bak", brokenBackup);

    PrefsFile prefs(file);
    const PrefsFile::LoadResult result = prefs.Load();
    EXPECT_EQ(result.source, PrefsFile::Source::Damaged);
    EXPECT_TRUE(prefs.Keys().empty()) << "starts with defaults";
    EXPECT_TRUE(result.keepError.empty()) << result.keepError;
    ASSERT_EQ(result.kept.size(), 2u);
    EXPECT_EQ(prefs.lastLoad().kept, result.kept);
    // The main file's copy comes first in the list, the backup's second.
    const fs::path keptFile = result.kept[0], keptBackup = result.kept[1];
    EXPECT_EQ(keptFile.parent_path(), dir);
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(keptFile.filename().string().rfind("prefs.damaged-", 0), 0u) << keptFile;
    EXPECT_EQ(keptBackup.filename().string().rfind("prefs.backup.damaged-", 0), 0u) << keptBackup;
    EXPECT_EQ(keptFile.extension(), ".dat");
    EXPECT_EQ(ReadBytes(keptFile), brokenFile);
    EXPECT_EQ(ReadBytes(keptBackup), brokenBackup);
    // Both names must stand in the last line logged, so that one message tells where everything
    // went.
    for (const fs::path& kept : result.kept) {
        EXPECT_NE(logs.back().second.find(kept.string()), std::string::npos) << "the log names " << kept;
    }

    // Two saves: the new file, then the new file as the backup. The kept copies stay as they were.
    for (int n : {3, 4}) {
        FillGeneration(prefs, n);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(ReadBytes(keptFile), brokenFile);
    EXPECT_EQ(ReadBytes(keptBackup), brokenBackup);
    PrefsFile again(file);
    EXPECT_EQ(again.Load().source, PrefsFile::Source::File);
    EXPECT_TRUE(IsGeneration(again, 4));
    EXPECT_TRUE(again.lastLoad().kept.empty());

    // Damaged again within the same second: the earlier copies are not taken for the new ones.
    WriteBytes(file, "second damage");
    WriteBytes(file.string() + ".bak", "second damage of the backup");
    PrefsFile third(file);
    ASSERT_EQ(third.Load().source, PrefsFile::Source::Damaged);
    // Two copies from the first load and two from this one.
    EXPECT_EQ(Kept().size(), 4u);
    EXPECT_EQ(ReadBytes(keptFile), brokenFile);
    EXPECT_EQ(ReadBytes(keptBackup), brokenBackup);
}

TEST_F(PrefsFileTest, ADamagedFileIsKeptWhenTheBackupTakesOver) {
    SaveTwoGenerations(1, 2);
    WriteBytes(file, "damaged");
    PrefsFile prefs(file);
    const PrefsFile::LoadResult result = prefs.Load();
    ASSERT_EQ(result.source, PrefsFile::Source::Backup);
    // Only the main file was damaged, so the sound backup is not put aside.
    ASSERT_EQ(result.kept.size(), 1u);
    EXPECT_EQ(ReadBytes(result.kept[0]), "damaged");
    EXPECT_EQ(result.kept[0].filename().string().rfind("prefs.damaged-", 0), 0u);
}

TEST_F(PrefsFileTest, NothingIsSavedWhileADamagedCopyCannotBeMovedAside) {
    // A name so long that the kept copy's name would pass the file system's limit: a move that
    // fails even for root.
    const fs::path longFile = dir / (std::string(240, 'p') + ".dat");
    {
        // The plain name has 244 characters, and 248 with ".bak", which fits the usual limit of
        // 255. Adding ".damaged-" alone makes 253 and leaves two for whatever follows it. This
        // first save must work, or there would be nothing to damage.
        PrefsFile prefs(longFile);
        FillGeneration(prefs, 1);
        ASSERT_TRUE(prefs.Save());
    }
    WriteBytes(longFile, "damaged");
    PrefsFile prefs(longFile);
    const PrefsFile::LoadResult result = prefs.Load();
    EXPECT_EQ(result.source, PrefsFile::Source::Damaged);
    EXPECT_TRUE(result.kept.empty());
    EXPECT_FALSE(result.keepError.empty());

    FillGeneration(prefs, 2);
    // The store remembers from Load that the damaged file is still in its place, and refuses to
    // save, since writing would destroy the only copy.
    const PrefsFile::SaveResult saved = prefs.Save();
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.reason.find("damaged"), std::string::npos) << saved.reason;
    EXPECT_EQ(ReadBytes(longFile), "damaged") << "the damaged file is not written over";
}

TEST_F(PrefsFileTest, SavingAfterFallbackKeepsTheGoodBackup) {
    SaveTwoGenerations(1, 2);
    WriteBytes(file, "broken");
    PrefsFile prefs(file);
    ASSERT_EQ(prefs.Load().source, PrefsFile::Source::Backup);
    FillGeneration(prefs, 3);
    // A save normally turns the current file into the backup. After this fallback that would
    // replace generation 1, the last good copy, with the broken bytes.
    ASSERT_TRUE(prefs.Save());

    // Opens the backup as a main file in its own right, so Source::File below proves that the
    // backup itself is whole.
    PrefsFile backup(file.string() + ".bak");
    ASSERT_EQ(backup.Load().source, PrefsFile::Source::File) << "the broken file became the backup";
    EXPECT_TRUE(IsGeneration(backup, 1));
    PrefsFile current(file);
    ASSERT_EQ(current.Load().source, PrefsFile::Source::File);
    EXPECT_TRUE(IsGeneration(current, 3));
}

// Ways a save can fail; each returns false when it cannot be arranged here.
struct SaveFailure {
    // Also becomes part of the test's name, so it may hold only characters that GoogleTest accepts
    // there.
    const char* name;
    // Runs once the file and its backup exist, and must leave the file readable, because the test
    // loads it before the save that should fail.
    std::function<bool(const fs::path& dir, const fs::path& file)> arrange;
    bool limitFileSize;  // save in a child whose file size limit is below the file's size
    const char* reason;  // what the player is told
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// it would fall back to dumping the object's bytes.
void PrintTo(const SaveFailure& failure, std::ostream* out) { *out << failure.name; }

class PrefsFileSaveFailureTest : public PrefsFileTest, public testing::WithParamInterface<SaveFailure> {};

TEST_P(PrefsFileSaveFailureTest, ReportsFailureAndKeepsTheOldFile) {
    SaveTwoGenerations(1, 2);
    const std::string before = ReadBytes(file);
    const std::string backupBefore = ReadBytes(file.string() + ".bak");
    if (!GetParam().arrange(dir, file)) GTEST_SKIP() << "cannot make the save fail this way here";

    PrefsFile prefs(file);
    ASSERT_EQ(prefs.Load().source, PrefsFile::Source::File);
    FillGeneration(prefs, 3);
    if (GetParam().limitFileSize) {
        // The size limit applies to a whole process, and a lowered hard limit cannot be raised
        // again without privilege, so only a child gets it.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Going over the limit kills the process by default. With the signal ignored the write
            // fails with an error instead, which Save can then report.
            signal(SIGXFSZ, SIG_IGN);
            // 64 bytes is far below any generation, whose blob alone has at least 200.
            rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            PrefsFile::SaveResult result = prefs.Save();
            // The child works on a copy of the memory, so an expectation failing there would not
            // reach the parent; the exit status carries the verdict. _exit leaves at once, without
            // running the exit handlers inherited from the test program.
            _exit(!result.ok && !result.error.empty() && result.reason == GetParam().reason ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFEXITED comes first because the exit status means something only if the child was not
        // ended by a signal.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not report its failure";
    } else {
        PrefsFile::SaveResult result = prefs.Save();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.reason, GetParam().reason);
        EXPECT_TRUE(Logged(Log::Level::Error));
    }
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadBytes(file.string() + ".bak"), backupBefore);
    EXPECT_TRUE(IsGeneration(prefs, 3)) << "the values in memory are kept for a later try";
}

INSTANTIATE_TEST_SUITE_P(Causes, PrefsFileSaveFailureTest,
                         testing::Values(SaveFailure{"ReadOnlyFolder",
                                                     [](const fs::path& dir, const fs::path&) {
                                                         // Read and execute permission stay, so the test can
                                                         // still load the file; without write permission no
                                                         // entry can be created or renamed in the folder.
                                                         fs::permissions(dir,
                                                                         fs::perms::owner_read | fs::perms::owner_exec);
                                                         // Root writes through the permission bits; then this cause
                                                         // cannot happen.
                                                         const fs::path probe = dir / "probe";
                                                         if (std::ofstream(probe)) {
                                                             fs::remove(probe);
                                                             return false;
                                                         }
                                                         return true;
                                                     },
                                                     false, "the game may not write to its save folder"},
                                         SaveFailure{"TempNameTaken",
                                                     [](const fs::path&, const fs::path& file) {
                                                         // A folder occupies the name of the temporary file,
                                                         // and the file inside keeps it from being removed as
                                                         // an empty one. The folder has to be created first,
                                                         // hence the order around &&.
                                                         return fs::create_directory(file.string() + ".tmp") &&
                                                                std::ofstream(file.string() + ".tmp/keep").good();
                                                     },
                                                     false, "something else stands where the save file goes"},
                                         SaveFailure{"FileSizeLimit",
                                                     [](const fs::path&, const fs::path&) { return true; }, true,
                                                     "the system will not let the save file grow this large"}),
                         [](const testing::TestParamInfo<SaveFailure>& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, SaveUnderAFileInsteadOfAFolderFails) {
    // A regular file stands where the path needs a folder, so nothing can be created beneath it.
    WriteBytes(dir / "plain", "not a folder");
    PrefsFile prefs(dir / "plain" / "prefs.dat");
    prefs.SetInt("coins", 10);
    PrefsFile::SaveResult result = prefs.Save();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("plain"), std::string::npos) << result.error;
    EXPECT_EQ(result.reason, "something else stands where the save folder goes");
}

TEST_F(PrefsFileTest, KilledWhileSavingLeavesACompleteGeneration) {
    const char* soak = std::getenv("QUILLMOOR_SOAK");
    // Only the exact value "1" selects the long run; unset or anything else gives 30 trials.
    const int trials = soak && std::string(soak) == "1" ? 3000 : 30;
    // One generator with a fixed seed serves all trials, so the sequence of draws repeats from run
    // to run, although the scheduling of the child does not.
    std::mt19937 rng(90210);
    {
        // Generation 0 is on disk before the first trial, so even a child killed at once leaves a
        // complete file to find.
        PrefsFile prefs(file);
        FillGeneration(prefs, 0);
        ASSERT_TRUE(prefs.Save());
    }
    int last = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(support::RunAndKill(
            [&] {
                PrefsFile prefs(file);
                prefs.Load();
                // Continues from what the last trial left: with counter 7 on disk the child writes
                // 8, 9 and so on. The loop has no end of its own; the kill stops it.
                for (int n = prefs.GetInt("counter", 0) + 1;; ++n) {
                    FillGeneration(prefs, n);
                    prefs.Save();
                }
            },
            rng));

        PrefsFile prefs(file);
        PrefsFile::LoadResult result = prefs.Load();
        // The backup is not good enough here: wherever the kill falls, the main file itself must
        // be whole.
        ASSERT_EQ(result.source, PrefsFile::Source::File) << result.message;
        // A missing counter gives -1, which fails the comparison below because last starts at 0.
        const int n = prefs.GetInt("counter", -1);
        // Equal is allowed, since the child may die before it finishes a single save.
        ASSERT_GE(n, last) << "went back to an older generation";
        ASSERT_TRUE(IsGeneration(prefs, n));
        last = n;
    }
    EXPECT_GT(last, 0) << "the child never finished a save; the trials tested nothing";
}

}  // namespace
