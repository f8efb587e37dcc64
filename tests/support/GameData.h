#pragma once
#include <filesystem>
#include <string>

namespace support {

// What a test of the real scenes starts from: a fresh preference store in a folder of its own, the static
// information as on a fresh start, and the game's scenes registered from the real data. The folder goes
// with the object.
class GameData {
public:
    explicit GameData(const std::string& tag);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::filesystem::path& folder() const { return _folder; }
    // The program starting again on the same disk: the store read afresh from the folder, which keeps
    // what was saved, and the static information and scenes as on a fresh start.
    void Restart();

private:
    std::filesystem::path _folder;
};

}  // namespace support
