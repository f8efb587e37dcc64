#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "progress/Replay.h"

namespace Global {

// The "replays" folder beside the saved progress, which keeps the replays of the last ten matches as
// "replay-<n>.qmr", n counting up. Only files of that name are ever read or deleted, and only there.
class ReplayFolder {
public:
    static constexpr size_t kKept = 10;

    static std::filesystem::path Path();
    // Our replays in the folder, oldest first.
    static std::vector<std::filesystem::path> Files();
    // Writes the replay under the next number, then deletes ours beyond the newest ten. Returns the file;
    // empty, with the reason, when it could not be written.
    static std::filesystem::path Save(const Replay& replay, std::string& error);
};

}  // namespace Global
