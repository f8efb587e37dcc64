/*
 * Switches the scene's own input off while the tutorial is unfinished, and shows or hides panel
 * parts as the buttons ask, passing over references that hold no object.
 */
#include "tutorial/TutorialInputMapSelect.h"

#include "engine/core/GameObject.h"
#include "progress/StaticInformation.h"

namespace Tutorial {

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

void TutorialInputMapSelect::Start() {
    if (!Global::StaticInformation::IsTutorialFinished()) Show(inputManager, false);
}

void TutorialInputMapSelect::RightArrowMapSelect() {
    Show(canvas1.leftArrowClickImage, true);
    Show(canvas1.leftArrowClickButton, true);
    Show(canvas1.rightArrowClickButton, false);
    Show(canvas1.rightArrowClickImage, false);
}

void TutorialInputMapSelect::OpenRewardTextBox() {
    // Counted before the test: from the initial 0, the first call compares 1 and the second 2.
    ++_counter;
    if (_counter <= 1)
        Show(canvas3.RewardTextBox, true);
    else if (_counter == 2)
        Show(canvas3.ContinueButton, true);
}

}  // namespace Tutorial
