/*
 * Takes the skin catalogue from JSON text to owned and equipped piece templates. Most tests parse
 * a small inline catalogue, attach a template factory and then enable the database, the step that
 * reads ownership out of the preferences store. Purchases and the equipped code travel through
 * that same store, so the tests set it up with Preload before enabling and look at the saved file
 * through OnDisk. The remaining tests feed in damaged catalogues and check the error text, and
 * that a failed load stores nothing.
 */
#include "progress/ShopDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/Error.h"
#include "progress/DataFile.h"
#include "progress/DataFileCases.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/PrefsFixture.h"

using Global::PlayerPrefsManager;
using Shop::ShopDatabase;
using Shop::ShopItem;

namespace {

// Templates named after the skin, so that tests can tell them apart.
engine::Prefab NamedTemplate(const ShopItem& item) {
    // The builder returns null, which is enough because these tests compare templates by name and
    // do not build a piece from one.
    return engine::Prefab{"piece-" + item.code, [](engine::Scene&, engine::Transform*) { return nullptr; }};
}

// Keeps the order of the list, so one comparison checks both which skins are present and how they
// are sorted.
std::vector<std::string> Names(const std::vector<engine::Prefab>& templates) {
    std::vector<std::string> names;
    for (const auto& t : templates) names.push_back(t.name);
    return names;
}

// Valid as it stands: the default code AA costs 0 and the other prices lie between 10 and 500.
// Each broken case below can therefore fail on the one field it changes. No record names an image,
// which the fallback check on items[2] depends on.
const char* const kCatalogue = R"({"items": [
    {"code": "AA", "name": "Classic", "price": 0, "figureStyle": "classic", "maxHealth": 100, "attackDamage": 20},
    {"code": "AB", "name": "Knight", "price": 40, "figureStyle": "knight", "maxHealth": 100, "attackDamage": 20},
    {"code": "AC", "name": "Robot", "price": 80, "figureStyle": "robot", "maxHealth": 100, "attackDamage": 20},
    {"code": "AD", "name": "Ninja", "price": 150, "figureStyle": "ninja", "maxHealth": 100, "attackDamage": 20}
]})";

class ShopDatabaseTest : public progress_test::PrefsFixture {
protected:
    // The catalogue above, enabled, with named templates.
    ShopDatabase Enabled() {
        // The name given to Parse serves as a label for errors; the text comes from memory. Each
        // call returns a separate database over the same store, so two of them can stand for two
        // scenes.
        ShopDatabase db = ShopDatabase::FromJson(Global::DataFile::Parse(kCatalogue, "skins.json").root());
        db.SetTemplateFactory(NamedTemplate);
        db.OnEnable();
        return db;
    }
};

// Reads the authored data file instead of the inline text, so a bad edit to the shipped skins
// fails here.
TEST_F(ShopDatabaseTest, AuthoredCatalogueLoads) {
    ShopDatabase db = ShopDatabase::Load(ShopDatabase::DefaultPath(), "data/skins.json");
    // An assertion that ends the test, because front() on an empty list would be undefined
    // behaviour.
    ASSERT_GE(db.items.size(), 6u);
    EXPECT_EQ(db.items.front().code, "AA");
    std::set<std::string> codes, styles;
    for (const ShopItem& item : db.items) {
        SCOPED_TRACE(item.code);
        // insert() reports false in second when the value is already in the set, so a repeated
        // code or style fails at the later record, named by the trace.
        EXPECT_TRUE(codes.insert(item.code).second);
        EXPECT_TRUE(styles.insert(item.figureStyle).second);
        EXPECT_FALSE(item.name.empty());
        // Holds the skins to equal strength. The loader alone would accept other figures within
        // its wide ranges.
        EXPECT_FLOAT_EQ(item.maxHealth, 100.0f);
        EXPECT_FLOAT_EQ(item.attackDamage, 20.0f);
        if (item.code == "AA") {
            EXPECT_EQ(item.price, 0);
        } else {
            EXPECT_GE(item.price, 10);
            EXPECT_LE(item.price, 500);
        }
    }
    // Loading enables it.
    EXPECT_EQ(db.GetPurchasedItemCount(), 1);
}

TEST_F(ShopDatabaseTest, FreshInstallationOwnsOnlyTheDefaultSkin) {
    ShopDatabase db = Enabled();
    EXPECT_EQ(db.GetPurchasedItemCount(), 1);
    EXPECT_TRUE(db.Find("AA")->IsPurchased());
    EXPECT_EQ(Names(db.GetPurchasedPieceTemplates()), std::vector<std::string>{"piece-AA"});
    // No skin has been equipped yet, so the lookup ends at the default one.
    EXPECT_EQ(db.GetEquippedPieceTemplate().name, "piece-AA");
    // Owned and on disk at once.
    EXPECT_EQ(OnDisk().GetInt("AA", 0), 1);
}

