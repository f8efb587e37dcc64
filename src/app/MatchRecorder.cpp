/*
 * Takes the colours in play from the manager's groups at the start, sorted by enum value, and
 * keeps the first decision it hears.
 */
#include "app/MatchRecorder.h"

#include <algorithm>

#include "match/AllianceGroup.h"
#include "match/GameManager.h"

namespace app {

void MatchRecorder::Start() {
    _colours.clear();
    for (auto* group : gM->allianceGroups) _colours.push_back(group->alliance);
    std::sort(_colours.begin(), _colours.end());
}

void MatchRecorder::OnMatchDecided(bool playerWon) {
    if (_result == Result::Undecided) _result = playerWon ? Result::Win : Result::Loss;
}

}  // namespace app
