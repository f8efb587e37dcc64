#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace support {

// A preference store of the test's own in a fresh folder (QUILLMOOR_DATA_DIR), with fresh run state;
// the folder goes when the store does. The game's scenes open it on first use.
class ScratchStore {
public:
    explicit ScratchStore(const std::string& name) {
        _folder = std::filesystem::temp_directory_path() / ("quillmoor-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
    }
    ~ScratchStore() {
        Global::PlayerPrefsManager::Reset();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};

}  // namespace support
