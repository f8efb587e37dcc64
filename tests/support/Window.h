#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/App.h"

namespace support {

// A fresh engine and a real window of that size for window tests (under Xvfb in CI, never a real
// speaker), or null with the reason when no window can be opened; the caller skips then.
std::unique_ptr<engine::App> OpenWindow(int width, int height, std::string& why);

// Pictures a window test keeps for the docs when QUILLMOOR_SHOTS names a folder: its window then has the
// program's size, 1280 x 720, else the reference 800 x 450.
class Shots {
public:
    Shots();
    bool on() const { return !_folder.empty(); }
    std::unique_ptr<engine::App> OpenWindow(std::string& why) const;
    // Writes the frame's RGBA pixels (rows from the bottom up) as `name` in the folder, when it is on.
    void Keep(const std::string& name, const engine::App& app, const std::vector<uint8_t>& pixels) const;

private:
    std::string _folder;
};

}  // namespace support
