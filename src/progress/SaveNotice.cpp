/*
 * Derives the notice afresh from the preference store on each call, so nothing here can go stale.
 * A failed save is looked at first, then an unread load problem, and otherwise the notice stays at
 * Kind::None. Pressing the button makes the same derivation again to choose its action.
 */
#include "progress/SaveNotice.h"

#include "progress/PlayerPrefsManager.h"

namespace Global {
namespace {

// "a", "a and b", "a, b and c".
std::string ListOf(const std::vector<std::filesystem::path>& paths) {
    std::string out;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) out += i + 1 == paths.size() ? " and " : ", ";
        out += paths[i].string();
    }
    return out;
}

// The leading space lets the sentence follow the main text directly; with no kept copies the
// result is empty and adds nothing.
std::string KeptText(const engine::PrefsFile::LoadResult& load) {
    if (load.kept.empty()) return "";
    return load.kept.size() == 1 ? " The damaged copy is kept as " + ListOf(load.kept) + "."
                                 : " The damaged copies are kept as " + ListOf(load.kept) + ".";
}

}  // namespace

SaveNotice SaveNotice::Current() {
    SaveNotice notice;
    const std::string reason = PlayerPrefsManager::lastSaveReason();
    // An empty reason means no failed save is outstanding. While there is one it hides a load
    // problem, which shows up here once a save succeeds, if still unread.
    if (!reason.empty()) {
        notice.kind = Kind::SaveFailed;
        notice.text = "Your progress could not be saved: " + reason +
                      ". The game goes on and saves again at the next chance (folder: " +
                      PlayerPrefsManager::path().parent_path().string() + ").";
        notice.button = "Try again";
        return notice;
    }
    if (PlayerPrefsManager::loadProblemSeen()) return notice;
    const engine::PrefsFile::LoadResult& load = PlayerPrefsManager::lastLoad();
    if (load.source == engine::PrefsFile::Source::Backup) {
        notice.kind = Kind::Restored;
        notice.text =
            "Your saved progress could not be read, so it was restored from the backup; the last few "
            "changes may be missing." +
            KeptText(load);
    } else if (load.source == engine::PrefsFile::Source::Damaged) {
        notice.kind = Kind::StartedFresh;
        notice.text =
            "Your saved progress was damaged and no good copy was left, so the game starts afresh." + KeptText(load);
    } else {
        return notice;
    }
    notice.button = "OK";
    return notice;
}

void SaveNotice::Press() {
    // Decided by the store's state at the moment of the press, not by the notice the player was
    // shown.
    if (Current().kind == Kind::SaveFailed) {
        PlayerPrefsManager::Save();
    } else {
        PlayerPrefsManager::SeeLoadProblem();
    }
}

}  // namespace Global
