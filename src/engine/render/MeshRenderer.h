#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a shared mesh with its material at its object's transform.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    // Drawn in place of `mesh` where the renderer's bounds span fewer than `lowDetailBelow` pixels on a
    // camera (the light's pass follows the view's choice): something small on screen need not pay for
    // detail nobody can make out. Bounds and colliders stay the full mesh's.
    std::shared_ptr<Mesh> lowDetailMesh;
    float lowDetailBelow = 0.0f;

    // The mesh's bounds carried to world space; an empty box at the object without a mesh.
    Bounds bounds() const override;
};

}  // namespace engine
