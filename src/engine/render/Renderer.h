#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;

// What every renderer shares: one material, shadow flags and world bounds. Enabled is the component's
// enabled flag; a camera draws it when its object's layer is in the camera's culling mask.
class Renderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own copy of the shared material, made on first use; later calls return the same
    // copy until another material is assigned.
    Material* material();
    // Assigns a material as it is, shared with whoever else holds it.
    void SetMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }

    virtual Bounds bounds() const = 0;

private:
    std::shared_ptr<Material> _instance;  // the copy material() made, while it is still assigned
};

}  // namespace engine
