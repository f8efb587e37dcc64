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
    int standing = 0;
    bool playerStands = false;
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
        if (alive) ++standing;
        if (colour.alliance == gM->playerAlliance) playerStands = alive || colour.spawned == 0;
    }
    if (_result != Result::Undecided) return;
    if (!playerStands && !_colours.empty())
        _result = Result::Loss;
    else if (playerStands && standing == 1)
        _result = Result::Win;
}

}  // namespace app
