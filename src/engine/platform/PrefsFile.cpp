/*
 * Keeps typed preferences in a sorted map and moves them between memory and disk as one
 * checksummed image. The setters touch the map alone; Serialize turns the whole map into bytes,
 * and Save puts those bytes on disk. Load goes the other way, trying ReadWhole and then Parse on
 * the main file first and the backup second. The two are tied by _unkept: damaged copies that Load
 * could not move aside are tried again at the start of Save, which gives up while one still will
 * not move.
 */
#include "engine/platform/PrefsFile.h"

#include "engine/core/Bytes.h"
#include "engine/core/Log.h"
#include "engine/platform/FileBytes.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

using namespace bytes;
using namespace files;

constexpr char kMagic[4] = {'Q', 'M', 'P', 'F'};
constexpr uint32_t kVersion = 1;
// Magic, version, payload size and hash take 20 bytes, so the payload begins at offset 20.
constexpr size_t kHeaderSize = 4 + 4 + 4 + 8;
// Far above any real preference file; stops a garbled size from asking for gigabytes.
constexpr size_t kMaxFileSize = 64u << 20;

// These numbers are stored in the file, so renumbering them breaks existing saves. A new type
// needs its own number and a case in both Serialize and Parse.
enum class Tag : uint8_t { Int = 1, Float = 2, String = 3 };

// What the player is told for a system error.
std::string PlainReason(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EFBIG:
            return "the system will not let the save file grow this large";
        case EROFS:
            return "the storage is read-only";
        case EACCES:
        case EPERM:
            return "the game may not write to its save folder";
        case ENOENT:
            return "the save folder is missing";
        case ENOTDIR:
            return "something else stands where the save folder goes";
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
            return "something else stands where the save file goes";
        case EIO:
            return "the storage reported a fault";
        default:
            return std::string("the system said: ") + std::strerror(code);
    }
}

// Local date and time for a kept copy's name: "2025-01-31-120000".
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share one static buffer
    // between threads.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

std::filesystem::path Sibling(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    // Appending with += adds no separator, so "prefs.dat" becomes "prefs.dat.bak" in the same
    // folder. Save depends on that: rename cannot cross file systems.
    p += suffix;
    return p;
}

}  // namespace

std::filesystem::path PrefsFile::DefaultFolder() {
    // A variable that is set but empty counts as unset and falls through to SDL's folder.
    if (const char* dir = std::getenv("QUILLMOOR_DATA_DIR"); dir && *dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) Log::Error(std::string("cannot create data folder ") + dir + ": " + ec.message());
        return dir;
    }
    char* pref = SDL_GetPrefPath("Quillmoor", "Quillmoor");
    if (!pref) {
        Log::Error(std::string("no preference folder: ") + SDL_GetError());
        return {};
    }
    // The path takes its own copy of the text before SDL's buffer is released; SDL allocated it,
    // so SDL_free must release it.
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}

std::filesystem::path PrefsFile::DefaultPath() { return DefaultFolder() / "prefs.dat"; }

PrefsFile::PrefsFile() : PrefsFile(DefaultPath()) {}

// Nothing is read here. Call Load before the first Save, or the file is replaced by just the keys
// set since construction.
PrefsFile::PrefsFile(std::filesystem::path file) : _path(std::move(file)) {}

std::filesystem::path PrefsFile::backupPath() const { return Sibling(_path, ".bak"); }

bool PrefsFile::HasKey(const std::string& key) const { return _values.count(key) != 0; }

int32_t PrefsFile::GetInt(const std::string& key, int32_t fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    // get_if gives null for another type, so nothing is converted: after SetInt("x", 3),
    // GetFloat("x", 1.5f) returns 1.5, although HasKey("x") is true.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float PrefsFile::GetFloat(const std::string& key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefsFile::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

// Assigning replaces the type along with the value, so a key that held a string becomes an int.
// The change stays in memory until Save.
void PrefsFile::SetInt(const std::string& key, int32_t value) { _values[key] = value; }
void PrefsFile::SetFloat(const std::string& key, float value) { _values[key] = value; }
void PrefsFile::SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }
void PrefsFile::DeleteKey(const std::string& key) { _values.erase(key); }
void PrefsFile::DeleteAll() { _values.clear(); }

std::vector<std::string> PrefsFile::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

// The payload is built first because the header needs its size and hash. One int under the key "a"
// makes a payload of 4 (count) + 1 (type) + 4 + 1 (key) + 4 (value) = 14 bytes, and an image of
// 34.
std::string PrefsFile::Serialize() const {
    std::string payload;
    PutU32(payload, static_cast<uint32_t>(_values.size()));
    for (const auto& [key, value] : _values) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            payload.push_back(static_cast<char>(Tag::Int));
            PutBytes(payload, key);
            // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF, and Parse casts it back
            // to -1.
            PutU32(payload, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            payload.push_back(static_cast<char>(Tag::Float));
            PutBytes(payload, key);
            uint32_t bits;
            // Copying the bits, not the number, brings each float back exactly; 1.0f is stored as
            // 0x3F800000.
            std::memcpy(&bits, f, sizeof bits);
            PutU32(payload, bits);
        } else {
            payload.push_back(static_cast<char>(Tag::String));
            PutBytes(payload, key);
            // std::get throws if the value is not a string, so a type added to Value needs its own
            // branch above.
            PutBytes(payload, std::get<std::string>(value));
        }
    }
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU64(out, Fnv1a(payload.data(), payload.size()));
    out += payload;
    return out;
}

