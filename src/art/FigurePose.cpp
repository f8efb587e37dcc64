#include "art/FigurePose.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/platform/AppServices.h"
#include "engine/render/MeshRenderer.h"

namespace art {
namespace {

using engine::vec3;
constexpr float kTau = 2.0f * engine::math::kPi;
constexpr const char* kStateNames[4] = {"Idle", "Walking", "Squatting", "Punching"};
constexpr int kWalking = 1;
constexpr int kPunching = 3;
// Walking cycles a second: short legs take quick steps to keep up with the agent's 1.2 a second.
constexpr float kStepsPerSecond = 3.0f;

// -1 for the left side, +1 for the right: a positive turn about z swings a hanging limb to the right.
constexpr float Side(int side) { return side == 0 ? -1.0f : 1.0f; }

float Smooth(float t) {
    t = engine::math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// A value eased through keys (time in [0, 1], ascending).
struct Key {
    float at, value;
};
template <size_t N>
float Ease(const Key (&keys)[N], float t) {
    if (t <= keys[0].at) return keys[0].value;
    for (size_t k = 1; k < N; ++k)
        if (t <= keys[k].at) {
            const float f = (t - keys[k - 1].at) / (keys[k].at - keys[k - 1].at);
            return engine::math::LerpUnclamped(keys[k - 1].value, keys[k].value, Smooth(f));
        }
    return keys[N - 1].value;
}

void Turn(engine::MeshRenderer* part, const vec3& euler) {
    if (part) part->transform().SetLocalRotation(engine::math::Euler(euler));
}

}  // namespace

void FigurePose::Pose::Add(const Pose& p, float w) {
    hips += p.hips * w;
    lean += p.lean * w;
    head += p.head * w;
    for (int s = 0; s < 2; ++s) {
        arms[s] += p.arms[s] * w;
        legs[s] += p.legs[s] * w;
    }
}

void FigurePose::Prepare() {
    _prepared = true;
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::MeshRenderer* b = body.get()) _bodyRest = b->transform().localPosition();
    for (int s = 0; s < 2; ++s)
        if (engine::MeshRenderer* leg = legs[s].get()) _legRest[s] = leg->transform().localPosition();
    _phase = engine::CosmeticRandom::value() * kTau;
    _glance = engine::CosmeticRandom::value() * kTau;
    _state = ReadState();
    _weights = {0.0f, 0.0f, 0.0f, 0.0f};
    _weights[static_cast<size_t>(_state)] = 1.0f;
}

void FigurePose::FollowBody() {
    engine::MeshRenderer* b = body.get();
    if (!b || b->sharedMaterial == _worn) return;
    _worn = b->sharedMaterial;
    for (const auto& follower : followers)
        if (engine::MeshRenderer* part = follower.get()) {
            part->SetMaterial(_worn);
            part->SetEnabled(true);
        }
}

int FigurePose::ReadState() const {
    const engine::Animator* a = animator.get();
    if (!a) return 0;
    for (int s = 0; s < 4; ++s)
        if (a->GetBool(kStateNames[s])) return s;
    return 0;
}

void FigurePose::LateUpdate() {
    // Nobody watches this run: the base's LateUpdate tells the frame loop never to call again.
    if (engine::AppServices::unwatched()) return Component::LateUpdate();
    if (!_prepared) Prepare();
    FollowBody();
    const engine::Animator* a = animator.get();
    const float speed = a ? a->speed : 1.0f;
    if (speed == 0.0f) return;  // frozen where it stands
    const float dt = engine::Time::deltaTime() * speed;

    const int now = ReadState();
    // A fight that resumes after a chase keeps its punch count; one that starts from rest begins anew.
    if (now == kPunching && _state != kPunching && _state != kWalking) _punchTime = 0.0f;
    _state = now;
    _time += dt;
    if (_state == kPunching) _punchTime += dt;

    const float step = dt / kBlendSeconds;
    float sum = 0.0f;
    for (int s = 0; s < 4; ++s) {
        float& w = _weights[static_cast<size_t>(s)];
        w = s == _state ? std::min(1.0f, w + step) : std::max(0.0f, w - step);
        sum += w;
    }
    Pose pose;
    for (int s = 0; s < 4; ++s) {
        float& w = _weights[static_cast<size_t>(s)];
        w /= sum;
        if (w <= 0.0f) continue;
        switch (s) {
            case 0:
                pose.Add(Idle(), w);
                break;
            case 1:
                pose.Add(Walking(), w);
                break;
            case 2:
                pose.Add(Squatting(), w);
                break;
            default:
                pose.Add(Punching(), w);
                break;
        }
    }
    Apply(pose);
}

FigurePose::Pose FigurePose::Idle() const {
    const float breath = std::sin(kTau * _time / 2.8f + _phase);
    Pose p;
    p.hips.y = 0.0018f * breath;
    p.lean.x = 1.5f + 1.0f * breath;
    p.head = vec3(-1.0f * breath, 9.0f * std::sin(kTau * _time / 6.1f + _glance), 0.0f);
    for (int s = 0; s < 2; ++s) {
        p.arms[s] = vec3(2.0f * breath, 0.0f, Side(s) * (5.0f + 2.0f * breath));
        p.legs[s] = vec3(0.0f, 0.0f, Side(s) * 2.0f);
    }
    return p;
}

FigurePose::Pose FigurePose::Walking() const {
    const float swing = std::sin(kTau * kStepsPerSecond * _time + _phase);
    Pose p;
    // Rigid legs lift the feet as they swing out; the hips sink as much to keep them on the ground.
    p.hips.y = -0.005f * swing * swing * (stride / 32.0f);
    p.lean = vec3(8.0f, 5.0f * swing, 0.0f);
    p.head.y = -4.0f * swing;
    // A negative turn about x swings a hanging limb forward: left leg with right arm.
    p.legs[0] = vec3(-stride * swing, 0.0f, -1.5f);
    p.legs[1] = vec3(stride * swing, 0.0f, 1.5f);
    p.arms[0] = vec3(26.0f * swing, 0.0f, -6.0f);
    p.arms[1] = vec3(-26.0f * swing, 0.0f, 6.0f);
    return p;
}

FigurePose::Pose FigurePose::Squatting() const {
    const float effort = std::sin(kTau * _time / 1.3f + _phase);
    Pose p;
    p.hips = vec3(0.0f, -squatDrop + 0.002f * effort, -0.012f);
    p.lean.x = 16.0f;
    p.head.x = -14.0f;
    for (int s = 0; s < 2; ++s) {
        p.legs[s] = vec3(-60.0f, 0.0f, Side(s) * 16.0f);
        p.arms[s] = vec3(-48.0f + 3.0f * effort, 0.0f, Side(s) * 6.0f);
    }
    return p;
}

FigurePose::Pose FigurePose::Punching() const {
    // Each punch runs from guard through the wind-up to the blow, which lands as the count wraps
    // (0.55 into this cycle), then back to guard; the fists take turns, the right one first.
    const float cycle = _punchTime / kPunchSeconds + 0.55f;
    const float whole = std::floor(cycle);
    const float t = cycle - whole;
    const int striker = static_cast<int>(whole) % 2 == 0 ? 1 : 0;
    static constexpr Key kArm[] = {{0.0f, -62.0f}, {0.38f, -28.0f}, {0.55f, -94.0f}, {0.66f, -94.0f}, {1.0f, -62.0f}};
    static constexpr Key kTwist[] = {{0.0f, 0.0f}, {0.38f, -16.0f}, {0.55f, 20.0f}, {0.66f, 18.0f}, {1.0f, 0.0f}};
    static constexpr Key kLunge[] = {{0.0f, 0.0f}, {0.38f, -0.004f}, {0.55f, 0.014f}, {0.66f, 0.012f}, {1.0f, 0.0f}};
    static constexpr Key kIn[] = {{0.0f, 4.0f}, {0.38f, 6.0f}, {0.55f, -7.0f}, {0.66f, -7.0f}, {1.0f, 4.0f}};
    const float twist = Ease(kTwist, t);  // the striking shoulder forward
    const int other = 1 - striker;
    Pose p;
    p.hips = vec3(0.0f, -0.006f, Ease(kLunge, t));
    // A negative turn about y brings the right shoulder forward.
    p.lean = vec3(10.0f + 0.2f * std::max(twist, 0.0f), -Side(striker) * twist, 0.0f);
    p.head.y = -0.8f * p.lean.y;
    p.arms[static_cast<size_t>(striker)] = vec3(Ease(kArm, t), 0.0f, Side(striker) * Ease(kIn, t));
    p.arms[static_cast<size_t>(other)] = vec3(-62.0f + 0.9f * std::max(twist, 0.0f), 0.0f, Side(other) * 4.0f);
    p.legs[0] = vec3(-14.0f, 0.0f, -4.0f);
    p.legs[1] = vec3(12.0f, 0.0f, 4.0f);
    return p;
}

void FigurePose::Apply(const Pose& pose) {
    if (engine::MeshRenderer* b = body.get()) {
        b->transform().SetLocalPosition(_bodyRest + pose.hips);
        b->transform().SetLocalRotation(engine::math::Euler(pose.lean));
    }
    Turn(head.get(), pose.head);
    for (int s = 0; s < 2; ++s) {
        Turn(arms[s].get(), pose.arms[s]);
        if (engine::MeshRenderer* leg = legs[s].get()) {
            leg->transform().SetLocalPosition(_legRest[s] + vec3(0.0f, pose.hips.y, pose.hips.z));
            leg->transform().SetLocalRotation(engine::math::Euler(pose.legs[s]));
        }
    }
}

}  // namespace art
