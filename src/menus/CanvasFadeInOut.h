#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Global {

// The scene-change fade: a control sets it going, its fade-out animation darkens the screen, and the
// event at that animation's end hands over to the IFade on `obj`.
class CanvasFadeInOut : public engine::Component {
public:
    static inline const std::string fadeOut = "FadeOut";

    engine::Ref<engine::GameObject> obj;  // carries the IFade to call when the fade ends

    // Sets the trigger "FadeOut" on the animation controller of the fade's own object.
    void FadeOutTrigger();
    // The end of the fade-out animation: the IFade on `obj` goes on to its next scene.
    void NextScene();
};

}  // namespace Global
