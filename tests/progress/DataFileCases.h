#pragma once
// Helpers for the tables of broken data files: one field of a good document changed, and the message a
// loader stops with.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Error.h"

namespace progress_test {

// `document` with `field` of items[index] set to the raw JSON `value`, or removed when value is empty.
inline std::string WithItemField(const std::string& document, int index, const std::string& field,
                                 const std::string& value) {
    nlohmann::json doc = nlohmann::json::parse(document);
    if (value.empty())
        doc["items"][index].erase(field);
    else
        doc["items"][index][field] = nlohmann::json::parse(value);
    return doc.dump();
}

// The message of the engine::Error that `load` throws; other exceptions and none are named as such.
inline std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const engine::Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("<other exception> ") + e.what();
    }
    return "<no error>";
}

}  // namespace progress_test
