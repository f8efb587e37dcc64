#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Rays of unbounded length stop at this distance in the broadphase.
constexpr float kLongestRay = 1.0e6f;

Collider* ColliderOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btVector3 ToBullet(const vec3& v) { return btVector3(v.x, v.y, v.z); }

bool InMask(int layer, int mask) {
    return layer >= 0 && layer < LayerMask::kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

struct RayCandidates : btBroadphaseRayCallback {
    std::vector<Collider*>& out;
    RayCandidates(std::vector<Collider*>& o, const vec3& direction, float length) : out(o) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(ColliderOf(proxy));
        return true;
    }
};

struct BoxCandidates : btBroadphaseAabbCallback {
    std::vector<Collider*>& out;
    explicit BoxCandidates(std::vector<Collider*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(ColliderOf(proxy));
        return true;
    }
};

// The colliders that a trigger touches or overlaps. Contacts with a gap (Bullet reports near misses too)
// do not count.
struct Touching : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const Collider& trigger;
    std::vector<Collider*>& out;
    Touching(const btCollisionObject* s, std::vector<Collider*>& o) : self(s), trigger(*ColliderOf(s)), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* other = ColliderOf(proxy);
        if (&other->gameObject() == &trigger.gameObject()) return false;
        // An older trigger has already tested this pair from its side.
        return !(other->isTrigger && other->id() < trigger.id());
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        Collider* collider = ColliderOf(other);
        if (out.empty() || out.back() != collider) out.push_back(collider);
        return 0.0f;
    }
};

// Queries and trigger tests make their algorithms and manifolds a few at a time and free them at once; the
// default pools (4096 of each, some 4 MB a scene) would sit all but empty. Past the pool Bullet takes the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    // Nothing reads broadphase pairs (triggers ask for their own overlaps), so none are kept.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    Bullet() { broadphase.m_deferedcollide = true; }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _bullet(std::make_unique<Bullet>()) {}

PhysicsWorld::~PhysicsWorld() {
    const std::vector<Collider*> left = _colliders;
    for (Collider* c : left) Remove(*c);
    // Colliders whose objects moved to another scene (kept across loads) go on in that scene's world.
    for (Collider* c : left)
        if (c->alive() && &c->scene() != &_scene && c->isActiveAndEnabled()) c->scene().System<PhysicsWorld>().Add(*c);
}

void PhysicsWorld::Add(Collider& c) {
    if (c._world) return;
    if (!c._object) {
        c._object = std::make_unique<btCollisionObject>();
        c._object->setUserPointer(&c);
        c._object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    c._pose = c.CurrentPose();
    c._poseClock = Transform::changeClock();
    c._poseCenter = c.center;
    c.RefreshShape(c._pose.scale);
    c._prismRead = false;
    c._object->setCollisionShape(c.bulletShape());
    c._object->setWorldTransform(
        btTransform(btQuaternion(c._pose.rotation.x, c._pose.rotation.y, c._pose.rotation.z, c._pose.rotation.w),
                    ToBullet(c._pose.origin)));
    _bullet->world.addCollisionObject(c._object.get());
    c._transformStale = false;
    ReadBox(c);
    c._broadphaseStale = false;
    const auto at = std::lower_bound(_colliders.begin(), _colliders.end(), c.id(),
                                     [](const Collider* x, uint64_t id) { return x->id() < id; });
    _colliders.insert(at, &c);
    c._world = this;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c._world != this) return;
    _bullet->world.removeCollisionObject(c._object.get());
    if (c._broadphaseStale) std::erase(_stale, &c);
    c._broadphaseStale = false;
    if (c.isTrigger) _triggersMoved = true;
    const auto at = std::lower_bound(_colliders.begin(), _colliders.end(), c.id(),
                                     [](const Collider* x, uint64_t id) { return x->id() < id; });
    if (at != _colliders.end() && *at == &c) _colliders.erase(at);
    c._world = nullptr;
}

