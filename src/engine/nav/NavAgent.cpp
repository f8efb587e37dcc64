/*
 * Forwards an agent's requests and queries to the crowd's NavWorld while the agent belongs to one.
 * Without a world, the answers come from the agent's own flags or are empty defaults. Enabling
 * joins the crowd; disabling and destroying both leave it.
 */
#include "engine/nav/NavAgent.h"

#include <limits>

#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace engine {

NavAgent::~NavAgent() {
    if (_world) _world->Leave(this);
}

// Falls back to a lookup in the scene, so a destination can be set before the agent has joined.
// The result may be null.
NavWorld* NavAgent::World() const { return _world ? _world : scene().FindSystem<NavWorld>(); }

void NavAgent::OnEnable() { scene().System<NavWorld>().Join(this); }

void NavAgent::OnDisable() { Leave(); }

void NavAgent::OnDestroy() { Leave(); }

// The path is reset while the agent is still a member. Without a world only the flags are cleared,
// so calling this twice does no harm.
void NavAgent::Leave() {
    if (_world) {
        _world->ResetPath(*this);
        _world->Leave(this);
    }
    _hasDestination = false;
    _arrived = false;
    _failed = false;
    _requestQueued = false;
}

bool NavAgent::SetDestination(const vec3& target) {
    NavWorld* world = World();
    return world && world->SetDestination(*this, target);
}

void NavAgent::ResetPath() {
    if (_world) {
        _world->ResetPath(*this);
        return;
    }
    _hasDestination = false;
    _arrived = false;
    _failed = false;
    _requestQueued = false;
}

// Without a mesh the object is still moved, to the exact position; false only means it wasn't
// placed on a mesh.
bool NavAgent::Warp(const vec3& position) {
    if (!_world || !_world->hasNavMesh()) {
        transform().SetPosition(position);
        _written = position;
        return false;
    }
    return _world->Warp(*this, position);
}

// Outside a crowd, a destination that has neither been reached nor failed counts as pending, which
// matches the infinite remainingDistance.
bool NavAgent::pathPending() const {
    if (_world) return _world->AgentPending(*this);
    return _hasDestination && !_arrived && !_failed;
}

bool NavAgent::hasPath() const { return _world && _world->AgentHasPath(*this); }

NavPathStatus NavAgent::pathStatus() const { return _world ? _world->AgentPathStatus(*this) : NavPathStatus::Invalid; }

std::vector<vec3> NavAgent::path() const { return _world ? _world->AgentPath(*this) : std::vector<vec3>{}; }

float NavAgent::remainingDistance() const {
    if (_world) return _world->AgentRemaining(*this);
    return _hasDestination ? std::numeric_limits<float>::infinity() : 0.0f;
}

vec3 NavAgent::velocity() const { return _world ? _world->AgentVelocity(*this, false) : vec3(0.0f); }

vec3 NavAgent::desiredVelocity() const { return _world ? _world->AgentVelocity(*this, true) : vec3(0.0f); }

}  // namespace engine
