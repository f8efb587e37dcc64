/*
 * Wraps a prefab so that its clones stand with forward pointing up yet keep their look. The
 * returned template runs the plain build, then StandUp turns the root one way and its meshes,
 * colliders and children the other way, so the two turns cancel.
 */
#include "scenes/UprightTemplate.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace scenes {
namespace {

void StandUp(engine::GameObject& root) {
    // Forward (+z) onto up (+y).
    const engine::quat up = engine::math::Euler(-90.0f, 0.0f, 0.0f);
    // A vertex at (0, 1, 0) is stored as (0, 0, 1), and the root's extra turn brings it back to
    // (0, 1, 0).
    const engine::quat back = glm::inverse(up);
    engine::Transform& t = root.transform();
    t.SetLocalRotation(t.localRotation() * up);

    for (engine::MeshRenderer* renderer : root.GetComponents<engine::MeshRenderer>()) {
        if (!renderer->mesh) continue;
        // The mesh is held through a shared pointer, so a copy is turned; other holders keep their
        // shape.
        auto turned = std::make_shared<engine::Mesh>(*renderer->mesh);
        for (engine::vec3& p : turned->positions) p = back * p;
        for (engine::vec3& n : turned->normals) n = back * n;
        turned->RecalculateBounds();
        renderer->mesh = std::move(turned);
    }
    for (engine::MeshCollider* collider : root.GetComponents<engine::MeshCollider>()) {
        std::vector<engine::vec3> vertices = collider->vertices();
        for (engine::vec3& v : vertices) v = back * v;
        collider->SetMesh(std::move(vertices), collider->indices());
        collider->center = back * collider->center;
    }
    for (engine::Transform* child : t.children()) {
        child->SetLocalPosition(back * child->localPosition());
        child->SetLocalRotation(back * child->localRotation());
    }
}

}  // namespace

engine::Prefab UprightTemplate(engine::Prefab plain) {
    auto build = plain.build;
    return {plain.name, [build](engine::Scene& scene, engine::Transform* parent) {
                engine::GameObject* root = build(scene, parent);
                // A build that returns null is passed on unturned.
                if (root) StandUp(*root);
                return root;
            }};
}

}  // namespace scenes
