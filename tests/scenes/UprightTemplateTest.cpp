/*
 * Checks that scenes::UprightTemplate gives an object with the same look and collision shape as
 * the plain template, but with its forward axis pointing up. Both are built from one lopsided
 * template and moved to the same position; WorldShape then flattens each into a list of
 * world-space points and directions, and the lists are compared entry by entry. Finally the
 * upright object is turned about its own forward axis to show that this is a turn about the
 * vertical.
 */
#include "scenes/UprightTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/Headless.h"

using engine::vec3;

namespace {

// A lopsided template: a root with a mesh, a collider off its centre, and a turned child away from it.
engine::Prefab Lopsided() {
    return {"Lopsided", [](engine::Scene& scene, engine::Transform* parent) {
                auto* root = scene.CreateGameObject("Root", parent);
                root->transform().SetLocalEulerAngles(vec3(0.0f, 30.0f, 0.0f));
                auto mesh = std::make_shared<engine::Mesh>();
                // The extents along the axes are 1, 2 and 3, so a swapped or flipped axis moves at
                // least one vertex and cannot pass unnoticed.
                mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
                mesh->normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
                mesh->indices = {0, 1, 2, 0, 2, 3};
                root->AddComponent<engine::MeshRenderer>()->mesh = mesh;
                auto* collider = root->AddComponent<engine::MeshCollider>();
                collider->SetMesh(mesh->positions, mesh->indices);
                // The offset is stored apart from the vertices, so a template that turned the
                // vertices alone would leave the collider in the wrong place.
                collider->center = vec3(0.0f, 0.5f, 0.25f);
                auto* child = scene.CreateGameObject("Child", &root->transform());
                child->transform().SetLocalPosition(vec3(0.2f, 0.4f, 0.6f));
                child->transform().SetLocalEulerAngles(vec3(10.0f, 20.0f, 30.0f));
                return root;
            }};
}

// The order of the entries is part of the contract: the mesh's positions come first, then normals,
// collider vertices, and the first child's position, forward and up. The last loop of the test
// relies on entries 0 to 3 being the four vertices.
std::vector<vec3> WorldShape(const engine::GameObject& root) {
    std::vector<vec3> out;
    const engine::Transform& t = root.transform();
    for (const vec3& p : root.GetComponent<engine::MeshRenderer>()->mesh->positions) out.push_back(t.TransformPoint(p));
    for (const vec3& n : root.GetComponent<engine::MeshRenderer>()->mesh->normals)
        out.push_back(t.TransformDirection(n));
    const auto* collider = root.GetComponent<engine::MeshCollider>();
    // The centre is added before the transform, so the offset turns with the object.
    for (const vec3& v : collider->vertices()) out.push_back(t.TransformPoint(v + collider->center));
    const engine::Transform& child = *t.children().at(0);
    out.push_back(child.position());
    out.push_back(child.forward());
    out.push_back(child.up());
    return out;
}

TEST(UprightTemplateTest, LooksAndCollidesAsThePlainTemplateWithItsForwardAxisUp) {
    support::Headless headless;
    engine::GameObject* plain = nullptr;
    engine::GameObject* upright = nullptr;
    headless.Build([&](engine::Scene&) {
        // Cloned as the generators clone: with the template's own rotation.
        plain = engine::Instantiate(Lopsided());
        upright = engine::Instantiate(scenes::UprightTemplate(Lopsided()));
    });
    // With the same position for both, the world-space lists can be compared directly.
    plain->transform().SetPosition(vec3(1, 0, 2));
    upright->transform().SetPosition(vec3(1, 0, 2));
    const auto a = WorldShape(*plain);
    const auto b = WorldShape(*upright);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) EXPECT_LT(glm::distance(a[k], b[k]), 1e-5f) << k;
    EXPECT_LT(glm::distance(upright->transform().forward(), vec3(0, 1, 0)), 1e-5f);
    // The plain template's mesh is left as it was.
    EXPECT_EQ(plain->GetComponent<engine::MeshRenderer>()->mesh->positions[3], vec3(0, 0, 3));

    // Turned about its own forward axis, it turns about the vertical: heights stay.
    upright->transform().Rotate(vec3(0.0f, 0.0f, 180.0f));
    const auto turned = WorldShape(*upright);
    const vec3 pivot = upright->transform().position();
    // After a half turn about the vertical the vertex (1, 0, 0) lies on the opposite side of the
    // pivot, still at height 0 and distance 1. Heights and distances therefore stay, while x and z
    // may change, so the whole points are not compared.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(turned[k].y, a[k].y, 1e-5f) << k;
        EXPECT_NEAR(glm::distance(turned[k], pivot), glm::distance(a[k], pivot), 1e-5f) << k;
    }
}

}  // namespace
