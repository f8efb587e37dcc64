/*
 * Clones the assigned material on first use and puts the clone in its place, so later calls find
 * it.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"

namespace engine {

Material* Renderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>("Default");
    if (_instance != sharedMaterial) {
        _instance = sharedMaterial->Clone();
        sharedMaterial = _instance;
    }
    return sharedMaterial.get();
}

}  // namespace engine
