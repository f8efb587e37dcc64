/*
 * Checks how start-screen settings are read from JSON: the values taken from a sound document and
 * the message raised by a broken one. Good() supplies a valid document, parsed as it is or with
 * one field changed, and Parse gets it as text with a file label and the known map names. ErrorOf
 * turns a thrown engine::Error into its message, so the table of broken settings can be checked by
 * substring.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Error.h"
#include "menus/StartSettings.h"

using Start::StartSettings;

namespace {

const std::vector<std::string> kMaps = {"Map0", "Map1"};

nlohmann::json Good() {
    return nlohmann::json::parse(R"({
      "privacyPolicy": "https://example.org/privacy",
      "backdrop": {"scene": "Map1", "orthographicSize": 5.5, "coolDown": 2}
    })");
}

// An accepted document gives an empty string, which holds neither the file label nor the field, so
// a fault that slips through fails both checks below.
std::string ErrorOf(const nlohmann::json& doc) {
    try {
        StartSettings::Parse(doc.dump(), "data/start.json", kMaps);
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

TEST(StartSettingsTest, TheShippedSettingsLoadAndNameAShippedMap) {
    const auto s = StartSettings::Load(std::string(QUILLMOOR_DATA) + "/start.json", "data/start.json", {"Map0"});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(s.privacyPolicy.rfind("https://", 0), 0u);
    EXPECT_EQ(s.backdropScene, "Map0");
    EXPECT_EQ(s.coolDown, 1);

    const auto good = StartSettings::Parse(Good().dump(), "data/start.json", kMaps);
    EXPECT_EQ(good.backdropScene, "Map1");
    EXPECT_FLOAT_EQ(good.backdropOrthographicSize, 5.5f);
    EXPECT_EQ(good.coolDown, 2);
    // Good() sets coolDown to 2, so reading 1 here proves the default applies.
    auto noCoolDown = Good();
    noCoolDown["backdrop"].erase("coolDown");
    EXPECT_EQ(StartSettings::Parse(noCoolDown.dump(), "data/start.json", kMaps).coolDown, 1);
}

// Only a secure web page may be handed to the browser; every fault names the file and the field.
TEST(StartSettingsTest, ABrokenSettingNamesTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    // Each message is a fragment; where it is just a field name, the rest of the wording is free
    // to change.
    const std::vector<Case> cases = {
        {"plain http", [](auto& d) { d["privacyPolicy"] = "http://example.org/privacy"; },
         "privacyPolicy: must be an https://"},
        {"another scheme", [](auto& d) { d["privacyPolicy"] = "file:///etc/passwd"; },
         "privacyPolicy: must be an https://"},
        {"no host", [](auto& d) { d["privacyPolicy"] = "https:///privacy"; }, "privacyPolicy: must name a host"},
        {"a space", [](auto& d) { d["privacyPolicy"] = "https://example.org/a b"; }, "privacyPolicy: must not hold"},
        {"a quote", [](auto& d) { d["privacyPolicy"] = "https://example.org/\"x"; }, "privacyPolicy: must not hold"},
        {"empty", [](auto& d) { d["privacyPolicy"] = ""; }, "privacyPolicy"},
        {"missing", [](auto& d) { d.erase("privacyPolicy"); }, "privacyPolicy"},
        {"unknown map", [](auto& d) { d["backdrop"]["scene"] = "Map7"; }, "backdrop.scene: names no map"},
        {"no backdrop", [](auto& d) { d.erase("backdrop"); }, "backdrop"},
        {"size too small", [](auto& d) { d["backdrop"]["orthographicSize"] = 0.1; }, "backdrop.orthographicSize"},
        {"cool-down of 0", [](auto& d) { d["backdrop"]["coolDown"] = 0; }, "backdrop.coolDown"},
    };
    for (const auto& c : cases) {
        // A new copy per case keeps one case's fault out of the next.
        auto doc = Good();
        c.change(doc);
        const std::string message = ErrorOf(doc);
        EXPECT_NE(message.find("data/start.json"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

}  // namespace
