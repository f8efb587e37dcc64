/*
 * Fills note records by hand, with no JSON and no server, and checks the id, the day and the text
 * that their getters return.
 */
#include <gtest/gtest.h>

#include "news/FirestoreResponse.h"

namespace {

using Firestore::FirestoreResponse;

FirestoreResponse Make(const std::string& name, const std::string& timestamp, const std::string& text = "t") {
    FirestoreResponse note;
    note.name = name;
    note.fields.text.stringValue = text;
    note.fields.date.timestampValue = timestamp;
    return note;
}

TEST(FirestoreResponseTest, TheIdIsWhatFollowsNotesAndTheDateIsTheDayOfTheStamp) {
    struct Case {
        std::string name;
        std::string id;
    };
    // The id is the piece between the first "Notes/" and the next, so ".../Notes/abc/Notes/def"
    // gives "abc/" with its slash. A name without "Notes/" gives an empty id and no error.
    const std::vector<Case> ids = {
        {"projects/quillmoor/databases/(default)/documents/Notes/abc", "abc"},
        {"projects/p/databases/(default)/documents/Notes/abc/Notes/def", "abc/"},
        {"Notes/", ""},
        {"projects/p/databases/(default)/documents/News/abc", ""},
        {"", ""},
    };
    for (const Case& c : ids) EXPECT_EQ(Make(c.name, "").GetName(), c.id) << c.name;

    const std::vector<std::pair<std::string, std::string>> dates = {
        {"2021-01-05T08:30:00Z", "2021-01-05"},
        {"2021-01-05T08:30:00.123456Z", "2021-01-05"},
        {"2021-01-05", "2021-01-05"},
        {"", ""},
    };
    for (const auto& [stamp, day] : dates) EXPECT_EQ(Make("Notes/a", stamp).GetDate(), day) << stamp;
    EXPECT_EQ(Make("Notes/a", "", "Hello").GetText(), "Hello");
}

}  // namespace
