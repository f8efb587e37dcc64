#pragma once
#include <filesystem>
#include <string>

#include "notes_server/NotesServer.h"

namespace Global {
class JsonField;
}

namespace notes {

// The document service's answer to the game's news request, made from a notes file:
//   {"notes": [{"id": "welcome", "date": "2021-01-05T08:30:00Z", "text": "..."}, ...]}
// becomes {"documents": [{"name": "projects/<project>/databases/(default)/documents/Notes/welcome",
//   "fields": {"text": {"stringValue": "..."}, "date": {"timestampValue": "..."}}, ...}, ...]}.
class NotesReply {
public:
    // The request path the game sends for a project (the query, with the key, follows it).
    static std::string RequestPath(const std::string& projectId);
    // A broken file throws engine::Error naming the file and the field.
    static std::string FromNotesFile(const Global::JsonField& root, const std::string& projectId);
    static std::string FromNotesFile(const std::filesystem::path& file, const std::string& projectId);

    // Answers the news request of `projectId` with the notes file, read afresh for each request so that
    // edits show on the game's next fetch; 404 for any other path, 500 when the file is broken.
    static NotesServer::Handler ServeFile(std::filesystem::path file, std::string projectId);
};

}  // namespace notes
