#pragma once
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "vocab/Alliance.h"

namespace engine {
class Collider;
class MeshCollider;
class MeshRenderer;
}  // namespace engine

namespace PlayScene {

class GameManager;
class Piece;

// A capturable point of the board. Pieces of one alliance standing in its trigger volume capture it over
// frame time, faster the more they are; any contest resets the effort. The owner's pieces heal on it.
class Outpost : public engine::Component {
public:
    static constexpr float TimeNeeded = 20.0f;  // piece-seconds

    engine::Ref<GameManager> gM;  // found on the first frame
    Alliance outpostAlliance = Alliance::Neutral;
    engine::Ref<engine::MeshRenderer> meshRenderer;  // shows the owner
    engine::Ref<engine::MeshCollider> meshCollider;  // the solid collider

    float GetInvasionProgress() const { return _invasionProgress; }
    static float GetTimeNeeded() { return TimeNeeded; }
    // The alliance of the first piece on the outpost, and its display colour; the list must not be empty.
    Alliance GetInvadingAlliance() const;
    engine::vec4 GetInvadingColor() const;
    engine::MeshCollider* GetMeshCollider() const { return meshCollider.get(); }
    engine::vec3 GetPosition() const;

    // The pieces inside the trigger volume as of the last fixed step, in the order physics reported them.
    const std::vector<engine::Ref<Piece>>& GetOtherColliders() const { return _otherColliders; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::vector<engine::Ref<Piece>> _otherColliders;
    float _invasionProgress = 0.0f;

private:
    void Enlist(engine::Collider& other);

    bool _captureTold = false;     // the listeners heard of a capture that has not ended yet
    std::vector<Piece*> _present;  // scratch of Update, kept to spare an allocation a frame
    // The pieces in _otherColliders once it is long, for lookups only: a crowd standing on the pad is told
    // of every step. Made again when the list's length is not the one it was kept for.
    std::unordered_set<const Piece*> _listed;
    size_t _listedFor = 0;
};

}  // namespace PlayScene
