#pragma once
#include "engine/core/Prefab.h"

namespace engine {
class Mesh;
class MeshCollider;
}  // namespace engine
namespace Shop {
class ShopItem;
}

namespace scenes {

// The templates the match clones, with their authored values.
// Gives a mesh collider the triangles of a mesh.
void SetShape(engine::MeshCollider& collider, const engine::Mesh& mesh);

struct Templates {
    // One piece in a skin's figure style: Piece, navigation agent, animator, punch sound, body, collider.
    static engine::Prefab Piece(const Shop::ShopItem& skin);
    // An outpost: its tower, solid collider, capture area and trigger.
    static engine::Prefab Outpost();
    // The mark at an ordered destination.
    static engine::Prefab MoveMark();
};

}  // namespace scenes
