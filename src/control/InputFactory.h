#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace PlayScene {
class GameManager;
}

namespace Controller {

class InputController;

// At scene creation puts the platform's input controller on its own object and hands it its authored
// values: the touch controller on Android (or for touch play on a desktop), the mouse controller elsewhere.
class InputFactory : public engine::Component {
public:
    engine::Ref<PlayScene::GameManager> gM;
    std::shared_ptr<engine::Texture> selectionTexturePc;
    std::shared_ptr<engine::Texture> selectionTextureAndroid;
    std::shared_ptr<engine::Texture> doubleTapTexture;
    engine::Prefab trailTemplate;
    engine::Ref<engine::GameObject> deselectButton;

    engine::Ref<InputController> _inputController;

    // Touch play on a desktop (the program's --touch): the touch controller, with the mouse as a finger.
    static inline bool touchOnDesktop = false;
    static void UseTouchOnDesktop();
    // Whether the player plays by touch: on Android, or with touch play on a desktop.
    static bool UsesTouch();

    void Awake() override;

private:
    InputController* AddTouchController();
};

}  // namespace Controller
