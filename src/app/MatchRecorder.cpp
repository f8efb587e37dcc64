#include "app/MatchRecorder.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"

namespace app {

void MatchRecorder::Start() {
    _colours.clear();
    for (auto* group : gM->allianceGroups) _colours.push_back({group->alliance});
    std::sort(_colours.begin(), _colours.end(),
              [](const Colour& a, const Colour& b) { return a.alliance < b.alliance; });
}

void MatchRecorder::LateUpdate() {
    for (auto& colour : _colours) {
        auto* group = gM->GetGroup(colour.alliance);
        if (!group) continue;
        std::unordered_set<const PlayScene::Piece*> now;
        for (const auto* piece : group->GetAllPieces()) {
            if (!colour.known.count(piece)) ++colour.spawned;
            now.insert(piece);
        }
        colour.known = std::move(now);
        const bool alive = !group->GetAllPieces().empty();
        if (!alive && colour.spawned > 0 && !colour.eliminatedAt) colour.eliminatedAt = engine::Time::time();
    }
}

void MatchRecorder::OnMatchDecided(bool playerWon) {
    if (_result == Result::Undecided) _result = playerWon ? Result::Win : Result::Loss;
}

}  // namespace app