void PhysicsWorld::ColliderDestroyed(Collider& c, bool tearingDown) {
    if (tearingDown) _tearingDown = true;
    std::vector<Pair> ended;
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.idA != c.id() && p.idB != c.id()) return false;
        ended.push_back(p);
        return true;
    });
    if (_tearingDown) return;
    // The collider's own object hears too when only the collider goes (the frame's removal of a whole
    // object takes its Transform first).
    const bool ownSideStays = c.transform().alive();
    for (const Pair& p : ended) {
        Collider* other = p.idA == c.id() ? p.b : p.a;
        if (!other->alive()) continue;
        Deliver(Event::Exit, other->gameObject(), c);
        if (ownSideStays && other->alive()) Deliver(Event::Exit, c.gameObject(), *other);
    }
}

void PhysicsWorld::ReadBox(Collider& c) {
    btVector3 lo, hi;
    c._object->getCollisionShape()->getAabb(c._object->getWorldTransform(), lo, hi);
    // As much wider as Bullet's own broad phase makes its boxes: shapes that touch always have boxes that
    // meet, also at the edge of GJK's accuracy.
    const vec3 pad(gContactBreakingThreshold);
    c._boxMin = vec3(lo.x(), lo.y(), lo.z()) - pad;
    c._boxMax = vec3(hi.x(), hi.y(), hi.z()) + pad;
}

void PhysicsWorld::Sync(Collider& c) {
    bool moved = c.center != c._poseCenter;
    for (const Transform* t = &c.transform(); t && !moved; t = t->parent()) moved = t->changeStamp() > c._poseClock;
    if (moved) {
        c._pose = c.CurrentPose();
        c._poseClock = Transform::changeClock();
        c._poseCenter = c.center;
    }
    const bool reshaped = c.RefreshShape(c._pose.scale);
    if (reshaped) {
        c._object->setCollisionShape(c.bulletShape());
        c._prismRead = false;
    }
    if (moved || reshaped) {
        const float ball = c.BallRadius();
        if (ball >= 0.0f) {
            // A walking piece: the ball around it makes its box, and Bullet hears of the new pose only if
            // a test asks for it.
            const vec3 reach(ball + gContactBreakingThreshold);
            c._boxMin = c._pose.origin - reach;
            c._boxMax = c._pose.origin + reach;
            c._transformStale = true;
        } else {
            c._transformStale = true;
            ApplyTransform(c);
            ReadBox(c);
        }
        if (!c._broadphaseStale) _stale.push_back(&c);
        c._broadphaseStale = true;
        if (c.isTrigger) _triggersMoved = true;
    }
}

void PhysicsWorld::SyncPoses() {
    std::vector<Collider*> moved;
    // Colliders, their objects and their transforms lie all over the heap: each is asked for a few
    // colliders ahead, the next link read once the one before it has come in.
    constexpr size_t kAhead = 4;
    const size_t count = _colliders.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 3 * kAhead < count) Prefetch(_colliders[i + 3 * kAhead], sizeof(Collider));
        if (i + 2 * kAhead < count) Prefetch(&_colliders[i + 2 * kAhead]->gameObject(), sizeof(GameObject));
        if (i + kAhead < count) Prefetch(&_colliders[i + kAhead]->gameObject().transform(), sizeof(Transform));
        Collider* c = _colliders[i];
        if (&c->scene() != &_scene) {
            moved.push_back(c);
            continue;
        }
        Sync(*c);
    }
    // Objects kept across loads belong to another scene now; their pairs here end at the next pass.
    for (Collider* c : moved) {
        Remove(*c);
        c->scene().System<PhysicsWorld>().Add(*c);
    }
}

void PhysicsWorld::ApplyTransform(Collider& c) {
    if (!c._transformStale) return;
    c._transformStale = false;
    c._object->setWorldTransform(
        btTransform(btQuaternion(c._pose.rotation.x, c._pose.rotation.y, c._pose.rotation.z, c._pose.rotation.w),
                    ToBullet(c._pose.origin)));
}

