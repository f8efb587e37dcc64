/*
 * Keeps a backdrop alliance populated: RandomVariateSpawn only raises a flag when the group has
 * run low, and the next Update lowers it and spawns one piece.
 */
#include "menus/StartScreenSpawning.h"

#include "engine/core/GameObject.h"
#include "match/IBotFactory.h"
#include "match/Piece.h"

namespace Start {

void StartScreenSpawning::Start() {
    AllianceGroup::Start();
    // The match's set-up gave Red, the player's colour, no bots.
    BotControlled = true;
    // Pieces already standing get their cool-down here; later ones through SpawnPiece.
    if (!botFactory) return;
    for (PlayScene::Piece* piece : _allPieces)
        botFactory->SetBotCooldown(piece->gameObject(), static_cast<float>(coolDown));
}

void StartScreenSpawning::RandomVariateSpawn() {
    if (_allPieces.size() <= 1) _spawnNewPiece = true;
}

void StartScreenSpawning::Update() {
    if (!_spawnNewPiece) return;
    _spawnNewPiece = false;
    SpawnPiece(static_cast<float>(coolDown));
}

}  // namespace Start
