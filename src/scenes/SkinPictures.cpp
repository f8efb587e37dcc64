/*
 * Turns a list of skins into textures by placing a copy of each skin's figure in the scene before
 * a camera that renders to a texture of its own. Build hangs figure and camera on a common stand
 * and returns the textures by image name. Stands and cameras stay in the scene after the call,
 * which itself asks for no drawing.
 */
#include "scenes/SkinPictures.h"

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "match/Piece.h"
#include "progress/ShopDatabase.h"

namespace scenes {

namespace {

// Goes down the whole tree because the layer is set per object: a part left on its old layer would
// be missing from the picture.
void SetLayer(engine::GameObject& object, int layer) {
    object.layer = layer;
    for (engine::Transform* child : object.transform().children()) SetLayer(child->gameObject(), layer);
}

}  // namespace

std::map<std::string, std::shared_ptr<engine::Texture>> SkinPictures::Build(engine::Scene& scene,
                                                                            const Shop::ShopDatabase& skins, int size) {
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
    const int layer = engine::LayerMask::NameToLayer("Pictures");
    float x = 200.0f;
    for (const Shop::ShopItem& item : skins.items) {
        // A skin without a template gets no picture and no place: x has not moved yet, so the
        // stands follow at 200, 210, 220.
        if (!item.pieceTemplate) continue;
        auto* stand = scene.CreateGameObject("Picture of " + item.code);
        stand->transform().SetPosition(engine::vec3(x, 0.0f, 0.0f));
        x += 10.0f;
        engine::GameObject* figure = engine::Instantiate(item.pieceTemplate, &stand->transform());
        figure->transform().SetLocalEulerAngles(engine::vec3(0.0f, 200.0f, 0.0f));
        if (auto* piece = figure->GetComponent<PlayScene::Piece>()) piece->SetEnabled(false);
        if (auto* agent = figure->GetComponent<engine::NavAgent>()) agent->SetEnabled(false);
        SetLayer(*figure, layer);

        auto* cameraObject = scene.CreateGameObject("Camera", &stand->transform());
        // From 0.3 up and 1 away, the 8 degree tilt below drops about 0.14 on the way to the
        // figure's axis and meets it near 0.16, so height, distance and tilt must change together.
        cameraObject->transform().SetLocalPosition(engine::vec3(0.0f, 0.3f, -1.0f));
        // Aimed at the figure's middle, 0.16 up, with room above the tallest headgear.
        cameraObject->transform().SetLocalEulerAngles(engine::vec3(8.0f, 0.0f, 0.0f));
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 0.21f;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 3.0f;
        camera->cullingMask = 1 << layer;
        camera->depth = -2.0f;
        camera->backgroundColor = engine::vec4(0.86f, 0.89f, 0.93f, 1.0f);
        auto picture = std::make_shared<engine::RenderTexture>(size, size, item.image.empty() ? item.code : item.image);
        camera->targetTexture = picture;
        pictures[item.image] = picture;
    }
    return pictures;
}

}  // namespace scenes
