#pragma once
#include <memory>
#include <vector>

#include "art/BoardCut.h"
#include "art/Shapes.h"
#include "vocab/Alliance.h"
#include "mapgen/MapCatalog.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace engine

namespace scenes {

// The look of a map's board, shared by its match scene and its miniature in the map selection: the
// slab, the rim under its edge and a pale pad with the alliance's mark on every base.
struct BoardModel {
    static constexpr float kBaseRadius = 0.75f;  // the spawn area: a square of 1 x 1 around the base fits inside
    // The board keeps no outpost this close to a base centre, so that towers and capture pads stay off the floor.
    static constexpr float kBaseClearance = 1.25f;
    static constexpr float kRimWidth = 0.35f;
    static constexpr float kMarkRadius = 0.42f;  // the alliance's mark in the middle of its pad

    // The board's outline in the x-z plane, by its layout.
    static std::vector<art::vec2> Outline(const PlayScene::MapInfo& map);
    static engine::MeshRenderer* Slab(engine::Scene& scene, engine::Transform& parent,
                                      const std::vector<art::vec2>& outline);
    // The rim under the edge of a convex outline, grown about its middle.
    static engine::MeshRenderer* Rim(engine::Scene& scene, engine::Transform& parent,
                                     const std::vector<art::vec2>& outline);
    static engine::MeshRenderer* Pad(engine::Scene& scene, engine::Transform& parent, PlayScene::Alliance alliance);
    // The board of a match: its surface without the bases as a collider on the "GameBoard" layer, the slab,
    // the rim in the difficulty's colour, and the scene's navigation mesh over the whole outline.
    static engine::GameObject* Board(engine::Scene& scene, const art::BoardCut& cut,
                                     const std::vector<art::vec2>& outline);
    // A base: its surface as the collider its group spawns on (on the board's layer) and its pad.
    static engine::GameObject* Base(engine::Scene& scene, PlayScene::Alliance alliance, const engine::vec3& position,
                                    const std::shared_ptr<engine::Mesh>& surface);

private:
    static engine::MeshRenderer* RimMesh(engine::Scene& scene, engine::Transform& parent,
                                         const std::vector<art::vec2>& rim);
};

}  // namespace scenes
