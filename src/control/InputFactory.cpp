/*
 * Awake makes one controller, gives it the textures its kind needs, and then sets the match
 * manager and deselect button that both kinds share. UsesTouch is asked only at that moment, so
 * UseTouchOnDesktop has to run before the scene's Awake to have an effect on the choice.
 */
#include "control/InputFactory.h"

#include "control/AndroidInput.h"
#include "control/PcInputController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "match/GameManager.h"

namespace Controller {

void InputFactory::Awake() {
    InputController* controller = nullptr;
    if (UsesTouch()) {
        controller = AddTouchController();
    } else {
        controller = gameObject().AddComponent<PcInputController>();
        controller->SetSelectionTexture(selectionTexturePc);
    }
    controller->SetGm(gM.get());
    controller->SetDeselectButton(deselectButton.get());
    _inputController = controller;
}

InputController* InputFactory::AddTouchController() {
    InputController* controller = gameObject().AddComponent<AndroidInput>();
    controller->SetDoubleTapTexture(doubleTapTexture);
    controller->SetTrailTemplate(trailTemplate);
    controller->SetSelectionTexture(selectionTextureAndroid);
    return controller;
}

bool InputFactory::UsesTouch() { return engine::AppServices::isAndroid() || touchOnDesktop; }

void InputFactory::UseTouchOnDesktop() {
    touchOnDesktop = true;
    // The flag above only steers UsesTouch; the engine has to be told separately to present the
    // mouse as touch.
    engine::Input::SetMouseAsTouch(true);
}

}  // namespace Controller
