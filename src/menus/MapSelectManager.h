#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine
namespace PlayScene {
class Piece;
}
namespace Shop {
class ShopDatabase;
}

namespace MapSelect {

class Backgrounds;
class UiMode2;

// The map selection's hub: the map clones and which one is shown, the stage, the name and reward labels,
// the colour panel's shape for the shown map, the figure in the equipped skin, the stage changes, the
// back button and the start of the match.
class MapSelectManager : public engine::Component {
public:
    // Authored.
    engine::Ref<Backgrounds> backgrounds;
    // Controllers of the stage-change animations; [2] is the figure's, replaced with every new figure.
    std::vector<engine::Ref<engine::Animator>> animators;
    std::vector<engine::Prefab> maps;  // in map-number order; each holds a text label at "obj/name"
    engine::Ref<engine::GameObject> colorPickCube;
    engine::Ref<engine::GameObject> colorPickPanel;
    engine::Ref<UiMode2> uiMode2;
    engine::Ref<engine::Text> rewardText;
    std::shared_ptr<Shop::ShopDatabase> shopDatabase;
    engine::Ref<PlayScene::Piece> piece;  // the figure

    static constexpr int kFigureAnimator = 2;

    int32_t CurrentMapNumber() const { return _currentMapNumber; }
    void SetCurrentMapNumber(int32_t n) { _currentMapNumber = n; }
    int32_t CurrentStage() const { return _currentStage; }
    void SetCurrentStage(int32_t stage) { _currentStage = stage; }
    static engine::vec3 MapCenter() { return {0.0f, 0.9f, 18.0f}; }
    static engine::vec3 MapPosLeft() { return {-40.0f, 0.9f, 18.0f}; }
    static engine::vec3 MapPosRight() { return {40.0f, 0.9f, 18.0f}; }

    engine::GameObject* GetCurrentMap() const { return _currentMap.get(); }
    const std::map<int32_t, engine::Ref<engine::GameObject>>& GetMaps() const { return _maps; }
    int32_t GetNextMapNr() const;
    int32_t GetPreviousMapNr() const;
    engine::GameObject* GetNextMap() const;
    engine::GameObject* GetPreviousMap() const;
    void SetNextMapAsCurrentMap();
    void SetPreviousMapAsCurrentMap();
    void ChangeMapName(engine::GameObject& map);
    void UpdateRewardOnUI();
    void GetFigureFromPrefs();
    void NextScene();
    void backButtonOnClick();
    void AnimatorsTrigger(const std::string& trigger);
    void Play();

    // The display name a map clone carries at "obj/name".
    static std::string MapName(const engine::GameObject& map);
    // A map's alliance count read from its name: 4 if it holds the digit 4, else 6 for a 6, else 3 for a
    // 3; none without any of them.
    static std::optional<int32_t> AllianceCount(const std::string& name);

    void Awake() override;

private:
    void MakeCurrent(int32_t number);

    std::map<int32_t, engine::Ref<engine::GameObject>> _maps;
    engine::Ref<engine::GameObject> _currentMap;
    int32_t _currentMapNumber = 0;
    int32_t _currentStage = 0;
    engine::Ref<engine::Text> _uiMapName;
};

}  // namespace MapSelect
