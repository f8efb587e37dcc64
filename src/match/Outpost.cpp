#include "match/Outpost.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameManager.h"
#include "match/IGenerateMap.h"
#include "match/Piece.h"

namespace PlayScene {

namespace {
constexpr float kOwnerHeal = 0.01f;  // per frame, whatever the frame's length
}

void Outpost::Start() {
    outpostAlliance = Alliance::Neutral;
    // The generator that cloned this outpost is on the parent or below it; an outpost placed by hand in a
    // small scene keeps the manager it was given.
    if (engine::Transform* parent = transform().parent())
        if (IGenerateMap* generator = parent->gameObject().GetComponentInChildren<IGenerateMap>())
            gM = generator->GetGameManager();
    if (GameManager* gm = gM.get())
        if (engine::MeshRenderer* renderer = meshRenderer.get())
            renderer->SetMaterial(gm->GetOutpostMaterial(Alliance::Neutral));
}

void Outpost::FixedUpdate() {
    _otherColliders.clear();
    _listed.clear();
    _listedFor = 0;
}

void Outpost::OnTriggerEnter(engine::Collider& other) { Enlist(other); }

void Outpost::OnTriggerStay(engine::Collider& other) { Enlist(other); }

void Outpost::OnTriggerExit(engine::Collider& other) {
    if (Piece* piece = other.gameObject().GetComponent<Piece>()) piece->isInvading = false;
}

void Outpost::Enlist(engine::Collider& other) {
    Piece* piece = other.gameObject().GetComponent<Piece>();
    if (!piece) return;
    // A few pieces are looked for in the list itself, cheaper than in a set.
    constexpr size_t kScanned = 16;
    if (_otherColliders.size() < kScanned) {
        for (const engine::Ref<Piece>& listed : _otherColliders)
            if (listed.get() == piece) return;
        _otherColliders.emplace_back(piece);
        return;
    }
    if (_listedFor != _otherColliders.size()) {
        _listed.clear();
        for (const engine::Ref<Piece>& listed : _otherColliders)
            if (const Piece* p = listed.get()) _listed.insert(p);
        _listedFor = _otherColliders.size();
    }
    // A piece found in the set is looked for in the list too: the set may still hold one removed since.
    if (_listed.contains(piece) && std::any_of(_otherColliders.begin(), _otherColliders.end(),
                                               [&](const engine::Ref<Piece>& listed) { return listed.get() == piece; }))
        return;
    _listed.insert(piece);
    _otherColliders.emplace_back(piece);
    _listedFor = _otherColliders.size();
}

void Outpost::Update() {
    // The list as of the last fixed step; a piece removed since then no longer stands here.
    std::vector<Piece*>& present = _present;
    present.clear();
    for (const engine::Ref<Piece>& listed : _otherColliders)
        if (Piece* piece = listed.get()) present.push_back(piece);

    GameManager* gm = gM.get();
    const Piece* first = present.empty() ? nullptr : present.front();
    const bool same =
        std::all_of(present.begin(), present.end(), [&](const Piece* p) { return p->alliance == first->alliance; });
    const bool foreign = first && first->alliance != outpostAlliance;

    if (same && foreign) {
        // One alliance alone on an outpost it does not own.
        if (_invasionProgress == 0.0f && gm) {
            gm->events.CaptureStarted(*this);
            _captureTold = true;
        }
        for (Piece* p : present) p->isInvading = true;
        _invasionProgress += engine::Time::deltaTime() * static_cast<float>(present.size());
        if (_invasionProgress >= TimeNeeded) {
            _invasionProgress = 0.0f;
            outpostAlliance = first->alliance;
            if (gm)
                if (engine::MeshRenderer* renderer = meshRenderer.get())
                    renderer->SetMaterial(gm->GetOutpostMaterial(outpostAlliance));
            for (Piece* p : present) p->isInvading = false;
        }
    } else if (present.empty()) {
        _invasionProgress = 0.0f;
    } else if (!same) {
        // Contested.
        _invasionProgress = 0.0f;
        for (Piece* p : present) p->isInvading = false;
    } else {
        // Only the owner's pieces: they heal.
        for (Piece* p : present) p->AddHealth(kOwnerHeal);
    }
    if (_invasionProgress <= 0.0f && _captureTold && gm) {
        _captureTold = false;
        gm->events.CaptureEnded(*this);
    }
}

Alliance Outpost::GetInvadingAlliance() const {
    for (const engine::Ref<Piece>& listed : _otherColliders)
        if (const Piece* piece = listed.get()) return piece->alliance;
    throw engine::Error(gameObject().name + ": no piece is capturing this outpost");
}

engine::vec4 Outpost::GetInvadingColor() const {
    const Alliance invader = GetInvadingAlliance();
    GameManager* gm = gM.get();
    if (!gm) throw engine::Error(gameObject().name + ": Outpost has no GameManager");
    const auto& material = gm->GetBaseMaterial(invader);
    return material ? material->color : engine::vec4(1.0f);
}

engine::vec3 Outpost::GetPosition() const { return transform().position(); }

}  // namespace PlayScene
