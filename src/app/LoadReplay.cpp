/*
 * Reads a replay file and refuses one whose scene or skins this build does not have; CheckReplay
 * also works alone, for a caller that reads the file before the scenes are registered.
 */
#include "app/LoadReplay.h"

#include <algorithm>

#include "control/ReplaySession.h"
#include "engine/core/Error.h"
#include "scenes/SceneRegistry.h"

namespace app {

std::shared_ptr<const Global::Replay> LoadReplay(const std::filesystem::path& file) {
    auto replay = std::make_shared<Global::Replay>(Global::Replay::Load(file));
    CheckReplay(*replay, file);
    return replay;
}

void CheckReplay(const Global::Replay& replay, const std::filesystem::path& file) {
    const auto& maps = scenes::Maps();
    if (std::none_of(maps.begin(), maps.end(), [&](const PlayScene::MapInfo& m) { return m.scene == replay.scene; }))
        throw engine::Error(file.string() + ": scene: \"" + replay.scene + "\" is none of this build's maps");
    // Without a catalogue only the scene is checked.
    if (const auto& skins = scenes::Skins()) Controller::ReplaySession::Check(replay, file.string(), *skins);
}

}  // namespace app
