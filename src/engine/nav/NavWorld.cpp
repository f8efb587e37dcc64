#include "engine/nav/NavWorld.h"

#include <chrono>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace engine {
namespace {

// How far from the mesh an agent's Transform or a destination may be and still find it.
const vec3 kLocateExtents(2.0f, 4.0f, 2.0f);
// A target that moved less than this is the same target.
constexpr float kSameTarget = 1e-3f;
// A target that moved less than this drags the end of the current path along.
constexpr float kDragRange = 1.0f;
// Closer than this to the end of its path an agent has arrived, whatever its stopping distance.
constexpr float kArriveEpsilon = 0.01f;
// A stopped agent pushed this much beyond its stopping distance walks back when asked for the same place.
constexpr float kPushedSlack = 0.05f;
// A Transform further than this from where the agent left it was moved by the game.
constexpr float kMovedTolerance = 1e-4f;
constexpr int kMaxMeasuredCorners = 32;

vec3 V(const float* p) { return vec3(p[0], p[1], p[2]); }

float PathLength(const vec3& from, const float* corners, int count) {
    float length = 0.0f;
    vec3 at = from;
    for (int i = 0; i < count; ++i) {
        const vec3 c = V(corners + i * 3);
        length += glm::distance(at, c);
        at = c;
    }
    return length;
}

bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavWorld::NavWorld(Scene&) {}

NavWorld::~NavWorld() {
    for (NavAgent* a : _agents) {
        a->_world = nullptr;
        a->_index = -1;
    }
    dtFreeCrowd(_crowd);
}

void NavWorld::Build(std::span<const vec3> vertices, std::span<const int> indices, const NavMeshSettings& settings,
                     const std::filesystem::path& cacheFolder) {
    auto mesh = NavMesh::Build(vertices, indices, settings, cacheFolder);
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    for (NavAgent* a : _agents) a->_index = -1;
    _mesh = std::move(mesh);
    // Destinations found on the old mesh are searched again on the new one.
    for (NavAgent* a : _agents) {
        if (!a->_hasDestination) continue;
        vec3 nearest;
        const unsigned int ref = Locate(a->_target, kLocateExtents, nearest);
        a->_destinationRef = ref;
        if (ref) a->_destination = nearest;
        a->_failed = ref == 0;
    }
    CreateCrowd(std::max(kInitialCapacity, _capacity));
}

void NavWorld::CreateCrowd(int capacity) {
    dtFreeCrowd(_crowd);
    _crowd = dtAllocCrowd();
    // The crowd sizes its neighbour grid cells at three times this radius: about one agent's neighbour
    // search across, which keeps the grid queries short in a dense crowd. Any agent size still works.
    const float maxRadius = std::max(_mesh->settings().agentRadius * 3.0f, 0.3f);
    if (!_crowd || !_crowd->init(capacity, maxRadius, _mesh->detourMesh())) {
        dtFreeCrowd(_crowd);
        _crowd = nullptr;
        throw Error("navigation: crowd set-up failed");
    }
    _capacity = capacity;
    _slots = _crowd->getEditableAgent(0);
    // One avoidance setting for everyone: a medium number of velocity samples.
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);

    for (NavAgent* a : _agents) a->_index = -1;
    for (NavAgent* a : _agents)
        if (a->_index < 0) Place(*a);
}

unsigned int NavWorld::Locate(const vec3& point, const vec3& halfExtents, vec3& nearest) const {
    return _mesh ? _mesh->Locate(point, halfExtents, nearest) : 0;
}

dtCrowdAgent* NavWorld::CrowdAgent(const NavAgent& agent) const {
    if (!_crowd || agent._index < 0) return nullptr;
    return agent._index < _capacity ? _slots + agent._index : nullptr;
}

std::optional<vec3> NavWorld::SamplePosition(const vec3& point, float maxDistance) const {
    if (!_mesh) return std::nullopt;
    return _mesh->SamplePosition(point, maxDistance);
}

bool NavWorld::Raycast(const vec3& from, const vec3& to, NavMeshHit& hit) const {
    if (!_mesh) {
        hit = NavMeshHit{from, vec3(0.0f), 0.0f, true};
        return true;
    }
    return _mesh->Raycast(from, to, hit);
}

