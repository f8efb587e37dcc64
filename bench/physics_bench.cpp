// Physics costs with a crowd of pieces: a ray cast when nothing moved, a ray cast after everyone moved,
// and one trigger pass with outposts among moving pieces.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::vec3;

// The scene owns the pieces, so the raw pointers and the world reference are good only while the
// Crowd lives.
struct Crowd {
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Bench");
    std::vector<engine::Transform*> pieces;
    // Members initialise in declaration order, so this has to stay below scene, which it
    // dereferences.
    engine::PhysicsWorld& world = scene->System<engine::PhysicsWorld>();

    explicit Crowd(int count, int triggers = 0) {
        auto* board = scene->CreateGameObject("Board")->AddComponent<engine::MeshCollider>();
        // One flat 60 by 60 square at y = 0, split into two triangles along its diagonal.
        board->SetMesh({{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}}, {0, 1, 2, 0, 2, 3});
        for (int i = 0; i < count; ++i) {
            engine::GameObject* g = scene->CreateGameObject("Piece");
            g->transform().SetPosition(Spot(i, 0));
            auto* c = g->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.1f;
            c->height = 0.4f;
            c->center = vec3(0, 0.2f, 0);
            pieces.push_back(&g->transform());
        }
        for (int i = 0; i < triggers; ++i) {
            engine::GameObject* g = scene->CreateGameObject("Outpost");
            // Six to a row, 10 apart: of 20 outposts, the last (i = 19) stands at x = -15, z = 5.
            g->transform().SetPosition(
                vec3(-25.0f + 10.0f * static_cast<float>(i % 6), 0, -25.0f + 10.0f * static_cast<float>(i / 6)));
            auto* area = g->AddComponent<engine::SphereCollider>();
            area->radius = 1.5f;
            area->isTrigger = true;
        }
    }
    static vec3 Spot(int i, int step) {
        // Forty to a row, 1.2 apart: piece 41 starts at x = -22.8, z = -22.8. The shift is
        // absolute, reaches 0.99 and then wraps to 0, so pieces never drift off the board however
        // many iterations run.
        const float x = static_cast<float>(i % 40) * 1.2f - 24.0f + 0.01f * static_cast<float>(step % 100);
        const float z = static_cast<float>(i / 40) * 1.2f - 24.0f;
        return vec3(x, 0, z);
    }
    void Move(int step) {
        for (size_t i = 0; i < pieces.size(); ++i) pieces[i]->SetPosition(Spot(static_cast<int>(i), step));
    }
};

void BM_RaycastStill(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    engine::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(crowd.world.Raycast(engine::Ray(vec3(0.3f, 10, 0.2f), vec3(0, -1, 0)), hit));
}
BENCHMARK(BM_RaycastStill)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RaycastAfterMoves(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    engine::RaycastHit hit;
    int step = 0;
    for (auto _ : state) {
        // Counting from 1 makes even the first pass change positions, since the constructor used
        // step 0. The move itself is inside the timed loop.
        crowd.Move(++step);
        benchmark::DoNotOptimize(crowd.world.Raycast(engine::Ray(vec3(0.3f, 10, 0.2f), vec3(0, -1, 0)), hit));
    }
}
BENCHMARK(BM_RaycastAfterMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TriggerPass(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), 20);
    int step = 0;
    for (auto _ : state) {
        crowd.Move(++step);
        // Called directly, so no other part of a scene step is timed.
        crowd.world.AfterFixedUpdate(*crowd.scene);
    }
    // Read after the loop, so it reflects the last pass only.
    state.counters["pairs"] = static_cast<double>(crowd.world.triggerPairCount());
}
BENCHMARK(BM_TriggerPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
