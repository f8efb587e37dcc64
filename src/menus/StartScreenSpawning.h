#pragma once
#include <cstdint>

#include "match/AllianceGroup.h"

namespace Start {

// An alliance of the start screen's backdrop: every piece is a bot's, red ones too, and each bot decides
// every coolDown seconds. Instead of the match's spawn odds, a group down to one piece or none gets a
// new one at the next once-a-second look, so the backdrop never ends.
class StartScreenSpawning : public PlayScene::AllianceGroup {
public:
    int32_t coolDown = 1;

    void Start() override;
    void RandomVariateSpawn() override;
    void Update() override;
};

}  // namespace Start
