#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"
#include "vocab/Alliance.h"

namespace PlayScene {

// The match's figures as its events tell them: per colour the pieces made and lost, the killing blows,
// the outposts taken and when it fell; and when the match began and was decided. It only listens, so
// whatever reads it (the HUD, the headless report) cannot change the match.
class MatchTally : public engine::Component, public IMatchListener {
public:
    struct Figures {
        int spawned = 0;
        int lost = 0;
        int kills = 0;
        int outpostsTaken = 0;
        std::optional<float> eliminatedAt;
    };

    const Figures& Of(Alliance alliance) const;
    // When the scene's first frame ran, and the first decision for the player, in game time.
    float startedAt() const { return _startedAt; }
    std::optional<float> decidedAt() const { return _decidedAt; }
    std::optional<bool> playerWon() const { return _playerWon; }
    // Game seconds from the first frame to the decision, or to now while undecided.
    float Duration() const;

    void Start() override;
    void OnPieceSpawned(Piece& piece) override;
    void OnPieceLevelledUp(Piece& piece) override;
    void OnPieceDied(Piece& piece) override;
    void OnCaptureStarted(Outpost& outpost) override;
    void OnCaptureEnded(Outpost& outpost) override;
    void OnAllianceEliminated(AllianceGroup& group) override;
    void OnMatchDecided(bool playerWon) override;

private:
    Figures& At(Alliance alliance);

    std::array<Figures, 7> _figures{};
    // The owner of each outpost under capture when its capture began: a changed owner at the end is a take.
    std::vector<std::pair<engine::Ref<Outpost>, Alliance>> _capturing;
    float _startedAt = 0.0f;
    std::optional<float> _decidedAt;
    std::optional<bool> _playerWon;
};

}  // namespace PlayScene
