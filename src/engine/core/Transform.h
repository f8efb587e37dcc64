#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent; hierarchy order is child order.
// World values are derived from the parent chain when first asked after a change on that chain, and kept
// until the next one.
class Transform : public Component {
public:
    ~Transform() override;

    // Local pose.
    vec3 localPosition() const { return _localPosition; }
    quat localRotation() const { return _localRotation; }
    vec3 localScale() const { return _localScale; }
    // The angles last set, while the rotation is still theirs (wrapped to [0, 360)): a turn read back
    // and added to keeps the decomposition it was authored in. Else worked out from the rotation.
    vec3 localEulerAngles() const;
    void SetLocalPosition(const vec3& p) {
        _localPosition = p;
        Touch();
    }
    void SetLocalRotation(const quat& q) {
        _localRotation = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const vec3& s) {
        _localScale = s;
        Touch();
    }
    void SetLocalEulerAngles(const vec3& e);

    // World pose.
    vec3 position() const { return world().position; }
    quat rotation() const { return world().rotation; }
    vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    vec3 lossyScale() const { return world().scale; }
    void SetPosition(const vec3& p);
    void SetRotation(const quat& q);
    void SetEulerAngles(const vec3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const vec3& p, const quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }

    mat4 localToWorldMatrix() const;
    mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    vec3 TransformPoint(const vec3& p) const;
    vec3 InverseTransformPoint(const vec3& p) const;
    vec3 TransformDirection(const vec3& d) const { return rotation() * d; }
    vec3 InverseTransformDirection(const vec3& d) const { return glm::inverse(rotation()) * d; }

    // Turns so that forward points at the target.
    void LookAt(const vec3& target, const vec3& up = vec3(0, 1, 0));
    // Rotates by Euler angles, in local space (the default) or world space.
    void Rotate(const vec3& euler, bool worldSpace = false);
    void Translate(const vec3& delta) { SetPosition(position() + delta); }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // A clock that ticks on every change of a local pose or a parent. changeStamp() is the tick of this
    // transform's last change: an object's world pose is unchanged since tick T when no transform on
    // its parent chain has a stamp above T (the physics world skips colliders that did not move).
    uint64_t changeStamp() const { return _changeStamp; }
    static uint64_t changeClock() { return _changeClock; }
    // Another clock, for the shape of the hierarchy: it ticks when children come, go or change order,
    // objects are switched on or off, and components are added, removed, enabled or disabled.
    // structureStamp() is the tick of the last such change anywhere in this transform's subtree (a
    // canvas keeps its draw order until it moves on).
    uint64_t structureStamp() const { return _structureStamp; }
    // Stamps this transform and every parent with a new tick.
    void MarkStructureChanged();

private:
    friend class GameObject;
    friend class Scene;
    struct World {
        vec3 position{0.0f};
        quat rotation{1, 0, 0, 0};
        vec3 scale{1.0f};
    };
    void DetachFromParent();
    void Touch() {
        _changeStamp = ++_changeClock;
        if (_worldKnown) Forget();
    }
    const World& world() const {
        if (!_worldKnown) Derive();
        return _world;
    }
    // A known world pose implies a known parent's: forgetting one forgets its subtree, down to the
    // descendants already forgotten.
    void Derive() const;
    void Forget() const;

    vec3 _localPosition{0.0f};
    quat _localRotation{1, 0, 0, 0};
    vec3 _eulerHint{0.0f};
    quat _eulerHintFor{1, 0, 0, 0};
    vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _changeStamp = 0;
    uint64_t _structureStamp = 0;
    mutable World _world;
    mutable bool _worldKnown = false;
    mutable bool _childKnown = false;  // some child may know its world pose
    static inline uint64_t _changeClock = 0;
    static inline uint64_t _structureClock = 0;
};

}  // namespace engine
