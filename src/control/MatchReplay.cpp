/*
 * Awake takes one of three paths: it joins a replay being watched, starts a recording, or does
 * neither and leaves the component idle. A recording first copies the settings and shop state that
 * shape the match into the description, then runs the tape until Finish joins the two, makes them
 * the session's last replay and saves them. While watching, Update waits for the tape to end and
 * then disables the controllers; the session generation tells this scene whether the replay is
 * still its own.
 */
#include "control/MatchReplay.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "control/InputController.h"
#include "control/InputFactory.h"
#include "control/ReplaySession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/TapeDeck.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/CanvasScaler.h"
#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/ReplayFolder.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"

namespace Controller {

using Global::PlayerPrefsManager;
using Global::StaticInformation;

void MatchReplay::Awake() {
    if (ReplaySession::watching()) {
        // The generation is remembered, not just the fact of watching, because another Begin may
        // replace this replay before this scene is destroyed.
        _watching = ReplaySession::generation();
        if (auto* l = label.get()) l->SetActive(true);
        return;
    }
    if (!ReplaySession::recordMatches) return;
    Global::Replay& d = description;
    d.scene = gameObject().scene().name();
    d.seed = StaticInformation::matchSeed.value_or(0);
    d.difficulty = StaticInformation::difficulty;
    d.color = StaticInformation::playerColor;
    d.skin = PlayerPrefsManager::GetEquippedSkinCode();
    if (d.skin.empty() || d.skin.size() > 64) d.skin = StaticInformation::DefaultSkinCode();  // as the match reads it
    if (auto* gm = gM.get(); gm && gm->shopDatabase)
        for (const auto& item : gm->shopDatabase->items)
            if (item.IsPurchased()) d.ownedSkins.push_back(item.code);
    d.coins = PlayerPrefsManager::GetCoins();
    d.width = static_cast<int32_t>(engine::Input::screenSize().x);
    d.height = static_cast<int32_t>(engine::Input::screenSize().y);
    // As the controls read them: 1 is on, anything else off.
    d.deselectButton = StaticInformation::DeselectButton() == 1 ? 1 : 0;
    d.leftRight = PlayerPrefsManager::GetLeftRightToggle() == 1 ? 1 : 0;
    d.zoomTowardPointer = PlayerPrefsManager::GetZoomTowardPointer() == 1 ? 1 : 0;
    // Stored as a whole percentage, so a scale of 1.25 becomes 125. Rounding keeps a product that
    // falls just under a whole number from losing a percent.
    d.uiScale = static_cast<int32_t>(std::lround(engine::CanvasScaler::uiScale * 100.0f));
    d.touch = InputFactory::UsesTouch();
    d.watched = !engine::AppServices::unwatched();
    engine::TapeDeck::Record();
    _recording = true;
}

void MatchReplay::Update() {
    if (_watching == 0 || _watching != ReplaySession::generation()) return;
    if (engine::TapeDeck::playing() || engine::TapeDeck::playedThisFrame()) {
        const auto& live = engine::TapeDeck::liveInput().keysDown;
        // Looks at the live keys, not the tape's, so an Escape pressed during the recorded match
        // does not end the viewing.
        if (std::find(live.begin(), live.end(), SDLK_ESCAPE) == live.end()) return;
        engine::TapeDeck::Stop();
    }
    // The tape is out: the replayed pieces take no orders from the live player.
    for (auto* controller : gameObject().scene().FindObjectsOfType<InputController>())
        if (controller->enabled()) controller->SetEnabled(false);
}

std::filesystem::path MatchReplay::Finish(bool leaving) {
    if (!_recording) return {};
    // Cleared before anything else, so the Finish from OnDestroy returns empty when OnMatchDecided
    // has already kept the replay.
    _recording = false;
    if (!engine::TapeDeck::recording()) return {};
    auto replay = std::make_shared<Global::Replay>(description);
    replay->tape = engine::TapeDeck::Stop();
    // The frame that took the player away is left out: the replay ends with the match still there.
    if (leaving && !replay->tape.frames.empty()) replay->tape.frames.pop_back();
    ReplaySession::SetLast(replay);
    std::string error;
    return Global::ReplayFolder::Save(*replay, error);
}

void MatchReplay::OnMatchDecided(bool) { Finish(); }

void MatchReplay::OnDestroy() {
    Finish(true);
    // With generation 1 watched here and a second Begin moving the session to 2, this scene's end
    // must leave the new replay running.
    if (_watching != 0 && _watching == ReplaySession::generation()) ReplaySession::End();
}

}  // namespace Controller
