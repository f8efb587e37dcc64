#include "bots/BotController.h"

#include <limits>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MapPosition.h"
#include "match/Outpost.h"
#include "match/Piece.h"

namespace BotController {

using PlayScene::Outpost;
using PlayScene::Piece;

namespace {

struct Candidate {
    Outpost* outpost;
    float distance;
};

// Left to right; on equal distances the later candidate wins.
size_t NearestIndex(const std::vector<Candidate>& candidates, size_t skip) {
    size_t best = skip;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (k == skip) continue;
        if (candidates[k].distance <= bestDistance) {
            best = k;
            bestDistance = candidates[k].distance;
        }
    }
    return best;
}

}  // namespace

Piece* BotController::GetPiece() { return GetComponent<Piece>(); }

void BotController::Start() {
    _p = GetPiece();
    engine::Transform* parent = transform().parent();
    _botAlliance = parent ? parent->gameObject().GetComponent<PlayScene::AllianceGroup>() : nullptr;
    if (!_botAlliance) throw engine::Error(gameObject().name + " has a bot but is not child of an AllianceGroup!");
    gM = _botAlliance->gM.get();
    _evalProgress = FirstFrameProgress;
}

void BotController::FixedUpdate() {
    // Nothing to steer before a good first frame, nor once the piece is dead (its component is disabled
    // while it dissolves).
    if (!_botAlliance || !_p || !_p->enabled()) return;
    if (_evalProgress < EvalCooldown()) {
        _evalProgress += engine::Time::fixedDeltaTime;
        return;
    }
    _evalProgress = 0.0f;
    EvaluateAction();
}

bool BotController::TargetOutpostIsTakeable() const {
    return _targetOutpost && _targetOutpost->outpostAlliance != _botAlliance->alliance;
}

void BotController::EvaluateAction() {
    if (!_p || !_botAlliance || !gM) return;
    Piece& piece = *_p;

    // A piece that stopped to fight on its way resumes its march.
    if (piece.IsIdling() && TargetOutpostIsTakeable())
        piece.SetMoveEvent(PlayScene::MapPosition(_targetOutpost->GetPosition()));
    if (TargetOutpostIsTakeable()) return;
    if (piece.isInvading || piece.GetAttackEvent()) return;

    const engine::vec3 here = transform().position();
    std::vector<Candidate> candidates;
    for (Outpost* outpost : gM->allOutposts)
        if (outpost && outpost->outpostAlliance != _botAlliance->alliance)
            candidates.push_back({outpost, glm::distance(here, outpost->GetPosition())});

    if (candidates.size() < 3) {
        // Nearly everything is ours: hunt the player's oldest piece. Never our own group's, which is
        // the player's only in the start screen's all-bot backdrop.
        PlayScene::AllianceGroup* player = gM->_playerPieces;
        if (player && player != _botAlliance && !player->GetAllPieces().empty())
            piece.SetAttackEvent(player->GetAllPieces().front());
        return;
    }

    const size_t nearest = NearestIndex(candidates, candidates.size());
    const size_t second = NearestIndex(candidates, nearest);
    const float r = engine::Random::value();
    Outpost* target = candidates[r > SecondNearestChance ? nearest : second].outpost;

    _targetOutpost = target;
    piece.SetMoveEvent(PlayScene::MapPosition(target->GetPosition()));
}

}  // namespace BotController
