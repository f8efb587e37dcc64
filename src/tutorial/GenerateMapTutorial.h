#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/IGenerateMap.h"

namespace Tutorial {

// The practice board's generator: its outposts are authored under it, so it places none. It tells the
// match of them as the other boards' generators tell of the ones they place, so that the minimap shows them.
class GenerateMapTutorial : public engine::Component, public PlayScene::IGenerateMap {
public:
    engine::Ref<PlayScene::GameManager> gM;

    void Generate() override;
    std::vector<PlayScene::Outpost*> GETOutposts() override;
    PlayScene::GameManager* GetGameManager() override { return gM.get(); }
};

}  // namespace Tutorial
