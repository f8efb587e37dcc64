/*
 * Shows the owner's mark on an outpost's plate by checking the owner on every watched frame and
 * touching the renderer only when the mark to show changes.
 */
#include "hud/OutpostMark.h"

#include "engine/platform/AppServices.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameManager.h"
#include "match/Outpost.h"

namespace PlayScene {

void OutpostMark::LateUpdate() {
    if (engine::AppServices::unwatched()) return;
    const Outpost* o = outpost.get();
    engine::MeshRenderer* r = plate.get();
    if (!o || !r) return;
    const int owner = static_cast<int>(o->outpostAlliance);
    // An owner outside 0 to 5 or without a mark becomes -1, which hides the plate.
    const int wanted = owner >= 0 && owner < 6 && marks[static_cast<size_t>(owner)] ? owner : -1;
    if (wanted == _shown) return;
    _shown = wanted;
    r->SetEnabled(wanted >= 0);
    if (wanted < 0) return;
    r->mesh = marks[static_cast<size_t>(wanted)];
    if (const GameManager* gm = o->gM.get())
        if (const auto& material = gm->GetBaseMaterial(o->outpostAlliance)) r->sharedMaterial = material;
}

}  // namespace PlayScene
