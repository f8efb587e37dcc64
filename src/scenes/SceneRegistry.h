#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "mapgen/MapCatalog.h"

namespace Shop {
class ShopDatabase;
}
namespace Start {
class AchievementsDatabase;
}

namespace scenes {

// Names the game's physics layers: "GameBoard", "Outpost", "PlayerPieces" and "EnemyPieces", and the menus'
// "Pictures" and "Backdrop".
void DefineLayers();

// Reads the data files and registers every scene of the build: "Start" first, then "StageSelect", "Shop",
// Map0, Map1, ...
// A broken data file stops here with a message that names the file and the field.
void RegisterScenes(const std::filesystem::path& dataFolder = QUILLMOOR_DATA);

// The maps of the last registration, in carousel order.
const std::vector<PlayScene::MapInfo>& Maps();
// The skin catalogue and the achievement goals of the last registration.
const std::shared_ptr<Shop::ShopDatabase>& Skins();
const std::shared_ptr<const Start::AchievementsDatabase>& Achievements();

}  // namespace scenes
