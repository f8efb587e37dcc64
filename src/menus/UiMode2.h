#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "menus/IFade.h"

namespace engine {
class GameObject;
}

namespace MapSelect {

class Backgrounds;
class MapSelectManager;

// The colour and difficulty stage: the picked map flies out along an arc and back, the colour buttons
// dress the figure and choose the player's colour, the difficulty arrows turn the cylinder and the
// backdrop, and when the scene-change fade ends the match starts at the chosen difficulty.
class UiMode2 : public engine::Component, public Global::IFade {
public:
    static constexpr float TurnSeconds = 0.3f;
    // Where the picked map waits during this stage, and the three radii of the arc it travels on.
    static engine::vec3 MapTarget() { return {40.0f, 18.0f, 30.0f}; }
    static engine::vec3 FigureCenter() { return {0.0f, -1.2f, 14.2f}; }
    static engine::vec3 FigureOnCylinder() { return {0.0f, -3.24f, 13.4f}; }
    // The arc's centre; the manager's right parking place from the first frame on.
    static inline engine::vec3 _centerElip{0.0f};

    engine::Ref<engine::GameObject> cylinder;
    engine::Ref<Backgrounds> backgrounds;
    engine::Ref<MapSelectManager> manager;
    engine::Ref<engine::GameObject> difficultyInfo;

    bool IsInputEnabled() const { return _isInputEnabled; }
    bool IsCylinderRotating() const { return _cylinderIsRotating; }

    void StartAnimation();
    void PreviousScene();
    void NextScene() override;
    void ColorPick(int32_t allianceIndex);
    void DiffRightArrow();
    void DiffLeftArrow();
    void OnAnimationEnd();
    void OpenDifficultyInfo();
    void CloseDifficultyInfo();

    engine::Routine MoveMapOut();
    engine::Routine MoveMapIn();
    engine::Routine LerpRotation(engine::Ref<engine::GameObject> obj, engine::vec3 delta);

    void Start() override;

private:
    void PlaceOnArc(float degrees);
    void PlaceFigure(const engine::vec3& position);
    void CheckPlayerColor(engine::GameObject& map);
    void Turn(bool right);

    bool _cylinderIsRotating = false;
    engine::Ref<engine::GameObject> _map;
    bool _isInputEnabled = false;
};

}  // namespace MapSelect
