#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool CanOpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// The program's own screenshot: a windowed run of fixed frames, read back after rendering.
TEST(ScreenshotTest, ProgramWritesTheSamePictureOfTheBoardEveryRun) {
    if (!CanOpenWindow()) GTEST_SKIP() << "no display";
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-shot-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto shoot = [&](const std::string& name) {
        const fs::path file = folder / name;
        const std::string command = "QUILLMOOR_DATA_DIR='" + folder.string() + "' SDL_AUDIODRIVER=dummy '" QUILLMOOR_BINARY
                                    "' --scene Map0 --seed 3 --screenshot '" + file.string() +
                                    "' --at 0.5 --window 480x270 >/dev/null 2>&1";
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
    for (int i = 0; i < w * h; ++i) colours.insert((image[i * 3] >> 3) << 10 | (image[i * 3 + 1] >> 3) << 5 | image[i * 3 + 2] >> 3);
    stbi_image_free(image);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    fs::remove_all(folder);
}

}  // namespace
