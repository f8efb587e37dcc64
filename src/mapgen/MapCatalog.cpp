/*
 * Turns the JSON map list into MapInfo records and stops at the first fault it meets. Load and
 * Parse differ in where the text comes from; both end in Read, which walks the entries in order
 * and fills one MapInfo at a time. The fields are read in order of need: the layout sets the
 * alliance count, the base checks use the outline, and the outpost check uses the layout, radius,
 * bases and aroundCenter.
 */
#include "mapgen/MapCatalog.h"

#include "mapgen/OutpostCapacity.h"
#include "progress/DataFile.h"

namespace PlayScene {
namespace {

engine::vec3 Vec3(const Global::JsonField& f) {
    auto e = f.Elements(3, 3);
    return {e[0].Float(), e[1].Float(), e[2].Float()};
}

BoardShape Layout(const Global::JsonField& f) {
    const std::string s = f.String();
    if (s == "hexagon") return BoardShape::Hexagon;
    if (s == "square") return BoardShape::Square;
    if (s == "triangle") return BoardShape::Triangle;
    f.Fail("must be \"hexagon\", \"square\" or \"triangle\", is \"" + s + "\"");
}

std::vector<MapInfo> Read(const Global::DataFile& file) {
    std::vector<MapInfo> maps;
    file.root().Only({"maps"});
    const auto list = file.root()["maps"].Elements(1, 100);
    for (size_t k = 0; k < list.size(); ++k) {
        const auto& m = list[k];
        m.Only({"scene", "name", "layout", "boardRadius", "bases", "outposts", "aroundCenter", "camera"});
        MapInfo info;
        info.scene = m["scene"].String();
        // Map numbers follow the carousel order; a map still being made may leave a gap.
        const int previous = maps.empty() ? -1 : maps.back().number;
        // The order of the tests matters: the size limit leaves one to three characters after
        // "Map" and the digit test proves them numeric, so std::stoi can neither throw nor
        // overflow. The last test also stores the number. "Map12" gives 12, and "Map0" passes as a
        // first entry because previous is then -1.
        if (info.scene.rfind("Map", 0) != 0 || info.scene.size() < 4 || info.scene.size() > 6 ||
            info.scene.find_first_not_of("0123456789", 3) != std::string::npos ||
            (info.number = std::stoi(info.scene.substr(3))) <= previous)
            m["scene"].Fail("must be \"Map\" and a number above " + std::to_string(previous) + ", is \"" + info.scene +
                            "\"");
        info.layout = Layout(m["layout"]);
        const int n = AllianceCount(info.layout);
        info.name = m["name"].NonEmptyString(40);
        for (char digit : {'3', '4', '6'}) {
            const bool has = info.name.find(digit) != std::string::npos;
            // Fails when a digit is present but not expected, or expected but absent. With n = 4,
            // a name holding 4 passes, and one holding both 4 and 3 fails on the 3.
            if (has != (digit == '0' + n))
                m["name"].Fail(std::string("must hold the digit ") + char('0' + n) +
                               " of its alliance count and no other of 3, 4 and 6");
        }
        info.boardRadius = m["boardRadius"].Float(2.0f, 15.0f);
        for (const auto& b : m["bases"].Elements(static_cast<size_t>(n), static_cast<size_t>(n))) {
            auto xz = b.Elements(2, 2);
            const engine::vec3 p(xz[0].Float(), 0.0f, xz[1].Float());
            // OnBoard reads the layout and boardRadius from the half-filled info, so both must be
            // set before this loop.
            if (!OutpostCapacity::OnBoard(info, p, OutpostCapacity::kSpawnRadius))
                b.Fail("lies off the board (its spawn area must be inside the board's outline)");
            // Two base floors must not overlap: their pieces would spawn into each other's base.
            for (size_t other = 0; other < info.bases.size(); ++other)
                if (glm::length(p - info.bases[other]) < 2.0f * OutpostCapacity::kBaseFloor)
                    b.Fail("stands so close to base " + std::to_string(other) + " that their floors overlap");
            info.bases.push_back(p);
        }
        info.aroundCenter = m["aroundCenter"].Bool();
        info.outposts = m["outposts"].Int(1, 60);
        // Count needs the finished base list and aroundCenter. The wanted number is also its cap,
        // so a smaller result means that a sector ran out of free cells.
        if (const int room = OutpostCapacity::Count(info, info.outposts); room < info.outposts)
            m["outposts"].Fail("the " + m["layout"].String() + " board" +
                               (info.aroundCenter ? " around its centre" : "") + " holds at most " +
                               std::to_string(room) + " outposts, asks for " + std::to_string(info.outposts));
        const auto cam = m["camera"];
        cam.Only({"offset", "rotation", "orthographicSize", "beyondBoard"});
        info.cameraOffset = Vec3(cam["offset"]);
        info.cameraRotation = Vec3(cam["rotation"]);
        // The view's outline on the board is worked out for a camera looking down at it.
        if (info.cameraRotation.x < 10.0f || info.cameraRotation.x > 90.0f)
            cam["rotation"].Fail("must look down on the board: its pitch (first angle) between 10 and 90 degrees");
        info.orthographicSize = cam["orthographicSize"].Float(1.0f, 10.0f);
        info.beyondBoard = cam["beyondBoard"].Float(0.0f, 0.25f);
        maps.push_back(std::move(info));
    }
    return maps;
}

}  // namespace

int AllianceCount(BoardShape layout) {
    switch (layout) {
        case BoardShape::Hexagon:
            return 6;
        case BoardShape::Square:
            return 4;
        case BoardShape::Triangle:
            return 3;
    }
    // Reached only by a value outside the enum.
    return 0;
}

std::vector<MapInfo> MapCatalog::Load(const std::filesystem::path& path, const std::string& source) {
    return Read(Global::DataFile::Read(path, source));
}

std::vector<MapInfo> MapCatalog::Parse(const std::string& text, const std::string& source) {
    return Read(Global::DataFile::Parse(text, source));
}

}  // namespace PlayScene
