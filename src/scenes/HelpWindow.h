#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace PlayScene {
class HelpPanel;
class SettingsPanel;
}  // namespace PlayScene

namespace scenes {

// The controls overlay of a match: every gesture and key of the input mode in use, in two columns, on its
// own canvas above the HUD; with a mouse also the switch that lets W, A, S and D pan. Hidden until F1, ?
// or the settings window's "Controls" button opens it.
class HelpWindow {
public:
    struct Row {
        std::string keys, action;
    };
    struct Mode {
        bool touch = false;
        bool wasdPans = false;      // mouse: the letters pan, and select all is Ctrl+A
        bool mouseAsTouch = false;  // touch played with a mouse (--touch on a desktop)
    };
    // What the overlay lists for a mode, in its order.
    static std::vector<Row> Rows(const Mode& mode);

    // With `settings`, its window gets the "Controls" button and its Escape closes the overlay first.
    static PlayScene::HelpPanel& Build(engine::Scene& scene, bool touch, PlayScene::SettingsPanel* settings);
};

}  // namespace scenes
