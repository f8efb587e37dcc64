#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

// How a key shapes the curve on either side of it.
//   Smooth    tangents follow the neighbours (flat at the first and last key: an ease in and out);
//   Linear    straight lines to the neighbours;
//   Constant  holds its value until the next key (a switch);
//   Free      the key's own inTangent and outTangent (value per second).
enum class TangentMode { Smooth, Linear, Constant, Free };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    TangentMode mode = TangentMode::Smooth;
    float inTangent = 0.0f;   // Free only
    float outTangent = 0.0f;  // Free only
};

// A value over time through keys: cubic Hermite segments between them, straight lines where both ends
// are Linear. Before the first key and after the last the curve keeps their values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Keeps the keys in time order; a key at the time of another replaces it.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    bool empty() const { return _keys.empty(); }
    // The time of the last key.
    float duration() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    float Evaluate(float time) const;

private:
    void Settle();  // works out the tangents the modes ask for

    std::vector<Keyframe> _keys;
    std::vector<float> _in, _out;  // tangents in effect, per key
};

}  // namespace engine
