#pragma once
#include <vector>

namespace PlayScene {

class GameManager;
class Outpost;

// The board generator of a match scene: places the outposts once, at match creation.
class IGenerateMap {
public:
    virtual ~IGenerateMap() = default;

    // Places the board's outposts; called once, by the match manager's set-up.
    virtual void Generate() = 0;
    // Every active outpost under the generator's object (itself and its descendants), in hierarchy
    // order; freshly cloned outposts come in placement order.
    virtual std::vector<Outpost*> GETOutposts() = 0;
    virtual GameManager* GetGameManager() = 0;
};

}  // namespace PlayScene
