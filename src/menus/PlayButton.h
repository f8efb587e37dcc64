#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace Global {
class CanvasFadeInOut;
}

namespace MapSelect {

class MapSelectManager;

// The 3D play button of the colour and difficulty stage: a press on its collider shows the pressed
// look, the release after it starts the scene-change fade. Ignored while the skin picker is open.
class PlayButton : public engine::Component {
public:
    engine::Ref<MapSelectManager> manager;
    engine::Ref<engine::GameObject> playbuttonBefore;  // idle look; its image at "top/playButtonImg"
    engine::Ref<engine::GameObject> playbuttonAfter;   // pressed look
    engine::Ref<Global::CanvasFadeInOut> canvasFadeInOut;
    engine::Ref<engine::GameObject> skinCanvas;

    // The pointer went down on the button / came up after going down on it.
    void OnPointerDown();
    void OnPointerUp();
    bool clicked() const { return _clicked; }

    void Start() override;
    // Reads the mouse and the first touch and hit-tests them against the button's collider.
    void Update() override;

private:
    bool HitsButton(const engine::vec2& screen) const;

    bool _clicked = false;
    bool _pressed = false;  // the pointer that is down went down on the button
};

}  // namespace MapSelect
