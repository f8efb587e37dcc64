#pragma once
#include "match/GameManager.h"

namespace Tutorial {

// The practice match's manager: beating the enemy there is a step of the lesson, not a won match, so
// nothing is decided, counted or paid, and the game-over screen stays away.
class TutorialGameManager : public PlayScene::GameManager {
public:
    void GameOver(PlayScene::Alliance alliance) override {}
};

}  // namespace Tutorial
