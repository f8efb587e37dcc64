#pragma once
// A bare crowd that walks the very agents of another navigation world: on each Mirror it takes their
// positions, velocities, paths, targets and settings, on a mesh built from the same triangles, and between
// mirrors it is asked for what the other world asked of its crowd (Replay), so that a step of it costs what
// the other world's crowd update would cost for that state without the game on top.
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"

namespace bench {

// The crowd slot of each agent of a world, found through the crowd's own back pointers.
inline std::unordered_map<const engine::NavAgent*, dtCrowdAgent*> CrowdSlots(const engine::NavWorld& world) {
    std::unordered_map<const engine::NavAgent*, dtCrowdAgent*> slots;
    dtCrowd* crowd = world.crowd();
    if (!crowd) return slots;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        dtCrowdAgent* ag = crowd->getEditableAgent(i);
        if (ag && ag->active) slots.emplace(static_cast<const engine::NavAgent*>(ag->params.userData), ag);
    }
    return slots;
}

// Neighbours the crowd found for each of its agents in its last update, on average.
inline double MeanNeighbours(const engine::NavWorld& world) {
    dtCrowd* crowd = world.crowd();
    if (!crowd) return 0.0;
    int agents = 0, neighbours = 0;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        if (!ag || !ag->active) continue;
        ++agents;
        neighbours += ag->nneis;
    }
    return agents ? static_cast<double>(neighbours) / agents : 0.0;
}

class MirroredCrowd {
public:
    // `vertices` and `indices` are the walkable triangles the other world was built from: the same ones
    // load the same mesh, so its polygon references hold here too.
    MirroredCrowd(std::span<const engine::vec3> vertices, std::span<const int> indices)
        : _scene(std::make_unique<engine::Scene>("MirroredCrowd")) {
        _world = &_scene->System<engine::NavWorld>();
        _world->Build(vertices, indices);
    }

    // Takes on the state of every agent of `source` on its mesh, in the order they joined it.
    void Mirror(const engine::NavWorld& source) {
        const auto from = CrowdSlots(source);
        std::vector<const engine::NavAgent*> walking;
        for (const engine::NavAgent* a : source.agents())
            if (a->isOnNavMesh() && from.count(a)) walking.push_back(a);
        // As many slots as the source, so that the crowd sweeps as many each step.
        while (static_cast<int>(_agents.size()) < static_cast<int>(walking.size()) ||
               _world->capacity() < source.capacity())
            Add();
        for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->SetEnabled(i < walking.size());

        for (size_t i = 0; i < walking.size(); ++i) {
            const engine::NavAgent& a = *walking[i];
            engine::NavAgent& b = *_agents[i];
            b.speed = a.speed;
            b.angularSpeed = a.angularSpeed;
            b.acceleration = a.acceleration;
            b.stoppingDistance = a.stoppingDistance;
            b.radius = a.radius;
            b.height = a.height;
            b.isStopped = a.isStopped;
            b.updateRotation = a.updateRotation;
            const dtCrowdAgent& src = *from.at(&a);
            // Walking agents want the same target; the rest (arrived, failed, idle) stand without one.
            b.ResetPath();
            b.Warp(engine::vec3(src.npos[0], src.npos[1], src.npos[2]));
            if (src.targetState != DT_CROWDAGENT_TARGET_NONE) b.SetDestination(a.destination());
        }
        // The crowd state itself, once every agent has its slot and parameters.
        const auto to = CrowdSlots(*_world);
        _slotOf.clear();
        for (size_t i = 0; i < walking.size(); ++i) {
            dtCrowdAgent* slot = to.at(_agents[i]);
            Copy(*from.at(walking[i]), *slot);
            _slotOf.emplace(walking[i], static_cast<int>(slot - _world->crowd()->getEditableAgent(0)));
        }
    }

