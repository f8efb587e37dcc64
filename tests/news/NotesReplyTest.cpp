// The local notes server speaks the reply the game reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Error.h"
#include "engine/platform/HttpClient.h"
#include "news/Wrapper.h"
#include "notes_server/NotesReply.h"
#include "notes_server/NotesServer.h"
#include "progress/DataFile.h"

namespace {

// The ".." climbs out of the data folder, so the path holds only while tools lies beside the
// folder QUILLMOOR_DATA names.
const std::filesystem::path kNotes = std::filesystem::path(QUILLMOOR_DATA) / "../tools/notes_server/notes.json";

TEST(NotesReplyTest, TheSampleNotesComeBackAsTheGameReadsThem) {
    notes::NotesServer server(notes::NotesReply::ServeFile(kNotes, "quillmoor"));
    // The word given as key is arbitrary, and the request still has to be answered with the notes.
    const engine::HttpResponse answer =
        engine::HttpClient().Get(server.Url() + notes::NotesReply::RequestPath("quillmoor") + "?key=anything");
    ASSERT_TRUE(answer.ok()) << answer.message;
    const Firestore::Wrapper reply = Firestore::Wrapper::FromText(answer.body, "notes server");
    // An ASSERT, because the lines below index documents[0].
    ASSERT_EQ(reply.documents.size(), 3u);
    EXPECT_EQ(reply.documents[0].GetName(), "welcome");
    EXPECT_EQ(reply.documents[0].GetDate(), "2021-01-05");
    EXPECT_FALSE(reply.documents[0].GetText().empty());

    const engine::HttpResponse elsewhere =
        engine::HttpClient().Get(server.Url() + notes::NotesReply::RequestPath("other"));
    EXPECT_EQ(elsewhere.status, 404);
    // The request refused with 404 counts as well as the one that was served.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST(NotesReplyTest, ABrokenNotesFileNamesTheField) {
    // GetName takes the last part of a document's name, so an id such as "a/b" could not be read
    // back whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"notes": [{"id": "a/b", "date": "2021-01-05T00:00:00Z", "text": ""}]})", "notes.json: notes[0].id"},
        {R"({"notes": [{"id": "a", "text": ""}]})", "notes.json: notes[0].date: is missing"},
        {R"({"notes": {}})", "notes.json: notes: must be an array"},
    };
    for (const auto& [json, message] : cases) {
        try {
            notes::NotesReply::FromNotesFile(Global::DataFile::Parse(json, "notes.json").root(), "quillmoor");
            // Reached only when the broken notes were accepted; the loop then goes on to the next
            // case.
            ADD_FAILURE() << json;
        } catch (const engine::Error& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // starts-with test.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    // No notes: the service leaves `documents` out.
    EXPECT_EQ(notes::NotesReply::FromNotesFile(Global::DataFile::Parse(R"({"notes": []})", "notes.json").root(), "q"),
              "{}");
}

}  // namespace
