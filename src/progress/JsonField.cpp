/*
 * Gives typed, checked access to a parsed JSON document, with errors that say where the fault
 * lies. Each field is a light view: a pointer to a value plus the source name and the path walked
 * so far. Stepping into a member or element extends the path, and a getter that finds the wrong
 * type or range ends in Fail, which throws. The getters that take a key add a fallback for absent
 * members and leave the checking to the plain ones.
 */
#include "progress/JsonField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"

namespace Global {
namespace {

// A number as it would read in the file; other kinds by their type.
std::string Shown(const nlohmann::json& value) {
    // Text is shown by type, not content: 2.5 reads as "2.5", but the string "7" as "a string".
    if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
    return JsonField::Describe(value);
}

// Names the limit the value broke; a limit that is only the type's own is left out when the other one
// was broken.
template <class T>
std::string RangeText(T min, T max, bool below) {
    // For 32-bit integers, a range with no lower limit and a maximum of 500 gives "at most 500"
    // when 900 is read. A range from 1 with no upper limit, broken by 3000000000, gives "between 1
    // and 2147483647", since there the type's own limit is the one that was broken.
    const bool lowOpen = min == std::numeric_limits<T>::lowest();
    const bool highOpen = max == std::numeric_limits<T>::max();
    auto text = [](T v) {
        if constexpr (std::is_floating_point_v<T>)
            return nlohmann::json(v).dump();
        else
            return std::to_string(v);
    };
    if (min == max) return "exactly " + text(min);
    if (lowOpen && !highOpen && !below) return "at most " + text(max);
    if (highOpen && !lowOpen && below) return "at least " + text(min);
    return "between " + text(min) + " and " + text(max);
}

std::string Entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

}  // namespace

// Keeps a pointer to the value, not a copy, so the document must outlive the field and every field
// derived from it.
JsonField::JsonField(const nlohmann::json& value, std::string source, std::string path)
    : _value(&value), _source(std::move(source)), _path(std::move(path)) {}

std::string JsonField::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unexpected value";
    }
}

// Never returns. The callers count on that: they go on to use the value without an else branch.
void JsonField::Fail(const std::string& what) const {
    throw engine::Error(_path.empty() ? _source + ": " + what : _source + ": " + _path + ": " + what);
}

JsonField JsonField::operator[](const std::string& key) const {
    if (!_value->is_object()) Fail("must be an object, is " + Describe(*_value));
    std::string path = _path.empty() ? key : _path + "." + key;
    auto it = _value->find(key);
    // The missing member has no value to point at, so the parent's is borrowed; Fail uses only the
    // source and the path, which already names the member. Its throw also keeps the end iterator
    // from being dereferenced below.
    if (it == _value->end()) JsonField(*_value, _source, path).Fail("is missing");
    return JsonField(*it, _source, std::move(path));
}

JsonField JsonField::operator[](size_t index) const {
    if (!_value->is_array()) Fail("must be an array, is " + Describe(*_value));
    std::string path = _path + "[" + std::to_string(index) + "]";
    if (index >= _value->size()) JsonField(*_value, _source, path).Fail("is missing");
    return JsonField((*_value)[index], _source, std::move(path));
}

// A member holding null counts as present, and a value that is not an object simply has no
// members.
bool JsonField::Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }

std::vector<JsonField> JsonField::Elements(size_t minSize, size_t maxSize) const {
    if (!_value->is_array()) Fail("must be an array, is " + Describe(*_value));
    const size_t size = _value->size();
    // Both limits are inclusive, and the count is checked before any element is handed out.
    if (size < minSize) Fail("must hold at least " + Entries(minSize) + ", holds " + std::to_string(size));
    if (size > maxSize) Fail("must hold at most " + Entries(maxSize) + ", holds " + std::to_string(size));
    std::vector<JsonField> out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) out.emplace_back((*_value)[i], _source, _path + "[" + std::to_string(i) + "]");
    return out;
}

std::vector<std::string> JsonField::Keys() const {
    if (!_value->is_object()) Fail("must be an object, is " + Describe(*_value));
    std::vector<std::string> keys;
    for (auto it = _value->begin(); it != _value->end(); ++it) keys.push_back(it.key());
    return keys;
}

