// Data files that parse but cannot make a game: the program stops before any match with exit code 1 and
// a message naming the file and the field.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mapgen/MapCatalog.h"
#include "mapgen/OutpostCapacity.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened reads as empty text, so an absent error file shows up as a message
// that does not match.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One hole: how the real file is spoilt (as a document, or as text for what a document cannot hold).
struct BadFile {
    const char* name;
    const char* file;  // the data file's name
    // Each case sets one of the two functions and leaves the other null. A repeated key needs the
    // text form, because a parsed object holds a key once.
    std::function<void(json&)> spoil;
    std::function<void(std::string&)> spoilText;
    const char* says;  // the start of the message after "quillmoor: "
};

// Changes the first match only, so the index in the expected message depends on where the shipped
// file first has that text. The assertion leaves just this function, but still fails the test, so
// a changed data file cannot turn a case into an unspoilt run.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(BadDataFileTest, EachHoleStopsTheProgramNamingTheFileAndTheField) {
    const std::vector<BadFile> cases = {
        {"more outposts than around the centre fit", "maps.json", [](json& d) { d["maps"][0]["aroundCenter"] = true; },
         nullptr, "data/maps.json: maps[0].outposts: the hexagon board around its centre holds at most"},
        {"more outposts than the board holds", "maps.json", [](json& d) { d["maps"][1]["outposts"] = 60; }, nullptr,
         "data/maps.json: maps[1].outposts: the square board holds at most"},
        {"all bases at one point", "maps.json",
         [](json& d) {
             // The message is expected at base 1, the first that has an earlier base to be too
             // close to.
             for (auto& b : d["maps"][2]["bases"]) b = json::array({0.0, -6.0});
         },
         nullptr, "data/maps.json: maps[2].bases[1]: stands so close to base 0"},
        {"a base inside the radius but off the triangle", "maps.json",
         [](json& d) {
             d["maps"][2]["bases"][0] = json::array({0.0, 8.0});
         },
         nullptr, "data/maps.json: maps[2].bases[0]: lies off the board"},
        {"a key twice", "maps.json", nullptr,
         [](std::string& t) { Replace(t, "\"outposts\": 20,", "\"outposts\": 20, \"outposts\": 5,"); },
         "data/maps.json: maps[0].outposts: appears twice"},
        {"a misspelt field", "maps.json",
         [](json& d) {
             // Erasing the right key as well makes this a true misspelling; the message must name
             // the unknown key, not the absent one.
             d["maps"][3].erase("aroundCenter");
             d["maps"][3]["aroundCentre"] = true;
         },
         nullptr, "data/maps.json: maps[3].aroundCentre: is not a known field"},
        {"a misspelt camera field", "maps.json", [](json& d) { d["maps"][0]["camera"]["zoom"] = 2; }, nullptr,
         "data/maps.json: maps[0].camera.zoom: is not a known field"},
        {"a skin key twice", "skins.json", nullptr,
         [](std::string& t) { Replace(t, "\"price\": 40,", "\"price\": 40, \"price\": 0,"); },
         "data/skins.json: items[1].price: appears twice"},
        {"a misspelt skin field", "skins.json", [](json& d) { d["items"][2]["prize"] = 5; }, nullptr,
         "data/skins.json: items[2].prize: is not a known field"},
        {"a misspelt news setting", "news.json", [](json& d) { d["timeOutSeconds"] = 3; }, nullptr,
         "data/news.json: timeOutSeconds: is not a known field"},
        {"a misspelt achievement field", "achievements.json", [](json& d) { d["items"][0]["rewards"] = 5; }, nullptr,
         "data/achievements.json: items[0].rewards: is not a known field"},
        {"a figure style there is none of", "skins.json", [](json& d) { d["items"][1]["figureStyle"] = "pirate"; },
         nullptr, "data/skins.json: items[1]: skin AB: figureStyle \"pirate\""},
    };
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("quillmoor-baddata-" + std::to_string(::getpid()));
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing, so neither a file spoilt earlier nor an old error message
        // can decide its result.
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "store");
        // All data files are copied and only the named one is altered, which ties the failure to
        // that file.
        for (const auto& entry : fs::directory_iterator(QUILLMOOR_DATA)) {
            const std::string name = entry.path().filename().string();
            std::string text = ReadText(entry.path());
            if (name == c.file) {
                if (c.spoil) {
                    json document = json::parse(text);
                    c.spoil(document);
                    text = document.dump(2);
                }
                if (c.spoilText) c.spoilText(text);
            }
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the program starts.
            std::ofstream(folder / "data" / name) << text;
        }
        const fs::path errors = folder / "stderr.txt";
        // The binary's path is joined as a string literal, so its macro must expand to one. The
        // quotes keep paths with spaces whole, and the separate store folder gives each run an
        // empty one.
        const std::string command = "QUILLMOOR_DATA_DIR='" + (folder / "store").string() +
                                    "' '" QUILLMOOR_BINARY "' --headless --seconds 1 --data '" +
                                    (folder / "data").string() + "' >/dev/null 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        // The exit code has a meaning only after a normal exit, so this is asserted first; a
        // failure here ends the test with the remaining cases not run.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string message = ReadText(errors);
        // Searches within the output, since `says` holds only the beginning of the message and
        // other text may surround it.
        EXPECT_NE(message.find(std::string("quillmoor: ") + c.says), std::string::npos) << message;
    }
    fs::remove_all(folder);
}

TEST(BadDataFileTest, TheShippedMapsAskForNoMoreOutpostsThanTheirBoardsHold) {
    for (const PlayScene::MapInfo& map : PlayScene::MapCatalog::Load(fs::path(QUILLMOOR_DATA) / "maps.json")) {
        const int room = PlayScene::OutpostCapacity::Count(map, 200);
        // Equal is enough: a map may fill its board completely. A failure names the scene and the
        // loop goes on to the other maps.
        EXPECT_GE(room, map.outposts) << map.scene;
        // Puts the counted room into the test report under the scene's name, so the margin can be
        // read even when the test passes.
        RecordProperty(map.scene + "_room", room);
    }
}

}  // namespace
