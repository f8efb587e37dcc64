/*
 * Sets up a match, maps alliances to their groups and materials, counts eliminations to decide the
 * result and answers nearest-enemy searches. Awake has to come first, because it fixes the
 * player's group that GameOver later checks. Lookups by alliance go through GetGroup, which gives
 * null for an absent group; the callers here turn that into an error. Searches inside a fixed step
 * share one piece grid and its rank tables, which are kept in members until the step or a group's
 * list changes.
 */
#include "match/GameManager.h"

#include <string>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "match/AllianceGroup.h"
#include "match/IGenerateMap.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/RewardDatabase.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"

namespace PlayScene {

namespace {
std::string NameOf(Alliance alliance) {
    const char* name = AllianceName(alliance);
    return name ? name : std::to_string(static_cast<int>(alliance));
}
}  // namespace

void GameManager::Awake() {
    // Has to precede the group lookup and the skin loop, which both go by this value.
    playerAlliance = Global::StaticInformation::playerColor;

    _gameBoardLayer = engine::LayerMask::NameToLayer("GameBoard");
    _outpostLayer = engine::LayerMask::NameToLayer("Outpost");
    _playerLayer = engine::LayerMask::NameToLayer("PlayerPieces");
    _enemyLayer = engine::LayerMask::NameToLayer("EnemyPieces");

    _playerPieces = GetGroup(playerAlliance);
    if (!_playerPieces)
        throw engine::Error("There is no AllianceGroup for the player's alliance " + NameOf(playerAlliance));

    // Skins: the player wears the equipped one, every other alliance a random owned one. Small test
    // scenes without a catalogue keep the groups' authored templates.
    if (shopDatabase) {
        _playerPieces->SetPieceTemplate(shopDatabase->GetEquippedPieceTemplate());
        const std::vector<engine::Prefab> owned = shopDatabase->GetPurchasedPieceTemplates();
        // Each group draws on its own, so two of them may wear the same skin.
        for (AllianceGroup* group : allianceGroups) {
            if (!group || group->alliance == playerAlliance) continue;
            // Checked inside the loop, so an empty list is an error only when there is another
            // group to dress.
            if (owned.empty()) throw engine::Error("No owned skin to dress the other alliances in");
            group->SetPieceTemplate(
                owned[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(owned.size())))]);
        }
    }

    // Scenes without a generator keep the outposts their builder listed.
    if (engine::GameObject* generatorObject = iGenerateMapGO.get()) {
        IGenerateMap* generator = generatorObject->GetComponent<IGenerateMap>();
        if (!generator) throw engine::Error(generatorObject->name + " carries no board generator");
        // Generating comes before the query, which lists the outposts that are then in place.
        generator->Generate();
        allOutposts = generator->GETOutposts();
    }

    // The authored camera position is an offset from the player's base.
    if (engine::Camera* camera = mainCamera.get(); camera && _playerPieces->GetBase()) {
        engine::Transform& t = camera->transform();
        // An authored position of (0,10,-5) with the base at (20,0,0) puts the camera at
        // (20,10,-5).
        t.SetPosition(t.position() + _playerPieces->GetBase()->transform().position());
    }
}

void GameManager::Start() { _lostAllianceCounter = 0; }

AllianceGroup* GameManager::GetGroup(Alliance alliance) const {
    if (alliance == Alliance::Neutral) throw engine::Error("There is no neutral AllianceGroup!");
    // Scanned from the back so that the last group wins if two share an alliance; null slots are
    // skipped.
    for (auto it = allianceGroups.rbegin(); it != allianceGroups.rend(); ++it)
        if (*it && (*it)->alliance == alliance) return *it;
    return nullptr;
}

const std::shared_ptr<engine::Material>& GameManager::GetBaseMaterial(Alliance alliance) const {
    // Neutral is answered before the lookup, since GetGroup throws for it.
    if (alliance == Alliance::Neutral) return grayMaterial;
    AllianceGroup* group = GetGroup(alliance);
    if (!group) throw engine::Error("There is no AllianceGroup for " + NameOf(alliance));
    return group->GetBaseMaterial();
}

