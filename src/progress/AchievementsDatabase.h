#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progress/AchievementItem.h"

namespace Global {
class JsonField;
}

namespace Start {

// The achievement goals in display order. Content comes from data/achievements.json and never changes at
// run time; what the player has claimed lives in the preference store under each code.
class AchievementsDatabase {
public:
    static constexpr size_t kMaxItems = 256;
    static constexpr int32_t kMaxReward = 10000;
    static constexpr int32_t kMaxTarget = 100000;
    static constexpr int32_t kDifficultyCount = 3;

    std::vector<AchievementItem> items;

    // What a list is checked against: the codes already taken by the skin catalogue and the number of
    // maps (map numbers run from 0).
    struct Context {
        std::vector<std::string> skinCodes;
        int32_t mapCount = 0;
    };

    // data/achievements.json of the build.
    static std::filesystem::path DefaultPath();
    // Reads and checks a list. A bad file throws engine::Error naming the file and the field:
    // "data/achievements.json: items[3].mapNr: must be between 0 and 4, is 7". `source` names the file in
    // messages (the path as given when empty).
    static AchievementsDatabase Load(const std::filesystem::path& path, const Context& context,
                                     std::string source = {});
    // Checks a parsed document.
    static AchievementsDatabase FromJson(const Global::JsonField& root, const Context& context);
};

}  // namespace Start
