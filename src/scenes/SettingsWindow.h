#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace PlayScene {
class SettingsPanel;
}

namespace scenes {

// The settings window, for every screen that offers it: music and effects volumes, the deselect button's
// switches, save, back to the start screen and close. An always-active holder under `canvas` carries the
// panel logic (so the deselect button's side holds from the first frame, and Escape works while the
// window is hidden); the window starts hidden. A "DeselectButton" already under `canvas` is the one the
// panel hides and moves. An audio manager must be built first, so that the panel finds the music player.
class SettingsWindow {
public:
    static PlayScene::SettingsPanel& Build(engine::Scene& scene, engine::GameObject& canvas);
};

}  // namespace scenes
