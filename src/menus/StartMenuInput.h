#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Start {

// The start screen by keyboard: Down or Tab moves the focus to the next menu button, Up or Shift+Tab to
// the one before (round the ends); Enter presses the focused one, which is Play until the keys move it.
// Escape (Back on a phone) closes the panel open on top and nothing else. While a panel is open, or a
// drop-down's list, the menu keys rest; while a panel with keys of its own is open (or was at the end of
// the last frame), Escape rests too. The focus frame shows once the keys have been used.
class StartMenuInput : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;             // in focus order
    std::vector<engine::Ref<engine::GameObject>> panels;          // the later ones lie on top
    std::vector<engine::Ref<engine::GameObject>> panelsWithKeys;  // they close themselves on Escape
    engine::Ref<engine::RectTransform> focusFrame;

    int focused() const { return _focused; }
    // Moves the focus by `step` buttons, skipping those that cannot be pressed.
    void MoveFocus(int step);
    // The topmost open panel, if any.
    engine::GameObject* OpenPanel() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void PlaceFrame();
    bool KeysTakenElsewhere() const;

    int _focused = 0;
    bool _takenLastFrame = false;  // a drop-down's list or a panel with keys was open at the last frame's end
};

}  // namespace Start
