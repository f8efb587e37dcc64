/*
 * Builds a value curve from keys and reads it at a time. Adding a key puts it in time order and
 * reworks all tangents, so _in and _out stay parallel to _keys and Evaluate only has to find a
 * segment and blend its two ends.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return {{t0, v0, TangentMode::Linear}, {t1, v1, TangentMode::Linear}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return {{t0, v0, TangentMode::Smooth}, {t1, v1, TangentMode::Smooth}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return {{t0, value, TangentMode::Constant}, {t1, value, TangentMode::Constant}};
}

// No two keys end up sharing a time, which keeps the span that Evaluate divides by above zero.
void AnimationCurve::AddKey(const Keyframe& key) {
    auto at =
        std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time)
        *at = key;
    else
        _keys.insert(at, key);
    Settle();
}

// Redone for the whole curve because a new key also changes the slopes of its neighbours. Tangents
// not set below stay 0, which is flat.
void AnimationCurve::Settle() {
    const size_t n = _keys.size();
    _in.assign(n, 0.0f);
    _out.assign(n, 0.0f);
    auto slope = [&](size_t a, size_t b) {
        const float dt = _keys[b].time - _keys[a].time;
        return dt > 0.0f ? (_keys[b].value - _keys[a].value) / dt : 0.0f;
    };
    for (size_t i = 0; i < n; ++i) {
        const Keyframe& k = _keys[i];
        switch (k.mode) {
            case TangentMode::Free:
                _in[i] = k.inTangent;
                _out[i] = k.outTangent;
                break;
            case TangentMode::Linear:
                if (i > 0) _in[i] = slope(i - 1, i);
                if (i + 1 < n) _out[i] = slope(i, i + 1);
                break;
            // Keys (0, 0), (1, 2), (2, 2) give the middle one a tangent of (2 - 0) / 2 = 1 on both
            // sides.
            case TangentMode::Smooth:
                // Through the neighbours; the ends stay flat so that a move starts and stops gently.
                if (i > 0 && i + 1 < n) _in[i] = _out[i] = slope(i - 1, i + 1);
                break;
            case TangentMode::Constant:
                break;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // Finds the first key later than the time, so a time exactly on a key starts that key's
    // segment with s = 0.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(next - _keys.begin()), i0 = i1 - 1;
    const Keyframe &a = _keys[i0], &b = _keys[i1];
    if (a.mode == TangentMode::Constant) return a.value;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    if (a.mode == TangentMode::Linear && b.mode == TangentMode::Linear) return a.value + (b.value - a.value) * s;
    // Hermite weights. Tangents are per second, hence the factor span. EaseInOut(0, 0, 2, 10) at
    // 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625 where a straight line would give 2.5.
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f, h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * _out[i0] + h01 * b.value + h11 * span * _in[i1];
}

}  // namespace engine