void PhysicsWorld::SyncBroadphase() {
    for (Collider* c : _stale) {
        ApplyTransform(*c);
        if (c->_world == this) _bullet->world.updateSingleAabb(c->_object.get());
        c->_broadphaseStale = false;
    }
    _stale.clear();
    _bullet->broadphase.m_sets[0].optimizeIncremental(1);
}

void PhysicsWorld::SyncTransforms() {
    SyncPoses();
    SyncBroadphase();
}

void PhysicsWorld::GridTriggers() {
    size_t count = 0;
    bool same = true;
    for (Collider* c : _colliders) {
        if (!c->isTrigger) continue;
        same = same && count < _triggers.size() && _triggers[count].trigger == c;
        ++count;
    }
    if (same && count == _triggers.size() && !_triggersMoved) return;
    _triggersMoved = false;
    _triggers.clear();
    for (Collider* c : _colliders)
        if (c->isTrigger) _triggers.push_back(TriggerEntry{c, 0, {}});
    _grid = Grid();
    if (_triggers.empty()) return;
    // Cells as wide as the widest trigger, so that each covers a few.
    vec2 lo(_triggers[0].trigger->_boxMin.x, _triggers[0].trigger->_boxMin.z), hi = lo;
    float widest = 0.0f;
    _grid.boxMin = _triggers[0].trigger->_boxMin;
    _grid.boxMax = _triggers[0].trigger->_boxMax;
    for (const TriggerEntry& e : _triggers) {
        const vec3 a = e.trigger->_boxMin, b = e.trigger->_boxMax;
        lo = glm::min(lo, vec2(a.x, a.z));
        hi = glm::max(hi, vec2(b.x, b.z));
        widest = std::max(widest, std::max(b.x - a.x, b.z - a.z));
        _grid.boxMin = glm::min(_grid.boxMin, a);
        _grid.boxMax = glm::max(_grid.boxMax, b);
    }
    _grid.origin = lo;
    _grid.cell = std::max(widest, 1e-3f);
    _grid.columns = static_cast<int>((hi.x - lo.x) / _grid.cell) + 1;
    _grid.rows = static_cast<int>((hi.y - lo.y) / _grid.cell) + 1;
    if (static_cast<double>(_grid.columns) * _grid.rows > 1e6) {
        _grid.columns = _grid.rows = 1;
        _grid.cell = std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f;
    }
    _grid.cells.assign(static_cast<size_t>(_grid.columns) * static_cast<size_t>(_grid.rows), {});
    for (size_t k = 0; k < _triggers.size(); ++k) {
        const vec3 a = _triggers[k].trigger->_boxMin, b = _triggers[k].trigger->_boxMax;
        const int x0 = static_cast<int>((a.x - lo.x) / _grid.cell), x1 = static_cast<int>((b.x - lo.x) / _grid.cell);
        const int z0 = static_cast<int>((a.z - lo.y) / _grid.cell), z1 = static_cast<int>((b.z - lo.y) / _grid.cell);
        for (int z = std::max(z0, 0); z <= std::min(z1, _grid.rows - 1); ++z)
            for (int x = std::max(x0, 0); x <= std::min(x1, _grid.columns - 1); ++x)
                _grid.cells[static_cast<size_t>(z * _grid.columns + x)].push_back(static_cast<int>(k));
    }
}

