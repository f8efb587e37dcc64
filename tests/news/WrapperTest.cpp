/*
 * Turns the text of a news reply into a Wrapper and checks both outcomes. Good replies are read
 * back through the documents' getters and fields, while replies of another shape must stop with an
 * engine::Error. Its message starts with the label handed to FromText, followed where there is one
 * by the path of the offending field.
 */
#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "news/Wrapper.h"

namespace {

using Firestore::Wrapper;

// An accepted reply gives "", which starts with none of the expected messages, so the case fails.
// Exceptions of other types are not caught here.
std::string ErrorOf(const std::string& json) {
    try {
        Wrapper::FromText(json, "news reply");
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

TEST(WrapperTest, MapsTheNotesByMemberNameInTheOrderSent) {
    const Wrapper w = Wrapper::FromText(R"({
        "documents": [
          {"name": "p/Notes/b", "fields": {"text": {"stringValue": "B"}, "date": {"timestampValue": "2021-01-05T08:30:00Z"}},
           "createTime": "2021-01-05T08:30:00Z"},
          {"name": "p/Notes/a", "fields": {"date": {"timestampValue": "2020-12-24T00:00:00Z"}, "text": {"stringValue": "A"},
           "extra": {"integerValue": "3"}}}
        ],
        "nextPageToken": "x"})",
                                        "news reply");
    ASSERT_EQ(w.documents.size(), 2u);
    // "p/Notes/b" is cut to its last part, "b", and b stays ahead of a because nothing sorts the
    // documents by name.
    EXPECT_EQ(w.documents[0].GetName(), "b");
    EXPECT_EQ(w.documents[0].GetText(), "B");
    EXPECT_EQ(w.documents[1].fields.date.timestampValue, "2020-12-24T00:00:00Z");
    EXPECT_TRUE(Wrapper::FromText("{}", "news reply").documents.empty());
    EXPECT_TRUE(Wrapper::FromText(R"({"documents": []})", "news reply").documents.empty());
}

TEST(WrapperTest, AReplyOfAnotherShapeNamesTheField) {
    // Only the start of each message is fixed, so the empty text checks just the label.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "news reply: "},
        {"[1, 2]", "news reply: must be an object"},
        {R"({"documents": {}})", "news reply: documents: must be an array"},
        {R"({"documents": [3]})", "news reply: documents[0]: must be an object"},
        {R"({"documents": [{"fields": {}}]})", "news reply: documents[0].name: is missing"},
        {R"({"documents": [{"name": 7}]})", "news reply: documents[0].name: must be a string"},
        {R"({"documents": [{"name": "Notes/a", "fields": {"text": {"stringValue": "t"}}}]})",
         "news reply: documents[0].fields.date: is missing"},
        {R"({"documents": [{"name": "Notes/a", "fields": {"text": {"stringValue": null}, "date": {"timestampValue": ""}}}]})",
         "news reply: documents[0].fields.text.stringValue: must be a string"},
        {std::string(100, '[') + std::string(100, ']'), "news reply: nested deeper than 64 levels"},
    };
    for (const auto& [json, message] : cases) {
        const std::string error = ErrorOf(json);
        EXPECT_EQ(error.rfind(message, 0), 0u) << json.substr(0, 80) << " gave: " << error;
    }
}

}  // namespace
