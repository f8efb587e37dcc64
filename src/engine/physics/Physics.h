#pragma once
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Queries on the active scene's PhysicsWorld; with no active scene nothing is hit.
class Physics {
public:
    static constexpr int AllLayers = LayerMask::AllLayers;
    static constexpr float Infinity = Collider::kInfinity;

    // The nearest hit within maxDistance on the layers of the mask; triggers only when asked for.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders within `radius` of `center`, in creation order.
    static std::vector<Collider*> OverlapSphere(const vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static void SyncTransforms();
};

}  // namespace engine