bool PrefsFile::Parse(const std::string& bytes, std::map<std::string, Value>& out, std::string& error) {
    // Once this holds, the three header reads below cannot run short, which is why their results
    // go unchecked, and the size subtraction cannot wrap below zero.
    if (bytes.size() < kHeaderSize) {
        error = "shorter than its header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a preference file (bad magic)";
        return false;
    }
    Reader header(bytes, sizeof kMagic);
    uint32_t version = 0, size = 0;
    uint64_t hash = 0;
    header.U32(version);
    header.U32(size);
    header.U64(hash);
    // Load treats this failure like any other damage and moves the file aside, so raising kVersion
    // without a way to read version 1 would set aside existing saves.
    if (version != kVersion) {
        error = "unknown version " + std::to_string(version);
        return false;
    }
    // The sizes must match exactly, which catches a file with bytes added at the end as well as
    // one cut short.
    if (bytes.size() - kHeaderSize != size) {
        error =
            "payload is " + std::to_string(bytes.size() - kHeaderSize) + " bytes, header says " + std::to_string(size);
        return false;
    }
    if (Fnv1a(bytes.data() + kHeaderSize, size) != hash) {
        error = "checksum mismatch";
        return false;
    }

    Reader in(bytes, kHeaderSize);
    // Entries collect in a local map that reaches `out` only after the last check, so a failure
    // halfway leaves no partial result.
    std::map<std::string, Value> values;
    uint32_t count = 0;
    if (!in.U32(count)) {
        error = "missing key count";
        return false;
    }
    // Nothing is reserved from count, so a wrong one costs no memory: a count of 3 over two
    // entries stops with "entry 2 is cut short", counting from 0.
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        std::string key;
        if (!in.U8(tag) || !in.Bytes(key)) {
            error = "entry " + std::to_string(i) + " is cut short";
            return false;
        }
        Value value;
        uint32_t word = 0;
        bool complete = false;
        // Tag has a fixed underlying type, so any byte may be cast to it; unlisted ones land in
        // default. A short read is noted in `complete` and reported once, after the switch.
        switch (static_cast<Tag>(tag)) {
            case Tag::Int:
                complete = in.U32(word);
                value = static_cast<int32_t>(word);
                break;
            case Tag::Float: {
                complete = in.U32(word);
                float f;
                std::memcpy(&f, &word, sizeof f);
                value = f;
                break;
            }
            case Tag::String: {
                std::string s;
                complete = in.Bytes(s);
                value = std::move(s);
                break;
            }
            default:
                error = "key \"" + key + "\" has unknown type " + std::to_string(tag);
                return false;
        }
        if (!complete) {
            error = "value of key \"" + key + "\" is cut short";
            return false;
        }
        // emplace refuses a key already present. The key may have been moved from by then, so the
        // message does not name it.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            error = "key appears twice";
            return false;
        }
    }
    if (in.left() != 0) {
        error = std::to_string(in.left()) + " stray bytes after the last key";
        return false;
    }
    out = std::move(values);
    return true;
}

// The new name is built from _path and not from `damaged`, so a backup called "prefs.dat.bak" also
// ends in ".dat". `what` must be exactly "backup" to get the ".backup" part.
bool PrefsFile::KeepAside(const std::filesystem::path& damaged, const char* what, std::string& error) {
    const std::string stem =
        _path.stem().string() + (std::string(what) == "backup" ? ".backup" : "") + ".damaged-" + Stamp();
    std::filesystem::path kept;
    // Two damages within one second must not meet under one name.
    for (int n = 1;; ++n) {
        kept = _path.parent_path() / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + _path.extension().string());
        std::error_code ec;
        // symlink_status looks at the name itself, so even a dangling link counts as taken. The
        // check matters because rename silently replaces a file that already has the name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) break;
    }
    if (::rename(damaged.c_str(), kept.c_str()) != 0) {
        error = SysError("cannot move the damaged " + std::string(what) + " aside:", damaged);
        return false;
    }
    FlushFolder(_path.parent_path());
    // Save comes through here too, so lastLoad() may list copies that the result returned by Load
    // did not.
    _lastLoad.kept.push_back(kept);
    return true;
}