void PhysicsWorld::FindCandidates() {
    for (TriggerEntry& e : _triggers) {
        e.candidates.clear();
        e.lastSeen = 0;
    }
    if (_triggers.empty()) return;
    const auto overlap = [](const Collider& a, const Collider& b) {
        return a._boxMin.x <= b._boxMax.x && b._boxMin.x <= a._boxMax.x && a._boxMin.y <= b._boxMax.y &&
               b._boxMin.y <= a._boxMax.y && a._boxMin.z <= b._boxMax.z && b._boxMin.z <= a._boxMax.z;
    };
    // By collider id, so each trigger's candidates come in id order.
    const vec3 lo = _grid.boxMin, hi = _grid.boxMax;
    for (Collider* c : _colliders) {
        // Clear of every trigger's box (the board under the pads): nothing to meet.
        if (c->_boxMax.x < lo.x || c->_boxMax.y < lo.y || c->_boxMax.z < lo.z || c->_boxMin.x > hi.x ||
            c->_boxMin.y > hi.y || c->_boxMin.z > hi.z)
            continue;
        const auto meet = [&](TriggerEntry& e) {
            if (e.lastSeen == c->id()) return;
            e.lastSeen = c->id();
            Collider* t = e.trigger;
            // Not its own object; a pair of triggers is tested once, from the older one's side.
            if (&c->gameObject() == &t->gameObject() || (c->isTrigger && c->id() < t->id())) return;
            if (overlap(*c, *t)) e.candidates.push_back(c);
        };
        const float cell = _grid.cell;
        const int x0 = static_cast<int>(std::floor((c->_boxMin.x - _grid.origin.x) / cell));
        const int x1 = static_cast<int>(std::floor((c->_boxMax.x - _grid.origin.x) / cell));
        const int z0 = static_cast<int>(std::floor((c->_boxMin.z - _grid.origin.y) / cell));
        const int z1 = static_cast<int>(std::floor((c->_boxMax.z - _grid.origin.y) / cell));
        if (x1 < 0 || z1 < 0 || x0 >= _grid.columns || z0 >= _grid.rows) continue;
        const int xa = std::max(x0, 0), xb = std::min(x1, _grid.columns - 1);
        const int za = std::max(z0, 0), zb = std::min(z1, _grid.rows - 1);
        // A collider as wide as the board asks every trigger rather than every cell.
        if (static_cast<size_t>(xb - xa + 1) * static_cast<size_t>(zb - za + 1) > _triggers.size()) {
            for (TriggerEntry& e : _triggers) meet(e);
            continue;
        }
        for (int z = za; z <= zb; ++z)
            for (int x = xa; x <= xb; ++x)
                for (int k : _grid.cells[static_cast<size_t>(z * _grid.columns + x)])
                    meet(_triggers[static_cast<size_t>(k)]);
    }
}

bool PhysicsWorld::Accepts(const Collider& c, int layerMask, QueryTriggers triggers) const {
    return (triggers == QueryTriggers::Collide || !c.isTrigger) && InMask(c.gameObject().layer, layerMask);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
    if (!(maxDistance >= 0.0f)) return false;
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    const vec3 direction = ray.direction / length;
    SyncTransforms();

    std::vector<Collider*> candidates;
    const float reach = std::min(maxDistance, kLongestRay);
    RayCandidates query(candidates, direction, reach);
    _bullet->broadphase.rayTest(ToBullet(ray.origin), ToBullet(ray.origin + direction * reach), query);

    bool found = false;
    for (Collider* c : candidates) {
        if (!Accepts(*c, layerMask, triggers)) continue;
        RaycastHit h;
        if (!c->RaycastPose(c->_pose, ray, maxDistance, h)) continue;
        if (!found || h.distance < hit.distance || (h.distance == hit.distance && c->id() < hit.collider->id())) {
            hit = h;
            found = true;
        }
    }
    return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const vec3& center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> found;
    if (!(radius >= 0.0f)) return found;
    SyncTransforms();
    std::vector<Collider*> candidates;
    BoxCandidates query(candidates);
    _bullet->broadphase.aabbTest(ToBullet(center - vec3(radius)), ToBullet(center + vec3(radius)), query);
    for (Collider* c : candidates)
        if (Accepts(*c, layerMask, triggers) && c->OverlapsSpherePose(c->_pose, center, radius)) found.push_back(c);
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    return found;
}

