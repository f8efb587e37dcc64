#pragma once
// A crowd walking back and forth across a flat hexagon board: the bare navigation load of that many
// agents, for the navigation benchmark.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"

namespace bench {

struct HexagonBoard {
    std::vector<engine::vec3> vertices;
    std::vector<int> indices;
};

// A flat regular hexagon of the given circumradius in the x-z plane, centred on the origin.
inline HexagonBoard Hexagon(float circumradius) {
    HexagonBoard board;
    board.vertices.emplace_back(0.0f);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * engine::math::kDeg2Rad;
        board.vertices.emplace_back(circumradius * std::cos(a), 0.0f, circumradius * std::sin(a));
    }
    for (int i = 0; i < 6; ++i) board.indices.insert(board.indices.end(), {0, 1 + (i + 1) % 6, 1 + i});
    return board;
}

// Agents set out in rings near the rim, each for the point across the board; when one arrives it
// turns round for where it started, so the crowd keeps walking.
class NavScenario {
public:
    struct Walker {
        engine::NavAgent* agent;
        engine::vec3 from;
        engine::vec3 to;
    };

    explicit NavScenario(int agents, float circumradius = 8.0f)
        : _scene(std::make_unique<engine::Scene>("NavBench")) {
        const HexagonBoard board = Hexagon(circumradius);
        _world = &_scene->System<engine::NavWorld>();
        _world->Build(board.vertices, board.indices);

        // Rings a quarter unit apart, from just inside the rim inwards, the figures a quarter unit apart.
        const float inradius = circumradius * std::sqrt(3.0f) * 0.5f;
        const float spacing = 0.25f;
        float ring = inradius - 0.4f;
        int placed = 0;
        _scene->BeginBuild();
        while (placed < agents && ring > 0.5f) {
            const int onRing = static_cast<int>(2.0f * engine::math::kPi * ring / spacing);
            for (int k = 0; k < onRing && placed < agents; ++k, ++placed) {
                const float a = (static_cast<float>(k) + 0.5f * static_cast<float>(placed % 2)) /
                                static_cast<float>(onRing) * 2.0f * engine::math::kPi;
                const engine::vec3 from(ring * std::cos(a), 0.0f, ring * std::sin(a));
                engine::GameObject* go = _scene->CreateGameObject("walker" + std::to_string(placed));
                go->transform().SetPosition(from);
                auto* agent = go->AddComponent<engine::NavAgent>();
                agent->speed = 2.0f;
                agent->stoppingDistance = 0.3f;
                _walkers.push_back({agent, from, engine::vec3(-from.x, 0.0f, -from.z)});
            }
            ring -= spacing;
        }
        _scene->EndBuild();
        for (Walker& w : _walkers) w.agent->SetDestination(w.to);
    }

    // One fixed step of navigation: turn round the arrivals, then move the crowd.
    void Step() {
        for (Walker& w : _walkers) {
            if (!w.agent->arrived()) continue;
            std::swap(w.from, w.to);
            w.agent->SetDestination(w.to);
        }
        _world->Step(engine::Time::fixedDeltaTime);
    }

    engine::Scene& scene() { return *_scene; }
    engine::NavWorld& world() { return *_world; }
    const std::vector<Walker>& walkers() const { return _walkers; }
    int walking() const {
        int n = 0;
        for (const Walker& w : _walkers) n += w.agent->velocity() != engine::vec3(0.0f);
        return n;
    }

private:
    std::unique_ptr<engine::Scene> _scene;
    engine::NavWorld* _world = nullptr;
    std::vector<Walker> _walkers;
};

}  // namespace bench
