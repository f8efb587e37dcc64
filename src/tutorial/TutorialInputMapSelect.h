#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Tutorial {

class TutorialManager;

// The hints and buttons over the carousel's arrows.
struct Canvas1 {
    engine::Ref<engine::GameObject> leftArrowClickImage;
    engine::Ref<engine::GameObject> leftArrowClickButton;
    engine::Ref<engine::GameObject> rightArrowClickButton;
    engine::Ref<engine::GameObject> rightArrowClickImage;
};

// The reward panel's text and its continue button.
struct Canvas3 {
    engine::Ref<engine::GameObject> RewardTextBox;
    engine::Ref<engine::GameObject> ContinueButton;
};

// The tutorial over the map selection: while the tutorial runs, the scene's own swipes and keys are off and
// only the panels' buttons move it on.
class TutorialInputMapSelect : public engine::Component {
public:
    Canvas1 canvas1;
    Canvas3 canvas3;
    int32_t _counter = 0;
    engine::Ref<TutorialManager> manager;
    engine::Ref<engine::GameObject> inputManager;  // carries the scene's own input

    // The hint moves from the right arrow to the left one.
    void RightArrowMapSelect();
    // First the reward's text, then its continue button; later calls do nothing.
    void OpenRewardTextBox();

    void Start() override;
};

}  // namespace Tutorial
