/*
 * Reads the global difficulty once, at start, and swaps the material on the renderer of the same
 * object to match, so a difficulty changed later does not show on an object that has already
 * started.
 */
#include "match/DifficultyBasedDomain.h"

#include "engine/render/MeshRenderer.h"
#include "progress/StaticInformation.h"

namespace PlayScene {

void DifficultyBasedDomain::Start() {
    _meshRenderer = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* renderer = _meshRenderer.get();
    // An object without a renderer is left alone.
    if (!renderer) return;
    switch (Global::StaticInformation::difficulty) {
        case 0:
            renderer->SetMaterial(domainEasy);
            break;
        case 1:
            renderer->SetMaterial(domainMedium);
            break;
        case 2:
            renderer->SetMaterial(domainHard);
            break;
        default:
            break;  // keeps the authored material
    }
}

}  // namespace PlayScene
