#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace MapSelect {

class MapSelectManager;
class PlayButton;
class UiMode1;
class UiMode2;

// The map selection's own input besides its buttons: one-finger horizontal swipes act as the arrows of
// the stage shown, and on a desktop the keyboard does too (Left and Right step, Enter picks the map or
// plays, Escape goes back or closes the skin picker).
class MapSelectInput : public engine::Component {
public:
    engine::Ref<UiMode1> uiMode1;
    engine::Ref<UiMode2> uiMode2;
    engine::Ref<MapSelectManager> manager;
    float swipeThreshold = 25.0f;  // screen pixels

    // Keyboard: what Enter presses in stage 0, the button that starts the match, and the skin picker.
    engine::Ref<engine::Button> pickButton;
    engine::Ref<PlayButton> playButton;
    engine::Ref<engine::GameObject> skinCanvas;

    float HorizontalValMove() const;
    float VerticalMove() const;
    void CheckSwipe();

    void Update() override;

private:
    void ReadKeys();

    engine::vec2 _fingerDown{0.0f};
    engine::vec2 _fingerUp{0.0f};
    bool _swiped = false;
};

}  // namespace MapSelect
