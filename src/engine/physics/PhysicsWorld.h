#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// The scene's collision world (Bullet's btCollisionWorld over a btDbvtBroadphase, no dynamics):
// `scene.System<PhysicsWorld>()`. Colliders join it while enabled and active.
//
// Queries first bring the colliders up to date with their transforms; a collider whose transform chain
// and fields did not change since the last sync costs a few comparisons.
//
// Trigger events, after each fixed step's FixedUpdate and agent moves: every pair of overlapping colliders
// of which at least one is a trigger, both in the world and on different objects, gets OnTriggerEnter
// on its first overlapping step, OnTriggerStay on each later one and OnTriggerExit on the first step it no
// longer overlaps or one of them has left the world (disabled or made inactive). A destroyed collider's
// pairs end as it is removed, with OnTriggerExit to the other side only. Pairs are sent in the order of
// their colliders' creation ids; within a pair the trigger's object hears first. Each enabled component
// of an active object hears, every component of one side getting the other side's collider.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    FixedPhase fixedPhase() const override { return FixedPhase::Triggers; }
    // The trigger pass of one fixed step.
    void AfterFixedUpdate(Scene&) override;

    // Brings every collider up to date with its transform and fields, the broad phase included.
    void SyncTransforms();

    // The nearest hit over the colliders in the world; ties go to the older collider.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Collider::kInfinity,
                 int layerMask = LayerMask::AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders within `radius` of `center`, in creation order.
    std::vector<Collider*> OverlapSphere(const vec3& center, float radius, int layerMask = LayerMask::AllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    Scene& scene() const { return _scene; }
    // The colliders in the world, in creation order.
    const std::vector<Collider*>& colliders() const { return _colliders; }
    // Pairs that overlapped at the last trigger pass.
    size_t triggerPairCount() const { return _pairs.size(); }

private:
    friend class Collider;
    struct Bullet;
    // A destroyed collider's pairs go as it is destroyed, before it is freed.
    struct Pair {
        Collider* a;  // the older collider
        Collider* b;
        uint64_t idA, idB;
    };
    enum class Event { Enter, Stay, Exit };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ColliderDestroyed(Collider& collider, bool tearingDown);
    void Sync(Collider& collider);
    // Poses and boxes only: what the trigger pass reads.
    void SyncPoses();
    void SyncBroadphase();
    // Hands Bullet the pose of a collider it has not heard of yet.
    void ApplyTransform(Collider& collider);
    void ReadBox(Collider& collider);
    // The triggers in a grid over their boxes, made again when one of them moves or the set changes.
    void GridTriggers();
    // Each trigger's candidates: the colliders whose boxes meet its own, in id order.
    void FindCandidates();
    bool Accepts(const Collider& collider, int layerMask, QueryTriggers triggers) const;
    void OverlappingPairs(std::vector<Pair>& pairs);
    // A convex hull against a capsule, settled without GJK when the hull's prism can tell.
    UprightPrism::Verdict Quick(Collider& x, Collider& y);
    void Send(Event event, Collider& a, Collider& b);
    static void Deliver(Event event, GameObject& to, Collider& other);

    Scene& _scene;
    std::unique_ptr<Bullet> _bullet;
    std::vector<Collider*> _colliders;  // in the world, by id
    std::vector<Pair> _pairs;           // overlapping at the last pass, by ids
    // Scratch of the trigger pass, kept to spare allocations.
    std::vector<Pair> _now, _before;
    std::vector<Collider*> _touching;
    std::vector<Collider*> _stale;  // moved since Bullet's broad phase last heard
    struct TriggerEntry {
        Collider* trigger;
        uint64_t lastSeen;  // the id of the last collider met, so that one met in two cells counts once
        std::vector<Collider*> candidates;
    };
    std::vector<TriggerEntry> _triggers;
    bool _triggersMoved = true;
    struct Grid {
        vec2 origin{0.0f};
        float cell = 1.0f;
        int columns = 0, rows = 0;
        std::vector<std::vector<int>> cells;  // indices into _triggers
        vec3 boxMin{0.0f}, boxMax{0.0f};      // around every trigger's box
    } _grid;
    bool _tearingDown = false;
};

}  // namespace engine
