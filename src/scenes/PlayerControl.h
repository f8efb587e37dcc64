#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class Texture;
class Scene;
}  // namespace engine
namespace Controller {
class CameraController;
}
namespace PlayScene {
class GameManager;
}

namespace scenes {

// What the player commands a match with, for the match scenes and the practice match: the camera rig and
// the looks of the selection (the rectangle, the circles and the trail).
struct PlayerControl {
    std::shared_ptr<engine::Texture> selectionPc;       // the rectangle
    std::shared_ptr<engine::Texture> selectionAndroid;  // the circle of a held finger
    std::shared_ptr<engine::Texture> doubleTap;
    engine::Prefab trail;

    static PlayerControl Looks();
    // The rig on the manager's camera, with the audio listener under the camera; the manager holds it.
    // Also the scene's event system, if it has none.
    static Controller::CameraController* CameraRig(engine::Scene& scene, PlayScene::GameManager& gm);
    // The same, kept inside the box from boundsMin to boundsMax.
    static Controller::CameraController* CameraRig(engine::Scene& scene, PlayScene::GameManager& gm,
                                                   engine::vec3 boundsMin, engine::vec3 boundsMax);
};

}  // namespace scenes
