/*
 * Keeps match statistics per alliance by listening to the match's events. The handlers for pieces
 * bump a counter of the piece's alliance, while a capture is remembered from its start to its end
 * so that the two owners can be compared. Times are taken from the engine clock, and the match
 * length stops growing once the match is decided.
 */
#include "match/MatchTally.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "match/AllianceGroup.h"
#include "match/Outpost.h"
#include "match/Piece.h"

namespace PlayScene {
namespace {

size_t IndexOf(Alliance alliance) {
    const auto i = static_cast<size_t>(alliance);
    // A value outside the table shares the Neutral entry, so the index stays in range.
    return i < 7 ? i : static_cast<size_t>(Alliance::Neutral);
}

}  // namespace

const MatchTally::Figures& MatchTally::Of(Alliance alliance) const { return _figures[IndexOf(alliance)]; }
MatchTally::Figures& MatchTally::At(Alliance alliance) { return _figures[IndexOf(alliance)]; }

// Started at 5 and decided at 65 this stays 60; while undecided it runs on with the clock.
float MatchTally::Duration() const { return _decidedAt.value_or(engine::Time::time()) - _startedAt; }

void MatchTally::Start() { _startedAt = engine::Time::time(); }

void MatchTally::OnPieceSpawned(Piece& piece) { ++At(piece.alliance).spawned; }
void MatchTally::OnPieceLevelledUp(Piece& piece) { ++At(piece.alliance).kills; }
void MatchTally::OnPieceDied(Piece& piece) { ++At(piece.alliance).lost; }

void MatchTally::OnCaptureStarted(Outpost& outpost) {
    for (const auto& [captured, owner] : _capturing)
        if (captured.get() == &outpost) return;
    _capturing.emplace_back(&outpost, outpost.outpostAlliance);
}

void MatchTally::OnCaptureEnded(Outpost& outpost) {
    auto it =
        std::find_if(_capturing.begin(), _capturing.end(), [&](const auto& e) { return e.first.get() == &outpost; });
    if (it == _capturing.end()) return;
    // A changed owner means the outpost was taken, and the new owner gets the credit; a contested
    // or abandoned capture leaves the owner as it was and counts for nobody.
    if (outpost.outpostAlliance != it->second) ++At(outpost.outpostAlliance).outpostsTaken;
    _capturing.erase(it);
}

void MatchTally::OnAllianceEliminated(AllianceGroup& group) {
    Figures& figures = At(group.alliance);
    if (!figures.eliminatedAt) figures.eliminatedAt = engine::Time::time();
}

void MatchTally::OnMatchDecided(bool playerWon) {
    // The first decision stands, and later ones change neither the time nor the result.
    if (_decidedAt) return;
    _decidedAt = engine::Time::time();
    _playerWon = playerWon;
}

}  // namespace PlayScene
