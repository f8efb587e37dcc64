// Any text as an authored data file: the readers of the map list, the skin catalogue and the news
// settings either accept it or throw engine::Error; any other exception or a crash is a finding.
#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "mapgen/MapCatalog.h"
#include "news/NewsSettings.h"
#include "progress/DataFile.h"
#include "progress/ShopDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        PlayScene::MapCatalog::Parse(text, "maps.json");
    } catch (const engine::Error&) {
    }
    try {
        const Global::DataFile file = Global::DataFile::Parse(text, "skins.json");
        Shop::ShopDatabase::FromJson(file.root());
    } catch (const engine::Error&) {
    }
    try {
        const Global::DataFile file = Global::DataFile::Parse(text, "news.json");
        Firestore::NewsSettings::FromJson(file.root());
    } catch (const engine::Error&) {
    }
    return 0;
}
