#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavWorld;

// Walks its object over the scene's navigation mesh as one agent of the scene's crowd. It joins the
// crowd when enabled and leaves it when disabled (forgetting its destination) or removed. In each fixed
// step, after FixedUpdate, the crowd moves it and it writes its position (and, while it moves, a turn
// towards its velocity) to its Transform. Game code that moves the Transform itself warps the agent.
// Once within stoppingDistance of its destination it stops: velocity() is exactly zero until the next
// destination. Other agents may still push a stopped agent aside.
class NavAgent : public Component {
public:
    float speed = 3.5f;           // units per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // units per second squared
    float stoppingDistance = 0.0f;
    float radius = 0.1f;
    float height = 0.3f;
    // Holds the agent where it is without forgetting its path; clearing it walks on.
    bool isStopped = false;
    // Turn the Transform towards the way it walks.
    bool updateRotation = true;

    ~NavAgent() override;

    // Asks for a path to the mesh point nearest to the target. False when there is no mesh there.
    // Calling again with (nearly) the same target costs nothing; a target that moved a little drags
    // the end of the current path along instead of searching again.
    bool SetDestination(const vec3& target);
    // Forgets the destination and stops at once.
    void ResetPath();
    // Puts the agent at the mesh point nearest to `position`, keeping its destination.
    bool Warp(const vec3& position);

    // The destination on the mesh (the point nearest to the last target asked for).
    vec3 destination() const { return _destination; }
    bool pathPending() const;
    bool hasPath() const;
    NavPathStatus pathStatus() const;
    // The corners of the way still ahead, the agent's own position first; empty without a path.
    std::vector<vec3> path() const;
    // Along the path; 0 without a destination, infinity while the path is pending; once arrived, what
    // was left when it stopped.
    float remainingDistance() const;
    vec3 velocity() const;
    vec3 desiredVelocity() const;
    // Standing at its destination.
    bool arrived() const { return _hasDestination && _arrived; }
    // In the crowd, on the mesh.
    bool isOnNavMesh() const { return _index >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavWorld;

    NavWorld* World() const;
    void Leave();

    NavWorld* _world = nullptr;  // set while a member of its crowd's list
    int _index = -1;             // the crowd slot, -1 while off the mesh
    vec3 _written{0.0f};         // the position it last wrote to the Transform
    vec3 _placedAt{0.0f};        // the crowd position it was written from, and the Transform's stamp after
    uint64_t _placedStamp = 0;
    bool _hasDestination = false;
    bool _arrived = false;
    bool _failed = false;
    bool _requestQueued = false;  // a destination waiting for the agent to reach the mesh
    bool _appliedStopped = false;
    bool _warnedOffMesh = false;
    vec3 _target{0.0f};  // the target asked for, before snapping to the mesh
    vec3 _destination{0.0f};
    unsigned int _destinationRef = 0;
    vec3 _pathEnd{0.0f};  // where it stopped walking: the destination, or the reachable point nearest to it
    bool _partial = false;
    float _remaining = 0.0f;
    // The parameters last given to the crowd.
    float _appliedSpeed = -1.0f, _appliedAcceleration = -1.0f, _appliedRadius = -1.0f, _appliedHeight = -1.0f;
};

}  // namespace engine
