#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace Global {
class CanvasFadeInOut;
}

namespace scenes {

// The menus' scene-change fade: a canvas over everything whose cover clears as the scene opens and, on
// the trigger "FadeOut", darkens; the event at that animation's end hands over to the IFade on `screen`.
class SceneFade {
public:
    static constexpr float kSeconds = 0.4f;

    static Global::CanvasFadeInOut& Build(engine::Scene& scene, engine::GameObject& screen);
};

}  // namespace scenes
