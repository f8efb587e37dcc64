// Any bytes as a preference file: parsing never reads out of bounds, and what parses writes back to
// bytes that parse to the same values.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/platform/PrefsFile.h"

namespace {

std::string Canonical(const std::map<std::string, engine::PrefsFile::Value>& values) {
    engine::PrefsFile file(std::filesystem::path("unused"));
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) file.SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) file.SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) file.SetString(key, *s);
    }
    return file.Serialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::map<std::string, engine::PrefsFile::Value> values;
    std::string error;
    if (!engine::PrefsFile::Parse(bytes, values, error)) {
        if (error.empty() || !values.empty()) std::abort();  // a refusal says why and leaves nothing
        return 0;
    }
    const std::string written = Canonical(values);
    std::map<std::string, engine::PrefsFile::Value> again;
    if (!engine::PrefsFile::Parse(written, again, error) || Canonical(again) != written) std::abort();
    return 0;
}
