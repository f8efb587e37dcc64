#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
}  // namespace engine

namespace art {

// Poses a figure's parts for its animation controller's state (the bools "Idle", "Walking", "Squatting",
// "Punching") and blends from one state to the next; makes every part wear the body's material. Looks
// only: it moves nothing but the parts under the figure, and its chance comes from the cosmetic source; in
// a run nobody watches it does nothing.
// A controller at speed 0 holds the pose where it stands.
class FigurePose : public engine::Component {
public:
    static constexpr float kBlendSeconds = 0.15f;
    // One punch: 36 fixed steps of 0.02 s. The fist lands as the punch count wraps.
    static constexpr float kPunchSeconds = 0.72f;

    engine::Ref<engine::Animator> animator;  // found on this object when not set
    engine::Ref<engine::MeshRenderer> body;
    engine::Ref<engine::MeshRenderer> head;
    std::array<engine::Ref<engine::MeshRenderer>, 2> arms;  // left, right
    std::array<engine::Ref<engine::MeshRenderer>, 2> legs;  // left, right
    // Wear the body's material; hidden until they first do, so that a fresh clone never shows the
    // template's colour for a frame.
    std::vector<engine::Ref<engine::MeshRenderer>> followers;
    float squatDrop = 0.03f;  // how far the hips sink when squatting
    float stride = 32.0f;     // leg swing when walking, degrees either way

    void LateUpdate() override;

    // The state the pose is heading for: 0 Idle, 1 Walking, 2 Squatting, 3 Punching.
    int state() const { return _state; }
    // How much of each state's pose is in the blend; they add up to 1.
    const std::array<float, 4>& weights() const { return _weights; }

private:
    struct Pose {
        engine::vec3 hips{0.0f};  // the body's shift (the legs hang from it)
        engine::vec3 lean{0.0f};  // the body's turn, degrees
        engine::vec3 head{0.0f};
        std::array<engine::vec3, 2> arms{};
        std::array<engine::vec3, 2> legs{};

        void Add(const Pose& p, float w);
    };

    void Prepare();
    void FollowBody();
    int ReadState() const;
    Pose Idle() const;
    Pose Walking() const;
    Pose Squatting() const;
    Pose Punching() const;
    void Apply(const Pose& pose);

    bool _prepared = false;
    engine::vec3 _bodyRest{0.0f};
    std::array<engine::vec3, 2> _legRest{};
    std::array<float, 4> _weights{1.0f, 0.0f, 0.0f, 0.0f};
    int _state = 0;
    float _time = 0.0f;       // animation seconds, at the controller's speed
    float _punchTime = 0.0f;  // seconds into the punches of this fight
    float _phase = 0.0f;      // the figure's own offset in its cycles, so that a crowd does not move in step
    float _glance = 0.0f;
    std::shared_ptr<engine::Material> _worn;  // the body material the followers were given
};

}  // namespace art
