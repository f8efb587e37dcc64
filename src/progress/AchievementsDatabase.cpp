/*
 * Reads the list of goals and checks each entry against the limits, the other entries and the
 * caller's context of skins and maps. Load parses the file and hands its root to FromJson, which
 * throws at the first fault, so a returned list has passed every check. The order of the file is
 * kept.
 */
#include "progress/AchievementsDatabase.h"

#include <algorithm>
#include <array>
#include <set>

#include "progress/DataFile.h"
#include "progress/JsonField.h"
#include "progress/PlayerPrefsManager.h"

#ifndef QUILLMOOR_DATA
#define QUILLMOOR_DATA "data"
#endif

namespace Start {
namespace {

// Holds addresses, not copies, so the kinds are spelled in one place only. A new kind has to be
// added here before FromJson accepts it.
const std::array<const std::string*, 4> kKinds = {&AchievementItem::kDifficultyWin, &AchievementItem::kMapWin,
                                                  &AchievementItem::kHeroCount, &AchievementItem::kTotalWin};

std::string KindList() {
    std::string out;
    for (const std::string* kind : kKinds) out += (out.empty() ? "\"" : ", \"") + *kind + "\"";
    return out;
}

// A number in 0 .. count - 1. The kind that counts by it must give it; the others may leave it out, but a
// value written anyway must still be in range.
int32_t Index(const Global::JsonField& entry, const std::string& field, bool used, int32_t count) {
    // Indexing throws when the field is missing, while the getter with a fallback gives 0. With a
    // count of 5 both accept 0 to 4.
    return used ? entry[field].Int(0, count - 1) : entry.Int(field, 0, 0, count - 1);
}

}  // namespace

std::filesystem::path AchievementsDatabase::DefaultPath() {
    return std::filesystem::path(QUILLMOOR_DATA) / "achievements.json";
}

AchievementsDatabase AchievementsDatabase::Load(const std::filesystem::path& path, const Context& context,
                                                std::string source) {
    // Must outlive the call below, because the fields point into its JSON.
    Global::DataFile file = Global::DataFile::Read(path, std::move(source));
    return FromJson(file.root(), context);
}

AchievementsDatabase AchievementsDatabase::FromJson(const Global::JsonField& root, const Context& context) {
    // With no maps the allowed range would be 0 to -1, and the error would blame an item for a
    // fault of the context.
    if (context.mapCount < 1) root.Fail("cannot be checked without the maps");
    // As a set it also drops repeated codes, so its size below counts distinct skins.
    const std::set<std::string> skins(context.skinCodes.begin(), context.skinCodes.end());
    AchievementsDatabase db;
    std::set<std::string> codes;
    root.Only({"items"});
    for (const Global::JsonField& entry : root["items"].Elements(1, kMaxItems)) {
        entry.Only({"code", "title", "reward", "conditionCode", "conditionValue", "difficulty", "mapNr"});
        AchievementItem item;
        item.title = entry["title"].NonEmptyString(60);

        // Every code is a key of the one preference store, beside the fixed keys and the skins' codes.
        const Global::JsonField code = entry["code"];
        item.code = code.NonEmptyString(32);
        if (Global::PlayerPrefsManager::IsFixedKey(item.code))
            code.Fail("\"" + item.code + "\" is a reserved preference key");
        if (skins.count(item.code)) code.Fail("\"" + item.code + "\" is the code of a skin");
        // The insert reports false when the code is already there, so the later of two equal items
        // is the one named.
        if (!codes.insert(item.code).second) code.Fail("\"" + item.code + "\" is used by an earlier item");

        item.reward = entry["reward"].Int(1, kMaxReward);

        const Global::JsonField kind = entry["conditionCode"];
        item.conditionCode = kind.String();
        if (std::none_of(kKinds.begin(), kKinds.end(), [&](const std::string* k) { return *k == item.conditionCode; }))
            kind.Fail("must be one of " + KindList() + ", is \"" + item.conditionCode + "\"");

        const Global::JsonField target = entry["conditionValue"];
        item.conditionValue = target.Int(1, kMaxTarget);
        const int32_t skinCount = static_cast<int32_t>(skins.size());
        // Such a goal could not be met: with 8 skins a target of 8 passes and 9 is refused.
        if (item.conditionCode == AchievementItem::kHeroCount && item.conditionValue > skinCount)
            target.Fail("asks for " + std::to_string(item.conditionValue) + " skins, the catalogue has " +
                        std::to_string(skinCount));

        // Both numbers are read for every kind, so a stray "mapNr" of 7 on a "totalwin" item still
        // fails when there are 5 maps.
        item.mapNr = Index(entry, "mapNr", item.conditionCode == AchievementItem::kMapWin, context.mapCount);
        item.difficulty =
            Index(entry, "difficulty", item.conditionCode == AchievementItem::kDifficultyWin, kDifficultyCount);
        db.items.push_back(std::move(item));
    }
    return db;
}

}  // namespace Start
