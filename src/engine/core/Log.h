#pragma once
#include <functional>
#include <string>

namespace engine {

// The engine's log. Lines go to stderr unless a sink is installed (tests capture them).
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    static void Info(const std::string& line);
    static void Warn(const std::string& line);
    static void Error(const std::string& line);

    // Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
