#include "progress/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Error.h"

namespace Global {
namespace {

// Walks the text once without building anything: finds syntax errors with their place, a key that an
// object holds twice (the parser would silently keep the last), and stops at the first array or object
// nested too deep, before any of it is built.
class Checker : public nlohmann::json::json_sax_t {
public:
    explicit Checker(int maxDepth) : _maxDepth(maxDepth) {}

    std::string error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Enter(false); }
    bool key(string_t& key) override {
        Container& object = _open.back();
        if (!object.keys.insert(key).second) {
            error = (_path.empty() ? "" : _path + ".") + key + ": appears twice in its object";
            return false;
        }
        object.key = key;
        return true;
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(true); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // The library's text starts with its own tag, "[json.exception.parse_error.101] ".
        std::string what = ex.what();
        if (!what.empty() && what[0] == '[') {
            const size_t close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        error = what;
        return false;
    }

private:
    struct Container {
        bool array;
        size_t index = 0;  // of the next element, in an array
        std::string key;   // of the member being read, in an object
        std::set<std::string> keys;
        size_t pathLength;  // of the path to this container
    };

    // The path of the value about to be read inside the innermost open container.
    std::string ChildPath() const {
        const Container& c = _open.back();
        if (c.array) return _path + "[" + std::to_string(c.index) + "]";
        return _path.empty() ? c.key : _path + "." + c.key;
    }
    bool Value() {
        if (!_open.empty() && _open.back().array) ++_open.back().index;
        return true;
    }
    bool Enter(bool array) {
        if (static_cast<int>(_open.size()) >= _maxDepth) {
            error = "nested deeper than " + std::to_string(_maxDepth) + " levels";
            return false;
        }
        const size_t length = _path.size();
        if (!_open.empty()) _path = ChildPath();
        _open.push_back({array, 0, {}, {}, length});
        return true;
    }
    bool Leave() {
        _path.resize(_open.back().pathLength);
        _open.pop_back();
        return Value();
    }

    int _maxDepth;
    std::vector<Container> _open;
    std::string _path;
};

std::string SizeText(size_t bytes) { return std::to_string(bytes) + " bytes"; }

}  // namespace

DataFile DataFile::Parse(const std::string& text, std::string source) {
    if (text.size() > MaxBytes)
        throw engine::Error(source + ": is " + SizeText(text.size()) + ", more than the " + SizeText(MaxBytes) +
                            " a data file may have");
    Checker checker(MaxDepth);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &checker, nlohmann::json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        checker.error = e.what();
    }
    if (!ok) throw engine::Error(source + ": " + (checker.error.empty() ? "not valid JSON" : checker.error));

    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw engine::Error(source + ": not valid JSON");
    return DataFile(std::move(json), std::move(source));
}

DataFile DataFile::Read(const std::filesystem::path& path, std::string source) {
    if (source.empty()) source = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        throw engine::Error(source + ": cannot open: " + (ec ? ec.message() : "no such file"));
    if (!std::filesystem::is_regular_file(status)) throw engine::Error(source + ": is not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > MaxBytes)
        throw engine::Error(source + ": is " + SizeText(size) + ", more than the " + SizeText(MaxBytes) +
                            " a data file may have");

    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::Error(source + ": cannot open: " + std::strerror(errno));
    // Read one byte past the cap so that a file that grew since the size check is still caught.
    std::string text(MaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw engine::Error(source + ": cannot read: " + std::strerror(errno));
    text.resize(static_cast<size_t>(in.gcount()));
    return Parse(text, std::move(source));
}

}  // namespace Global
