#include "hud/AudioDatabase.h"

namespace Audio {

std::shared_ptr<engine::AudioClip> AudioDatabase::GetAllianceEliminatedClip(PlayScene::Alliance alliance) const {
    using PlayScene::Alliance;
    switch (alliance) {
        case Alliance::Blue:
            return blueEliminated;
        case Alliance::Green:
            return greenEliminated;
        case Alliance::Yellow:
            return yellowEliminated;
        case Alliance::Purple:
            return purpleEliminated;
        case Alliance::Turquoise:
            return turquoiseEliminated;
        default:
            return redEliminated;
    }
}

}  // namespace Audio
