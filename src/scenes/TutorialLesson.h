#pragma once

namespace engine {
class Camera;
class Scene;
class Transform;
}  // namespace engine
namespace Tutorial {
class TutorialController;
class TutorialManager;
}  // namespace Tutorial

namespace scenes {

// The practice match's panels (steps 5 to 11 of the tutorial) and the hint animations its lesson plays by
// name, with texts in the words of the player's controls: the mouse's, or by touch. Fills the lesson's
// hints, panels and animator and binds the panels' buttons to it.
class TutorialLesson {
public:
    // The tutorial step of the lesson's first panel: the start screen and the map selection show 0 to 4.
    static constexpr int kFirstStep = 5;

    struct Board {
        engine::Camera* camera;
        engine::Transform* playerPiece;
        engine::Transform* outpost;
        engine::Transform* bluePiece;
    };

    static void Build(engine::Scene& scene, Tutorial::TutorialManager& manager, Tutorial::TutorialController& lesson,
                      const Board& board, bool touch);
};

}  // namespace scenes
