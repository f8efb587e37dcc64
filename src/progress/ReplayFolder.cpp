/*
 * Stores replays in one folder where the number in each file name is the only record of age. A
 * save lists the folder to find the highest number taken, writes under the next one, and trims the
 * oldest files only after that write has succeeded, so a failed write costs no earlier replay. No
 * list is held between calls; each one reads the directory again.
 */
#include "progress/ReplayFolder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "progress/PlayerPrefsManager.h"

namespace Global {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kSuffix = ".qmr";

// The number of one of our replays' names: "replay-12.qmr" is 12; other names are none.
std::optional<uint64_t> NumberOf(const std::string& name) {
    // Needs at least one character between prefix and suffix, so the two cannot overlap and *first
    // below is readable.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size() - kSuffix.size();
    // Eighteen digits stay below 10^18, so the number fits 64 bits and highest + 1 in Save cannot
    // wrap.
    if (last - first > 18 || *first < '0' || *first > '9') return std::nullopt;
    uint64_t n = 0;
    const auto [stop, error] = std::from_chars(first, last, n);
    // Printing the number back rejects leading zeros: "replay-007.qmr" parses to 7 but prints as
    // "7", so two names never share a number.
    if (error != std::errc() || stop != last || std::to_string(n) != std::string(first, last)) return std::nullopt;
    return n;
}

// Ours, numbered, in number order; `highest` is the highest number any name there has taken.
std::vector<std::pair<uint64_t, fs::path>> Numbered(uint64_t* highest = nullptr) {
    std::vector<std::pair<uint64_t, fs::path>> files;
    std::error_code ec;
    for (fs::directory_iterator it(ReplayFolder::Path(), ec), end; !ec && it != end; it.increment(ec)) {
        const auto n = NumberOf(it->path().filename().string());
        if (!n) continue;
        // Counted before the file type is checked: a folder named "replay-12.qmr" is not listed,
        // yet the next replay becomes 13 instead of colliding with it.
        if (highest) *highest = std::max(*highest, *n);
        // A link or a folder of the same name is not one we wrote.
        if (fs::is_regular_file(it->symlink_status())) files.emplace_back(*n, it->path());
    }
    // Pairs compare by number first, so 9 comes before 10; sorted as text, "replay-10.qmr" would
    // come first.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

fs::path ReplayFolder::Path() { return PlayerPrefsManager::path().parent_path() / "replays"; }

std::vector<fs::path> ReplayFolder::Files() {
    std::vector<fs::path> files;
    for (auto& [n, file] : Numbered()) files.push_back(std::move(file));
    return files;
}

fs::path ReplayFolder::Save(const Replay& replay, std::string& error) {
    if (PlayerPrefsManager::scratch()) {
        error = "a replay being watched records no replay";
        return {};
    }
    const fs::path folder = Path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        engine::Log::Warn("replay not kept: " + error);
        return {};
    }
    uint64_t highest = 0;
    auto files = Numbered(&highest);
    const uint64_t next = highest + 1;
    const fs::path file = folder / (std::string(kPrefix) + std::to_string(next) + std::string(kSuffix));
    if (!replay.Write(file, error)) {
        engine::Log::Warn("replay not kept: " + error);
        return {};
    }
    // The new number exceeds every listed one, so appending keeps the order without another sort.
    files.emplace_back(next, file);
    // Adding kKept on the left avoids an unsigned subtraction that would wrap for short lists.
    // With 12 files, i takes 0 and 1; with ten or fewer, nothing goes. A failed deletion is logged
    // and the save still counts.
    for (size_t i = 0; i + kKept < files.size(); ++i) {
        fs::remove(files[i].second, ec);
        if (ec) engine::Log::Warn("cannot delete the old replay " + files[i].second.string() + ": " + ec.message());
    }
    return file;
}

}  // namespace Global