void PhysicsWorld::OverlappingPairs(std::vector<Pair>& pairs) {
    pairs.clear();
    std::vector<Collider*>& touching = _touching;
    GridTriggers();
    FindCandidates();
    for (TriggerEntry& entry : _triggers) {
        Collider* trigger = entry.trigger;
        touching.clear();
        Touching query(trigger->_object.get(), touching);
        const btCollisionObject* self = trigger->_object.get();
        const btCollisionShape* selfShape = self->getCollisionShape();
        if (selfShape->isConvex()) {
            // Two convex shapes only need GJK's yes or no; a full contact test would also solve for
            // the penetration depth that nobody reads. Anything else goes through the contact test.
            const size_t n = entry.candidates.size();
            for (size_t k = 0; k < n; ++k) {
                // Bullet's objects and their shapes lie apart from the colliders: asked for ahead too.
                if (k + 4 < n) Prefetch(entry.candidates[k + 4]->_object.get(), sizeof(btCollisionObject));
                if (k + 2 < n) Prefetch(entry.candidates[k + 2]->_object->getCollisionShape());
                Collider* other = entry.candidates[k];
                const btCollisionObject* o = other->_object.get();
                ApplyTransform(*trigger);
                if (!o->getCollisionShape()->isConvex()) {
                    ApplyTransform(*other);
                    _bullet->world.contactPairTest(const_cast<btCollisionObject*>(self),
                                                   const_cast<btCollisionObject*>(o), query);
                    continue;
                }
                const UprightPrism::Verdict quick = Quick(*trigger, *other);
                if (quick == UprightPrism::Verdict::Apart) continue;
                if (quick == UprightPrism::Verdict::Touching) {
                    touching.push_back(other);
                    continue;
                }
                ApplyTransform(*other);
                const auto* a = static_cast<const btConvexShape*>(selfShape);
                const auto* b = static_cast<const btConvexShape*>(o->getCollisionShape());
                btGjkEpaSolver2::sResults result;
                const bool apart = btGjkEpaSolver2::Distance(a, self->getWorldTransform(), b, o->getWorldTransform(),
                                                             btVector3(1, 0, 0), result);
                if (!apart || result.distance <= a->getMargin() + b->getMargin()) touching.push_back(other);
            }
            std::sort(touching.begin(), touching.end(),
                      [](const Collider* x, const Collider* y) { return x->id() < y->id(); });
            touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        } else {
            // The contact test asks Bullet's broad phase.
            SyncBroadphase();
            _bullet->world.contactTest(const_cast<btCollisionObject*>(self), query);
        }
        for (Collider* other : touching) {
            Collider* a = trigger->id() < other->id() ? trigger : other;
            Collider* b = a == trigger ? other : trigger;
            pairs.push_back(Pair{a, b, a->id(), b->id()});
        }
    }
    const auto key = [](const Pair& p) { return std::pair(p.idA, p.idB); };
    std::sort(pairs.begin(), pairs.end(), [&](const Pair& x, const Pair& y) { return key(x) < key(y); });
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [&](const Pair& x, const Pair& y) { return key(x) == key(y); }),
                pairs.end());
}

