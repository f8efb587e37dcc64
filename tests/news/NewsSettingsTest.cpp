/*
 * Checks how the news settings are read, which values they refuse and how their address can be
 * overridden. JSON text goes through DataFile::Parse to NewsSettings::FromJson, which throws an
 * engine::Error for a bad value. The refusals start from one good document with a single field
 * changed or removed, so the message can be tied to that field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Error.h"
#include "news/NewsSettings.h"
#include "progress/DataFile.h"

namespace {

using Firestore::NewsSettings;

const std::string kKey = "TestKey-0123456789abcdefghijklmnopqrstu";

// Leaves out timeoutSeconds, so the 15000 ms expected later is the default. The slash at the end
// of the address is there to be dropped.
nlohmann::json Good() {
    return {{"url", "https://firestore.googleapis.com/"}, {"projectId", "quillmoor"}, {"apiKey", kKey}};
}

// Gives an empty string when the document is accepted, which matches none of the expected
// messages.
std::string ErrorOf(const nlohmann::json& doc) {
    try {
        NewsSettings::FromJson(Global::DataFile::Parse(doc.dump(), "data/news.json").root());
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

TEST(NewsSettingsTest, TheShippedFileAsksNothingUntilAKeyIsSet) {
    const NewsSettings s = NewsSettings::Load(NewsSettings::DefaultPath());
    EXPECT_EQ(s.projectId, "quillmoor");
    EXPECT_EQ(s.baseUrl.rfind("https://", 0), 0u);
    EXPECT_TRUE(s.apiKey.empty());
    EXPECT_FALSE(s.enabled());
}

TEST(NewsSettingsTest, ABrokenFileNamesTheFileAndTheFieldButNeverTheKey) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    // The two bad keys fail for different reasons: one has 40 characters, the other has the right
    // 39 but holds a "?".
    const std::vector<Case> cases = {
        {"url", "http://news.example.com", "data/news.json: url: refused"},
        {"url", "http://10.0.0.1:8642", "data/news.json: url: refused"},
        {"url", "https://host/?x=1", "data/news.json: url: must not hold a query"},
        {"url", "", "data/news.json: url: must not be empty"},
        {"projectId", "Quill/../moor", "data/news.json: projectId: must hold only"},
        {"projectId", 3, "data/news.json: projectId: must be a string"},
        {"apiKey", kKey + "x", "data/news.json: apiKey: must be empty or 39"},
        {"apiKey", "TestKey-0123456789abcdefghijklmnopqrs?u", "data/news.json: apiKey: must be empty or 39"},
        {"timeoutSeconds", 0, "data/news.json: timeoutSeconds: must be between"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = Good();
        doc[c.field] = c.value;
        const std::string error = ErrorOf(doc);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.field << ": " << error;
        // Both refused keys begin with "TestKey", so a message that quoted the value would be
        // caught here.
        EXPECT_EQ(error.find("TestKey"), std::string::npos) << error;
    }
    nlohmann::json missing = Good();
    missing.erase("apiKey");
    EXPECT_EQ(ErrorOf(missing), "data/news.json: apiKey: is missing");

    const NewsSettings s = NewsSettings::FromJson(Global::DataFile::Parse(Good().dump(), "data/news.json").root());
    EXPECT_EQ(s.baseUrl, "https://firestore.googleapis.com") << "a trailing slash is dropped";
    EXPECT_TRUE(s.enabled());
    EXPECT_EQ(s.httpOptions().totalTimeoutMs, 15000);
}

TEST(NewsSettingsTest, TheAddressCanPointAtALocalServerOnly) {
    NewsSettings s = NewsSettings::FromJson(Global::DataFile::Parse(Good().dump(), "data/news.json").root());
    s.apiKey.clear();
    s.OverrideUrl(nullptr);
    s.OverrideUrl("");
    EXPECT_FALSE(s.enabled()) << "unset leaves it as authored";

    // The key is still empty: a local address is enough to enable fetching.
    s.OverrideUrl("http://127.0.0.1:8642/");
    EXPECT_EQ(s.baseUrl, "http://127.0.0.1:8642");
    EXPECT_TRUE(s.enabled());

    for (const char* refused : {"http://192.168.1.2:8642", "http://127.0.0.2:8642", "ftp://127.0.0.1", "nonsense",
                                "http://127.0.0.1:8642/?key=x"}) {
        try {
            s.OverrideUrl(refused);
            ADD_FAILURE() << refused << " was taken";
        } catch (const engine::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("QUILLMOOR_NEWS_URL: ", 0), 0u) << e.what();
        }
    }
    // A refused address changes nothing: the one set before is still in place after all the
    // attempts.
    EXPECT_EQ(s.baseUrl, "http://127.0.0.1:8642");
}

}  // namespace