NavPathStatus NavWorld::CalculatePath(const vec3& from, const vec3& to, std::vector<vec3>& corners) const {
    corners.clear();
    if (!_mesh) return NavPathStatus::Invalid;
    return _mesh->CalculatePath(from, to, corners);
}

// --- Membership -------------------------------------------------------------------------------------

void NavWorld::Join(NavAgent* agent) {
    if (agent->_world == this) return;
    _agents.push_back(agent);
    agent->_world = this;
    agent->_index = -1;
    agent->_warnedOffMesh = false;
    if (_crowd) Place(*agent);
}

void NavWorld::Leave(NavAgent* agent) {
    if (agent->_world != this) return;
    if (_crowd && agent->_index >= 0) _crowd->removeAgent(agent->_index);
    agent->_index = -1;
    agent->_world = nullptr;
    std::erase(_agents, agent);
}

bool NavWorld::Place(NavAgent& agent) {
    vec3 nearest;
    const vec3 at = agent.transform().position();
    if (!Locate(at, kLocateExtents, nearest)) {
        if (!agent._warnedOffMesh)
            Log::Warn("navigation: " + agent.gameObject().name + " is too far from the navigation mesh to walk");
        agent._warnedOffMesh = true;
        return false;
    }
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    const int index = _crowd->addAgent(&nearest.x, &params);
    if (index < 0) {
        // Full: a crowd twice the size takes everyone again, this agent included.
        CreateCrowd(_capacity * 2);
        return agent._index >= 0;
    }
    agent._index = index;
    agent._warnedOffMesh = false;
    agent._appliedSpeed = -1.0f;  // the first ApplyParameters sends them all
    ApplyParameters(agent);
    agent.transform().SetPosition(nearest);
    agent._written = agent.transform().position();
    if (agent._hasDestination && !agent._arrived && !agent._failed) Destination(agent, false);
    agent._requestQueued = false;
    return true;
}

// --- Agent requests ---------------------------------------------------------------------------------

void NavWorld::ApplyParameters(NavAgent& a) {
    if (a._appliedSpeed == a.speed && a._appliedAcceleration == a.acceleration && a._appliedRadius == a.radius &&
        a._appliedHeight == a.height && a._appliedStopped == a.isStopped)
        return;
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.0f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    // A stopped agent keeps its path and plans on, but wants no speed.
    p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
    p.collisionQueryRange = std::max(p.radius * 8.0f, 0.05f);
    p.pathOptimizationRange = std::max(p.radius * 30.0f, 0.5f);
    // No separation steering: it holds a slow agent off anyone standing at its goal (an enemy to
    // punch). Avoidance and the push-apart pass keep the bodies apart.
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    _crowd->updateAgentParameters(a._index, &p);
    if (a.isStopped && !a._appliedStopped) {
        dtCrowdAgent* ag = CrowdAgent(a);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        ag->desiredSpeed = 0.0f;
    }
    a._appliedSpeed = a.speed;
    a._appliedAcceleration = a.acceleration;
    a._appliedRadius = a.radius;
    a._appliedHeight = a.height;
    a._appliedStopped = a.isStopped;
}

void NavWorld::LogRequest(CrowdRequest::Kind kind, const NavAgent& a, unsigned int ref, const vec3& position) {
    if (_requestLog) _requestLog->push_back({kind, &a, a._index, ref, position});
}

void NavWorld::RequestMove(NavAgent& a) {
    LogRequest(CrowdRequest::Kind::Target, a, a._destinationRef, a._destination);
    _crowd->requestMoveTarget(a._index, a._destinationRef, &a._destination.x);
}

void NavWorld::Halt(NavAgent& a) {
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return;
    LogRequest(CrowdRequest::Kind::Reset, a, 0, vec3(0.0f));
    _crowd->resetMoveTarget(a._index);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
    ag->ncorners = 0;
}

