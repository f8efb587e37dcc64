/*
 * Sends each line to the installed sink, or to stderr without one. One mutex covers both writing
 * and swapping the sink; it is held during the sink's call, so a sink must not log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
Log::Sink g_sink;

void Write(Log::Level level, const std::string& line) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    const char* tag = level == Log::Level::Info ? "info" : level == Log::Level::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
}
}  // namespace

void Log::Info(const std::string& line) { Write(Level::Info, line); }
void Log::Warn(const std::string& line) { Write(Level::Warning, line); }
void Log::Error(const std::string& line) { Write(Level::Error, line); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    // After the swap the parameter holds the previous sink.
    std::swap(g_sink, sink);
    return sink;
}

}  // namespace engine
