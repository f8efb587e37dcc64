#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace PlayScene {

// The controls overlay: F1 or ? shows or hides its window, its close button and Escape hide it. Sits on an
// object that stays active, so the keys work while the window is hidden. Where a settings panel takes
// Escape it is told to close this window first, and escapeCloses is off here.
class HelpPanel : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> window;
    bool escapeCloses = true;

    bool shown() const;
    void Show();
    void Hide();
    void Toggle();

    void Update() override;
};

}  // namespace PlayScene
