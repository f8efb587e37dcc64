#include "match/AttackAction.h"

#include "match/Piece.h"

namespace PlayScene {

AttackAction::AttackAction(Piece* attacker, Piece* target) : piece(attacker), TargetPiece(target) {}

void AttackAction::Advance() {}

}  // namespace PlayScene
