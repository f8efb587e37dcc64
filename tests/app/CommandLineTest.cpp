/*
 * Starts the built game binary through a shell, as a player at a terminal would, and judges each
 * run by its exit code and by what it printed. Every test goes through RunGame, which gives the
 * program a data folder, collects stdout and stderr as one text and deletes the folder when the
 * run is over, so one run finds nothing saved by the one before. The tests then look for words in
 * that text, or compare the whole text of two runs where a match has to repeat exactly.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

Outcome RunGame(const std::string& environment, const std::string& arguments) {
    // The process id keeps test programs running side by side out of each other's folder. Calls
    // within one process share the name, so they must follow one another and not overlap.
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-cli-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The environment text stands between the data folder's assignment and the binary, so it can
    // hold further assignments or a whole "env -u NAME" prefix.
    const std::string command = "QUILLMOOR_DATA_DIR='" + folder.string() + "' " + environment +
                                " '" QUILLMOOR_BINARY "' " + arguments + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) o.output.append(buffer.data(), n);
    // pclose comes after the pipe has been read to its end: a program with much to print would
    // otherwise block on a full pipe.
    const int status = ::pclose(pipe);
    // The status from pclose is packed: on Linux an exit code of 2 arrives as 512. An end other
    // than a normal exit leaves -1, which no exit code can equal.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(folder);
    return o;
}

TEST(CommandLineTest, HelpPrintsTheUsageAndSucceeds) {
    const Outcome o = RunGame("", "--help");
    EXPECT_EQ(o.code, 0);
    // Searching backwards from position 0 can match only at the very start, so the usage has to be
    // the first thing printed.
    EXPECT_EQ(o.output.rfind("usage: quillmoor", 0), 0u) << o.output;
    EXPECT_EQ(o.output.find("unknown option"), std::string::npos);
    EXPECT_EQ(RunGame("", "--no-such-flag").code, 2);
}

TEST(CommandLineTest, WithoutADisplayTheGameSaysSoInsteadOfRunningUnseen) {
    const Outcome o = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy", "--scene Map0");
    EXPECT_NE(o.code, 0);
    EXPECT_NE(o.output.find("no display"), std::string::npos) << o.output;
}

TEST(CommandLineTest, LookingForASoundDeviceLeavesTheSoundLibrariesQuiet) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Whatever this machine has for sound: only the game's own lines, none from ALSA or PulseAudio.
    const Outcome o =
        RunGame("env -u SDL_AUDIODRIVER", "--scene Map0 --screenshot /dev/null --at 0.1 --window 320x200");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("ALSA lib"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("XDG_RUNTIME_DIR"), std::string::npos) << o.output;
}

TEST(CommandLineTest, AHeadlessReportWithoutASeedNamesTheSeedItDrew) {
    const Outcome o = RunGame("", "--headless --autoplay --report json --scene Map0 --seconds 1");
    ASSERT_EQ(o.code, 0) << o.output;
    const auto at = o.output.find("\"seed\":");
    ASSERT_NE(at, std::string::npos) << o.output;
    // Seven is the length of the quoted key with its colon, so the digits must follow without a
    // space. With the key at 10 and a seed of 42, the digits start at 17, the first other
    // character is at 19, and 19 - 10 - 7 takes two.
    const Outcome again =
        RunGame("", "--headless --autoplay --report json --scene Map0 --seconds 1 --seed " +
                        o.output.substr(at + 7, o.output.find_first_not_of("0123456789", at + 7) - at - 7));
    EXPECT_EQ(again.output, o.output);
}

TEST(CommandLineTest, NumbersOutOfRangeAreUsageErrorsNamingTheOption) {
    // Each pair holds the arguments and the text the complaint must contain. Several sit just past
    // a limit: 1e39 is more than a float holds, 18446744073709551616 is 2^64, one more than 64
    // bits hold, and 4294967297 is 2^32 + 1.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"--headless --seconds inf", "--seconds"},
        {"--headless --seconds nan", "--seconds"},
        {"--headless --seconds -5", "--seconds"},
        {"--headless --seconds 0", "--seconds"},
        {"--headless --seconds 1e39", "--seconds"},
        {"--headless --seconds 1e30", "--seconds"},  // more frames than the counter holds
        {"--headless --seconds 10s", "--seconds"},
        {"--headless --seconds ''", "--seconds"},
        {"--headless --seed -1", "--seed"},
        {"--headless --seed 18446744073709551616", "--seed"},
        {"--headless --seed 1.5", "--seed"},
        {"--headless --difficulty 3", "--difficulty"},
        {"--headless --difficulty -1", "--difficulty"},
        {"--headless --difficulty 4294967297", "--difficulty"},  // would wrap round to 1
        {"--screenshot x.png --at inf", "--at"},
        {"--screenshot x.png --at -1", "--at"},
        {"--window 100x100", "--window's width"},
        {"--window 1280x720junk", "--window's height"},
        {"--window 99999999999x720", "--window's width"},
        {"--window 1280", "--window"},
        {"--headless --speed 3", "--speed"},
        {"--headless --speed 0", "--speed"},
        {"--headless --speed -1", "--speed"},
        {"--headless --speed 2x", "--speed"},
        {"--headless --speed ''", "--speed"},
        {"--headless --speed", "--speed"},
        {"--headless --replay", "--replay"},
        {"--headless --replay some.qmr --seed 3", "--replay"},
        {"--replay some.qmr --scene Map1", "--replay"},
    };
    for (const auto& [arguments, option] : bad) {
        SCOPED_TRACE(arguments);
        const Outcome o = RunGame("SDL_AUDIODRIVER=dummy", arguments);
        EXPECT_EQ(o.code, 2) << o.output;
        EXPECT_NE(o.output.find(option), std::string::npos) << o.output;
        EXPECT_NE(o.output.find("usage:"), std::string::npos) << o.output;
    }
    // The accepted side of the limits above: 2^64 - 1 is the largest seed, and difficulty 2 is the
    // last before the refused 3.
    const Outcome good =
        RunGame("", "--headless --seconds 0.5 --seed 18446744073709551615 --difficulty 2 --report json");
    EXPECT_EQ(good.code, 0) << good.output;
}

TEST(CommandLineTest, AHeadlessMatchReportsTheSameAtEveryGameSpeed) {
    const std::string match = "--headless --autoplay --report json --scene Map1 --seed 5 --seconds 40";
    const Outcome normal = RunGame("", match);
    ASSERT_EQ(normal.code, 0) << normal.output;
    for (const char* speed : {"0.5", "2", "4"}) {
        SCOPED_TRACE(speed);
        const Outcome o = RunGame("", match + " --speed " + speed);
        EXPECT_EQ(o.code, 0) << o.output;
        // The whole output is compared, so the report must not mention the speed it was run at.
        EXPECT_EQ(o.output, normal.output);
    }
}

}  // namespace
