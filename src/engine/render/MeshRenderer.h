#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a shared mesh with its material at its object's transform.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    // The mesh's bounds carried to world space; an empty box at the object without a mesh.
    Bounds bounds() const override;
};

}  // namespace engine
