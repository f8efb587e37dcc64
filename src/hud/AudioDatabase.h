#pragma once
#include <memory>

#include "vocab/Alliance.h"

namespace engine {
class AudioClip;
}

namespace Audio {

// A data asset: one elimination sound per alliance.
class AudioDatabase {
public:
    std::shared_ptr<engine::AudioClip> redEliminated;
    std::shared_ptr<engine::AudioClip> blueEliminated;
    std::shared_ptr<engine::AudioClip> greenEliminated;
    std::shared_ptr<engine::AudioClip> yellowEliminated;
    std::shared_ptr<engine::AudioClip> turquoiseEliminated;
    std::shared_ptr<engine::AudioClip> purpleEliminated;

    // Red, Neutral and any unknown value answer the red sound.
    std::shared_ptr<engine::AudioClip> GetAllianceEliminatedClip(PlayScene::Alliance alliance) const;
};

}  // namespace Audio
