/*
 * Sets up one small stage per skin, with a figure built from the skin's style name and a
 * perspective camera that renders to a texture. Everything hangs under a single studio object, so
 * its position moves all stages at once. Build returns the textures that the cameras draw into,
 * keyed by image name, and both sides share ownership of them.
 */
#include "scenes/SkinPortraits.h"

#include "art/Figure.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "match/CharacterMaterialDatabase.h"
#include "progress/ShopDatabase.h"
#include "scenes/MatchAssets.h"

namespace scenes {

using engine::vec3;

std::map<std::string, std::shared_ptr<engine::Texture>> SkinPortraits::Build(engine::Scene& scene,
                                                                             const Shop::ShopDatabase& skins,
                                                                             engine::vec4 backdrop, int alliance) {
    // Far enough apart that no camera sees a neighbour.
    constexpr float kSpacing = 3.0f;
    const auto& bodies = MatchAssets::Get().bodies->materials;
    // The index wraps round the list of materials: with four of them, alliance 5 would use number
    // 1. The list must not be empty, since its size is the divisor.
    const auto& material = bodies.at(static_cast<size_t>(alliance) % bodies.size()).material;
    auto* studio = scene.CreateGameObject("Skin studio");
    studio->transform().SetPosition(vec3(0.0f, kStudioDepth, 0.0f));

    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
    float x = 0.0f;
    for (const Shop::ShopItem& item : skins.items) {
        const auto style = art::Figure::StyleFromName(item.figureStyle);
        // An unknown style name is passed over, and of several skins with the same image name the
        // first one wins. Either way x stays put, so the row has no gaps.
        if (!style || pictures.count(item.image)) continue;
        auto* stand = scene.CreateGameObject("Stand " + item.image, &studio->transform());
        stand->transform().SetLocalPosition(vec3(x, 0.0f, 0.0f));
        x += kSpacing;

        // A three-quarter view: turned a little to its left, seen from just above its head's height.
        auto* figure = scene.CreateGameObject("Figure", &stand->transform());
        figure->transform().SetLocalEulerAngles(vec3(0.0f, -28.0f, 0.0f));
        figure->AddComponent<engine::Animator>();
        art::Figure::Build(scene, figure->transform(), *style, material);

        auto* eye = scene.CreateGameObject("Camera", &stand->transform());
        eye->transform().SetLocalPosition(vec3(0.0f, 0.27f, 0.86f));
        // LookAt is given a world position, so the point 0.165 above the stand goes through the
        // stand's transform, which must be in place by now.
        eye->transform().LookAt(stand->transform().TransformPoint(vec3(0.0f, 0.165f, 0.0f)));
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 28.0f;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 4.0f;
        camera->backgroundColor = backdrop;
        camera->depth = -1.0f;  // before the screen's camera
        camera->targetTexture = std::make_shared<engine::RenderTexture>(kPixels, kPixels, "portrait " + item.image);
        pictures[item.image] = camera->targetTexture;
    }
    return pictures;
}

}  // namespace scenes