void NavWorld::Arrive(NavAgent& a, const vec3& end, bool partial) {
    dtCrowdAgent* ag = CrowdAgent(a);
    a._pathEnd = end;
    a._partial = partial;
    Halt(a);
    // Without a stopping distance it stands on the very point.
    if (a.stoppingDistance < kArriveEpsilon) {
        ag->corridor.movePosition(&a._pathEnd.x, _mesh->query(), _crowd->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    a._arrived = true;
    a._remaining = glm::distance(V(ag->npos), a._pathEnd);
}

bool NavWorld::SetDestination(NavAgent& a, const vec3& target) {
    if (!_mesh) return false;
    if (a._hasDestination && !a._failed && glm::distance(target, a._target) <= kSameTarget) {
        // The same place again: nothing to do, unless the crowd pushed it well away from where it stopped.
        const dtCrowdAgent* ag = CrowdAgent(a);
        if (!a._arrived || !ag ||
            glm::distance(V(ag->npos), a._pathEnd) <= std::max(a.stoppingDistance, kArriveEpsilon) + kPushedSlack)
            return true;
        a._arrived = false;
        Destination(a, false);
        return true;
    }
    vec3 nearest;
    const unsigned int ref = Locate(target, kLocateExtents, nearest);
    if (!ref) return false;
    const bool walking = a._hasDestination && !a._arrived && !a._failed;
    a._target = target;
    a._destination = nearest;
    a._destinationRef = ref;
    a._hasDestination = true;
    a._arrived = false;
    a._failed = false;
    a._partial = false;
    if (a._index < 0) {
        a._requestQueued = true;
        return true;
    }
    Destination(a, walking);
    return true;
}

void NavWorld::Destination(NavAgent& a, bool walking) {
    dtCrowdAgent* ag = CrowdAgent(a);
    const vec3 pos = V(ag->npos);

    // Already within reach in a straight, clear line: stay.
    const float direct = glm::distance(pos, a._destination);
    if (direct <= std::max(a.stoppingDistance, kArriveEpsilon)) {
        float t = 0.0f;
        float normal[3];
        dtPolyRef visited[8];
        int count = 0;
        const dtStatus status = _mesh->query()->raycast(ag->corridor.getFirstPoly(), ag->npos, &a._destination.x,
                                                        _crowd->getFilter(0), &t, normal, visited, &count, 8);
        if (dtStatusSucceed(status) && t > 1.0f) {
            Arrive(a, a._destination, false);
            return;
        }
    }

    // A target that moved a little drags the end of the current path along.
    if (walking && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() == ag->targetRef &&
        glm::distance(V(ag->corridor.getTarget()), a._destination) <= kDragRange) {
        const bool moved = ag->corridor.moveTargetPosition(&a._destination.x, _mesh->query(), _crowd->getFilter(0));
        const vec3 reached = V(ag->corridor.getTarget());
        const bool taken =
            moved && std::hypot(reached.x - a._destination.x, reached.z - a._destination.z) <= kArriveEpsilon;
        LogRequest(CrowdRequest::Kind::Drag, a, taken ? ag->corridor.getLastPoly() : 0, a._destination);
        if (taken) {
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            a._destinationRef = ag->targetRef;
            return;
        }
    }
    RequestMove(a);
}

void NavWorld::ResetPath(NavAgent& a) {
    a._hasDestination = false;
    a._arrived = false;
    a._failed = false;
    a._partial = false;
    a._requestQueued = false;
    a._remaining = 0.0f;
    Halt(a);
}

bool NavWorld::Warp(NavAgent& a, const vec3& position) {
    vec3 nearest;
    const unsigned int ref = Locate(position, kLocateExtents, nearest);
    if (!ref) return false;
    if (a._index < 0) {
        a.transform().SetPosition(nearest);
        a._written = a.transform().position();
        return Place(a);
    }
    dtCrowdAgent* ag = CrowdAgent(a);
    ag->corridor.reset(ref, &nearest.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, &nearest.x);
    ag->desiredSpeed = 0.0f;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    a.transform().SetPosition(nearest);
    a._written = a.transform().position();
    // It still wants its destination: from here it may have to walk to it again.
    if (a._hasDestination && !a._failed) {
        a._arrived = false;
        Destination(a, false);
    } else {
        LogRequest(CrowdRequest::Kind::Reset, a, 0, vec3(0.0f));
        _crowd->resetMoveTarget(a._index);
    }
    return true;
}

// --- The step ---------------------------------------------------------------------------------------

void NavWorld::AfterFixedUpdate(Scene&) {
    const auto start = std::chrono::steady_clock::now();
    Step(Time::fixedDeltaTime);
    _stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float NavWorld::MeasureRemaining(NavAgent& a, dtCrowdAgent& ag) {
    const vec3 pos = V(ag.npos);
    const vec3 end = V(ag.corridor.getTarget());
    if (ag.ncorners == 0) return glm::distance(pos, end);
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) return PathLength(pos, ag.cornerVerts, ag.ncorners);
    // The end lies beyond the corners the crowd steers by: trace the whole corridor.
    float verts[kMaxMeasuredCorners * 3];
    unsigned char flags[kMaxMeasuredCorners];
    dtPolyRef polys[kMaxMeasuredCorners];
    const int n =
        ag.corridor.findCorners(verts, flags, polys, kMaxMeasuredCorners, _mesh->query(), _crowd->getFilter(0));
    float length = PathLength(pos, verts, n);
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) length += glm::distance(n ? V(verts + (n - 1) * 3) : pos, end);
    return length;
}

void NavWorld::Ahead(size_t i) const {
    // Agents, their objects, transforms and crowd slots lie all over the heap: each is asked for a few
    // agents ahead of its turn, the next link read once the one before it has come in.
    constexpr size_t kAhead = 4;
    const size_t count = _agents.size();
    if (i + 3 * kAhead < count) Prefetch(_agents[i + 3 * kAhead], sizeof(NavAgent));
    if (i + 2 * kAhead < count) {
        const NavAgent& a = *_agents[i + 2 * kAhead];
        Prefetch(&a.gameObject(), sizeof(GameObject));
        if (const dtCrowdAgent* ag = CrowdAgent(a)) {
            Prefetch(&ag->state, 1);
            Prefetch(&ag->corridor, sizeof(dtPathCorridor));
            Prefetch(&ag->desiredSpeed, offsetof(dtCrowdAgent, cornerVerts) - offsetof(dtCrowdAgent, desiredSpeed));
            Prefetch(&ag->ncorners, sizeof(dtCrowdAgent) - offsetof(dtCrowdAgent, ncorners));
        }
    }
    if (i + kAhead < count) Prefetch(&_agents[i + kAhead]->gameObject().transform(), sizeof(Transform));
}

void NavWorld::Step(float dt) {
    if (!_crowd) return;

    // 1. Bring the crowd up to date with the game: late arrivals, warps, parameters.
    for (size_t i = 0; i < _agents.size(); ++i) {
        Ahead(i);
        NavAgent& a = *_agents[i];
        if (a._index < 0) {
            if (!Place(a)) continue;
        } else if (glm::distance(a.transform().position(), a._written) > kMovedTolerance) {
            if (!Warp(a, a.transform().position())) {
                // Moved off the mesh: it waits there until it is put back near it.
                _crowd->removeAgent(a._index);
                a._index = -1;
                continue;
            }
        }
        ApplyParameters(a);
        // Velocity planning for an agent standing without a target samples nothing but zero (its desired
        // speed and velocity are zero, and the crowd does not steer it): it is left out, and takes its zero
        // desired velocity as is, which moves it the same.
        dtCrowdAgent* ag = CrowdAgent(a);
        const bool standing = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0.0f &&
                              ag->dvel[0] == 0.0f && ag->dvel[1] == 0.0f && ag->dvel[2] == 0.0f;
        if (standing)
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        else
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }

    // 2. Plan, steer, avoid, move.
    _crowd->update(dt, nullptr);

    // 3. Push apart the bodies the crowd left overlapping.
    SeparateBodies();

    // 4. Stop the agents that have arrived; write positions and turns back.
    std::vector<CrowdRequest>* const log = std::exchange(_requestLog, nullptr);
    for (size_t i = 0; i < _agents.size(); ++i) {
        Ahead(i);
        NavAgent& a = *_agents[i];
        dtCrowdAgent* ag = CrowdAgent(a);
        if (!ag) continue;
        if (a._hasDestination && !a._arrived && !a._failed) {
            const unsigned char state = ag->targetState;
            if (state == DT_CROWDAGENT_TARGET_VALID) {
                a._remaining = MeasureRemaining(a, *ag);
                if (a._remaining <= std::max(a.stoppingDistance, kArriveEpsilon))
                    Arrive(a, V(ag->corridor.getTarget()), ag->corridor.getLastPoly() != ag->targetRef);
            } else if (!Pending(state)) {
                // The crowd gave up on the target.
                a._failed = true;
                a._remaining = 0.0f;
                Halt(a);
            }
        }
        const vec3 pos = V(ag->npos);
        Transform& t = a.transform();
        // Standing where it stood, on a chain nobody moved since: the same write would give the same
        // local position, so none is made (and nothing downstream sees a move).
        bool still = pos == a._placedAt && t.changeStamp() == a._placedStamp;
        for (const Transform* p = t.parent(); p && still; p = p->parent()) still = p->changeStamp() <= a._placedStamp;
        if (!still) {
            t.SetPosition(pos);
            a._placedAt = pos;
            a._placedStamp = t.changeStamp();
            a._written = t.position();
        }
        if (a.updateRotation && a.angularSpeed > 0.0f) {
            const vec3 v = a.velocity();
            if (v.x * v.x + v.z * v.z > 1e-8f) {
                const quat facing = math::LookRotation(vec3(v.x, 0.0f, v.z));
                t.SetRotation(math::RotateTowards(t.rotation(), facing, a.angularSpeed * dt));
            }
        }
    }
    _requestLog = log;
}

void NavWorld::SeparateBodies() {
    // The crowd averages its collision pushes over a few nearest neighbours, so a crowd pressing towards
    // one spot squeezes agents onto each other, and two that end up on one point never part again. A
    // grid of every body and a few sequential passes over the touching pairs settle what is left.
    // Agents standing still give way less than walking ones, so newcomers do not shove a standing
    // group through itself. The passes work on a compact copy of the bodies (the crowd's agents are
    // large and far apart), with the very sums they would make on the agents, and write it back.
    constexpr int kPasses = 3;
    constexpr float kStandingShare = 0.2f;

    _bodies.clear();
    _bodyAgents.clear();
    float maxRadius = 0.0f;
    for (NavAgent* agent : _agents) {
        dtCrowdAgent* ag = CrowdAgent(*agent);
        if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->params.radius <= 0.0f) continue;
        const float share = agent->velocity() != vec3(0.0f) ? 1.0f : kStandingShare;
        _bodies.push_back(
            {ag->npos[0], ag->npos[1], ag->npos[2], ag->params.radius, ag->params.height, share, agent->_index});
        _bodyAgents.push_back(ag);
        maxRadius = std::max(maxRadius, ag->params.radius);
    }
    if (_bodies.size() < 2) return;

    // Cells as wide as the widest pair, so touching bodies are never more than one cell apart.
    const float cell = 2.0f * maxRadius;
    const vec3 lo = _mesh->boundsMin() - vec3(cell);
    const vec3 hi = _mesh->boundsMax() + vec3(cell);
    const int columns = std::max(1, static_cast<int>((hi.x - lo.x) / cell) + 1);
    const int rows = std::max(1, static_cast<int>((hi.z - lo.z) / cell) + 1);
    auto cellOf = [&](const Body& b, int& cx, int& cz) {
        cx = std::clamp(static_cast<int>((b.x - lo.x) / cell), 0, columns - 1);
        cz = std::clamp(static_cast<int>((b.z - lo.z) / cell), 0, rows - 1);
    };
    // The grid stays empty between steps; only the cells filled now are emptied again.
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (_cellHead.size() != cells) _cellHead.assign(cells, -1);
    _cellNext.assign(_bodies.size(), -1);
    _usedCells.clear();
    for (int i = static_cast<int>(_bodies.size()) - 1; i >= 0; --i) {
        int cx, cz;
        cellOf(_bodies[static_cast<size_t>(i)], cx, cz);
        const size_t at = static_cast<size_t>(cz * columns + cx);
        int& head = _cellHead[at];
        if (head < 0) _usedCells.push_back(at);
        _cellNext[static_cast<size_t>(i)] = head;
        head = i;  // lists run in joining order
    }
    struct Emptied {
        std::vector<int>& heads;
        const std::vector<size_t>& used;
        ~Emptied() {
            for (size_t at : used) heads[at] = -1;
        }
    } emptied{_cellHead, _usedCells};

    bool moved = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (size_t i = 0; i < _bodies.size(); ++i) {
            Body& a = _bodies[i];
            int cx, cz;
            cellOf(a, cx, cz);
            for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, rows - 1); ++z) {
                for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, columns - 1); ++x) {
                    for (int j = _cellHead[static_cast<size_t>(z * columns + x)]; j >= 0;
                         j = _cellNext[static_cast<size_t>(j)]) {
                        if (static_cast<size_t>(j) <= i) continue;  // each pair once, in order
                        Body& b = _bodies[static_cast<size_t>(j)];
                        const float reach = a.radius + b.radius;
                        if (std::abs(a.y - b.y) >= (a.height + b.height) * 0.5f) continue;
                        float dx = a.x - b.x;
                        float dz = a.z - b.z;
                        const float d2 = dx * dx + dz * dz;
                        if (d2 >= reach * reach) continue;
                        float d = std::sqrt(d2);
                        if (d < 1e-5f) {
                            // On one point: part them along a direction fixed by their slots.
                            const float angle = static_cast<float>(a.slot * 31 + b.slot * 17) * 2.39996323f;
                            dx = std::cos(angle);
                            dz = std::sin(angle);
                            d = 0.0f;
                        } else {
                            dx /= d;
                            dz /= d;
                        }
                        const float pen = reach - d;
                        const float share = a.share / (a.share + b.share);
                        a.x += dx * pen * share;
                        a.z += dz * pen * share;
                        b.x -= dx * pen * (1.0f - share);
                        b.z -= dz * pen * (1.0f - share);
                        moved = true;
                    }
                }
            }
        }
    }
    if (!moved) return;
    // Back onto the agents, and onto the mesh along it.
    for (size_t k = 0; k < _bodies.size(); ++k) {
        dtCrowdAgent* ag = _bodyAgents[k];
        ag->npos[0] = _bodies[k].x;
        ag->npos[2] = _bodies[k].z;
        const float* at = ag->corridor.getPos();
        if (at[0] == ag->npos[0] && at[2] == ag->npos[2]) continue;
        ag->corridor.movePosition(ag->npos, _mesh->query(), _crowd->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

// --- Reads for the agent ----------------------------------------------------------------------------

bool NavWorld::AgentPending(const NavAgent& a) const {
    if (!a._hasDestination || a._arrived || a._failed) return false;
    const dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return a._requestQueued;
    return Pending(ag->targetState);
}

bool NavWorld::AgentHasPath(const NavAgent& a) const {
    if (!a._hasDestination || a._failed) return false;
    if (a._arrived) return true;
    const dtCrowdAgent* ag = CrowdAgent(a);
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavPathStatus NavWorld::AgentPathStatus(const NavAgent& a) const {
    if (!a._hasDestination || a._failed) return NavPathStatus::Invalid;
    if (a._arrived) return a._partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    const dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavPathStatus::Partial;
    return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
}

std::vector<vec3> NavWorld::AgentPath(const NavAgent& a) const {
    std::vector<vec3> corners;
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag || !a._hasDestination || a._failed) return corners;
    const vec3 pos = V(ag->npos);
    corners.push_back(pos);
    if (a._arrived) {
        if (glm::distance(pos, a._pathEnd) > 0.0f) corners.push_back(a._pathEnd);
        return corners;
    }
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return corners;
    float verts[kMaxMeasuredCorners * 3];
    unsigned char flags[kMaxMeasuredCorners];
    dtPolyRef polys[kMaxMeasuredCorners];
    const int n =
        ag->corridor.findCorners(verts, flags, polys, kMaxMeasuredCorners, _mesh->query(), _crowd->getFilter(0));
    for (int i = 0; i < n; ++i) corners.push_back(V(verts + i * 3));
    return corners;
}

float NavWorld::AgentRemaining(const NavAgent& a) const {
    if (!a._hasDestination || a._failed) return 0.0f;
    // Where it stopped: a push from the crowd afterwards does not undo the arrival.
    if (a._arrived) return a._remaining;
    if (AgentPending(a)) return std::numeric_limits<float>::infinity();
    return a._remaining;
}

vec3 NavWorld::AgentVelocity(const NavAgent& a, bool desired) const {
    if (!a._hasDestination || a._arrived || a._failed || a.isStopped) return vec3(0.0f);
    const dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return vec3(0.0f);
    return V(desired ? ag->dvel : ag->vel);
}

}  // namespace engine
