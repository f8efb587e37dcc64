#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace PlayScene {

// The outline of a board and the lattice its outposts stand on.
enum class BoardShape { Hexagon, Square, Triangle };

// One playable map of data/maps.json, in carousel order.
struct MapInfo {
    std::string scene;
    int number = 0;    // the map number: the scene is "Map<number>"
    std::string name;  // display name; holds the digit of its alliance count
    BoardShape layout = BoardShape::Hexagon;
    float boardRadius = 8.0f;         // centre to corner of the board's outline
    std::vector<engine::vec3> bases;  // one per alliance, in colour order, at y = 0
    int outposts = 20;
    bool aroundCenter = false;
    engine::vec3 cameraOffset{0.0f};    // camera position relative to the player's base
    engine::vec3 cameraRotation{0.0f};  // Euler angles in degrees
    float orthographicSize = 4.0f;      // at the start, unless the board needs the view smaller
    float beyondBoard = 0.2f;           // the largest share of the view that may show what lies past the board

    int alliances() const { return static_cast<int>(bases.size()); }
};

// Number of alliances a layout plays: 6, 4 or 3.
int AllianceCount(BoardShape layout);

class MapCatalog {
public:
    // Reads and checks the file; a fault stops with an engine::Error naming the file and the field.
    static std::vector<MapInfo> Load(const std::filesystem::path& path, const std::string& source = "data/maps.json");
    static std::vector<MapInfo> Parse(const std::string& text, const std::string& source = "data/maps.json");
};

}  // namespace PlayScene