const std::shared_ptr<engine::Material>& GameManager::GetOutpostMaterial(Alliance outpostAlliance) const {
    if (outpostAlliance == Alliance::Neutral) return neutralOutpostMaterial;
    AllianceGroup* group = GetGroup(outpostAlliance);
    if (!group) throw engine::Error("There is no AllianceGroup for " + NameOf(outpostAlliance));
    return group->GetOutpostMaterial();
}

void GameManager::GameOver(Alliance alliance) {
    ++_lostAllianceCounter;
    const int32_t alliances = static_cast<int32_t>(allianceGroups.size());
    // With four groups the third elimination reaches 3 >= 4 - 1. The player must still have
    // pieces, so the player's own elimination, which comes with an empty list, cannot count as a
    // win.
    if (_lostAllianceCounter >= alliances - 1 && _playerPieces && !_playerPieces->GetAllPieces().empty()) {
        // Paid before the listeners are told, so they already find the win and its coins recorded.
        CountAndPayWin();
        events.MatchDecided(true);
    }
    if (alliance == playerAlliance) events.MatchDecided(false);
}

void GameManager::CountAndPayWin() {
    // One save for all three: a crash can never leave a win counted without its coins.
    Global::PlayerPrefsManager::SaveTogether([] {
        Global::PlayerPrefsManager::UpdateWinsPlusOne();
        Global::PlayerPrefsManager::AddToCoins(Global::RewardDatabase::GetReward());
        Global::PlayerPrefsManager::Save();
    });
}

Piece* GameManager::NearestEnemyPiece(const AllianceGroup& group, const engine::vec3& position, float radius) {
    // Where each group stands in this group's enemy list; -1 for groups that are not in it.
    const auto rank = [&](std::vector<int32_t>& rankOfSlot) {
        // The table is indexed by position in allianceGroups. With groups A, B, C, D and the
        // enemies D, B it becomes -1, 1, -1, 0, which keeps the enemy list's order for the search.
        rankOfSlot.assign(allianceGroups.size(), -1);
        for (size_t k = 0; k < group.enemyAlliances.size(); ++k) {
            AllianceGroup* enemy = GetGroup(group.enemyAlliances[k]);
            if (!enemy) throw engine::Error("There is no AllianceGroup for " + NameOf(group.enemyAlliances[k]));
            for (size_t s = 0; s < allianceGroups.size(); ++s)
                if (allianceGroups[s] == enemy) rankOfSlot[s] = static_cast<int32_t>(k);
        }
    };

    // Outside a fixed step pieces may have moved since the shared grid was built, so a throwaway
    // grid is built for this one search and the cached one stays untouched.
    if (!engine::Time::inFixedStep()) {
        rank(_rankOfSlot);
        PieceGrid once;
        // A radius of zero or less is replaced by 1 for building only; the search itself still
        // gets the caller's value.
        once.Build(allianceGroups, radius > 0.0f ? radius : 1.0f);
        return once.Nearest(position, radius, _rankOfSlot);
    }
    const int64_t frame = engine::Time::frameCount();
    const double fixedTime = engine::Time::timeAsDouble();
    // The frame number alone is not enough, because one frame can hold several fixed steps. The
    // roster version catches pieces that join or leave within a step.
    if (frame != _gridFrame || fixedTime != _gridFixedTime || _rosterVersion != _gridVersion) {
        // Built with the common detection radius and not the caller's, because later searches in
        // the step reuse this grid with radii of their own.
        _pieceGrid.Build(allianceGroups, static_cast<float>(Piece::EnemyDetectionRadius));
        _gridFrame = frame;
        _gridFixedTime = fixedTime;
        _gridVersion = _rosterVersion;
        _ranks.clear();
    }
    for (const Ranks& r : _ranks)
        if (r.group == &group && r.enemies == group.enemyAlliances)
            return _pieceGrid.Nearest(position, radius, r.rankOfSlot);
    Ranks r{&group, group.enemyAlliances, {}};
    rank(r.rankOfSlot);
    _ranks.push_back(std::move(r));
    // Reads the stored entry, because r has been moved from.
    return _pieceGrid.Nearest(position, radius, _ranks.back().rankOfSlot);
}

}  // namespace PlayScene
