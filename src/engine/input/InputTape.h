#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"

namespace engine {

// Every frame the loop ran, as a recording keeps it: the clock delta the frame was given, the screen
// and the input state it read, and the clocks before the first of them. Playing those frames back from
// those clocks runs the same frames again.
struct InputTape {
    struct Entry {
        float seconds = 0.0f;
        vec2 screen{0.0f};
        Input::Frame input;
        bool operator==(const Entry&) const = default;
    };
    FrameLoop::Clocks start;
    std::vector<Entry> frames;

    // Two hours at 120 frames a second: a recording stops there, and a tape that claims more is refused,
    // so that a file cannot ask for more memory than this many frames take.
    static constexpr size_t kMaxFrames = size_t(7200) * 120;
    static constexpr float kMaxScreen = 16384.0f;
    static constexpr size_t kMaxTouches = 20;
    static constexpr size_t kMaxKeys = 64;

    // Only what changed from the frame before, and runs of frames that are all alike as one count: idle
    // stretches cost a few bytes, a moving pointer a few bytes a frame.
    std::string Encode() const;
    // False with the reason (the frame and the field) on bytes that are cut short, out of range or left
    // over; `out` is then left as it was.
    static bool Decode(const std::string& bytes, InputTape& out, std::string& error);

    bool operator==(const InputTape&) const = default;
};

}  // namespace engine
