/*
 * Sets up the group, announces its existing pieces, then starts a one-second spawn timer whose
 * callback here is empty.
 */
#include "tutorial/TutorialAllianceGroup.h"

#include "match/GameManager.h"
#include "match/Piece.h"

namespace Tutorial {

void TutorialAllianceGroup::Start() {
    SetUpGroup();
    if (PlayScene::GameManager* gm = gM.get())
        for (PlayScene::Piece* piece : _allPieces) gm->events.PieceSpawned(*piece);
    InvokeRepeating(
        "RandomVariateSpawn", [this] { RandomVariateSpawn(); }, 1.0f, 1.0f);
}

}  // namespace Tutorial
