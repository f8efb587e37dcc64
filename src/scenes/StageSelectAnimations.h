#pragma once

namespace engine {
class GameObject;
}
namespace MapSelect {
class MapSelectManager;
class UiMode2;
}  // namespace MapSelect

namespace scenes {

// The map selection's authored animations: the stage changes on "Mode1" and "Mode2" (the carousel's
// controls leave upwards and the colour and difficulty controls come up from below, the cylinder rises,
// the play button comes out of the floor), and the figure's turn between maps and its skin change. The end
// of a stage change calls UiMode2.OnAnimationEnd. The scene-change fade is SceneFade's.
class StageSelectAnimations {
public:
    static constexpr float kStageSeconds = 0.45f;
    static constexpr float kOffscreen = 800.0f;  // canvas units a stage's controls travel: past a 75 % canvas

    struct Parts {
        engine::GameObject* stage0;    // the carousel's controls
        engine::GameObject* stage1;    // the colour and difficulty controls
        engine::GameObject* pedestal;  // carries the cylinder
        engine::GameObject* playButton;
        MapSelect::MapSelectManager* manager;
        MapSelect::UiMode2* uiMode2;
    };

    // Gives every part its controller and fills the manager's animators: the carousel's controls, the
    // stage's controls, the figure, the cylinder, the play button.
    static void Author(const Parts& parts);
};

}  // namespace scenes
