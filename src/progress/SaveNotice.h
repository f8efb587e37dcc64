#pragma once
#include <string>

namespace Global {

// What the player must be told about their saved progress, in the game's words: a save that did not
// reach the disk (until a save succeeds), or a start from the backup or afresh after damage (until the
// player has read it). A failed save comes first: it is the one the player can still do something about.
struct SaveNotice {
    enum class Kind { None, SaveFailed, Restored, StartedFresh };

    Kind kind = Kind::None;
    std::string text;
    std::string button;  // "Try again" after a failed save, else "OK"

    // From the preference store as it is now.
    static SaveNotice Current();
    // The notice's button: saves again, or marks the load notice as read.
    static void Press();
};

}  // namespace Global
