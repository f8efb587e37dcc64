#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Start {

// The start screen's authored values, from data/start.json: the privacy policy's address and the
// backdrop match (which map it plays on, how much of it the camera takes in, how often its bots decide).
struct StartSettings {
    std::string privacyPolicy;  // a secure web address
    std::string backdropScene;  // one of the map scenes
    float backdropOrthographicSize = 6.0f;
    int32_t coolDown = 1;

    // Reads and checks the file against the map scenes there are; a fault stops with an engine::Error
    // naming the file and the field.
    static StartSettings Load(const std::filesystem::path& path, const std::string& source,
                              const std::vector<std::string>& mapScenes);
    static StartSettings Parse(const std::string& text, const std::string& source,
                               const std::vector<std::string>& mapScenes);
};

}  // namespace Start
