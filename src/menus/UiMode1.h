#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace MapSelect {

class MapSelectManager;

// The carousel: the two arrows step to the next or previous map with a 0.3-second slide, and the pick
// control enters the colour and difficulty stage.
class UiMode1 : public engine::Component {
public:
    static constexpr float MoveSeconds = 0.3f;
    static inline const std::string JumpMapToMap = "JumpMapToMap";

    engine::Ref<MapSelectManager> manager;
    std::vector<engine::Ref<engine::Button>> selectButtons;  // not interactive while a move runs
    engine::Ref<engine::Animator> figureAnimator;            // looked up on the figure when absent

    void ArrowRightOnClick();
    void ArrowLeftOnClick();
    void ClickOnMap();
    engine::Routine MoveMap(engine::vec3 target);

    // A move is under way.
    bool IsMoving() const { return _rightClick || _leftClick; }

private:
    void Step(bool right);
    void SetButtonsInteractable(bool interactable);

    engine::Ref<engine::GameObject> _next;
    bool _rightClick = false;
    bool _leftClick = false;
};

}  // namespace MapSelect
