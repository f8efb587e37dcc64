#include "app/MatchRecorder.h"

#include <algorithm>
#include <functional>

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
        const auto& pieces = group->GetAllPieces();
        _now.assign(pieces.begin(), pieces.end());
        const std::less<const PlayScene::Piece*> before;
        std::sort(_now.begin(), _now.end(), before);
        // The new ones: those of now that the last look did not see (both sorted, one walk).
        size_t k = 0;
        for (const auto* piece : _now) {
            while (k < colour.known.size() && before(colour.known[k], piece)) ++k;
            if (k == colour.known.size() || colour.known[k] != piece) ++colour.spawned;
        }
        colour.known.swap(_now);
        const bool alive = !group->GetAllPieces().empty();
        if (!alive && colour.spawned > 0 && !colour.eliminatedAt) colour.eliminatedAt = engine::Time::time();
    }
}

void MatchRecorder::OnMatchDecided(bool playerWon) {
    if (_result == Result::Undecided) _result = playerWon ? Result::Win : Result::Loss;
}

}  // namespace app
