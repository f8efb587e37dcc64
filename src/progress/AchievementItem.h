#pragma once
#include <cstdint>
#include <string>

namespace Start {

// One authored goal of the achievements list, as written in data/achievements.json.
class AchievementItem {
public:
    // The kinds of goal, by what they count.
    static inline const std::string kDifficultyWin = "difficultywin";  // wins at `difficulty`
    static inline const std::string kMapWin = "mapwin";                // wins on map `mapNr`
    static inline const std::string kHeroCount = "herocount";          // owned skins, the default one included
    static inline const std::string kTotalWin = "totalwin";            // wins at every difficulty together

    std::string title;           // shown on the row
    std::string code;            // identity; also the preference key of its claimed flag
    int32_t reward = 0;          // coins paid once, on claiming
    std::string conditionCode;   // one of the kinds above
    int32_t conditionValue = 0;  // the target: met when the count reaches it
    int32_t mapNr = 0;           // counted by "mapwin"
    int32_t difficulty = 0;      // counted by "difficultywin"
};

}  // namespace Start