PrefsFile::LoadResult PrefsFile::Load() {
    _lastLoad = {};
    _unkept.clear();
    std::string problems;
    std::vector<std::pair<std::filesystem::path, const char*>> damaged;
    Source source = Source::Empty;
    // The order is the preference: the first candidate that parses ends the loop, so the backup is
    // read only when the main file fails.
    for (Source candidate : {Source::File, Source::Backup}) {
        const std::filesystem::path file = candidate == Source::File ? _path : backupPath();
        std::string bytes, error;
        std::map<std::string, Value> values;
        ReadStatus status = ReadWhole(file, bytes, error, kMaxFileSize);
        if (status == ReadStatus::Ok && Parse(bytes, values, error)) {
            _values = std::move(values);
            source = candidate;
            break;
        }
        // A missing file leaves nothing to move aside. A failed read and a failed parse both count
        // as damage.
        if (status == ReadStatus::Missing) {
            error = file.string() + " is missing";
        } else {
            damaged.emplace_back(file, candidate == Source::File ? "file" : "backup");
            // Parse is given bytes and knows no path, so the path is added to its reason here.
            if (status == ReadStatus::Ok) error = file.string() + ": " + error;
        }
        problems += problems.empty() ? error : "; " + error;
    }
    if (source == Source::Empty) {
        // Values from before the call are dropped too, so a failed load never leaves old settings
        // mixed with new ones.
        _values.clear();
        // Neither file there at all is a first start, not a fault.
        if (!damaged.empty()) source = Source::Damaged;
    }
    _lastLoad.source = source;
    _lastLoad.message = source == Source::Empty ? std::string() : problems;

    for (const auto& [file, what] : damaged) {
        std::string error;
        // A successful move is recorded in _lastLoad.kept by KeepAside itself; a failed one is
        // queued in _unkept for Save.
        if (KeepAside(file, what, error)) continue;
        _unkept.emplace_back(file, what);
        _lastLoad.keepError += (_lastLoad.keepError.empty() ? "" : "; ") + error;
    }
    std::string kept;
    for (const auto& k : _lastLoad.kept) kept += (kept.empty() ? "; kept the damaged copy as " : ", ") + k.string();
    if (!_lastLoad.keepError.empty()) kept += "; " + _lastLoad.keepError;
    if (source == Source::Backup)
        Log::Warn("preferences: " + problems + "; using the backup " + backupPath().string() + kept);
    if (source == Source::Damaged) Log::Error("preferences: " + problems + "; starting with empty preferences" + kept);
    return _lastLoad;
}

PrefsFile::SaveResult PrefsFile::Save() {
    SaveResult result;
    // A damaged copy still at its old name would be written over; it is moved first or nothing is saved.
    while (!_unkept.empty()) {
        // Entries leave the queue one by one after their move, so when one fails, the next Save
        // resumes with that same copy.
        if (!KeepAside(_unkept.front().first, _unkept.front().second, result.error)) {
            result.reason = "a damaged save could not be moved out of the way";
            Log::Error("preferences not saved: " + result.error);
            return result;
        }
        _unkept.erase(_unkept.begin());
    }
    const std::filesystem::path temp = Sibling(_path, ".tmp");
    const std::string bytes = Serialize();
    Failure failure;
    // The main file and its backup are still untouched here, so a full disk at this step costs
    // neither.
    if (!WriteDurable(temp, bytes, failure)) {
        result.error = failure.error;
        result.reason = PlainReason(failure.code);
        Log::Error("preferences not saved: " + result.error);
        return result;
    }

    // The current file becomes the backup only when it is sound: a broken file must never
    // push out the good backup it was loaded from.
    std::string current, error;
    // Parse serves purely as a soundness test here; the parsed values are thrown away and the raw
    // bytes become the backup.
    std::map<std::string, Value> scratch;
    if (ReadWhole(_path, current, error, kMaxFileSize) == ReadStatus::Ok && Parse(current, scratch, error)) {
        // The backup is written as a copy, because renaming the main file to it would leave a
        // moment with no main file. With B on disk, A as backup and C being saved, the pair goes
        // from B/A to B/B, then to C/B.
        const std::filesystem::path backupTemp = Sibling(_path, ".bak.tmp");
        // A failed backup is only a warning: the older backup stays in place and the save goes on.
        if (!WriteDurable(backupTemp, current, failure)) {
            Log::Warn("preferences backup not updated: " + failure.error);
        } else if (::rename(backupTemp.c_str(), backupPath().c_str()) != 0) {
            Log::Warn(SysError("preferences backup not updated: cannot rename", backupTemp));
            ::unlink(backupTemp.c_str());
        }
    }

    // rename swaps the name in one step, so a reader finds the whole old file or the whole new
    // one.
    if (::rename(temp.c_str(), _path.c_str()) != 0) {
        // Set must run before the unlink below, which may change errno; PlainReason then works
        // from the saved code.
        failure.Set("cannot rename", temp);
        result.error = failure.error + " over " + _path.string();
        result.reason = PlainReason(failure.code);
        ::unlink(temp.c_str());
        Log::Error("preferences not saved: " + result.error);
        return result;
    }

    // The renames are only durable once the folder itself is flushed.
    FlushFolder(_path.parent_path());

    // ok speaks for the main file alone; trouble with the backup shows up just in the log.
    result.ok = true;
    return result;
}

}  // namespace engine
