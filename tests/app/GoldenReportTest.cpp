#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RunProgram(const std::string& arguments, const fs::path& dataFolder) {
    const std::string command =
        "QUILLMOOR_DATA_DIR='" + dataFolder.string() + "' '" QUILLMOOR_BINARY "' " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return out;
}

// A seeded match is the same match on every build: this report was written by the program itself, and any
// change that plays a seed differently shows here. A change meant to alter the match writes it anew, after a
// look at what changed: quillmoor --headless --autoplay --report json --scene Map0 --seed 1 >
// tests/golden/map0_seed1.json
TEST(GoldenReportTest, ASeededMap0MatchPlaysExactlyAsRecorded) {
    const fs::path golden = fs::path(__FILE__).parent_path().parent_path() / "golden" / "map0_seed1.json";
    ASSERT_TRUE(fs::exists(golden)) << golden;
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-golden-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string report = RunProgram("--headless --autoplay --report json --scene Map0 --seed 1", folder);
    EXPECT_EQ(report, ReadAll(golden));
    fs::remove_all(folder);
}

}  // namespace
