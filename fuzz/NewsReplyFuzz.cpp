// Any bytes as the body of a news reply, read as the start screen reads it: JSON within the size and
// nesting limits, then the notes. Only engine::Error may come out.
#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "news/MyFirestore.h"

namespace {

void ReadReply(const std::string& body) { Firestore::MyFirestore::WrapperFromJson(body); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ReadReply(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const engine::Error&) {
    }
    return 0;
}
