#include "scenes/BoardModel.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/MatchAssets.h"

namespace scenes {

std::vector<art::vec2> BoardModel::Outline(const PlayScene::MapInfo& map) {
    switch (map.layout) {
        case PlayScene::BoardShape::Hexagon:
            return art::RegularPolygon(6, map.boardRadius, 30.0f);
        case PlayScene::BoardShape::Square:
            return art::RegularPolygon(4, map.boardRadius, 45.0f);
        case PlayScene::BoardShape::Triangle:
            return art::RegularPolygon(3, map.boardRadius, 90.0f);
    }
    return {};
}

engine::MeshRenderer* BoardModel::Slab(engine::Scene& scene, engine::Transform& parent,
                                       const std::vector<art::vec2>& outline) {
    auto* renderer = scene.CreateGameObject("Board slab", &parent)->AddComponent<engine::MeshRenderer>();
    renderer->mesh = art::Prism(outline, -0.25f, 0.0f);
    renderer->sharedMaterial = MatchAssets::Get().board;
    return renderer;
}

engine::MeshRenderer* BoardModel::Rim(engine::Scene& scene, engine::Transform& parent, const PlayScene::MapInfo& map,
                                      const std::vector<art::vec2>& outline) {
    std::vector<art::vec2> rim;
    for (const art::vec2& p : outline) rim.push_back(p * ((map.boardRadius + 0.35f) / map.boardRadius));
    auto* renderer = scene.CreateGameObject("Difficulty domain", &parent)->AddComponent<engine::MeshRenderer>();
    renderer->mesh = art::Prism(rim, -0.6f, -0.08f);
    renderer->sharedMaterial = MatchAssets::Get().boardEdge;
    return renderer;
}

engine::MeshRenderer* BoardModel::Pad(engine::Scene& scene, engine::Transform& parent, PlayScene::Alliance alliance) {
    auto* renderer = scene.CreateGameObject("Pad", &parent)->AddComponent<engine::MeshRenderer>();
    renderer->mesh = art::Prism(art::RegularPolygon(6, kBaseRadius + 0.1f, 30.0f), 0.0f, 0.012f);
    renderer->sharedMaterial = MatchAssets::Get().pad[static_cast<int>(alliance)];
    return renderer;
}

}  // namespace scenes
