/*
 * Builds a small board around a map generator, so that a test can run the generator with a chosen
 * seed. BoardSetup describes the wanted board, and the GeneratorBoard constructor hands Headless a
 * callback that turns it into scene objects and wires them to the generator. The public pointers
 * then let the test inspect the result. Generate uses those pointers and reports a thrown engine
 * error as text.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "support/Headless.h"

// A board for one generator: a flat convex polygon as the board's mesh, a group with a base per colour,
// a match manager that never runs its own set-up (its object is inactive), and the generator.
namespace mapgen_test {

// Gives the soak count only when QUILLMOOR_SOAK is exactly 1; unset, empty or any other value
// gives the quick one. getenv returns null for an unset variable, so env is tested before a string
// is made from it.
inline int SeedCount(int quick, int soak) {
    const char* env = std::getenv("QUILLMOOR_SOAK");
    return env && std::string(env) == "1" ? soak : quick;
}

struct BoardSetup {
    std::vector<engine::vec2> outline;  // (x, z) corners of a convex board
    std::vector<engine::vec3> bases;    // one per colour, Red first
    int numberOfOutposts = 20;
    bool aroundCentre = false;
    // Colour whose base and group are both left out; when empty, none is.
    std::optional<PlayScene::Alliance> missingGroup;
    engine::vec3 templateEuler{0.0f};
};

inline void MakePolygon(engine::MeshCollider& collider, const std::vector<engine::vec2>& outline) {
    std::vector<engine::vec3> vertices;
    std::vector<uint32_t> indices;
    for (const engine::vec2& p : outline) vertices.emplace_back(p.x, 0.0f, p.y);
    // Fans triangles out from corner 0, which covers the outline only while it is convex. Four
    // corners give (0, 1, 2) and (0, 2, 3); fewer than three give no triangle.
    for (uint32_t k = 1; k + 1 < vertices.size(); ++k) indices.insert(indices.end(), {0u, k, k + 1});
    collider.SetMesh(std::move(vertices), std::move(indices));
}

template <class Generator>
class GeneratorBoard {
public:
    GeneratorBoard(support::Headless& headless, const BoardSetup& setup, const std::string& sceneName = "Map7") {
        headless.Build(
            [&](engine::Scene& scene) {
                auto* managerObject = scene.CreateGameObject("Manager");
                managerObject->SetActive(false);
                manager = managerObject->AddComponent<PlayScene::GameManager>();
                // Copied so that the template lambda owns its angles: the manager keeps the prefab
                // after this callback, when the caller's setup may be gone.
                const engine::vec3 euler = setup.templateEuler;
                manager->outpostTemplate =
                    engine::Prefab{"Outpost", [euler](engine::Scene& s, engine::Transform* parent) {
                                       auto* o = s.CreateGameObject("Outpost", parent);
                                       o->transform().SetLocalEulerAngles(euler);
                                       o->AddComponent<PlayScene::Outpost>();
                                       return o;
                                   }};
                for (size_t k = 0; k < setup.bases.size(); ++k) {
                    const auto colour = static_cast<PlayScene::Alliance>(k);
                    // An empty missingGroup equals no colour. The index still moves past a skipped
                    // colour, so without colour 1, bases[2] still belongs to colour 2.
                    if (setup.missingGroup == colour) continue;
                    auto* base = scene.CreateGameObject(std::string("Base") + PlayScene::AllianceName(colour));
                    base->transform().SetPosition(setup.bases[k]);
                    auto* groupObject =
                        scene.CreateGameObject(PlayScene::AllianceName(colour), &managerObject->transform());
                    auto* group = groupObject->AddComponent<PlayScene::AllianceGroup>();
                    group->alliance = colour;
                    group->base = base;
                    manager->allianceGroups.push_back(group);
                }
                board = scene.CreateGameObject("Board");
                boardCollider = board->AddComponent<engine::MeshCollider>();
                MakePolygon(*boardCollider, setup.outline);

                generator = scene.CreateGameObject("Generator")->AddComponent<Generator>();
                generator->gM = manager;
                generator->boardObject = board;
                generator->numberOfOutposts = setup.numberOfOutposts;
                generator->generateAroundCenter = setup.aroundCentre;
            },
            sceneName);
    }

    // Runs the generator with the seed; the error text, empty when it succeeded.
    std::string Generate(uint64_t seed) {
        // Seeded before each run, so the numbers drawn depend on this seed and not on earlier
        // draws. Exceptions other than engine::Error pass through to the test.
        engine::Random::InitState(seed);
        try {
            generator->Generate();
        } catch (const engine::Error& e) {
            return e.what();
        }
        return {};
    }

    PlayScene::GameManager* manager = nullptr;
    Generator* generator = nullptr;
    engine::GameObject* board = nullptr;
    engine::MeshCollider* boardCollider = nullptr;
};

}  // namespace mapgen_test
