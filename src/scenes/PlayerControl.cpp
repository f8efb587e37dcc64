#include "scenes/PlayerControl.h"

#include "control/CameraController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/EventSystem.h"
#include "match/GameManager.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

std::shared_ptr<engine::Texture> SelectionImage(const std::string& name, bool circle, engine::vec4 colour) {
    return widgets::FlatTexture(name, colour, engine::vec4(glm::vec3(colour), 0.9f), circle);
}

}  // namespace

PlayerControl PlayerControl::Looks() {
    PlayerControl looks;
    looks.selectionPc = SelectionImage("Selection rectangle", false, engine::vec4(0.55f, 0.95f, 0.6f, 0.3f));
    looks.selectionAndroid = SelectionImage("Selection circle", true, engine::vec4(0.55f, 0.95f, 0.6f, 0.3f));
    looks.doubleTap = SelectionImage("Double tap circle", true, engine::vec4(1.0f, 1.0f, 1.0f, 0.3f));
    looks.trail = {"Trail", [](engine::Scene& s, engine::Transform* parent) {
                       auto* root = s.CreateGameObject("Trail", parent);
                       // Drawn by the match camera alone, never into the minimap's picture.
                       root->layer = engine::LayerMask::NameToLayer("UI");
                       auto* trail = root->AddComponent<engine::TrailRenderer>();
                       trail->time = 0.6f;
                       // The controllers widen it by 40 times the orthographic size, so that it keeps its
                       // width on screen at any zoom: 1.5 % of the view's height at the finger, a third of
                       // that at the tail.
                       trail->startWidth = 0.00075f;
                       trail->endWidth = 0.00025f;
                       trail->startColor = engine::vec4(0.75f, 1.0f, 0.8f, 0.9f);
                       trail->endColor = engine::vec4(0.75f, 1.0f, 0.8f, 0.0f);
                       trail->minVertexDistance = 0.05f;
                       return root;
                   }};
    return looks;
}

Controller::CameraController* PlayerControl::CameraRig(engine::Scene& scene, PlayScene::GameManager& gm) {
    engine::Camera* camera = gm.mainCamera.get();
    if (!camera) return nullptr;
    auto* listener = scene.CreateGameObject("Audio Listener", &camera->transform());
    listener->AddComponent<engine::AudioListener>();

    auto* rig = camera->gameObject().AddComponent<Controller::CameraController>();
    rig->audioListenerObject = listener;
    gm.cameraController = rig;
    if (!scene.FindObjectOfType<engine::EventSystem>())
        scene.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    return rig;
}

Controller::CameraController* PlayerControl::CameraRig(engine::Scene& scene, PlayScene::GameManager& gm,
                                                       engine::vec3 boundsMin, engine::vec3 boundsMax) {
    Controller::CameraController* rig = CameraRig(scene, gm);
    if (!rig) return nullptr;
    auto* bounds = scene.CreateGameObject("Camera bounds");
    bounds->transform().SetPosition((boundsMin + boundsMax) * 0.5f);
    auto* box = bounds->AddComponent<engine::BoxCollider>();
    box->size = boundsMax - boundsMin;
    // Kept out of the physics world, so clicks and triggers never meet it; the rig asks it directly.
    box->SetEnabled(false);
    rig->camBounds = bounds;
    return rig;
}

}  // namespace scenes