UprightPrism::Verdict PhysicsWorld::Quick(Collider& x, Collider& y) {
    const btCollisionShape* xs = x._object->getCollisionShape();
    const btCollisionShape* ys = y._object->getCollisionShape();
    const bool xHull = xs->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
    const bool yHull = ys->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
    if (xHull == yHull) return UprightPrism::Verdict::Unsure;
    Collider& h = xHull ? x : y;
    Collider& c = xHull ? y : x;
    const btCollisionShape* capsuleShape = xHull ? ys : xs;
    if (capsuleShape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return UprightPrism::Verdict::Unsure;
    const auto& hull = static_cast<const btConvexHullShape&>(*(xHull ? xs : ys));
    const auto& capsule = static_cast<const btCapsuleShape&>(*capsuleShape);
    if (capsule.getUpAxis() != 1) return UprightPrism::Verdict::Unsure;
    if (!h._prismRead) {
        h._prism = UprightPrism::Of(hull);
        h._prismRead = true;
    }
    // The capsule's core segment in the hull's frame; the margins are the reach GJK allows.
    const vec3 half = c._pose.rotation * vec3(0.0f, capsule.getHalfHeight(), 0.0f);
    const quat toHull = glm::conjugate(h._pose.rotation);
    const vec3 a = toHull * (c._pose.origin - half - h._pose.origin);
    const vec3 b = toHull * (c._pose.origin + half - h._pose.origin);
    return h._prism.Test(a, b, hull.getMargin() + capsule.getMargin());
}

void PhysicsWorld::AfterFixedUpdate(Scene&) {
    if (_tearingDown) return;
    SyncPoses();

    std::vector<Pair>& now = _now;
    OverlappingPairs(now);
    // The last pass's pairs against this pass's, both by ids.
    std::vector<Pair>& before = _before;
    before.swap(_pairs);
    _pairs.clear();
    std::vector<Pair> kept;
    kept.reserve(now.size());
    // Handlers may disable colliders as we go: a pair is only told while both are still in the world.
    const auto alive = [](const Pair& p) { return p.a->alive() && p.b->alive(); };
    const auto inWorld = [&](const Pair& p) { return alive(p) && p.a->_world == this && p.b->_world == this; };
    const auto key = [](const Pair& p) { return std::pair(p.idA, p.idB); };
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && key(before[i]) < key(now[j]))) {
            const Pair& p = before[i++];
            if (alive(p)) Send(Event::Exit, *p.a, *p.b);
        } else if (i == before.size() || key(now[j]) < key(before[i])) {
            const Pair& p = now[j++];
            if (!inWorld(p)) continue;
            kept.push_back(p);
            Send(Event::Enter, *p.a, *p.b);
        } else {
            const Pair& p = now[j++];
            ++i;
            kept.push_back(p);
            if (inWorld(p)) Send(Event::Stay, *p.a, *p.b);
        }
    }
    _pairs = std::move(kept);
}

void PhysicsWorld::Send(Event event, Collider& a, Collider& b) {
    Collider& first = b.isTrigger && !a.isTrigger ? b : a;
    Collider& second = &first == &a ? b : a;
    Deliver(event, first.gameObject(), second);
    if (first.alive() && second.alive()) Deliver(event, second.gameObject(), first);
}

void PhysicsWorld::Deliver(Event event, GameObject& to, Collider& other) {
    // Handlers may add components or disable others: hold the listeners as they were. Only the frame's end
    // frees what handlers destroy, so the pointers stay good; a component that does not override the event
    // is passed over once it has shown so.
    const uint8_t idle = event == Event::Enter  ? Component::kIdleEnter
                         : event == Event::Stay ? Component::kIdleStay
                                                : Component::kIdleExit;
    constexpr size_t kHeld = 16;
    Component* held[kHeld];
    std::vector<Component*> more;
    size_t count = 0;
    for (const auto& c : to.components()) {
        // The idle bit first: it sits in the component's own first line, its life elsewhere.
        if ((c->_idle & idle) || c.get() == &to.transform() || !c->alive()) continue;
        if (count < kHeld)
            held[count] = c.get();
        else
            more.push_back(c.get());
        ++count;
    }
    for (size_t k = 0; k < count; ++k) {
        Component* c = k < kHeld ? held[k] : more[k - kHeld];
        if (!other.alive()) return;
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        try {
            switch (event) {
                case Event::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case Event::Stay:
                    c->OnTriggerStay(other);
                    break;
                case Event::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("Trigger event of " + c->gameObject().name + ": " + e.what());
        } catch (...) {
            Log::Error("Trigger event of " + c->gameObject().name + ": unknown error");
        }
    }
}

}  // namespace engine
