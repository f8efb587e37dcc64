/*
 * Computes world bounds from the mesh's stored box, so edited positions need RecalculateBounds
 * first.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), vec3(0.0f));
    return mesh->bounds.Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
