/*
 * Works out the coins for a win by turning a scene name into a map number and looking that up with
 * the difficulty in a fixed table. Unknown scenes, maps and difficulties all end as a reward of 0.
 */
#include "progress/RewardDatabase.h"

#include <charconv>

#include "engine/core/SceneManager.h"
#include "progress/StaticInformation.h"

namespace Global {

const std::map<int32_t, RewardDatabase::Row>& RewardDatabase::Rewards() {
    static const std::map<int32_t, Row> rewards{
        {0, {20, 35, 50}}, {1, {35, 55, 75}}, {2, {35, 55, 75}}, {3, {15, 30, 45}}, {4, {15, 30, 45}},
    };
    return rewards;
}

std::optional<int32_t> RewardDatabase::MapNumberOf(const std::string& sceneName) {
    std::string digits;
    // Digits are joined across other characters, so "Map3_2" reads as 32, not 3.
    for (char c : sceneName)
        if (c >= '0' && c <= '9') digits.push_back(c);
    if (digits.empty()) return std::nullopt;
    int32_t number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

int32_t RewardDatabase::GetReward() {
    auto map = MapNumberOf(engine::SceneManager::activeSceneName());
    if (!map) return 0;
    return GetReward(*map, StaticInformation::difficulty);
}

int32_t RewardDatabase::GetReward(int32_t index, int32_t difficulty) {
    const auto& rewards = Rewards();
    auto it = rewards.find(index);
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (it == rewards.end() || difficulty < 0 || difficulty >= static_cast<int32_t>(it->second.size())) return 0;
    return it->second[static_cast<size_t>(difficulty)];
}

}  // namespace Global
