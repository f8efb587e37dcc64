#pragma once
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavAgent;

// A move request a world made of its crowd for one of its agents.
struct CrowdRequest {
    enum class Kind : unsigned char {
        Target,  // requestMoveTarget: a path to `ref` at `position` is searched
        Reset,   // resetMoveTarget: no target
        Drag,    // the end of the current path moved to `position`; `ref` the polygon it then ends on and the
                 // target taken over, 0 when it fell short (a Target request follows)
    };
    Kind kind;
    const NavAgent* agent;
    int slot;
    unsigned int ref;
    vec3 position;
};

// The navigation of one scene (`scene.System<NavWorld>()`): its mesh and the DetourCrowd that moves
// its agents. Each fixed step, after every FixedUpdate, it advances the crowd by fixedDeltaTime:
//   1  agents the game moved are warped, changed parameters and stop flags go to the crowd;
//   2  the crowd plans, steers, avoids and moves;
//   3  bodies still overlapping are pushed apart;
//   4  agents that came within their stopping distance stop; positions and turns go to the Transforms.
// Agents keep the order in which they joined, so the same inputs give the same walk.
class NavWorld : public SceneSystem {
public:
    // Agent slots of a new crowd; a full crowd doubles. The crowd walks every slot each step, so a match
    // (never near a hundred pieces) should not carry thousands of empty ones.
    static constexpr int kInitialCapacity = 256;

    explicit NavWorld(Scene&);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    FixedPhase fixedPhase() const override { return FixedPhase::Navigation; }
    void AfterFixedUpdate(Scene&) override;

    // Builds the mesh from the walkable triangles (see NavMesh::Build, also for the cache folder) and puts
    // the enabled agents on it.
    void Build(std::span<const vec3> vertices, std::span<const int> indices, const NavMeshSettings& settings = {},
               const std::filesystem::path& cacheFolder = {});
    bool hasNavMesh() const { return _mesh != nullptr; }
    const NavMesh* navMesh() const { return _mesh.get(); }

    // Mesh queries; none of them finds anything before Build.
    std::optional<vec3> SamplePosition(const vec3& point, float maxDistance) const;
    bool Raycast(const vec3& from, const vec3& to, NavMeshHit& hit) const;
    NavPathStatus CalculatePath(const vec3& from, const vec3& to, std::vector<vec3>& corners) const;

    // Moves every agent by one step of dt seconds (what AfterFixedUpdate does with fixedDeltaTime).
    void Step(float dt);

    // Enabled agents, in the order they joined.
    const std::vector<NavAgent*>& agents() const { return _agents; }
    int capacity() const { return _capacity; }
    // Wall seconds spent in the fixed steps' crowd updates so far: what benchmarks set the game against.
    double stepSeconds() const { return _stepSeconds; }
    dtCrowd* crowd() const { return _crowd; }
    // While set, every move request made for an agent (by its calls, or by a warp or join in the step) is
    // added to `log`; the step's own arrivals are not, as any crowd walking the same agents makes them.
    void LogRequests(std::vector<CrowdRequest>* log) { _requestLog = log; }

private:
    friend class NavAgent;

    void Join(NavAgent* agent);
    void Leave(NavAgent* agent);
    void CreateCrowd(int capacity);
    // Puts an agent into the crowd at its Transform's position; false when no mesh is near.
    bool Place(NavAgent& agent);
    void ApplyParameters(NavAgent& agent);
    void RequestMove(NavAgent& agent);
    void LogRequest(CrowdRequest::Kind kind, const NavAgent& agent, unsigned int ref, const vec3& position);
    // Stops the crowd agent dead: no target, no velocity.
    void Halt(NavAgent& agent);
    void Arrive(NavAgent& agent, const vec3& end, bool partial);
    float MeasureRemaining(NavAgent& agent, dtCrowdAgent& ag);
    void SeparateBodies();
    // Asks for what the step's passes over the agents read of the agents a few places after the i-th.
    void Ahead(size_t i) const;
    unsigned int Locate(const vec3& point, const vec3& halfExtents, vec3& nearest) const;
    dtCrowdAgent* CrowdAgent(const NavAgent& agent) const;

    // What the agent's calls do.
    bool SetDestination(NavAgent& agent, const vec3& target);
    void Destination(NavAgent& agent, bool walking);
    void ResetPath(NavAgent& agent);
    bool Warp(NavAgent& agent, const vec3& position);
    bool AgentPending(const NavAgent& agent) const;
    bool AgentHasPath(const NavAgent& agent) const;
    NavPathStatus AgentPathStatus(const NavAgent& agent) const;
    std::vector<vec3> AgentPath(const NavAgent& agent) const;
    float AgentRemaining(const NavAgent& agent) const;
    vec3 AgentVelocity(const NavAgent& agent, bool desired) const;

    std::unique_ptr<NavMesh> _mesh;
    dtCrowd* _crowd = nullptr;
    int _capacity = 0;
    dtCrowdAgent* _slots = nullptr;  // the crowd's agents, all `_capacity` of them in one array
    std::vector<NavAgent*> _agents;
    // Scratch of SeparateBodies, kept to spare allocations: what the passes read and move of each body,
    // and the crowd agent it came from.
    struct Body {
        float x, y, z;
        float radius, height;
        float share;
        int slot;
    };
    std::vector<Body> _bodies;
    std::vector<dtCrowdAgent*> _bodyAgents;
    std::vector<int> _cellHead;  // -1 between steps
    std::vector<int> _cellNext;
    std::vector<size_t> _usedCells;
    double _stepSeconds = 0.0;
    std::vector<CrowdRequest>* _requestLog = nullptr;
};

}  // namespace engine
