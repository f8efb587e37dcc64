/*
 * Feeds achievement lists to AchievementsDatabase and checks what it reads and what it refuses.
 * The first tests use a small list written here and a fixed context of skin codes and map count;
 * each broken case changes one field of that list and compares the full error message. The last
 * test loads the shipped skins and maps, builds the context from them, and then checks that the
 * shipped achievements cover every kind, difficulty and map.
 */
#include "progress/AchievementsDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Error.h"
#include "progress/DataFile.h"
#include "progress/DataFileCases.h"
#include "progress/PrefsFixture.h"
#include "progress/ShopDatabase.h"

using Start::AchievementItem;
using Start::AchievementsDatabase;

namespace {

// Three skin codes and five maps. This context sets the limits in the cases below: mapNr runs from
// 0 to 4 and a herocount goal may ask for at most 3 skins.
const AchievementsDatabase::Context kContext{{"AA", "AB", "AC"}, 5};

// The cases below pick items by index, so the order matters: 0 counts by difficulty, 1 by map, 2
// by skins and 3 by all wins. Item 2 asks for 3 skins, exactly as many as kContext has, so raising
// it by one is enough to break it.
const char* const kList = R"({"items": [
    {"code": "winEasy", "title": "Easy", "reward": 10, "conditionCode": "difficultywin", "conditionValue": 3, "difficulty": 0},
    {"code": "winMap", "title": "Map", "reward": 20, "conditionCode": "mapwin", "conditionValue": 2, "mapNr": 4},
    {"code": "skins", "title": "Skins", "reward": 30, "conditionCode": "herocount", "conditionValue": 3},
    {"code": "total", "title": "Total", "reward": 40, "conditionCode": "totalwin", "conditionValue": 10}
]})";

// The list above with `field` of item `index` set to the raw JSON `value` (removed when empty).
std::string WithField(int index, const std::string& field, const std::string& value) {
    // Since the value is raw JSON, a string needs its own quotes: "\"\"" stores an empty string,
    // while "" takes the field out.
    return progress_test::WithItemField(kList, index, field, value);
}

std::string ErrorOf(const std::string& text) {
    return progress_test::ErrorOf([&] {
        // The parsed DataFile is a temporary that lives until the whole expression ends, so it
        // outlasts the FromJson call reading from it.
        AchievementsDatabase::FromJson(Global::DataFile::Parse(text, "data/achievements.json").root(), kContext);
    });
}

TEST(AchievementsDatabaseTest, ReadsEveryFieldInOrder) {
    const AchievementsDatabase db =
        AchievementsDatabase::FromJson(Global::DataFile::Parse(kList, "achievements.json").root(), kContext);
    // Stops the test here if items were lost, as the lines below index up to items[3].
    ASSERT_EQ(db.items.size(), 4u);
    const AchievementItem& map = db.items[1];
    EXPECT_EQ(map.code, "winMap");
    EXPECT_EQ(map.title, "Map");
    EXPECT_EQ(map.reward, 20);
    EXPECT_EQ(map.conditionCode, AchievementItem::kMapWin);
    EXPECT_EQ(map.conditionValue, 2);
    EXPECT_EQ(map.mapNr, 4);
    EXPECT_EQ(map.difficulty, 0);  // not written: the kind does not count by it
    EXPECT_EQ(db.items[0].difficulty, 0);
    EXPECT_EQ(db.items[3].conditionCode, AchievementItem::kTotalWin);
}

