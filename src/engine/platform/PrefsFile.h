#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A typed key-value store kept in one file, with the previous generation beside it as "<file>.bak".
//
// Save() writes "<file>.tmp", fsyncs it, makes the current good file the backup, renames the new file
// over the old one and fsyncs the folder: a crash at any instant leaves a complete file, old or new.
// Load() takes the file, else the backup, else an empty store, and logs which one it fell back to.
// A copy on disk that cannot be loaded is never lost: Load moves it aside under a name that says what
// it is ("prefs.damaged-2025-01-31-120000.dat", "prefs.backup.damaged-….dat") before any save could
// overwrite it, and Save refuses to run while such a copy could not be moved.
//
// File layout (all integers little-endian):
//   "QMPF"  u32 version  u32 payload size  u64 FNV-1a of the payload  payload
//   payload: u32 count, then per key in key order: u8 type, u32 key size, key bytes, value
//   value: i32 | f32 bits | u32 size + bytes
class PrefsFile {
public:
    enum class Source {
        File,     // the file was good
        Backup,   // the file was missing or damaged; the backup was good
        Empty,    // neither was there: a first start
        Damaged,  // what was there could not be loaded; the store starts empty
    };

    struct LoadResult {
        Source source = Source::Empty;
        std::string message;  // why the file (and backup) were passed over; empty when the file was good
        std::vector<std::filesystem::path> kept;  // where the damaged copies were moved to
        std::string keepError;                    // why a damaged copy could not be moved aside; empty when all were
    };

    struct SaveResult {
        bool ok = false;
        std::string error;   // the step, the path and the system's reason, when not ok
        std::string reason;  // the same in plain words for the player ("the disk is full")
        explicit operator bool() const { return ok; }
    };

    // The folder from QUILLMOOR_DATA_DIR, else SDL's preference path; empty when neither is usable.
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path DefaultPath();  // DefaultFolder() / "prefs.dat"

    PrefsFile();  // on DefaultPath()
    explicit PrefsFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path backupPath() const;

    LoadResult Load();  // replaces the values in memory
    const LoadResult& lastLoad() const { return _lastLoad; }
    // Writes every value in memory at once: several keys set before one Save reach the disk together.
    SaveResult Save();

    bool HasKey(const std::string& key) const;
    // A key that holds another type reads as missing.
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;  // in byte order of the keys

    // The file image of the values in memory; the same values always give the same bytes.
    std::string Serialize() const;
    // Parses a file image; on failure returns false with the reason and leaves `out` unchanged.
    using Value = std::variant<int32_t, float, std::string>;
    static bool Parse(const std::string& bytes, std::map<std::string, Value>& out, std::string& error);

private:
    // Moves a damaged copy aside; false with the reason when it cannot.
    bool KeepAside(const std::filesystem::path& damaged, const char* what, std::string& error);

    std::filesystem::path _path;
    std::map<std::string, Value> _values;
    LoadResult _lastLoad;
    // Damaged copies still at their old names, with what they are: the next Save moves them first.
    std::vector<std::pair<std::filesystem::path, const char*>> _unkept;
};

}  // namespace engine
