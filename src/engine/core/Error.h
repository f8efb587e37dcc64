#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The game's named failures. The frame loop logs them and goes on with the next callback.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
