#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

Outcome RunGame(const std::string& environment, const std::string& arguments) {
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-cli-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string command = "QUILLMOOR_DATA_DIR='" + folder.string() + "' " + environment + " '" QUILLMOOR_BINARY "' " +
                                arguments + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) o.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(folder);
    return o;
}

TEST(CommandLineTest, HelpPrintsTheUsageAndSucceeds) {
    const Outcome o = RunGame("", "--help");
    EXPECT_EQ(o.code, 0);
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
    const Outcome o = RunGame("env -u SDL_AUDIODRIVER", "--scene Map0 --screenshot /dev/null --at 0.1 --window 320x200");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("ALSA lib"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("XDG_RUNTIME_DIR"), std::string::npos) << o.output;
}

TEST(CommandLineTest, AHeadlessReportWithoutASeedNamesTheSeedItDrew) {
    const Outcome o = RunGame("", "--headless --autoplay --report json --scene Map0 --seconds 1");
    ASSERT_EQ(o.code, 0) << o.output;
    const auto at = o.output.find("\"seed\":");
    ASSERT_NE(at, std::string::npos) << o.output;
    const Outcome again = RunGame("", "--headless --autoplay --report json --scene Map0 --seconds 1 --seed " +
                                      o.output.substr(at + 7, o.output.find_first_not_of("0123456789", at + 7) - at - 7));
    EXPECT_EQ(again.output, o.output);
}

}  // namespace
