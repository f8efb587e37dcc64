#pragma once

namespace PlayScene {

class AllianceGroup;
class Outpost;
class Piece;

// What the match tells whoever shows it (the HUD, the minimap, the game-over screen, a tutorial). The match
// never asks back and never knows who listens; every call comes from inside the frame step that caused it.
class IMatchListener {
public:
    virtual ~IMatchListener() = default;

    virtual void OnPieceSpawned(Piece& piece) {}
    virtual void OnPieceLevelledUp(Piece& piece) {}
    // The piece has left its group's list; it dissolves and goes shortly after.
    virtual void OnPieceDied(Piece& piece) {}
    virtual void OnOutpostPlaced(Outpost& outpost) {}
    // One alliance alone on an outpost it does not own has begun to capture it.
    virtual void OnCaptureStarted(Outpost& outpost) {}
    // The capture begun last has ended: taken, contested or abandoned.
    virtual void OnCaptureEnded(Outpost& outpost) {}
    // The group's last piece has died.
    virtual void OnAllianceEliminated(AllianceGroup& group) {}
    // The player has won (every other alliance is gone) or lost (the player's alliance is gone).
    virtual void OnMatchDecided(bool playerWon) {}
};

}  // namespace PlayScene
