#include "control/InputFactory.h"

#include "control/PcInputController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"
#include "match/GameManager.h"

namespace Controller {

void InputFactory::Awake() {
    InputController* controller = nullptr;
    if (engine::AppServices::isAndroid()) {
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
    // The touch controller is not part of the build yet; until it is, touch platforms get the mouse
    // controller with the touch textures, so the scene still has its one controller.
    engine::Log::Warn("InputFactory: no touch controller in this build; using the mouse controller");
    InputController* controller = gameObject().AddComponent<PcInputController>();
    controller->SetDoubleTapTexture(doubleTapTexture);
    controller->SetTrailTemplate(trailTemplate);
    controller->SetSelectionTexture(selectionTextureAndroid);
    return controller;
}

}  // namespace Controller