void JsonField::Only(std::initializer_list<const char*> known) const {
    // The library keeps an object's keys sorted, so of several unknown keys the alphabetically
    // first is reported, not the first in the file.
    for (const std::string& key : Keys()) {
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) != known.end()) continue;
        std::string names;
        for (const char* k : known) names += (names.empty() ? "" : ", ") + std::string(k);
        JsonField(*_value, _source, _path.empty() ? key : _path + "." + key)
            .Fail("is not a known field (known: " + names + ")");
    }
}

std::string JsonField::String() const {
    if (!_value->is_string()) Fail("must be a string, is " + Describe(*_value));
    return _value->get<std::string>();
}

std::string JsonField::NonEmptyString(size_t maxLength) const {
    std::string s = String();
    if (s.empty()) Fail("must not be empty");
    // The size is counted in bytes, and the limit itself is allowed: at 60, a string of 60 bytes
    // passes and one of 61 fails.
    if (s.size() > maxLength) Fail("must be at most " + std::to_string(maxLength) + " characters long");
    return s;
}

int32_t JsonField::Int(int32_t min, int32_t max) const {
    // A number written with a fraction or exponent is stored as floating point, so 1.0 is refused
    // here too.
    if (!_value->is_number_integer()) Fail("must be an integer, is " + Shown(*_value));
    // Above the signed 64-bit maximum the conversion would wrap: 18446744073709551615 would turn
    // into -1 and could pass as in range. Such a number is marked instead and reported as too
    // large, never as too small.
    const bool huge = _value->is_number_unsigned() && _value->get<uint64_t>() > uint64_t(INT64_MAX);
    const int64_t v = huge ? 0 : _value->get<int64_t>();
    const bool inRange = !huge && v >= min && v <= max;
    if (!inRange) Fail("must be " + RangeText<int32_t>(min, max, !huge && v < min) + ", is " + _value->dump());
    return static_cast<int32_t>(v);
}

float JsonField::Float(float min, float max) const {
    // Integers are accepted as well, so 5 and 5.0 read alike.
    if (!_value->is_number()) Fail("must be a number, is " + Shown(*_value));
    const double v = _value->get<double>();
    // NaN compares false with both limits, so the range test below would let it through.
    if (!std::isfinite(v)) Fail("must be a finite number");
    if (v < static_cast<double>(min) || v > static_cast<double>(max))
        Fail("must be " + RangeText<float>(min, max, v < static_cast<double>(min)) + ", is " + _value->dump());
    return static_cast<float>(v);
}

bool JsonField::Bool() const {
    if (!_value->is_boolean()) Fail("must be true or false, is " + Shown(*_value));
    return _value->get<bool>();
}

std::string JsonField::String(const std::string& key, const std::string& fallback) const {
    // Has is false for a non-object, so without this test a value of the wrong type would quietly
    // yield the fallback. The three getters below test for the same reason.
    if (!IsObject()) Fail("must be an object, is " + Describe(*_value));
    return Has(key) ? (*this)[key].String() : fallback;
}

int32_t JsonField::Int(const std::string& key, int32_t fallback, int32_t min, int32_t max) const {
    if (!IsObject()) Fail("must be an object, is " + Describe(*_value));
    // The range applies only to a value that is present; the fallback is returned unchecked. With
    // a fallback of 0 and a range of 0 to 4, an absent member gives 0 and a 7 throws.
    return Has(key) ? (*this)[key].Int(min, max) : fallback;
}

float JsonField::Float(const std::string& key, float fallback, float min, float max) const {
    if (!IsObject()) Fail("must be an object, is " + Describe(*_value));
    return Has(key) ? (*this)[key].Float(min, max) : fallback;
}

bool JsonField::Bool(const std::string& key, bool fallback) const {
    if (!IsObject()) Fail("must be an object, is " + Describe(*_value));
    // An explicit null is not treated as absent: it reaches the plain getter and fails there as
    // not being true or false.
    return Has(key) ? (*this)[key].Bool() : fallback;
}

}  // namespace Global