TEST_F(ShopDatabaseTest, PurchasesAreOwnedInCatalogueOrderAndSavedAtOnce) {
    ShopDatabase db = Enabled();
    // Bought in the order AD, AB, but listed as AA, AB, AD: the list follows the catalogue and not
    // the time of purchase.
    db.PurchaseItem("AD");
    db.PurchaseItem("AB");
    EXPECT_EQ(db.GetPurchasedItemCount(), 3);
    EXPECT_EQ(Names(db.GetPurchasedPieceTemplates()), (std::vector<std::string>{"piece-AA", "piece-AB", "piece-AD"}));
    // Nothing calls Save between the purchase and this read, so PurchaseItem has to write the file
    // itself.
    EXPECT_EQ(OnDisk().GetInt("AD", 0), 1);
    EXPECT_EQ(OnDisk().GetInt("AB", 0), 1);
    EXPECT_FALSE(db.Find("AC")->IsPurchased());
}

TEST_F(ShopDatabaseTest, OwnershipIsReadFromTheStoreEachTimeItIsEnabled) {
    // Has to come before Enabled(), since enabling is when the stored values are turned into
    // ownership.
    Preload([](engine::PrefsFile& f) {
        f.SetInt("AC", 1);
        f.SetInt("AB", 2);  // only 1 means owned
    });
    ShopDatabase db = Enabled();
    // AA was not preloaded; enabling adds it. AB is left out because its stored value is 2.
    EXPECT_EQ(Names(db.GetPurchasedPieceTemplates()), (std::vector<std::string>{"piece-AA", "piece-AC"}));

    // Bought through another copy of the catalogue (another scene), then enabled again.
    ShopDatabase other = Enabled();
    other.PurchaseItem("AD");
    // The purchase reaches db through the shared store when it is enabled again. The count is then
    // AA, AC and AD, with AB still not owned.
    db.OnEnable();
    EXPECT_TRUE(db.Find("AD")->IsPurchased());
    EXPECT_EQ(db.GetPurchasedItemCount(), 3);
}

// Everyone owns the default skin from the first start; the starts after it find it owned and write nothing.
TEST_F(ShopDatabaseTest, TheDefaultSkinIsRecordedOnceAndLaterStartsLeaveTheStoreAlone) {
    ShopDatabase first = Enabled();
    EXPECT_TRUE(first.Find("AA")->IsPurchased());
    EXPECT_EQ(OnDisk().GetInt("AA", 0), 1);
    // A time two days back makes a rewrite visible however quickly the second start follows the
    // first.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(prefsPath(), old);
    // Opening the file again makes the second start work from what is on disk, as a new run of the
    // program would.
    Global::PlayerPrefsManager::Open(prefsPath());
    ShopDatabase again = Enabled();
    EXPECT_TRUE(again.Find("AA")->IsPurchased());
    EXPECT_EQ(std::filesystem::last_write_time(prefsPath()), old);
}

TEST_F(ShopDatabaseTest, EquippedTemplateFollowsTheStoredCode) {
    ShopDatabase db = Enabled();
    // The stored code alone decides: AC was not bought here and its template still comes back. The
    // change also shows without enabling the database again.
    PlayerPrefsManager::UpdateEquippedSkinCode("AC");
    EXPECT_EQ(db.GetEquippedPieceTemplate().name, "piece-AC");
    // A code from a catalogue of another version falls back to the default skin.
    PlayerPrefsManager::UpdateEquippedSkinCode("ZZ");
    EXPECT_EQ(db.GetEquippedPieceTemplate().name, "piece-AA");
}

TEST_F(ShopDatabaseTest, TemplateFactorySeesEachRecord) {
    ShopDatabase db = ShopDatabase::FromJson(Global::DataFile::Parse(kCatalogue, "skins.json").root());
    std::vector<std::string> seen;
    db.SetTemplateFactory([&](const ShopItem& item) {
        seen.push_back(item.figureStyle);
        return NamedTemplate(item);
    });
    // The factory has already run for the four records, in catalogue order, inside
    // SetTemplateFactory; OnEnable is not needed for templates to exist.
    EXPECT_EQ(seen, (std::vector<std::string>{"classic", "knight", "robot", "ninja"}));
    EXPECT_EQ(db.items[2].pieceTemplate.name, "piece-AC");
    EXPECT_EQ(db.items[2].image, "robot");  // no picture named: the figure style's
}

// A catalogue with one record changed: `field` of item `index` set to the raw JSON `value`
// (or removed when value is empty).
std::string WithField(int index, const std::string& field, const std::string& value) {
    // As the value is raw JSON, a string has to bring its own quotes: 80 goes in as a number and
    // "80" with quotes as a string.
    return progress_test::WithItemField(kCatalogue, index, field, value);
}

// Parsing and building run inside one call, so a syntax error and a bad field both come back as
// message text.
std::string ErrorOf(const std::string& text) {
    return progress_test::ErrorOf(
        [&] { ShopDatabase::FromJson(Global::DataFile::Parse(text, "data/skins.json").root()); });
}

