#pragma once
#include "match/AllianceGroup.h"

namespace Tutorial {

// A group that keeps the pieces authored under it and never spawns: the practice match's teams. Its pieces
// are told to the match's listeners on the first frame as spawned ones are, so that they show their bars
// and minimap circles from the start.
class TutorialAllianceGroup : public PlayScene::AllianceGroup {
public:
    void Start() override;
    void RandomVariateSpawn() override {}
};

}  // namespace Tutorial
