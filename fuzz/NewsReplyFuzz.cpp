// Any bytes as the body of a news reply, read as the start screen reads it: JSON within the size and
// nesting limits, then the notes. Only engine::Error may come out.
#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "progress/DataFile.h"

namespace {

// The reader of a reply body. Until the news reader is in the build, the JSON step it starts with.
void ReadReply(const std::string& body) { Global::DataFile::Parse(body, "news reply"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ReadReply(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::Error&) {
    }
    return 0;
}
