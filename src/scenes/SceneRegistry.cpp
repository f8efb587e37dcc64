/*
 * Loads the game's data files into state shared by the whole file and registers a builder for each
 * scene. The maps and skins are read before the achievements and start settings, whose loaders are
 * handed map counts, skin codes and scene names. The builders share one skin catalogue, so a
 * change made through it in one scene is there in the next.
 */
#include "scenes/SceneRegistry.h"

#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/physics/LayerMask.h"
#include "menus/StartSettings.h"
#include "news/NewsSettings.h"
#include "progress/AchievementsDatabase.h"
#include "progress/ShopDatabase.h"
#include "scenes/MatchScene.h"
#include "scenes/ShopScene.h"
#include "scenes/StageSelectScene.h"
#include "scenes/StartScene.h"
#include "scenes/Templates.h"
#include "scenes/TutorialScene.h"

namespace scenes {

using PlayScene::MapCatalog;
using PlayScene::MapInfo;

namespace {
// Empty, and the pointers below null, until RegisterScenes has run.
std::vector<MapInfo> g_maps;
Firestore::NewsSettings g_news;
std::shared_ptr<Shop::ShopDatabase> g_skins;
std::shared_ptr<const Start::AchievementsDatabase> g_achievements;
}  // namespace

const std::vector<MapInfo>& Maps() { return g_maps; }
const std::shared_ptr<Shop::ShopDatabase>& Skins() { return g_skins; }
const std::shared_ptr<const Start::AchievementsDatabase>& Achievements() { return g_achievements; }

void DefineLayers() {
    engine::LayerMask::Define(8, "GameBoard");
    engine::LayerMask::Define(9, "Outpost");
    engine::LayerMask::Define(10, "PlayerPieces");
    engine::LayerMask::Define(11, "EnemyPieces");
    // The menus' own: pictures filmed off the set, and the backdrop filmed by a camera of its own.
    engine::LayerMask::Define(12, "Pictures");
    engine::LayerMask::Define(13, "Backdrop");
}

void RegisterScenes(const std::filesystem::path& dataFolder) {
    DefineLayers();
    g_maps = MapCatalog::Load(dataFolder / "maps.json", "data/maps.json");
    auto skins =
        std::make_shared<Shop::ShopDatabase>(Shop::ShopDatabase::Load(dataFolder / "skins.json", "data/skins.json"));
    skins->SetTemplateFactory(&Templates::Piece);
    // The goals get the number of maps and the code of each skin: five maps and two skins give the
    // count 5 and two codes.
    Start::AchievementsDatabase::Context goals{{}, static_cast<int32_t>(g_maps.size())};
    for (const Shop::ShopItem& skin : skins->items) goals.skinCodes.push_back(skin.code);
    g_achievements = std::make_shared<const Start::AchievementsDatabase>(
        Start::AchievementsDatabase::Load(dataFolder / "achievements.json", goals, "data/achievements.json"));
    g_skins = skins;
    g_news = Firestore::NewsSettings::Load(dataFolder / "news.json", "data/news.json");
    // std::getenv returns null when the variable is not set, so OverrideUrl has to accept null.
    g_news.OverrideUrl(std::getenv(Firestore::NewsSettings::kUrlVariable.c_str()));
    std::vector<std::string> mapScenes;
    for (const MapInfo& map : g_maps) mapScenes.push_back(map.scene);
    const auto start = Start::StartSettings::Load(dataFolder / "start.json", "data/start.json", mapScenes);
    // The locals are captured by value because they are gone by the time a scene is built; g_maps
    // and g_news live as long as the program and need no capture.
    engine::SceneManager::Register(
        "Start", [skins, start](engine::Scene& scene) { StartScene::Build(scene, g_maps, skins, start, g_news); });
    engine::SceneManager::Register("StageSelect",
                                   [skins](engine::Scene& scene) { StageSelectScene::Build(scene, g_maps, skins); });
    engine::SceneManager::Register("Shop", [skins](engine::Scene& scene) { ShopScene::Build(scene, skins); });
    engine::SceneManager::Register("Tutorial", [skins](engine::Scene& scene) { TutorialScene::Build(scene, skins); });
    // Each builder keeps its own copy of the map, since the loop's reference points into g_maps,
    // which another registration replaces.
    for (const MapInfo& map : g_maps)
        engine::SceneManager::Register(map.scene,
                                       [map, skins](engine::Scene& scene) { MatchScene::Build(scene, map, skins); });
}

}  // namespace scenes
