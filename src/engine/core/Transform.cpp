/*
 * Keeps each transform's local pose as the source of truth and caches the world pose derived from
 * it. Setters write local values, converting world input through the parent, then call Touch,
 * which stamps the change and forgets cached poses down the subtree. The next world read calls
 * Derive, which fills the parent's cache first. Hierarchy edits keep `_parent` and the parent's
 * `_children` in agreement and stamp the structure clock up the chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform::~Transform() = default;

void Transform::Derive() const {
    if (_parent) {
        const World& up = _parent->world();
        _world.position = _parent->TransformPoint(_localPosition);
        _world.rotation = up.rotation * _localRotation;
        _world.scale = up.scale * _localScale;
        // Lets the parent's Forget know it must descend; without it this cached pose would outlive
        // a parent's move.
        _parent->_childKnown = true;
    } else {
        _world = World{_localPosition, _localRotation, _localScale};
    }
    _worldKnown = true;
}

void Transform::Forget() const {
    // An unknown pose here means that no descendant holds a known one, so the walk can stop.
    if (!_worldKnown) return;
    _worldKnown = false;
    if (!_childKnown) return;
    _childKnown = false;
    for (const Transform* child : _children) child->Forget();
}

vec3 Transform::localEulerAngles() const {
    // The hint counts only while the rotation equals the one it produced, so other setters need
    // not clear it.
    if (_localRotation != _eulerHintFor) return math::ToEuler(_localRotation);
    vec3 e = glm::mod(_eulerHint, vec3(360.0f));
    // A tiny negative angle can round up to exactly 360 in the modulo, which would break the
    // half-open range; -90 simply gives 270.
    for (int i = 0; i < 3; ++i)
        if (e[i] >= 360.0f) e[i] = 0.0f;
    return e;
}

void Transform::SetLocalEulerAngles(const vec3& e) {
    _localRotation = math::Euler(e);
    _eulerHint = e;
    _eulerHintFor = _localRotation;
    Touch();
}

void Transform::SetPosition(const vec3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const quat& q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    Touch();
}

mat4 Transform::localToWorldMatrix() const {
    mat4 local = glm::translate(mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(mat4(1.0f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

vec3 Transform::TransformPoint(const vec3& p) const {
    const vec3 local = _localRotation * (p * _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(local) : local;
}

vec3 Transform::InverseTransformPoint(const vec3& p) const {
    const vec3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    const vec3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // An axis scaled to zero has no inverse, so it maps to 0 instead of infinity or NaN.
    auto safe = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
    return unrotated * vec3(safe(_localScale.x), safe(_localScale.y), safe(_localScale.z));
}

void Transform::LookAt(const vec3& target, const vec3& up) {
    const vec3 d = target - position();
    // A target practically at this position gives no direction, so the rotation is left alone.
    if (glm::dot(d, d) > 1e-12f) SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(const vec3& euler, bool worldSpace) {
    const quat r = math::Euler(euler);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        _localRotation = glm::normalize(_localRotation * r);
    Touch();
}

void Transform::MarkStructureChanged() {
    const uint64_t tick = ++_structureClock;
    for (Transform* t = this; t; t = t->_parent) t->_structureStamp = tick;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    // Stamped while `_parent` is still set, so the old ancestors see the change as well.
    _parent->MarkStructureChanged();
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    Forget();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would make a cycle, and the walks up the parent chain
    // would never end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose has to be read before detaching, while the old chain still defines it.
    const vec3 p = position();
    const quat r = rotation();
    const vec3 s = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkStructureChanged();
    Touch();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        const vec3 ps = parent ? parent->lossyScale() : vec3(1.0f);
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // A world scale of 6 under a parent scaled by 2 becomes a local 3; a zero parent axis
        // leaves the world value as the local one.
        _localScale = vec3(div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z));
        Touch();
    }
    gameObject().PropagateActivation();
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after this child is taken out: among three siblings, a huge index becomes 2, the
    // last place, and a negative one becomes 0.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
    _parent->MarkStructureChanged();
}

Transform* Transform::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->gameObject().name != head) continue;
        if (slash == std::string::npos) return child;
        // When this child lacks the rest of the path, the search goes on to later siblings of the
        // same name.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

}  // namespace engine