TEST_F(ShopDatabaseTest, BrokenCataloguesNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Indices count from 0, so items[2] is AC, whose 600 exceeds the limit of 500. A price of 10
    // suits other skins but not the default at items[0], which must be free. For a duplicate code
    // the later record is blamed. Ownership is stored under the skin's code as its key, so a code
    // equal to another setting's key would make the two overwrite each other; hence the reserved
    // ones. The last case nests 70 arrays inside the items list, past the limit of 64.
    const std::vector<Case> cases = {
        {"[]", "data/skins.json: must be an object, is an array"},
        {"{}", "data/skins.json: items: is missing"},
        {R"({"items": {}})", "data/skins.json: items: must be an array, is an object"},
        {R"({"items": []})", "data/skins.json: items: must hold at least 1 entry, holds 0"},
        {R"({"items": [5]})", "data/skins.json: items[0]: must be an object, is an integer"},
        {WithField(2, "price", "600"), "data/skins.json: items[2].price: must be between 10 and 500, is 600"},
        {WithField(2, "price", "5"), "data/skins.json: items[2].price: must be between 10 and 500, is 5"},
        {WithField(2, "price", "-10"), "data/skins.json: items[2].price: must be between 10 and 500, is -10"},
        {WithField(2, "price", "\"80\""), "data/skins.json: items[2].price: must be an integer, is a string"},
        {WithField(2, "price", "80.5"), "data/skins.json: items[2].price: must be an integer, is 80.5"},
        {WithField(2, "price", ""), "data/skins.json: items[2].price: is missing"},
        {WithField(0, "price", "10"), "data/skins.json: items[0].price: must be exactly 0, is 10"},
        {WithField(1, "code", ""), "data/skins.json: items[1].code: is missing"},
        {WithField(1, "code", "\"\""), "data/skins.json: items[1].code: must not be empty"},
        {WithField(1, "code", "7"), "data/skins.json: items[1].code: must be a string, is an integer"},
        {WithField(3, "code", "\"AB\""), "data/skins.json: items[3].code: \"AB\" is used by an earlier item"},
        {WithField(1, "code", "\"E\""), "data/skins.json: items[1].code: \"E\" is a reserved preference key"},
        {WithField(1, "code", "\"M2\""), "data/skins.json: items[1].code: \"M2\" is a reserved preference key"},
        {WithField(1, "code", "\"N10\""), "data/skins.json: items[1].code: \"N10\" is a reserved preference key"},
        {R"({"items": [{"code": "AB", "name": "Knight", "price": 40, "figureStyle": "knight", "maxHealth": 100,
                        "attackDamage": 20}]})",
         "data/skins.json: items: has no item with the default code \"AA\""},
        {WithField(1, "name", ""), "data/skins.json: items[1].name: is missing"},
        {WithField(1, "name", "null"), "data/skins.json: items[1].name: must be a string, is null"},
        {WithField(1, "figureStyle", "[]"), "data/skins.json: items[1].figureStyle: must be a string, is an array"},
        {WithField(1, "figureStyle", ""), "data/skins.json: items[1].figureStyle: is missing"},
        {WithField(1, "maxHealth", "0"), "data/skins.json: items[1].maxHealth: must be between 1.0 and 100000.0, is 0"},
        {WithField(1, "maxHealth", ""), "data/skins.json: items[1].maxHealth: is missing"},
        {WithField(1, "attackDamage", "\"hard\""),
         "data/skins.json: items[1].attackDamage: must be a number, is a string"},
        {WithField(1, "attackDamage", "-1"),
         "data/skins.json: items[1].attackDamage: must be between 0.0 and 100000.0, is -1"},
        {WithField(1, "image", "3"), "data/skins.json: items[1].image: must be a string, is an integer"},
        {std::string("{\"items\": [") + std::string(70, '[') + std::string(70, ']') + "]}",
         "data/skins.json: nested deeper than 64 levels"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.expected) << c.text;

    // Column 26 is the closing brace right after the trailing comma, where the parser expected
    // another key.
    const std::string syntax = ErrorOf(R"({"items": [{"code": "AA",}]})");
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test; the parser's wording after it is left open.
    EXPECT_EQ(syntax.rfind("data/skins.json: parse error at line 1, column 26: syntax error", 0), 0u) << syntax;
}

TEST_F(ShopDatabaseTest, BrokenFileStopsBeforeAnythingIsStored) {
    const auto path = _dir / "skins.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. The price of 9000 is over the limit.
    std::ofstream(path) << WithField(2, "price", "9000");
    EXPECT_THROW(ShopDatabase::Load(path, "data/skins.json"), engine::Error);
    // A successful load enables the catalogue and records the default skin. An untouched store
    // shows that the error came before that step.
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));

    // Spaces alone are not valid JSON, so a message that starts with the size instead of a parse
    // error shows that the length was checked before parsing.
    std::ofstream(path, std::ios::trunc) << std::string(ShopDatabase::MaxItems, ' ') << std::string(1 << 20, ' ');
    try {
        ShopDatabase::Load(path, "data/skins.json");
        // Records a failure without throwing, so a load that returns normally cannot pass
        // unnoticed.
        ADD_FAILURE() << "an oversized file loaded";
    } catch (const engine::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("data/skins.json: is ", 0), 0u) << e.what();
    }
}

}  // namespace