    // Makes of this crowd the move requests the source made of its own since the last Mirror, each for the
    // mirror of its agent, so that both sides do the same searches. Returns how many it made: requests for
    // agents that joined the source after the last Mirror have no mirror and are left out.
    int Replay(std::span<const engine::CrowdRequest> requests) {
        dtCrowd& crowd = *_world->crowd();
        int made = 0;
        for (const engine::CrowdRequest& r : requests) {
            const auto found = _slotOf.find(r.agent);
            if (found == _slotOf.end()) continue;
            const int slot = found->second;
            dtCrowdAgent& ag = *crowd.getEditableAgent(slot);
            switch (r.kind) {
                case engine::CrowdRequest::Kind::Target:
                    crowd.requestMoveTarget(slot, r.ref, &r.position.x);
                    break;
                case engine::CrowdRequest::Kind::Reset:
                    // The source stops its agent dead with it.
                    crowd.resetMoveTarget(slot);
                    std::memset(ag.vel, 0, sizeof ag.vel);
                    std::memset(ag.dvel, 0, sizeof ag.dvel);
                    std::memset(ag.nvel, 0, sizeof ag.nvel);
                    ag.desiredSpeed = 0.0f;
                    ag.ncorners = 0;
                    break;
                case engine::CrowdRequest::Kind::Drag:
                    ag.corridor.moveTargetPosition(&r.position.x, _world->navMesh()->query(), crowd.getFilter(0));
                    if (r.ref) {
                        ag.targetRef = ag.corridor.getLastPoly();
                        std::memcpy(ag.targetPos, ag.corridor.getTarget(), sizeof ag.targetPos);
                    }
                    break;
            }
            ++made;
        }
        return made;
    }

    void Step() { _world->Step(engine::Time::fixedDeltaTime); }
    const engine::NavWorld& world() const { return *_world; }

private:
    void Add() {
        engine::GameObject* go = _scene->CreateGameObject("mirror" + std::to_string(_agents.size()));
        _agents.push_back(go->AddComponent<engine::NavAgent>());
    }

    static void Copy(const dtCrowdAgent& src, dtCrowdAgent& dst) {
        dst.state = src.state;
        dst.partial = src.partial;
        dst.corridor.reset(src.corridor.getFirstPoly(), src.corridor.getPos());
        dst.corridor.setCorridor(src.corridor.getTarget(), src.corridor.getPath(), src.corridor.getPathCount());
        // The boundary is plain numbers behind a private copy: the same walls, not searched for again.
        std::memcpy(static_cast<void*>(&dst.boundary), &src.boundary, sizeof(dtLocalBoundary));
        dst.topologyOptTime = src.topologyOptTime;
        std::memcpy(dst.neis, src.neis, sizeof src.neis);
        dst.nneis = src.nneis;
        dst.desiredSpeed = src.desiredSpeed;
        for (int k = 0; k < 3; ++k) {
            dst.npos[k] = src.npos[k];
            dst.disp[k] = src.disp[k];
            dst.dvel[k] = src.dvel[k];
            dst.nvel[k] = src.nvel[k];
            dst.vel[k] = src.vel[k];
            dst.targetPos[k] = src.targetPos[k];
        }
        dst.params.updateFlags = src.params.updateFlags;
        std::memcpy(dst.cornerVerts, src.cornerVerts, sizeof src.cornerVerts);
        std::memcpy(dst.cornerFlags, src.cornerFlags, sizeof src.cornerFlags);
        std::memcpy(dst.cornerPolys, src.cornerPolys, sizeof src.cornerPolys);
        dst.ncorners = src.ncorners;
        dst.targetRef = src.targetRef;
        dst.targetReplan = src.targetReplan;
        dst.targetReplanTime = src.targetReplanTime;
        // A search still under way in the source's path queue is asked for again here.
        const bool searching = src.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                               src.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        dst.targetState = searching ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING) : src.targetState;
        dst.targetPathqRef = DT_PATHQ_INVALID;
    }

    std::unique_ptr<engine::Scene> _scene;
    engine::NavWorld* _world = nullptr;
    std::vector<engine::NavAgent*> _agents;
    std::unordered_map<const engine::NavAgent*, int> _slotOf;  // the mirror's crowd slot of each source agent
};

}  // namespace bench
