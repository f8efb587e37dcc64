// A local stand-in for the document service that holds the news notes: serves a notes file on
// 127.0.0.1 in the service's reply shape. See the README's "News" section.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <unistd.h>

#include "engine/core/Error.h"
#include "notes_server/NotesReply.h"
#include "notes_server/NotesServer.h"

#ifndef NOTES_FILE
#define NOTES_FILE "notes.json"
#endif

namespace {

volatile std::sig_atomic_t g_stop = 0;

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "notes_server: %s\nusage: notes_server [--port N] [--file NOTES.json] [--project ID]\n",
                 problem.c_str());
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8642;
    std::string file = NOTES_FILE;
    std::string project = "quillmoor";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            Usage(a == "--port" || a == "--file" || a == "--project" ? a + " needs a value" : "unknown option " + a);
        const std::string value = argv[++i];
        if (a == "--port") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (*end || n < 1 || n > 65535) Usage("--port takes 1..65535");
            port = static_cast<int>(n);
        } else if (a == "--file")
            file = value;
        else if (a == "--project")
            project = value;
        else
            Usage("unknown option " + a);
    }
    try {
        // Checked once at start, so that a broken file shows at once; each request reads it again.
        notes::NotesReply::FromNotesFile(file, project);
        notes::NotesServer server(notes::NotesReply::ServeFile(file, project), static_cast<uint16_t>(port));
        std::printf("notes_server: serving %s on %s\n", file.c_str(), server.Url().c_str());
        std::printf("  start the game with QUILLMOOR_NEWS_URL=%s\n", server.Url().c_str());
        std::fflush(stdout);
        std::signal(SIGINT, [](int) { g_stop = 1; });
        std::signal(SIGTERM, [](int) { g_stop = 1; });
        while (!g_stop) pause();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "notes_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
