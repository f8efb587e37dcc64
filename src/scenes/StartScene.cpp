#include "scenes/StartScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace scenes {

void StartScene::Build(engine::Scene& scene, const std::vector<MapInfo>& maps) {
    auto* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    cameraObject->AddComponent<engine::Camera>();
    (void)maps;
}

}  // namespace scenes
