#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "progress/JsonField.h"

namespace Global {

// An authored JSON data file, read so that no parser exception escapes: every fault (missing file,
// over MaxBytes, syntax, a key twice in one object, nesting deeper than MaxDepth) becomes an engine::Error
// that names the file,
// "data/skins.json: syntax error at line 3, column 7: ...". Fields are then read through root(), whose
// typed getters name the field too: "data/skins.json: items[2].price: must be at most 500, is 900".
class DataFile {
public:
    static constexpr size_t MaxBytes = size_t(1) << 20;
    static constexpr int MaxDepth = 64;

    // Reads and parses the file; `source` names it in messages (the path as given when empty).
    static DataFile Read(const std::filesystem::path& path, std::string source = {});
    // Parses text already in memory (tests, documents from elsewhere); `source` names it in messages.
    static DataFile Parse(const std::string& text, std::string source);

    const nlohmann::json& json() const { return _json; }
    const std::string& source() const { return _source; }
    // The document's root, for typed reads.
    JsonField root() const { return JsonField(_json, _source); }

private:
    DataFile(nlohmann::json json, std::string source) : _json(std::move(json)), _source(std::move(source)) {}

    nlohmann::json _json;
    std::string _source;
};

}  // namespace Global
