#pragma once

namespace engine {
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine
namespace MapSelect {
class UiMode1;
}

namespace scenes {

// The map selection's tutorial panels (steps 2 to 4): the carousel's arrows, the reward, and the way on to
// the practice match, with texts in the words of the player's controls. While the tutorial runs, the
// scene's own swipes and keys are off and the panels let through only the controls they point at.
class StageSelectTutorial {
public:
    static constexpr int kFirstStep = 2;

    struct Controls {
        engine::RectTransform* left;  // the carousel's arrows
        engine::RectTransform* right;
        engine::RectTransform* reward;  // the reward label
        engine::GameObject* input;      // carries the scene's swipes and keys
        MapSelect::UiMode1* uiMode1;
    };

    static void Build(engine::Scene& scene, const Controls& controls, bool touch);
};

}  // namespace scenes
