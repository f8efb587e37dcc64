#pragma once
#include "engine/core/Prefab.h"

namespace scenes {

// A template stood up: its root's forward axis points up, and its shapes and children are turned back so
// that a clone looks and collides exactly as the plain template's. A turn about the clone's own forward
// axis is then a turn about the vertical (the triangle boards' odd cells).
// Carries over the root's MeshRenderer and MeshCollider shapes and the poses of its children.
engine::Prefab UprightTemplate(engine::Prefab plain);

}  // namespace scenes
