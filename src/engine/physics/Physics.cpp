/*
 * Forwards static physics calls to the PhysicsWorld of the scene active at that moment, looked up
 * afresh on each call, so no state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Null when no scene is active, so each caller checks before use.
PhysicsWorld* ActiveWorld() {
    Scene* scene = SceneManager::GetActiveScene();
    return scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = ActiveWorld();
    // On false, hit keeps whatever the caller had in it.
    return world && world->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    // The full nearest-hit search still runs; its result is dropped here.
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const vec3& center, float radius, int layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = ActiveWorld();
    return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = ActiveWorld()) world->SyncTransforms();
}

}  // namespace engine
