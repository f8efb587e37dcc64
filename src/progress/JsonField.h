#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Global {

// A value inside a parsed JSON document together with its path from the root ("items[2].price"), so that
// every complaint names the file and the field. All getters throw engine::Error
// "<source>: <path>: <what is wrong>" (the path is left out at the root). The document must outlive it.
class JsonField {
public:
    JsonField(const nlohmann::json& value, std::string source, std::string path = {});

    const nlohmann::json& json() const { return *_value; }
    const std::string& source() const { return _source; }
    const std::string& path() const { return _path; }

    bool IsNull() const { return _value->is_null(); }
    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }

    // A member of an object: fails when this is not an object or the member is missing.
    JsonField operator[](const std::string& key) const;
    // An element of an array: fails when this is not an array or the index is past its end.
    JsonField operator[](size_t index) const;
    // Whether this is an object that holds the member (with any value, null included).
    bool Has(const std::string& key) const;

    // The elements of an array, in order; fails unless this is an array (of minSize..maxSize elements).
    std::vector<JsonField> Elements(size_t minSize = 0, size_t maxSize = std::numeric_limits<size_t>::max()) const;
    // The member names of an object, sorted (the document keeps no member order).
    std::vector<std::string> Keys() const;
    // Fails unless this is an object whose members all have one of these names: a misspelt field is an
    // error, not a silent default.
    void Only(std::initializer_list<const char*> known) const;

    std::string String() const;
    // A string of at least one character (and at most maxLength).
    std::string NonEmptyString(size_t maxLength = std::numeric_limits<size_t>::max()) const;
    // A whole number in [min, max]; 3.0 or 1e2 are not whole numbers here.
    int32_t Int(int32_t min = std::numeric_limits<int32_t>::min(),
                int32_t max = std::numeric_limits<int32_t>::max()) const;
    // Any finite number in [min, max].
    float Float(float min = std::numeric_limits<float>::lowest(), float max = std::numeric_limits<float>::max()) const;
    bool Bool() const;

    // Optional members: the fallback when the member is absent; a present member must be well-typed.
    std::string String(const std::string& key, const std::string& fallback) const;
    int32_t Int(const std::string& key, int32_t fallback, int32_t min = std::numeric_limits<int32_t>::min(),
                int32_t max = std::numeric_limits<int32_t>::max()) const;
    float Float(const std::string& key, float fallback, float min = std::numeric_limits<float>::lowest(),
                float max = std::numeric_limits<float>::max()) const;
    bool Bool(const std::string& key, bool fallback) const;

    // Throws engine::Error naming the file and this field.
    [[noreturn]] void Fail(const std::string& what) const;

    // The type of a value as a reader would name it: "a string", "an integer", "an object", ...
    static std::string Describe(const nlohmann::json& value);

private:
    const nlohmann::json* _value;
    std::string _source;
    std::string _path;
};

}  // namespace Global
