/*
 * Stores curves bound to a child path and a property, along with a time-ordered list of events,
 * and applies them to an object tree. Sample turns played time into clip time, evaluates each
 * curve whose target is found and writes the value; transform channels are gathered first and
 * written at the end. Targets are matched to bindings by index, so the caller's target list has to
 * come from the same clip. EventsBetween works on played time instead, which lets it count the
 * turns of a loop.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using P = AnimatedProperty;

// Relies on the enumerators of a group standing in X, Y, Z or R, G, B, A order without gaps:
// LocalPositionY minus LocalPositionX gives index 1.
int Axis(P p, P first) { return static_cast<int>(p) - static_cast<int>(first); }
bool In(P p, P first, P last) { return p >= first && p <= last; }

// One object's transform channels, gathered so that a pose is written once per object and sample.
struct PendingPose {
    GameObject* object;
    vec3 position, euler, scale;
    // Mark the channels that a curve has touched; the others are not written back.
    bool movePosition = false, turn = false, rescale = false;
};

}  // namespace

void AnimationClip::SetCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve) {
    // The duration is read before the curve is moved away below. The length only grows: replacing
    // a 2 second curve with a 1 second one leaves it at 2.
    _length = std::max(_length, curve.duration());
    for (Binding& b : _bindings)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    _bindings.push_back({path, property, std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string function) {
    _length = std::max(_length, time);
    // Inserting after equal times keeps the list sorted and lets events at the same moment fire in
    // the order they were added.
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, {time, std::move(function)});
}

float AnimationClip::ClipTime(float played) const {
    if (_length <= 0.0f) return 0.0f;
    if (!loop) return std::min(played, _length);
    // For a length of 2, a played time of 5 gives 1 here, while a clip that does not loop holds at
    // 2. A played time of exactly 2 wraps to 0.
    return std::fmod(played, _length);
}

void AnimationClip::EventsBetween(float from, float to, bool includeFrom,
                                  std::vector<const AnimationEvent*>& out) const {
    if (_events.empty() || to < from) return;
    auto take = [&](float at, const AnimationEvent& e) {
        // The start is left out and the end included, so back-to-back frames do not report an
        // event twice. includeFrom lets the first frame catch an event at its very start.
        if ((at > from || (includeFrom && at == from)) && at <= to) out.push_back(&e);
    };
    if (!loop || _length <= 0.0f) {
        for (const AnimationEvent& e : _events) take(e.time, e);
        return;
    }
    // Pass by pass, so a frame that spans several turns of the loop meets each event once a turn.
    const auto first = static_cast<long long>(std::floor(from / _length));
    const auto last = static_cast<long long>(std::floor(to / _length));
    // With length 2 and an event at 0.5, going from 1 to 4.75 covers passes 0 to 2. The candidates
    // are 0.5, 2.5 and 4.5; the first lies before the start, so the event is reported twice.
    for (long long pass = first; pass <= last; ++pass) {
        const float base = static_cast<float>(pass) * _length;
        for (const AnimationEvent& e : _events) take(base + e.time, e);
    }
}

std::vector<Ref<GameObject>> AnimationClip::Resolve(GameObject& root) const {
    std::vector<Ref<GameObject>> targets;
    targets.reserve(_bindings.size());
    for (const Binding& b : _bindings) {
        if (b.path.empty()) {
            targets.emplace_back(&root);
            continue;
        }
        Transform* t = root.transform().Find(b.path);
        // A path that is not found still takes a slot, because Sample pairs targets and bindings
        // by index.
        targets.emplace_back(t ? &t->gameObject() : nullptr);
    }
    return targets;
}

void AnimationClip::Sample(GameObject& root, std::vector<Ref<GameObject>>& targets, float played) const {
    // The caller keeps this list between samples; an empty or outdated size makes it resolve
    // again.
    if (targets.size() != _bindings.size()) targets = Resolve(root);
    const float at = ClipTime(played);
    std::vector<PendingPose> poses;
    auto pose = [&](GameObject& g) -> PendingPose& {
        for (PendingPose& p : poses)
            if (p.object == &g) return p;
        const Transform& t = g.transform();
        // Starting from the current pose lets a curve on one axis leave the other two as they are.
        // The returned reference holds only until the next push_back, so each binding uses it at
        // once.
        poses.push_back({&g, t.localPosition(), t.localEulerAngles(), t.localScale()});
        return poses.back();
    };

    for (size_t i = 0; i < _bindings.size(); ++i) {
        const Binding& b = _bindings[i];
        GameObject* g = targets[i].get();
        // A child made after the state began is found on a later sample.
        if (!g && !b.path.empty()) {
            if (Transform* t = root.transform().Find(b.path)) targets[i] = g = &t->gameObject();
        }
        if (!g) continue;
        const float v = b.curve.Evaluate(at);
        const P p = b.property;
        if (In(p, P::LocalPositionX, P::LocalPositionZ)) {
            PendingPose& q = pose(*g);
            q.position[Axis(p, P::LocalPositionX)] = v;
            q.movePosition = true;
        } else if (In(p, P::LocalEulerX, P::LocalEulerZ)) {
            PendingPose& q = pose(*g);
            q.euler[Axis(p, P::LocalEulerX)] = v;
            q.turn = true;
        } else if (In(p, P::LocalScaleX, P::LocalScaleZ)) {
            PendingPose& q = pose(*g);
            q.scale[Axis(p, P::LocalScaleX)] = v;
            q.rescale = true;
        } else if (In(p, P::ColorR, P::ColorA)) {
            // A target without the component the property needs is skipped.
            if (auto* graphic = g->GetComponent<Graphic>()) graphic->color[Axis(p, P::ColorR)] = v;
        } else if (p == P::GroupAlpha) {
            if (auto* group = g->GetComponent<CanvasGroup>()) group->alpha = v;
        } else if (In(p, P::AnchoredPositionX, P::AnchoredPositionY)) {
            if (auto* rt = g->GetComponent<RectTransform>()) {
                // The whole vector is read and written back, so animating X keeps the current Y.
                vec2 a = rt->anchoredPosition();
                a[Axis(p, P::AnchoredPositionX)] = v;
                rt->SetAnchoredPosition(a);
            }
        } else if (In(p, P::SizeX, P::SizeY)) {
            if (auto* rt = g->GetComponent<RectTransform>())
                rt->SetSizeWithCurrentAnchors(
                    p == P::SizeX ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, v);
        } else if (p == P::Active) {
            // A curve carries numbers, so activity is cut at one half: 0.5 itself is off.
            // SetActive is called only on a change, not at every sample.
            const bool on = v > 0.5f;
            if (g->activeSelf() != on) g->SetActive(on);
        }
    }
    for (const PendingPose& q : poses) {
        Transform& t = q.object->transform();
        if (q.movePosition) t.SetLocalPosition(q.position);
        if (q.turn) t.SetLocalEulerAngles(q.euler);
        if (q.rescale) t.SetLocalScale(q.scale);
    }
}

}  // namespace engine
