#include "match/GameManager.h"

#include "engine/core/Error.h"
#include "match/AllianceGroup.h"

namespace PlayScene {

AllianceGroup* GameManager::GetGroup(Alliance alliance) const {
    if (alliance == Alliance::Neutral) throw engine::Error("There is no neutral AllianceGroup!");
    for (auto it = allianceGroups.rbegin(); it != allianceGroups.rend(); ++it)
        if (*it && (*it)->alliance == alliance) return *it;
    return nullptr;
}

const std::shared_ptr<engine::Material>& GameManager::GetBaseMaterial(Alliance alliance) const {
    if (alliance == Alliance::Neutral) return grayMaterial;
    return GetGroup(alliance)->GetBaseMaterial();
}

const std::shared_ptr<engine::Material>& GameManager::GetOutpostMaterial(Alliance outpostAlliance) const {
    if (outpostAlliance == Alliance::Neutral) return neutralOutpostMaterial;
    return GetGroup(outpostAlliance)->GetOutpostMaterial();
}

void GameManager::GameOver(Alliance) { ++_lostAllianceCounter; }
void GameManager::Awake() {}
void GameManager::Start() { _lostAllianceCounter = 0; }

}  // namespace PlayScene
