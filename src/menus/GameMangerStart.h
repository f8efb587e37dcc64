#pragma once
#include "engine/core/Math.h"
#include "match/GameManager.h"

namespace Start {

// The match manager of the start screen's backdrop: a match of bots only, seen from one fixed corner.
// Sets up like a match, with Red as the player's colour, then puts the camera in its place and applies
// the stored graphics quality. Its groups come back after every elimination, so an elimination decides
// nothing here: no win is counted, nothing is paid or saved, and no game-over screen is told.
class GameMangerStart : public PlayScene::GameManager {
public:
    static constexpr engine::vec3 kCameraPosition{12.2474f, 10.0f, -12.2474f};

    void Awake() override;
    void GameOver(PlayScene::Alliance alliance) override;
};

}  // namespace Start
