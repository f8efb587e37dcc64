/*
 * Checks that the map catalogue accepts the shipped map data and refuses a broken entry with an
 * error that points at the faulty field. The refusal test starts from one valid map, replaces a
 * single top-level field, and passes the document through Parse as text. ErrorOf turns the outcome
 * into a string, so a success and a failure can be compared in the same way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Error.h"
#include "mapgen/MapCatalog.h"

using PlayScene::MapCatalog;

namespace {

// Returns a fresh valid hexagon map, so a change made for one case can't leak into the next.
nlohmann::json GoodMap() {
    return nlohmann::json::parse(R"({
      "scene": "Map0", "name": "Six 6", "layout": "hexagon", "boardRadius": 8.0,
      "bases": [[0,-6],[-5,-3],[-5,3],[0,6],[5,3],[5,-3]], "outposts": 20, "aroundCenter": false,
      "camera": {"offset": [0,10,-10], "rotation": [45,0,0], "orthographicSize": 4, "beyondBoard": 0.2}
    })");
}

// Wraps the map as the only array element, which is why the expected paths start with maps[0]. An
// empty result means that Parse accepted it; exceptions other than engine::Error escape and fail
// the test.
std::string ErrorOf(const nlohmann::json& map) {
    nlohmann::json doc;
    doc["maps"] = nlohmann::json::array({map});
    try {
        MapCatalog::Parse(doc.dump());
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

TEST(MapCatalogTest, TheShippedMapsLoadInCarouselOrder) {
    const auto maps = MapCatalog::Load(std::string(QUILLMOOR_DATA) + "/maps.json");
    ASSERT_GE(maps.size(), 1u);
    for (size_t k = 0; k < maps.size(); ++k) {
        EXPECT_EQ(maps[k].scene, "Map" + std::to_string(maps[k].number));
        // Numbers must rise strictly: gaps are accepted, duplicates are not.
        if (k > 0) EXPECT_GT(maps[k].number, maps[k - 1].number);
        EXPECT_EQ(maps[k].alliances(), PlayScene::AllianceCount(maps[k].layout));
    }
    EXPECT_EQ(maps[0].outposts, 20);
}

TEST(MapCatalogTest, ABrokenMapNamesTheFileAndTheField) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    // The cases mix wrong types, values that disagree with the layout, missing keys and values out
    // of range. An empty camera is reported by its offset, and a beyondBoard of 0.6 is refused
    // where 0.2 passes.
    const std::vector<Case> cases = {
        {"scene", "Mapx", "maps[0].scene"},
        {"layout", "circle", "maps[0].layout"},
        {"name", "Four 4", "maps[0].name"},
        {"name", "Six 6 of 3", "maps[0].name"},
        {"boardRadius", "big", "maps[0].boardRadius"},
        {"bases", nlohmann::json::array({{0, 0}}), "maps[0].bases"},
        {"outposts", 2.5, "maps[0].outposts"},
        {"camera", nlohmann::json::object(), "maps[0].camera.offset"},
        {"camera", nlohmann::json::parse(R"({"offset": [0,10,-10], "rotation": [0,0,0], "orthographicSize": 4,
                                             "beyondBoard": 0.2})"),
         "maps[0].camera.rotation"},
        {"camera", nlohmann::json::parse(R"({"offset": [0,10,-10], "rotation": [45,0,0], "orthographicSize": 4,
                                             "beyondBoard": 0.6})"),
         "maps[0].camera.beyondBoard"},
        {"camera", nlohmann::json::parse(R"({"offset": [0,10,-10], "rotation": [45,0,0], "orthographicSize": 4})"),
         "maps[0].camera.beyondBoard"},
    };
    for (const auto& c : cases) {
        auto map = GoodMap();
        map[c.field] = c.value;
        const std::string error = ErrorOf(map);
        EXPECT_NE(error.find("data/maps.json"), std::string::npos) << c.field << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.field << ": " << error;
    }
    // The unchanged map must pass, or the refusals above could come from something other than the
    // replaced field.
    EXPECT_EQ(ErrorOf(GoodMap()), "");
}

}  // namespace
