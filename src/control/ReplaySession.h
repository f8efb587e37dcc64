#pragma once
#include <memory>
#include <string>

namespace Global {
struct Replay;
}
namespace Shop {
class ShopDatabase;
}

namespace Controller {

// The replays of the player's matches in this run: whether matches record theirs, the last one recorded
// or watched, and a replay's match put in place of the player's own for as long as it is watched.
class ReplaySession {
public:
    // Matches record their replays (the program turns it on; tests may).
    static inline bool recordMatches = false;

    // The replay recorded or watched last in this run; null before the first.
    static std::shared_ptr<const Global::Replay> last();
    static void SetLast(std::shared_ptr<const Global::Replay> replay);

    // Throws engine::Error, naming `source`, when the replay asks for what this build has not: a skin
    // missing from the catalogue.
    static void Check(const Global::Replay& replay, const std::string& source, const Shop::ShopDatabase& skins);

    // The replay's match in place of the player's: a scratch store holding the recorded coins, skins and
    // settings (so that the replay pays, counts and saves nothing); the recorded colour, difficulty,
    // seed and touch play; the tape from the next frame on. The caller loads the scene. Watching again
    // while watching keeps the player's own settings for the end.
    static void Begin(std::shared_ptr<const Global::Replay> replay, std::shared_ptr<Shop::ShopDatabase> skins);
    // The player's own store and settings back, the tape out.
    static void End();
    static bool watching();
    // Which Begin is running: a scene of an earlier one ends nothing when it goes.
    static int generation();
    // Watches the last replay, its scene loaded at the end of this frame; false when there is none.
    static bool WatchLast(std::shared_ptr<Shop::ShopDatabase> skins);

    // Back to a fresh run: nothing watched, nothing recorded. For tests.
    static void Reset();
};

}  // namespace Controller
