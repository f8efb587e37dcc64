/*
 * Gives a test its own data folder and returns the game's static state to a fresh start. The
 * process id in the folder's name keeps test programs running side by side apart; within one
 * process, two live objects need different tags.
 */
#include "support/GameData.h"

#include <unistd.h>

#include <cstdlib>

#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace support {

GameData::GameData(const std::string& tag) {
    _folder = std::filesystem::temp_directory_path() / ("quillmoor-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
    // Comes last, once the folder is empty and the variable names it.
    Restart();
}

void GameData::Restart() {
    Global::PlayerPrefsManager::Reset();
    Global::StaticInformation::Reset();
    scenes::RegisterScenes();
}

GameData::~GameData() {
    Global::PlayerPrefsManager::Reset();
    std::filesystem::remove_all(_folder);
}

}  // namespace support