TEST(AchievementsDatabaseTest, BrokenListsNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A range is checked even where the item's kind does not count by that field: item 3 counts
    // all wins, yet its mapNr of 9 is refused. A missing field is an error only for the kind that
    // needs it, which is why kList may leave mapNr out of three items. Of two items with the same
    // code, the later one is reported.
    const std::vector<Case> cases = {
        // The codes share the preference store's keys.
        {WithField(2, "code", "\"winEasy\""),
         "data/achievements.json: items[2].code: \"winEasy\" is used by an earlier item"},
        {WithField(1, "code", "\"AB\""), "data/achievements.json: items[1].code: \"AB\" is the code of a skin"},
        {WithField(1, "code", "\"E\""), "data/achievements.json: items[1].code: \"E\" is a reserved preference key"},
        {WithField(1, "code", "\"K\""), "data/achievements.json: items[1].code: \"K\" is a reserved preference key"},
        {WithField(1, "code", "\"M2\""), "data/achievements.json: items[1].code: \"M2\" is a reserved preference key"},
        {WithField(1, "code", "\"N10\""),
         "data/achievements.json: items[1].code: \"N10\" is a reserved preference key"},
        {WithField(1, "code", "\"\""), "data/achievements.json: items[1].code: must not be empty"},
        {WithField(1, "code", ""), "data/achievements.json: items[1].code: is missing"},
        // Map numbers and difficulties have counters only in range.
        {WithField(1, "mapNr", "5"), "data/achievements.json: items[1].mapNr: must be between 0 and 4, is 5"},
        {WithField(1, "mapNr", "-1"), "data/achievements.json: items[1].mapNr: must be between 0 and 4, is -1"},
        {WithField(1, "mapNr", ""), "data/achievements.json: items[1].mapNr: is missing"},
        {WithField(3, "mapNr", "9"), "data/achievements.json: items[3].mapNr: must be between 0 and 4, is 9"},
        {WithField(0, "difficulty", "3"), "data/achievements.json: items[0].difficulty: must be between 0 and 2, is 3"},
        {WithField(0, "difficulty", "-1"),
         "data/achievements.json: items[0].difficulty: must be between 0 and 2, is -1"},
        {WithField(0, "difficulty", ""), "data/achievements.json: items[0].difficulty: is missing"},
        {WithField(0, "difficulty", "\"hard\""),
         "data/achievements.json: items[0].difficulty: must be an integer, is a string"},
        // Goals a player could never reach, or that pay nothing.
        {WithField(2, "conditionValue", "4"),
         "data/achievements.json: items[2].conditionValue: asks for 4 skins, the catalogue has 3"},
        {WithField(3, "conditionValue", "0"),
         "data/achievements.json: items[3].conditionValue: must be between 1 and 100000, is 0"},
        {WithField(3, "conditionCode", "\"totalwins\""),
         "data/achievements.json: items[3].conditionCode: must be one of \"difficultywin\", \"mapwin\", \"herocount\", "
         "\"totalwin\", is \"totalwins\""},
        {WithField(3, "reward", "0"), "data/achievements.json: items[3].reward: must be between 1 and 10000, is 0"},
        {WithField(3, "reward", "25.5"), "data/achievements.json: items[3].reward: must be an integer, is 25.5"},
        {WithField(0, "title", ""), "data/achievements.json: items[0].title: is missing"},
        {WithField(0, "title", "\"\""), "data/achievements.json: items[0].title: must not be empty"},
        {"{}", "data/achievements.json: items: is missing"},
        {R"({"items": []})", "data/achievements.json: items: must hold at least 1 entry, holds 0"},
    };
    // Messages are compared whole, so a change of wording in the loader has to be made in the
    // table too. A list that is wrongly accepted yields "<no error>" and fails as well.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.expected) << c.text;
}

// The authored list, checked against the authored skins and maps as the game loads it.
class AuthoredAchievementsTest : public progress_test::PrefsFixture {};

TEST_F(AuthoredAchievementsTest, CoversEveryKindDifficultyAndMapWithRisingGoals) {
    // Skins and maps are read before the achievements because their codes and count make up the
    // context the list is checked against.
    const auto skins = Shop::ShopDatabase::Load(Shop::ShopDatabase::DefaultPath(), "data/skins.json");
    const auto maps =
        Global::DataFile::Read(std::filesystem::path(QUILLMOOR_DATA) / "maps.json").root()["maps"].Elements();
    // The cast is needed because a brace initialiser does not accept the narrowing from size_t to
    // int32_t.
    AchievementsDatabase::Context context{{}, static_cast<int32_t>(maps.size())};
    for (const auto& skin : skins.items) context.skinCodes.push_back(skin.code);
    const AchievementsDatabase db =
        AchievementsDatabase::Load(AchievementsDatabase::DefaultPath(), context, "data/achievements.json");

    EXPECT_GE(db.items.size(), 12u);
    std::set<int32_t> difficulties, mapNumbers;
    std::set<std::string> kinds;
    // Per kind (and per difficulty or map), in list order: each goal asks more and pays more than the last.
    std::map<std::string, std::pair<int32_t, int32_t>> last;
    for (const AchievementItem& item : db.items) {
        // Adds the item's code to the failures reported inside this round of the loop.
        SCOPED_TRACE(item.code);
        kinds.insert(item.conditionCode);
        // The key of the series an item belongs to. Map 4 gives "mapwin4" and difficulty 0 gives
        // "difficultywin0", while herocount and totalwin keep the bare kind and so form one series
        // each.
        std::string ladder = item.conditionCode;
        if (item.conditionCode == AchievementItem::kDifficultyWin) {
            difficulties.insert(item.difficulty);
            ladder += std::to_string(item.difficulty);
        }
        if (item.conditionCode == AchievementItem::kMapWin) {
            mapNumbers.insert(item.mapNr);
            ladder += std::to_string(item.mapNr);
        }
        // The first item of a series has nothing to be compared with. After a goal of 3 paying 10,
        // a goal of 5 paying 20 passes, but another goal of 3 or another reward of 10 fails, since
        // both must strictly rise.
        if (auto it = last.find(ladder); it != last.end()) {
            EXPECT_GT(item.conditionValue, it->second.first);
            EXPECT_GT(item.reward, it->second.second);
        }
        // Stored after the comparison; stored earlier, each item would be compared with itself.
        last[ladder] = {item.conditionValue, item.reward};
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"difficultywin", "mapwin", "herocount", "totalwin"}));
    EXPECT_EQ(difficulties, (std::set<int32_t>{0, 1, 2}));
    // The context keeps mapNr between 0 and the map count less one, so as many different numbers
    // as maps means that no map is left out.
    EXPECT_EQ(mapNumbers.size(), maps.size());
}

}  // namespace
