#pragma once
#include <vector>

#include "art/Shapes.h"
#include "vocab/Alliance.h"
#include "mapgen/MapCatalog.h"

namespace engine {
class MeshRenderer;
class Scene;
class Transform;
}  // namespace engine

namespace scenes {

// The look of a map's board, shared by its match scene and its miniature in the map selection: the
// slab, the rim under its edge and a pale pad on every base.
struct BoardModel {
    static constexpr float kBaseRadius = 0.75f;  // the spawn area: a square of 1 x 1 around the base fits inside
    // The board keeps no outpost this close to a base centre, so that towers and capture pads stay off the floor.
    static constexpr float kBaseClearance = 1.25f;

    // The board's outline in the x-z plane, by its layout.
    static std::vector<art::vec2> Outline(const PlayScene::MapInfo& map);
    static engine::MeshRenderer* Slab(engine::Scene& scene, engine::Transform& parent,
                                      const std::vector<art::vec2>& outline);
    static engine::MeshRenderer* Rim(engine::Scene& scene, engine::Transform& parent, const PlayScene::MapInfo& map,
                                     const std::vector<art::vec2>& outline);
    static engine::MeshRenderer* Pad(engine::Scene& scene, engine::Transform& parent, PlayScene::Alliance alliance);
};

}  // namespace scenes
