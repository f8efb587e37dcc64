/*
 * Builds the visible and the solid parts of a map's board from its outline and its cut surfaces.
 * Slab, Rim and Pad make only meshes, so they can be used without a match. Board and Base add the
 * colliders, and Board also the navigation mesh. The heights fit together: the slab's top is at 0,
 * pads lie on it, marks lie on the pads, and the rim stays below the top.
 */
#include "scenes/BoardModel.h"

#include "art/AllianceMarks.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/PrefsFile.h"
#include "engine/render/MeshRenderer.h"
#include "match/DifficultyBasedDomain.h"
#include "scenes/MatchAssets.h"
#include "scenes/Templates.h"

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
    // A layout outside the three shapes gives an empty outline.
    return {};
}

engine::MeshRenderer* BoardModel::Slab(engine::Scene& scene, engine::Transform& parent,
                                       const std::vector<art::vec2>& outline) {
    auto* renderer = scene.CreateGameObject("Board slab", &parent)->AddComponent<engine::MeshRenderer>();
    renderer->mesh = art::Prism(outline, -0.25f, 0.0f);
    renderer->sharedMaterial = MatchAssets::Get().board;
    return renderer;
}

// The middle is the mean of the corners, which suits the regular outlines made above. No corner
// may lie on the middle, as its distance is divided by.
engine::MeshRenderer* BoardModel::Rim(engine::Scene& scene, engine::Transform& parent,
                                      const std::vector<art::vec2>& outline) {
    art::vec2 middle(0.0f);
    for (const art::vec2& p : outline) middle += p / static_cast<float>(outline.size());
    std::vector<art::vec2> rim;
    // Each corner moves outwards by kRimWidth along its line from the middle: one at distance 7 is
    // scaled by 1.05 and lands at 7.35. The edges move out by less than the corners, on a square
    // by about 0.25.
    for (const art::vec2& p : outline)
        rim.push_back(middle + (p - middle) * (1.0f + kRimWidth / glm::length(p - middle)));
    return RimMesh(scene, parent, rim);
}

engine::MeshRenderer* BoardModel::RimMesh(engine::Scene& scene, engine::Transform& parent,
                                          const std::vector<art::vec2>& rim) {
    auto* renderer = scene.CreateGameObject("Difficulty domain", &parent)->AddComponent<engine::MeshRenderer>();
    // The rim's top stays 0.08 under the board's surface, so it shows around the slab without
    // covering the floor.
    renderer->mesh = art::Prism(rim, -0.6f, -0.08f);
    renderer->sharedMaterial = MatchAssets::Get().boardEdge;
    return renderer;
}

engine::MeshRenderer* BoardModel::Pad(engine::Scene& scene, engine::Transform& parent, PlayScene::Alliance alliance) {
    auto* renderer = scene.CreateGameObject("Pad", &parent)->AddComponent<engine::MeshRenderer>();
    renderer->mesh = art::Prism(art::RegularPolygon(6, kBaseRadius + 0.1f, 30.0f), 0.0f, 0.012f);
    const auto& assets = MatchAssets::Get();
    // The alliance's number is the index into the pad and base materials, so those arrays must
    // keep the order of the enum.
    renderer->sharedMaterial = assets.pad[static_cast<int>(alliance)];
    // The alliance's mark in its full colour, so that a base is told apart without its colour too.
    auto* mark = scene.CreateGameObject("Mark", &renderer->transform())->AddComponent<engine::MeshRenderer>();
    // The mark starts at 0.012, exactly where the pad ends, so neither hides the other.
    mark->mesh = art::AllianceMarkPlate(static_cast<int>(alliance), kMarkRadius, 0.012f, 0.02f);
    mark->sharedMaterial = assets.base[static_cast<int>(alliance)];
    return renderer;
}

engine::GameObject* BoardModel::Board(engine::Scene& scene, const art::BoardCut& cut,
                                      const std::vector<art::vec2>& outline) {
    const auto& assets = MatchAssets::Get();
    auto* board = scene.CreateGameObject("Board");
    board->layer = engine::LayerMask::NameToLayer("GameBoard");
    auto* collider = board->AddComponent<engine::MeshCollider>();
    // The collider has the surface without the bases, because each base brings a collider of its
    // own in Base. The navigation mesh below takes the whole surface instead, so that agents can
    // cross from a base onto the board.
    SetShape(*collider, *cut.board);

    Slab(scene, board->transform(), outline);
    // The rim under the board wears the difficulty's colour.
    engine::GameObject& domain = Rim(scene, board->transform(), outline)->gameObject();
    auto* difficulty = domain.AddComponent<PlayScene::DifficultyBasedDomain>();
    difficulty->domainEasy = assets.domain[0];
    difficulty->domainMedium = assets.domain[1];
    difficulty->domainHard = assets.domain[2];

    // Agents walk on the whole outline, bases included.
    std::vector<engine::vec3> vertices = cut.whole->positions;
    std::vector<int> indices(cut.whole->indices.begin(), cut.whole->indices.end());
    // The walkable mesh of a board is kept beside the player's data: the next run starts without building it.
    const std::filesystem::path data = engine::PrefsFile::DefaultFolder();
    // An empty folder is passed on as it is. Appending "cache" to it would make a relative path
    // and put the files in the working directory.
    scene.System<engine::NavWorld>().Build(vertices, indices, {}, data.empty() ? data : data / "cache");
    return board;
}

engine::GameObject* BoardModel::Base(engine::Scene& scene, PlayScene::Alliance alliance, const engine::vec3& position,
                                     const std::shared_ptr<engine::Mesh>& surface) {
    // The base's position is its group's spawn centre.
    auto* base = scene.CreateGameObject(std::string(PlayScene::AllianceName(alliance)) + " base");
    base->layer = engine::LayerMask::NameToLayer("GameBoard");
    // The collider and the pad belong to this object and follow its position, so the surface must
    // be given relative to the base's centre.
    base->transform().SetPosition(position);
    auto* collider = base->AddComponent<engine::MeshCollider>();
    SetShape(*collider, *surface);
    Pad(scene, base->transform(), alliance);
    return base;
}

}  // namespace scenes
