/*
 * Answers a Firestore-style request to list documents with the notes of a local JSON file. The
 * handler from ServeFile checks the method and path, then has the file read and converted anew for
 * each accepted request, so an edited file shows in the next reply. An engine::Error raised on the
 * way becomes a 500 reply carrying its message.
 */
#include "notes_server/NotesReply.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Error.h"
#include "progress/DataFile.h"
#include "progress/JsonField.h"

namespace notes {
namespace {

// Ids become the last segment of a document name, so a slash must not pass: "a/b" is refused.
bool IdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Building the body through the JSON library escapes quotes and line breaks in the message.
std::string ErrorBody(int code, const std::string& message) {
    return nlohmann::json{{"error", {{"code", code}, {"message", message}}}}.dump();
}

}  // namespace

std::string NotesReply::RequestPath(const std::string& projectId) {
    return "/v1beta1/projects/" + projectId + "/databases/(default)/documents/Notes";
}

// One bad note fails the whole reply; none is skipped. A note's single date serves as its date
// field, createTime and updateTime.
std::string NotesReply::FromNotesFile(const Global::JsonField& root, const std::string& projectId) {
    nlohmann::json documents = nlohmann::json::array();
    for (const Global::JsonField& note : root["notes"].Elements()) {
        const Global::JsonField idField = note["id"];
        const std::string id = idField.NonEmptyString(128);
        for (char c : id)
            if (!IdChar(c)) idField.Fail("must hold only letters, digits, hyphens and underscores");
        const std::string date = note["date"].NonEmptyString(64);
        documents.push_back({
            {"name", "projects/" + projectId + "/databases/(default)/documents/Notes/" + id},
            {"fields", {{"text", {{"stringValue", note["text"].String()}}}, {"date", {{"timestampValue", date}}}}},
            {"createTime", date},
            {"updateTime", date},
        });
    }
    nlohmann::json reply = nlohmann::json::object();
    // Without notes the reply is {} and not an empty documents array.
    if (!documents.empty()) reply["documents"] = std::move(documents);  // as the service does for none
    return reply.dump(2);
}

std::string NotesReply::FromNotesFile(const std::filesystem::path& file, const std::string& projectId) {
    const Global::DataFile data = Global::DataFile::Read(file);
    return FromNotesFile(data.root(), projectId);
}

// The handler owns its copies of the path and project id, so it can outlive this call.
NotesServer::Handler NotesReply::ServeFile(std::filesystem::path file, std::string projectId) {
    return [file = std::move(file), projectId = std::move(projectId)](const NotesServer::Request& request,
                                                                      NotesServer::Connection& connection) {
        // Without a '?', find gives npos and substr keeps the whole target.
        const std::string path = request.target.substr(0, request.target.find('?'));
        std::printf("%s %s\n", request.method.c_str(), path.c_str());  // the query holds the key: left out
        std::fflush(stdout);
        // Checked before the path, so a POST to an unknown path gets 405, not 404.
        if (request.method != "GET") {
            connection.Send(NotesServer::Response(405, ErrorBody(405, "only GET")));
            return;
        }
        if (path != RequestPath(projectId)) {
            connection.Send(NotesServer::Response(404, ErrorBody(404, "no such collection")));
            return;
        }
        try {
            // The body is complete before Send starts, so a bad file yields the 500 alone.
            connection.Send(NotesServer::Response(200, FromNotesFile(file, projectId)));
        } catch (const engine::Error& e) {
            std::fprintf(stderr, "notes_server: %s\n", e.what());
            connection.Send(NotesServer::Response(500, ErrorBody(500, e.what())));
        }
    };
}

}  // namespace notes
