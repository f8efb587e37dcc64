/*
 * Checks engine parts that need no window: private material copies, mesh normals, bounds and
 * validation, and the life of trail points. Tests with components build them in support::Headless,
 * keep the pointers filled in by Build's callback and then act on those. The trail tests also step
 * the clock, since points are laid and age as steps pass.
 */
#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/Headless.h"

using namespace engine;

namespace {

TEST(MaterialTest, RendererMaterialIsAPrivateCopyUntilAnotherIsAssigned) {
    support::Headless h;
    MeshRenderer *a = nullptr, *b = nullptr;
    auto shared = std::make_shared<Material>("Death", ShaderKind::Dissolve, vec4(1, 0, 0, 1));
    h.Build([&](Scene& s) {
        a = s.CreateGameObject("a")->AddComponent<MeshRenderer>();
        b = s.CreateGameObject("b")->AddComponent<MeshRenderer>();
    });
    a->sharedMaterial = b->sharedMaterial = shared;

    // The first material() call makes the copy, so the float set below lands there and not on the
    // object b still points to.
    Material* own = a->material();
    own->SetFloat("_Dissolve", 0.5f);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);  // asked again: the same copy
    EXPECT_FALSE(shared->HasFloat("_Dissolve"));
    EXPECT_EQ(b->sharedMaterial, shared);
    EXPECT_EQ(own->shader, ShaderKind::Dissolve);

    a->SetMaterial(shared);  // assigning shares again; the next material() copies anew
    EXPECT_EQ(a->sharedMaterial, shared);
    EXPECT_NE(a->material(), own);
}

TEST(MaterialTest, PropertiesByNameAndById) {
    Material m("Body");
    const int dissolve = Material::PropertyToID("_Dissolve");
    EXPECT_EQ(Material::PropertyToID("_Dissolve"), dissolve);
    EXPECT_NE(Material::PropertyToID("_Glow"), dissolve);
    EXPECT_EQ(Material::PropertyName(dissolve), "_Dissolve");
    EXPECT_FALSE(m.HasFloat(dissolve));
    // An unset float reads as 0, so HasFloat is what tells it from one set to 0. Writing by id and
    // reading by name shows that both reach one entry.
    EXPECT_EQ(m.GetFloat("_Dissolve"), 0.0f);
    m.SetFloat(dissolve, 0.8f);
    EXPECT_TRUE(m.HasFloat("_Dissolve"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Dissolve"), 0.8f);
}

Mesh Quad() {
    Mesh m;
    m.name = "quad";
    // A unit square on the ground, corners clockwise seen from above. The first triangle's edges
    // (0,0,1) and (1,0,1) cross to exactly (0,1,0), so normals can be compared without a
    // tolerance.
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST(MeshTest, NormalsFaceUpForClockwiseTrianglesSeenFromAbove) {
    Mesh m = Quad();
    m.RecalculateNormals();
    for (const vec3& n : m.normals) EXPECT_EQ(n, vec3(0, 1, 0));
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds.min(), vec3(0, 0, 0));
    EXPECT_EQ(m.bounds.max(), vec3(1, 0, 1));
}

TEST(MeshTest, ValidateNamesTheMeshAndTheBrokenArray) {
    struct Case {
        std::function<void(Mesh&)> breakIt;
        std::string expected;
    };
    // Each case breaks one array of a fresh quad: a seventh index, index 4 changed from 2 to 9
    // with 4 vertices, or 3 uvs for 4 positions.
    const std::vector<Case> cases = {
        {[](Mesh& m) { m.indices.push_back(1); }, "multiple of 3"},
        {[](Mesh& m) { m.indices[4] = 9; }, "index 4 is 9"},
        {[](Mesh& m) { m.uvs.resize(3); }, "uvs has 3 entries"},
    };
    for (const Case& c : cases) {
        Mesh m = Quad();
        EXPECT_NO_THROW(m.Validate());
        c.breakIt(m);
        try {
            m.Validate();
            ADD_FAILURE() << c.expected;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("mesh 'quad'"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(MeshTest, RendererBoundsFollowTheTransform) {
    support::Headless h;
    MeshRenderer* r = nullptr;
    h.Build([&](Scene& s) {
        GameObject* g = s.CreateGameObject("g");
        g->transform().SetPosition(vec3(10, 0, 0));
        g->transform().SetLocalScale(vec3(2));
        r = g->AddComponent<MeshRenderer>();
    });
    auto mesh = std::make_shared<Mesh>(Quad());
    // Quad does not fill in the bounds. Scaled by 2 and moved by 10, x from 0..1 becomes 10..12
    // and z becomes 0..2.
    mesh->RecalculateBounds();
    r->mesh = mesh;
    EXPECT_EQ(r->bounds().min(), vec3(10, 0, 0));
    EXPECT_EQ(r->bounds().max(), vec3(12, 0, 2));
}

TEST(TrailRendererTest, PointsFollowTheObjectAndAgeOut) {
    support::Headless h;
    TrailRenderer* trail = nullptr;
    h.Build([&](Scene& s) {
        trail = s.CreateGameObject("trail")->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
    });
    h.Step();
    EXPECT_EQ(trail->positionCount(), 1);
    trail->transform().SetPosition(vec3(0.2f, 0, 0));  // closer than minVertexDistance
    h.Step();
    EXPECT_EQ(trail->positionCount(), 1);
    for (int i = 1; i <= 5; ++i) {
        trail->transform().SetPosition(vec3(static_cast<float>(i), 0, 0));
        h.Step();
    }
    // One point from the first step plus one for each of five moves, the newest last. The steps so
    // far must take less than the trail's time, or the first point would be gone.
    EXPECT_EQ(trail->positionCount(), 6);
    EXPECT_EQ(trail->GetPosition(5), vec3(5, 0, 0));

    trail->emitting = false;
    h.StepSeconds(0.6f);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    h.Step();
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRendererTest, AutodestructRemovesTheObjectOnceTheTrailIsGone) {
    support::Headless h;
    Ref<TrailRenderer> trail;
    h.Build([&](Scene& s) {
        auto* t = s.CreateGameObject("trail")->AddComponent<TrailRenderer>();
        t->time = 0.2f;
        t->autodestruct = true;
        trail = t;
    });
    h.Step();
    trail->emitting = false;
    h.StepSeconds(0.1f);
    EXPECT_TRUE(trail);
    // By now 0.3 s have passed without new points, more than the 0.2 s a point lives; 0.1 s was
    // not enough.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(trail);
}

}  // namespace
