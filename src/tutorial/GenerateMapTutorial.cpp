/*
 * Announces the outposts found among this object's children through the match's OutpostPlaced
 * event, and does nothing when no match manager is set.
 */
#include "tutorial/GenerateMapTutorial.h"

#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "match/Outpost.h"

namespace Tutorial {

void GenerateMapTutorial::Generate() {
    if (PlayScene::GameManager* gm = gM.get())
        for (PlayScene::Outpost* outpost : GETOutposts()) gm->events.OutpostPlaced(*outpost);
}

std::vector<PlayScene::Outpost*> GenerateMapTutorial::GETOutposts() {
    return gameObject().GetComponentsInChildren<PlayScene::Outpost>();
}

}  // namespace Tutorial
