/*
 * Runs the built program through the shell, has it write a PNG of a seeded board, and judges the
 * picture by its bytes and its number of distinct colours. One test makes the same picture twice
 * and compares the files; the other saves a quality setting to a data folder before each launch
 * and compares the two results. The program is a separate process, so folders, environment
 * variables and command-line options are all that pass between it and the tests. Both tests are
 * skipped where SDL video cannot start.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "progress/PlayerPrefsManager.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so two missing files would
// compare equal; the caller decodes the first file before it compares.
std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The video subsystem is shut down again at once, so this process holds no display while the
// program opens its own window.
bool CanOpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// The program's screenshot of the board at `at` seconds, with the data folder given; its pixels.
std::vector<unsigned char> Shoot(const fs::path& data, const fs::path& file, const std::string& at) {
    // Single quotes keep paths with spaces whole in the shell, so a path must not contain one
    // itself. QUILLMOOR_BINARY is joined to its neighbours by the preprocessor and has to be a
    // string literal.
    const std::string command = "QUILLMOOR_DATA_DIR='" + data.string() +
                                "' SDL_AUDIODRIVER=dummy '" QUILLMOOR_BINARY "' --scene Map0 --seed 3 --screenshot '" +
                                file.string() + "' --at " + at + " --window 480x270 >/dev/null 2>&1";
    // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failed run
    // with no file, the caller gets an empty vector.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, channels = 0;
    // The last argument forces three channels whatever the file holds, so the buffer is w * h * 3
    // bytes: 388800 for 480x270.
    stbi_uc* image = stbi_load(file.c_str(), &w, &h, &channels, 3);
    if (!image) return {};
    std::vector<unsigned char> out(image, image + w * h * 3);
    stbi_image_free(image);
    return out;
}

// The program's own screenshot: a windowed run of fixed frames, read back after rendering.
TEST(ScreenshotTest, ProgramWritesTheSamePictureOfTheBoardEveryRun) {
    if (!CanOpenWindow()) GTEST_SKIP() << "no display";
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-shot-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto shoot = [&](const std::string& name) {
        const fs::path file = folder / name;
        const std::string command = "QUILLMOOR_DATA_DIR='" + folder.string() +
                                    "' SDL_AUDIODRIVER=dummy '" QUILLMOOR_BINARY
                                    "' --scene Map0 --seed 3 --screenshot '" +
                                    file.string() + "' --at 0.5 --window 480x270 >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file;
    };
    const fs::path first = shoot("a.png"), second = shoot("b.png");

    int w = 0, h = 0, channels = 0;
    stbi_uc* image = stbi_load(first.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(image, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    // A board with bases and outposts, not a cleared screen: many colours.
    std::set<int> colours;
    // Each channel keeps its top five bits, so near-equal shades count once: (255, 128, 8) becomes
    // 31 << 10 | 16 << 5 | 1 = 32257.
    for (int i = 0; i < w * h; ++i)
        colours.insert((image[i * 3] >> 3) << 10 | (image[i * 3 + 1] >> 3) << 5 | image[i * 3 + 2] >> 3);
    stbi_image_free(image);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    fs::remove_all(folder);
}

// The player's stored quality shapes the very first frame: multisampled edges blend into colours a
// picture without them does not have.
TEST(ScreenshotTest, StoredQualityShapesTheFirstFrame) {
    if (!CanOpenWindow()) GTEST_SKIP() << "no display";
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-quality-" + std::to_string(::getpid()));
    std::set<int> colours[2];
    for (int i = 0; i < 2; ++i) {
        const int quality = i == 0 ? 0 : 2;
        const fs::path data = folder / std::to_string(quality);
        fs::create_directories(data);
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        const std::string previous = std::getenv("QUILLMOOR_DATA_DIR") ? std::getenv("QUILLMOOR_DATA_DIR") : "";
        ::setenv("QUILLMOOR_DATA_DIR", data.c_str(), 1);
        Global::PlayerPrefsManager::Reset();
        Global::PlayerPrefsManager::SetQuality(quality);
        // The quality has to be on disk before Shoot starts the program, which cannot see this
        // process's memory.
        ASSERT_TRUE(Global::PlayerPrefsManager::Save());
        Global::PlayerPrefsManager::Reset();
        ::setenv("QUILLMOOR_DATA_DIR", previous.c_str(), 1);
        const std::vector<unsigned char> image = Shoot(data, data / "first.png", "0.01");
        ASSERT_FALSE(image.empty());
        // All 24 bits count here, unlike in the test above, because blended edges may differ only
        // by slight shades.
        for (size_t p = 0; p + 2 < image.size(); p += 3)
            colours[i].insert(image[p] << 16 | image[p + 1] << 8 | image[p + 2]);
    }
    // More than a quarter extra is needed: 400 colours at quality 0 ask for at least 501 at
    // quality 2.
    EXPECT_GT(colours[1].size(), colours[0].size() + colours[0].size() / 4)
        << colours[0].size() << " colours at quality 0, " << colours[1].size() << " at 2";
    fs::remove_all(folder);
}

}  // namespace
