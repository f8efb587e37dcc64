#pragma once

namespace engine {
class Scene;
}
namespace Global {
class SaveNoticePanel;
}

namespace scenes {

// The save notice, for every screen: a canvas of its own above all others, with a window across the
// top that holds the notice's words and its one button, hidden while there is nothing to tell. Every
// scene builder calls Build once, after its own objects (the scene needs an EventSystem for the button).
class SaveNoticeWindow {
public:
    static Global::SaveNoticePanel& Build(engine::Scene& scene);
};

}  // namespace scenes
