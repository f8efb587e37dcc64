/*
 * Connects outpost placement to the scene: it fetches the board's collider and the base positions,
 * probes for the board with a downward ray and clones outposts from the template. BoardCollider
 * checks the manager pointer that BasePositions and Clone take as a reference, so it belongs
 * before them. Missing scene parts are thrown as errors that start with the scene's name.
 */
#include "mapgen/OutpostPlacement.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "progress/StaticInformation.h"

namespace PlayScene::OutpostPlacement {

namespace {

constexpr float kBoardRayLength = 10.0f;

const std::string& MapName(const engine::Component& generator) { return generator.gameObject().scene().name(); }

}  // namespace

engine::MeshCollider& BoardCollider(const engine::Component& generator, GameManager* gM,
                                    engine::GameObject* boardObject) {
    // Tested before the board, so with both absent the error names the manager.
    if (!gM) throw engine::Error(MapName(generator) + ": the board generator has no GameManager");
    engine::MeshCollider* collider = boardObject ? boardObject->GetComponent<engine::MeshCollider>() : nullptr;
    if (!collider) throw engine::Error(MapName(generator) + ": the board object carries no mesh collider");
    return *collider;
}

std::vector<engine::vec3> BasePositions(const engine::Component& generator, const GameManager& gM, int count) {
    std::vector<engine::vec3> bases;
    // Entry k belongs to the k-th colour. A missing group or base throws rather than being
    // skipped, since a skip would shift the later entries.
    for (Alliance colour : Global::StaticInformation::GetAllAlliances(count)) {
        AllianceGroup* group = gM.GetGroup(colour);
        if (!group || !group->GetBase())
            throw engine::Error(MapName(generator) + ": there is no " + AllianceName(colour) +
                                " AllianceGroup with a base");
        bases.push_back(group->GetBase()->transform().position());
    }
    return bases;
}

bool BoardBelow(const engine::MeshCollider& board, const engine::vec3& from) {
    engine::RaycastHit hit;
    return board.Raycast(engine::Ray(from, engine::vec3(0.0f, -1.0f, 0.0f)), hit, kBoardRayLength);
}

Outpost& Clone(engine::Component& generator, GameManager& gM, const engine::vec3& position) {
    // Set the pose inside the build so that the clone's Awake already sees it.
    engine::Scene& scene = generator.gameObject().scene();
    // BeginBuild needs its EndBuild on both ways out, so the catch block closes the build before
    // passing the exception on; without it the build would stay open.
    scene.BeginBuild();
    engine::GameObject* clone = nullptr;
    try {
        clone = engine::Instantiate(gM.outpostTemplate, &generator.transform());
        if (clone) clone->transform().SetPositionAndRotation(position, clone->transform().localRotation());
    } catch (...) {
        scene.EndBuild();
        throw;
    }
    scene.EndBuild();
    // A null clone and a clone without an Outpost end in the same error, thrown once the build is
    // closed.
    Outpost* outpost = clone ? clone->GetComponent<Outpost>() : nullptr;
    if (!outpost) throw engine::Error(scene.name() + ": the outpost template carries no Outpost");
    return *outpost;
}

void GiveUp(const engine::Component& generator, int32_t wanted, size_t placed, int64_t tries) {
    throw engine::Error(MapName(generator) + ": the board cannot hold " + std::to_string(wanted) +
                        " outposts; placed " + std::to_string(placed) + " before giving up after " +
                        std::to_string(tries) + " tries");
}

}  // namespace PlayScene::OutpostPlacement
