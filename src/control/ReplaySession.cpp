/*
 * Holds the run's replay state in one function-local Session and swaps a recorded match in and out
 * of the global settings. Begin saves the player's values, opens a scratch preference store, fills
 * it from the replay and starts the tape; End undoes this. The presence of the saved values is
 * what watching() reports, and it also makes a second End harmless. Whatever Begin overwrites
 * outside the scratch store needs a field in Own and a line in End.
 */
#include "control/ReplaySession.h"

#include <optional>

#include "control/InputFactory.h"
#include "engine/core/Error.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/TapeDeck.h"
#include "engine/ui/CanvasScaler.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/Replay.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"

namespace Controller {
namespace {

using Global::PlayerPrefsManager;
using Global::StaticInformation;

// What a replay changes, as the player had it.
struct Own {
    PlayScene::Alliance color;
    int32_t difficulty;
    std::optional<uint64_t> matchSeed;
    bool freshSeedPerMatch;
    int32_t deselectButton;
    bool touchOnDesktop;
    bool mouseAsTouch;
    float uiScale;
};

struct Session {
    std::shared_ptr<const Global::Replay> last;
    std::optional<Own> own;  // set while a replay is watched
    // Kept so that End can refresh the same catalogue once the player's store is back.
    std::shared_ptr<Shop::ShopDatabase> skins;
    // Stepped by both Begin and End, so a scene holding an older number can tell that its viewing
    // is over.
    int generation = 0;
};

Session& S() {
    static Session session;
    return session;
}

}  // namespace

std::shared_ptr<const Global::Replay> ReplaySession::last() { return S().last; }
void ReplaySession::SetLast(std::shared_ptr<const Global::Replay> replay) { S().last = std::move(replay); }
bool ReplaySession::watching() { return S().own.has_value(); }
int ReplaySession::generation() { return S().generation; }

void ReplaySession::Check(const Global::Replay& replay, const std::string& source, const Shop::ShopDatabase& skins) {
    for (const std::string& code : replay.ownedSkins)
        if (!skins.Find(code))
            throw engine::Error(source + ": ownedSkins: names the skin \"" + code +
                                "\", which this build does not have");
}

void ReplaySession::Begin(std::shared_ptr<const Global::Replay> replay, std::shared_ptr<Shop::ShopDatabase> skins) {
    Session& s = S();
    // Saved only by the first Begin. When one replay follows another, the globals already hold
    // recorded values, and saving those would lose the player's own.
    if (!s.own) {
        s.own =
            Own{StaticInformation::playerColor,       StaticInformation::difficulty,       StaticInformation::matchSeed,
                StaticInformation::freshSeedPerMatch, StaticInformation::DeselectButton(), InputFactory::touchOnDesktop,
                engine::Input::mouseAsTouch(),        engine::CanvasScaler::uiScale};
    }
    // The player's own sound levels, colours and quality go on through the replay; they steer nothing in the
    // match.
    const float music = PlayerPrefsManager::GetMusicVolume(), effects = PlayerPrefsManager::GetEffectsVolume();
    const std::string palette = PlayerPrefsManager::GetAlliancePalette();
    const int32_t quality = PlayerPrefsManager::GetQuality();
    // A fresh scratch store for every viewing.
    PlayerPrefsManager::EndScratch();
    PlayerPrefsManager::BeginScratch();
    // These four were read before the store was swapped; reading them after BeginScratch would no
    // longer ask the store the player was using.
    PlayerPrefsManager::SetMusicVolume(music);
    PlayerPrefsManager::SetEffectsVolume(effects);
    PlayerPrefsManager::SetAlliancePalette(palette);
    PlayerPrefsManager::SetQuality(quality);
    ++s.generation;
    s.last = replay;
    s.skins = skins;

    const Global::Replay& r = *replay;
    PlayerPrefsManager::UpdateCoins(r.coins);
    PlayerPrefsManager::UpdateEquippedSkinCode(r.skin);
    for (const std::string& code : r.ownedSkins) PlayerPrefsManager::UpdateSkinToBought(code);
    PlayerPrefsManager::SetDeselectButton(r.deselectButton);
    PlayerPrefsManager::SetLeftRightToggle(r.leftRight);
    PlayerPrefsManager::SetZoomTowardPointer(r.zoomTowardPointer);
    // The layout the recorded pointer met.
    PlayerPrefsManager::SetUiScale(r.uiScale);
    engine::CanvasScaler::uiScale = static_cast<float>(r.uiScale) / 100.0f;
    // Has to follow the skin purchases written above, since the refresh is what brings them into
    // the catalogue.
    if (skins) skins->OnEnable();  // the catalogue's owned skins, as the recorded player had them

    StaticInformation::playerColor = r.color;
    StaticInformation::difficulty = r.difficulty;
    StaticInformation::matchSeed = r.seed;
    StaticInformation::freshSeedPerMatch = false;
    StaticInformation::SetDeselectButton(r.deselectButton);
    InputFactory::touchOnDesktop = r.touch;
    // The pointer aims at the tape but shares ownership of the whole replay, so the tape stays
    // valid even if SetLast replaces the session's last replay during playback.
    engine::TapeDeck::Play(std::shared_ptr<const engine::InputTape>(replay, &replay->tape));
}

void ReplaySession::End() {
    Session& s = S();
    if (!s.own) return;
    if (engine::TapeDeck::loaded()) engine::TapeDeck::Stop();
    // Read while the scratch store is still open. If it says 2 and the player's store then says 1,
    // quality 1 is applied again; if they agree, the setting is left alone.
    const int32_t quality = PlayerPrefsManager::GetQuality();
    PlayerPrefsManager::EndScratch();
    // A quality the recorded player chose during the match gives way to the player's own.
    if (PlayerPrefsManager::GetQuality() != quality) StaticInformation::SetQuality(PlayerPrefsManager::GetQuality());
    // Comes after EndScratch, so the catalogue shows the skins the player owns and not the
    // recorded ones.
    if (s.skins) s.skins->OnEnable();
    const Own own = *s.own;
    StaticInformation::playerColor = own.color;
    StaticInformation::difficulty = own.difficulty;
    StaticInformation::matchSeed = own.matchSeed;
    StaticInformation::freshSeedPerMatch = own.freshSeedPerMatch;
    StaticInformation::SetDeselectButton(own.deselectButton);
    InputFactory::touchOnDesktop = own.touchOnDesktop;
    engine::Input::SetMouseAsTouch(own.mouseAsTouch);
    engine::CanvasScaler::uiScale = own.uiScale;
    // From here on watching() is false and a further End returns at once.
    s.own.reset();
    s.skins.reset();
    ++s.generation;
}

bool ReplaySession::WatchLast(std::shared_ptr<Shop::ShopDatabase> skins) {
    // A local share of the replay keeps it alive through Begin and for the scene name read
    // afterwards.
    auto replay = S().last;
    if (!replay) return false;
    Begin(replay, std::move(skins));
    // Loaded after Begin, because a MatchReplay in the new scene checks watching() in its Awake.
    engine::SceneManager::LoadScene(replay->scene);
    return true;
}

void ReplaySession::Reset() {
    // End must run before the session is replaced, as it needs the saved values. The new session's
    // generation is 0, the number MatchReplay uses for not watching.
    End();
    S() = Session{};
    recordMatches = false;
}

}  // namespace Controller
