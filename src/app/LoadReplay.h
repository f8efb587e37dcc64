#pragma once
#include <filesystem>
#include <memory>

#include "progress/Replay.h"

namespace app {

// A replay file given to the program, read and checked against this build: its scene must be one of the
// build's maps and its skins in the catalogue. The scenes must be registered. Throws engine::Error naming
// the file and what is wrong with it; nothing is written or changed either way.
std::shared_ptr<const Global::Replay> LoadReplay(const std::filesystem::path& file);
// The checks against the build alone, for a replay already read from `file`.
void CheckReplay(const Global::Replay& replay, const std::filesystem::path& file);

}  // namespace app
