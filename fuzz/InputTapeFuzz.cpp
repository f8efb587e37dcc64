// Any bytes as a replay's tape (what lies behind its checksum): decoding never reads out of bounds nor
// takes more frames than a recording keeps, and what decodes encodes to bytes that decode to the same tape.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputTape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::InputTape tape;
    std::string error;
    if (!engine::InputTape::Decode(bytes, tape, error)) {
        if (error.empty() || !tape.frames.empty()) std::abort();  // a refusal says why and leaves nothing
        return 0;
    }
    if (tape.frames.size() > engine::InputTape::kMaxFrames) std::abort();
    engine::InputTape again;
    if (!engine::InputTape::Decode(tape.Encode(), again, error) || !(again == tape)) std::abort();
    return 0;
}
