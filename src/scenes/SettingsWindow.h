#pragma once
#include <string>
#include <vector>

namespace engine {
class Dropdown;
class GameObject;
class Scene;
}  // namespace engine
namespace PlayScene {
class SettingsPanel;
}

namespace scenes {

// The settings window, for every screen that offers it: the alliance colours and the UI scale, music and
// effects volumes, the deselect button's switches, save, back to the start screen and close. An always-active holder
// under `canvas` carries the panel logic (so the deselect button's side holds from the first frame, and Escape works
// while the window is hidden); the window starts hidden. A "DeselectButton" already under `canvas` is the one the panel
// hides and moves. An audio manager must be built first, so that the panel finds the music player.
class SettingsWindow {
public:
    struct Options {
        bool mainMenuButton = true;  // the way back to the start screen; not on the start screen itself
        bool escapeToggles = true;   // false where the screen's own keys open and close the window
        bool quality = false;        // a "Quality" row with a drop-down of Low, Medium and High
    };
    static PlayScene::SettingsPanel& Build(engine::Scene& scene, engine::GameObject& canvas, const Options& options);
    static PlayScene::SettingsPanel& Build(engine::Scene& scene, engine::GameObject& canvas) {
        return Build(scene, canvas, Options{});
    }
    // The names the colours drop-down offers, the normal colours first.
    static std::vector<std::string> PaletteNames();
    // The quality drop-down of a window built with it, else nullptr.
    static engine::Dropdown* QualityDropdown(const PlayScene::SettingsPanel& panel);
};

}  // namespace scenes
