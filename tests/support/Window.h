#pragma once
#include <memory>
#include <string>

#include "engine/platform/App.h"

namespace support {

// A fresh engine and a real window of that size for window tests (under Xvfb in CI, never a real
// speaker), or null with the reason when no window can be opened; the caller skips then.
std::unique_ptr<engine::App> OpenWindow(int width, int height, std::string& why);

}  // namespace support
