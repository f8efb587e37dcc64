#pragma once

namespace engine {
class RectTransform;
class Scene;
}  // namespace engine
namespace Global {
class CanvasFadeInOut;
}
namespace Start {
class StartMainCanvas;
}

namespace scenes {

// The start screen's tutorial panels (steps 0 and 1): the welcome, then the way on to the map selection
// through the menu's own play button, with texts in the words of the player's controls. The tutorial
// button of the menu starts them again.
class StartTutorial {
public:
    struct Controls {
        engine::RectTransform* play;  // the menu's play button
        Start::StartMainCanvas* menu;
        Global::CanvasFadeInOut* fade;  // what the play button starts
    };

    static void Build(engine::Scene& scene, const Controls& controls, bool touch);
};

}  // namespace scenes
