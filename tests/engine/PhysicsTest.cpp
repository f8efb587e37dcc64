/*
 * Builds small headless scenes and checks what the physics engine answers about them: ray casts,
 * closest points, sphere overlaps, trigger events and layer masks. A fixture resets the shared
 * layer table and supplies an empty scene, and its helpers place one collider per game object. Ray
 * cases are a table run through the world and through the collider alone, so both paths have to
 * agree. Trigger tests let listener components write text lines into a global list, stamped with a
 * global count of fixed steps, then step the app and compare the list. Both globals outlive a
 * test, so the trigger fixture clears them before each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Wide enough for float rounding after rotation and scaling, yet far below the differences the
// cases tell apart, such as 4.4 against 4.5.
constexpr float kTol = 1e-4f;

// Compares each axis on its own, so a failure shows which component is off; the label tells which
// vector or collider it was.
void ExpectNear(const vec3& actual, const vec3& expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// A unit cube and a square pyramid (base ±1 at y = 0, apex at y = 1), as triangles.
void Cube(MeshCollider& m) {
    std::vector<vec3> v;
    // The three low bits of i choose the sign on x, y and z: i = 5 (binary 101) gives (1, -1, 1).
    // The indices below rely on this numbering. The corners lie at ±1, so the sides are 2 long.
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    // Two triangles for each of six faces, 12 in all, a count that a later test checks.
    m.SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

void Pyramid(MeshCollider& m) {
    // Two triangles close the base and four form the slopes. The slope on the -x side is the plane
    // y = 1 + x, which the expected points and normals of the pyramid tests come from.
    m.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}},
              {0, 1, 2, 0, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
}

// A flat square of side 10 in the local x-z plane.
void Floor(MeshCollider& m) { m.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}); }

class PhysicsTest : public ::testing::Test {
protected:
    // The layer table is static and shared by all tests in the process, so it is cleared before
    // the names are defined as well as in TearDown. The scene starts empty, and each test adds
    // what it needs.
    void SetUp() override {
        LayerMask::Reset();
        LayerMask::Define(8, "GameBoard");
        LayerMask::Define(9, "Outpost");
        LayerMask::Define(10, "PlayerPieces");
        LayerMask::Define(11, "EnemyPieces");
        scene = &h.Build([](Scene&) {});
    }
    void TearDown() override { LayerMask::Reset(); }

    // Position and layer are set before the collider is added, so it joins the world already in
    // place. Shape fields are set by the caller afterwards, which works only because the world
    // follows later field changes.
    template <class T>
    T* Make(const std::string& name, const vec3& position, int layer = 0) {
        GameObject* g = scene->CreateGameObject(name);
        g->transform().SetPosition(position);
        g->layer = layer;
        return g->AddComponent<T>();
    }

    support::Headless h;
    // Points at the scene that Build returned. Tests that load another scene must not use it, or
    // Make, after the load.
    Scene* scene = nullptr;
};

// ---- ray casts ---------------------------------------------------------------------------------------

struct RayCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // A factory and not a collider, because the table is built before any fixture or scene exists;
    // the test body calls it with its own scene.
    std::function<Collider*(Scene&)> make;
    Ray ray;
    bool hits;
    // The point, distance and normal are read only when a hit is expected, so cases that miss
    // leave them at zero.
    vec3 point{0.0f};
    float distance = 0.0f;
    vec3 normal{0.0f};
};

class PhysicsRayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Casts the same ray through the whole world and straight at the collider. With one collider in
// the scene both must report the same hit, which catches a world that filters or transforms
// differently from the shape test.
TEST_P(PhysicsRayTest, HitsWhereTheShapeIs) {
    const RayCase& c = GetParam();
    Collider* collider = c.make(*scene);
    RaycastHit world, single;
    const bool worldHit = Physics::Raycast(c.ray, world, 100.0f);
    const bool singleHit = collider->Raycast(c.ray, single, 100.0f);
    // The hit-or-miss checks are fatal, since the fields of a hit mean nothing after a miss.
    ASSERT_EQ(worldHit, c.hits);
    ASSERT_EQ(singleHit, c.hits);
    if (!c.hits) return;
    for (const RaycastHit* hit : {&world, &single}) {
        EXPECT_EQ(hit->collider, collider);
        EXPECT_EQ(hit->gameObject(), &collider->gameObject());
        EXPECT_EQ(hit->transform(), &collider->transform());
        EXPECT_NEAR(hit->distance, c.distance, kTol);
        ExpectNear(hit->point, c.point, kTol, "point");
        ExpectNear(hit->normal, c.normal, kTol, "normal");
    }
}

template <class T>
std::function<Collider*(Scene&)> At(vec3 position, std::function<void(T&)> setup, vec3 euler = vec3(0.0f),
                                    vec3 scale = vec3(1.0f)) {
    // Captures by copy: the factory runs long after the arguments of At are gone. The transform is
    // set before the component is added, and setup runs last because it needs the component.
    return [=](Scene& scene) -> Collider* {
        GameObject* g = scene.CreateGameObject("shape");
        g->transform().SetPosition(position);
        g->transform().SetEulerAngles(euler);
        g->transform().SetLocalScale(scale);
        T* c = g->AddComponent<T>();
        setup(*c);
        return c;
    };
}

// One over the square root of two, the sine and cosine of 45 degrees, not the root itself.
const float kRoot2 = 0.70710678f;

// Expected values are worked out by hand. For sphere_off_axis, a ray at x = 0.6 meets the unit
// sphere sqrt(1 - 0.36) = 0.8 before its centre, so at z = 4.2. For sphere_largest_scale_axis, the
// default radius 0.5 times the largest scale 3 gives 1.5, so the hit is at z = 3.5 even though the
// ray runs along an axis of scale 1. The flat mesh is hit from both sides, with the normal turned
// towards the ray's origin.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PhysicsRayTest,
    ::testing::Values(
        RayCase{"box_face",
                At<BoxCollider>({0, 0, 0},
                                [](BoxCollider& b) {
                                    // Half the x size is 1, so the near face is at x = -1. The
                                    // three sizes differ so that a mixed-up axis shows.
                                    b.size = {2, 1, 4};
                                }),
                Ray({-5, 0.2f, 0.3f}, {1, 0, 0}),
                true,
                {-1, 0.2f, 0.3f},
                4,
                {-1, 0, 0}},
        RayCase{"box_turned",
                At<BoxCollider>({0, 0, 0},
                                [](BoxCollider& b) {
                                    // A quarter turn about y brings the z size of 4 onto the x
                                    // axis, so the near face moves from x = -1 to x = -2.
                                    b.size = {2, 1, 4};
                                },
                                {0, 90, 0}),
                Ray({-5, 0.2f, 0.3f}, {1, 0, 0}),
                true,
                {-2, 0.2f, 0.3f},
                3,
                {-1, 0, 0}},
        RayCase{"box_scaled_with_center",
                At<BoxCollider>({0, 0, 0},
                                [](BoxCollider& b) {
                                    // The default box is 1 high, so with its centre raised by 1
                                    // the top is at 1.5. Only x is scaled, which must not change
                                    // that height.
                                    b.center = {0, 1, 0};
                                },
                                {0, 0, 0}, {2, 1, 1}),
                Ray({0, 10, 0}, {0, -1, 0}),
                true,
                {0, 1.5f, 0},
                8.5f,
                {0, 1, 0}},
        RayCase{"box_from_inside", At<BoxCollider>({0, 0, 0}, [](BoxCollider&) {}), Ray({0, 0, 0}, {1, 0, 0}), false},
        RayCase{"box_behind", At<BoxCollider>({0, 0, 0}, [](BoxCollider&) {}), Ray({2, 0, 0}, {1, 0, 0}), false},
        RayCase{"sphere_off_axis",
                At<SphereCollider>({0, 0, 5}, [](SphereCollider& s) { s.radius = 1; }),
                Ray({0.6f, 0, 0}, {0, 0, 1}),
                true,
                {0.6f, 0, 4.2f},
                4.2f,
                {0.6f, 0, -0.8f}},
        RayCase{"sphere_largest_scale_axis",
                At<SphereCollider>({0, 0, 5}, [](SphereCollider&) {}, {0, 0, 0}, {1, 3, 1}),
                Ray({0, 0, 0}, {0, 0, 1}),
                true,
                {0, 0, 3.5f},
                3.5f,
                {0, 0, -1}},
        RayCase{"sphere_passes_by", At<SphereCollider>({0, 0, 5}, [](SphereCollider&) {}), Ray({0.6f, 0, 0}, {0, 0, 1}),
                false},
        RayCase{"capsule_top",
                At<CapsuleCollider>({0, 0, 0},
                                    [](CapsuleCollider& c) {
                                        // The height includes both caps, so the top is at y = 1
                                        // and not at 1.5.
                                        c.radius = 0.5f;
                                        c.height = 2;
                                    }),
                Ray({0, 5, 0}, {0, -1, 0}),
                true,
                {0, 1, 0},
                4,
                {0, 1, 0}},
        RayCase{"capsule_cap_off_axis",
                At<CapsuleCollider>({0, 0, 0},
                                    [](CapsuleCollider& c) {
                                        // The upper cap is centred at y = 0.5. At x = 0.3 its
                                        // surface is sqrt(0.25 - 0.09) = 0.4 above that, so y =
                                        // 0.9, and the normal is (0.3, 0.4) / 0.5 = (0.6, 0.8).
                                        c.radius = 0.5f;
                                        c.height = 2;
                                    }),
                Ray({0.3f, 5, 0}, {0, -1, 0}),
                true,
                {0.3f, 0.9f, 0},
                4.1f,
                {0.6f, 0.8f, 0}},
        RayCase{"capsule_side",
                At<CapsuleCollider>({0, 0, 0},
                                    [](CapsuleCollider& c) {
                                        // The straight part runs from y = -0.5 to 0.5, so a ray at
                                        // y = 0.3 meets the cylinder and gets a purely sideways
                                        // normal.
                                        c.radius = 0.5f;
                                        c.height = 2;
                                    }),
                Ray({-5, 0.3f, 0}, {1, 0, 0}),
                true,
                {-0.5f, 0.3f, 0},
                4.5f,
                {-1, 0, 0}},
        RayCase{"capsule_lying_down",
                At<CapsuleCollider>({0, 0, 0},
                                    [](CapsuleCollider& c) {
                                        // Turned 90 degrees about z, the long axis lies along x,
                                        // and the tip of the cap is half of 3 from the centre, at
                                        // x = -1.5.
                                        c.radius = 0.5f;
                                        c.height = 3;
                                    },
                                    {0, 0, 90}),
                Ray({-5, 0, 0}, {1, 0, 0}),
                true,
                {-1.5f, 0, 0},
                3.5f,
                {-1, 0, 0}},
        RayCase{"capsule_shorter_than_its_caps",
                At<CapsuleCollider>({0, 0, 0},
                                    [](CapsuleCollider& c) {
                                        // The height is less than two radii, so no straight part
                                        // is left and the shape acts as a sphere of radius 1: its
                                        // top is at y = 1, not at 0.25.
                                        c.radius = 1;
                                        c.height = 0.5f;
                                    }),
                Ray({0, 5, 0}, {0, -1, 0}),
                true,
                {0, 1, 0},
                4,
                {0, 1, 0}},
        RayCase{"mesh_from_above",
                At<MeshCollider>({0, 1, 0}, Floor),
                Ray({1, 5, 2}, {0, -1, 0}),
                true,
                {1, 1, 2},
                4,
                {0, 1, 0}},
        RayCase{"mesh_from_below",
                At<MeshCollider>({0, 1, 0}, Floor),
                Ray({1, -5, 2}, {0, 1, 0}),
                true,
                {1, 1, 2},
                6,
                {0, -1, 0}},
        RayCase{"mesh_scaled",
                At<MeshCollider>({0, 1, 0}, Floor, {0, 0, 0}, {2, 1, 2}),
                Ray({8, 5, -9}, {0, -1, 0}),
                true,
                {8, 1, -9},
                4,
                {0, 1, 0}},
        RayCase{"mesh_tilted",
                At<MeshCollider>({0, 0, 0}, Floor, {0, 0, 45}),
                Ray({-5, 0, 0}, {1, 0, 0}),
                true,
                {0, 0, 0},
                5,
                {-kRoot2, kRoot2, 0}},
        RayCase{"mesh_missed_past_its_edge", At<MeshCollider>({0, 1, 0}, Floor), Ray({6, 5, 0}, {0, -1, 0}), false},
        RayCase{"convex_cube",
                At<MeshCollider>({0, 0, 0},
                                 [](MeshCollider& m) {
                                     Cube(m);
                                     // Makes the mesh a solid hull instead of a set of triangles.
                                     // It may be set after the mesh, as here.
                                     m.convex = true;
                                 }),
                Ray({-5, 0.2f, 0.3f}, {1, 0, 0}),
                true,
                {-1, 0.2f, 0.3f},
                4,
                {-1, 0, 0}},
        // As many corners as the cube before it, each twice as far out: a hull of its own.
        RayCase{"convex_cube_twice_as_large",
                At<MeshCollider>({0, 0, 0},
                                 [](MeshCollider& m) {
                                     Cube(m);
                                     std::vector<vec3> corners = m.vertices();
                                     // Same corner count and same indices as before, so anything
                                     // that recognises a hull by its counts alone would give the
                                     // small cube's answer of -1.
                                     for (vec3& v : corners) v *= 2.0f;
                                     m.SetMesh(corners, m.indices());
                                     m.convex = true;
                                 }),
                Ray({-5, 0.2f, 0.3f}, {1, 0, 0}),
                true,
                {-2, 0.2f, 0.3f},
                3,
                {-1, 0, 0}},
        RayCase{"convex_pyramid_slope",
                At<MeshCollider>({0, 0, 0},
                                 [](MeshCollider& m) {
                                     // At y = 0.5 the slope y = 1 + x is at x = -0.5, and its
                                     // normal leans equally left and up.
                                     Pyramid(m);
                                     m.convex = true;
                                 }),
                Ray({-5, 0.5f, 0}, {1, 0, 0}),
                true,
                {-0.5f, 0.5f, 0},
                4.5f,
                {-kRoot2, kRoot2, 0}},
        RayCase{"convex_pyramid_stretched",
                At<MeshCollider>({0, 0, 0},
                                 [](MeshCollider& m) {
                                     // Doubling x turns the slope into x = -2(1 - y), so the hit
                                     // at y = 0.5 is at x = -1. The normal is (-1, 2) / sqrt(5):
                                     // it must be scaled by the inverse, since scaling it like a
                                     // point would tilt it the wrong way.
                                     Pyramid(m);
                                     m.convex = true;
                                 },
                                 {0, 0, 0}, {2, 1, 1}),
                Ray({-5, 0.5f, 0}, {1, 0, 0}),
                true,
                {-1, 0.5f, 0},
                4,
                {-0.4472136f, 0.8944272f, 0}},
        RayCase{"convex_from_inside",
                At<MeshCollider>({0, 0, 0},
                                 [](MeshCollider& m) {
                                     // A ray that starts inside a solid misses it. The next case
                                     // uses the same cube as plain triangles, where the wall is
                                     // hit from within.
                                     Cube(m);
                                     m.convex = true;
                                 }),
                Ray({0, 0, 0}, {1, 0, 0}), false},
        RayCase{"triangle_cube_from_inside_hits_its_wall",
                At<MeshCollider>({0, 0, 0}, Cube),
                Ray({0, 0.2f, 0.3f}, {1, 0, 0}),
                true,
                {1, 0.2f, 0.3f},
                1,
                {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// The front faces lie at z = 4.5 for the board and 9.5 for the outpost, and the trigger sphere
// starts at 1.5. Each query changes one filter and so picks a different one of the three.
TEST_F(PhysicsTest, RayLengthLayerMasksAndTriggersChooseTheHit) {
    auto* board = Make<BoxCollider>("board", {0, 0, 5}, LayerMask::NameToLayer("GameBoard"));
    auto* outpost = Make<BoxCollider>("outpost", {0, 0, 10}, LayerMask::NameToLayer("Outpost"));
    auto* range = Make<SphereCollider>("range", {0, 0, 2});
    range->isTrigger = true;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;

    // The trigger is nearer but is left out by default, so the board is hit.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, board);
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    // A collider that the mask leaves out does not block the ray: the outpost behind the board is
    // found.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, LayerMask::GetMask({"Outpost"})));
    EXPECT_EQ(hit.collider, outpost);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, LayerMask::GetMask({"Outpost", "GameBoard"})));
    EXPECT_EQ(hit.collider, board);
    // An unknown layer name adds nothing to the mask; it must neither throw nor let other layers
    // through.
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::Infinity, LayerMask::GetMask({"EnemyPieces", "NoSuchLayer"})));

    EXPECT_FALSE(Physics::Raycast(ray, 4.4f)) << "a ray too short misses";
    EXPECT_TRUE(Physics::Raycast(ray, 4.6f));
    // The outpost's front is at 9.5, beyond the length of 9.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 9.0f, LayerMask::GetMask({"Outpost"})));

    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, range);
    EXPECT_NEAR(hit.distance, 1.5f, kTol);
}

// Both boxes give a distance of 4.5. The tie goes to the one created first, so the result does not
// depend on storage or search order.
TEST_F(PhysicsTest, EqualHitsGoToTheOlderCollider) {
    auto* first = Make<BoxCollider>("first", {0, 0, 5});
    Make<BoxCollider>("second", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, first);
}

TEST_F(PhysicsTest, DisabledCollidersInactiveObjectsAndRemovedObjectsTakeNoPart) {
    GameObject* parent = scene->CreateGameObject("parent");
    auto* box = Make<BoxCollider>("box", {0, 0, 5});
    // The box becomes a child so that the parent's state can be shown to reach it: hiding or
    // destroying the parent must take the box out too.
    box->transform().SetParent(&parent->transform());
    const Ray ray({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(ray));

    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    // Overlap queries must leave out a disabled collider just as ray casts do.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f).empty());
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray));

    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray));

    Destroy(parent);
    // Destroy only marks the object. It is gone after a frame has run, and the world's own list
    // must then be empty too.
    h.Step();
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(scene->System<PhysicsWorld>().colliders().empty());
}

// Moves, scales and turns one box step by step, with a query after each change. A world that kept
// an old shape or bounds would give the previous step's answer.
TEST_F(PhysicsTest, CollidersFollowTheirTransformsAndFields) {
    GameObject* parent = scene->CreateGameObject("parent");
    auto* box = Make<BoxCollider>("box", {0, 0, 5});
    box->transform().SetParent(&parent->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));

    // The old ray must miss as well as the new one hit, which shows that the box moved and was not
    // merely added again.
    box->transform().SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    ASSERT_TRUE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.5f, kTol);

    parent->transform().SetPosition({0, 10, 0});  // the child moves with its parent
    EXPECT_FALSE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1})));
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, 0}, {0, 0, 1}), hit));

    // The scale also stretches the child's offset: the centre goes from z = 5 to 20 and the half
    // depth from 0.5 to 2, so the front is at 18.
    parent->transform().SetLocalScale({1, 1, 4});  // lossy scale stretches the box along z
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 18.0f, kTol);

    // A depth of 2 times the scale 4 is 8, so the front is at 20 - 4 = 16.
    box->size = {1, 1, 2};  // a field changed after the box joined the world
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 16.0f, kTol);

    // The centre offset is scaled too: -1 becomes -4, the middle moves to z = 16 and the front to
    // 12.
    box->center = {0, 0, -1};
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 12.0f, kTol);

    // A quarter turn about y takes (x, z) to (z, -x), so the box centre at (3, 16) goes to (16,
    // -3).
    parent->transform().SetEulerAngles({0, 90, 0});  // now centred on (16, 10, -3), long along x
    EXPECT_FALSE(Physics::Raycast(Ray({3, 10, 0}, {0, 0, 1})));
    ASSERT_TRUE(Physics::Raycast(Ray({16, 10, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, box);
}

TEST_F(PhysicsTest, MeshChangesAndConvexToggleAreFollowed) {
    auto* mesh = Make<MeshCollider>("mesh", {0, 0, 0});
    // At x = 3 this ray meets the floor, which reaches to 5, but passes the cube, which reaches
    // only to 1. The same ray thus tells which mesh is in use.
    const Ray down({3, 5, 0}, {0, -1, 0});
    EXPECT_FALSE(Physics::Raycast(down)) << "no mesh yet";
    Floor(*mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.distance, 5.0f, kTol);

    Cube(*mesh);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
    EXPECT_NEAR(hit.distance, 4.0f, kTol);
    EXPECT_FALSE(Physics::Raycast(down));

    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, -1, 0}))) << "a surface is hit from inside";
    // Flipping the flag alone, with no new SetMesh, must switch from surface to solid.
    mesh->convex = true;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, -1, 0}))) << "a solid is not";

    // Two indices do not make a triangle. The next call has a full triangle, but its index 1 has
    // no vertex. Both must be refused before the stored mesh is touched.
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0}), Error);
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}), Error);
    EXPECT_EQ(mesh->triangleCount(), 12u) << "a rejected mesh leaves the old one";
}

// ---- closest points and overlaps ---------------------------------------------------------------------

TEST_F(PhysicsTest, ClosestPointIsOnTheSurfaceOutsideAndThePointItselfInside) {
    // Shapes stand 10 apart along x, so the tens digit of an expected point tells which shape it
    // belongs to.
    auto* box = Make<BoxCollider>("box", {10, 0, 0});
    box->size = {2, 2, 2};
    // Turned by 45 degrees, the box has an upright edge towards +x at sqrt(2) from its centre,
    // written 2 * kRoot2 in the cases.
    box->transform().SetEulerAngles({0, 45, 0});
    auto* sphere = Make<SphereCollider>("sphere", {20, 0, 0});
    sphere->radius = 1;
    auto* capsule = Make<CapsuleCollider>("capsule", {30, 0, 0});
    auto* hull = Make<MeshCollider>("hull", {40, 0, 0});
    Pyramid(*hull);
    hull->convex = true;
    auto* floor = Make<MeshCollider>("floor", {50, 0, 0});
    Floor(*floor);

    struct Case {
        Collider* collider;
        vec3 point, expected;
    };
    // The slope case in local terms: (-1.5, 1.5) lies off the plane y = 1 + x, and moving by (1,
    // -1) along its normal lands on (-0.5, 0.5). Inside points come back unchanged for solids,
    // while the floor has no inside and gives its surface from both sides.
    const Case cases[] = {
        {box, {10, 5, 0}, {10, 1, 0}},                                      // above a face
        {box, {10 + 5 * kRoot2, 0, 5 * kRoot2}, {10 + kRoot2, 0, kRoot2}},  // off a turned face
        {box, {15, 0, 0}, {10 + 2 * kRoot2, 0, 0}},                         // off a turned edge
        {box, {10.3f, 0.2f, -0.4f}, {10.3f, 0.2f, -0.4f}},                  // inside
        {sphere, {20, 0, 4}, {20, 0, 1}},
        {sphere, {20.1f, 0.5f, 0}, {20.1f, 0.5f, 0}},
        {capsule, {30, 4, 0}, {30, 1, 0}},
        {capsule, {32, 0.2f, 0}, {30.5f, 0.2f, 0}},
        {capsule, {30, -0.9f, 0.1f}, {30, -0.9f, 0.1f}},
        {hull, {40, 5, 0}, {40, 1, 0}},              // apex
        {hull, {38.5f, 1.5f, 0}, {39.5f, 0.5f, 0}},  // onto the slope
        {hull, {40.2f, 0.1f, 0.3f}, {40.2f, 0.1f, 0.3f}},
        {floor, {52, 3, -1}, {52, 0, -1}},   // a surface, from above
        {floor, {52, -3, -1}, {52, 0, -1}},  // and below
        {floor, {57, 1, 0}, {55, 0, 0}},     // past its edge
    };
    for (const Case& c : cases) {
        const std::string what = c.collider->gameObject().name;
        ExpectNear(c.collider->ClosestPoint(c.point), c.expected, kTol, what);
    }
    // Exact on purpose: the box is turned, so a point taken into local space and back could differ
    // in its last digits.
    EXPECT_EQ(box->ClosestPoint({10.3f, 0.2f, -0.4f}), vec3(10.3f, 0.2f, -0.4f)) << "inside gives the point exactly";
}

// The gaps from the origin are 2.5 for far, 0.5 for near, 2 for floor and 9.5 for away. far is
// created before near, so an order by distance would fail.
TEST_F(PhysicsTest, OverlapSphereFindsCollidersInCreationOrder) {
    auto* far = Make<BoxCollider>("far", {3, 0, 0}, LayerMask::NameToLayer("EnemyPieces"));
    auto* near = Make<SphereCollider>("near", {1, 0, 0}, LayerMask::NameToLayer("PlayerPieces"));
    auto* floor = Make<MeshCollider>("floor", {0, -2, 0}, LayerMask::NameToLayer("GameBoard"));
    Floor(*floor);
    auto* trigger = Make<SphereCollider>("trigger", {0, 0, 0});
    trigger->isTrigger = true;
    Make<SphereCollider>("away", {0, 0, 10});

    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f), (std::vector<Collider*>{far, near, floor}));
    // 1.9 is just short of the floor at 2, which leaves only near.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.9f), (std::vector<Collider*>{near}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f, LayerMask::GetMask({"EnemyPieces", "GameBoard"})),
              (std::vector<Collider*>{far, floor}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, Physics::AllLayers, QueryTriggers::Collide),
              (std::vector<Collider*>{trigger}));
}

// ---- trigger events ----------------------------------------------------------------------------------

std::vector<std::string> g_events;
// Counts fixed steps since the fixture's SetUp. Listeners put it before each event, so the
// expected lines also pin down the step in which an event arrives.
int g_fixedSteps = 0;

// Writes down each trigger event its object receives. Only the enter event can run an extra
// action, which tests use to hide, destroy or throw from inside a handler.
class Listener : public Component {
public:
    std::function<void(Listener&, Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override { Note("Enter", other, onEnter); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other, {}); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other, {}); }

private:
    void Note(const char* what, Collider& other, const std::function<void(Listener&, Collider&)>& then) {
        // Recorded before the action runs, so the line is there even when the action throws. A
        // line reads "16 gate Enter ball": step, receiver, event, other object.
        g_events.push_back(std::to_string(g_fixedSteps) + " " + gameObject().name + " " + what + " " +
                           other.gameObject().name);
        if (then) then(*this, other);
    }
};

class StepCounter : public Component {
public:
    // Trigger events come after the fixed updates of a step, so those of the first step are
    // already stamped 1.
    void FixedUpdate() override { ++g_fixedSteps; }
};

class Mover : public Component {
public:
    vec3 velocity{0.0f};  // per fixed step
    void FixedUpdate() override { transform().Translate(velocity); }
};

class PhysicsTriggerTest : public PhysicsTest {
protected:
    // The base SetUp must run first, since it creates the scene that the clock object is put into.
    void SetUp() override {
        PhysicsTest::SetUp();
        g_events.clear();
        g_fixedSteps = 0;
        scene->CreateGameObject("clock")->AddComponent<StepCounter>();
    }
    template <class T>
    T* Listening(const std::string& name, const vec3& position) {
        T* c = Make<T>(name, position);
        // The listener sits on the collider's own object, because events go to the components of
        // that object.
        c->gameObject().template AddComponent<Listener>();
        return c;
    }
    // Steps frames until the counter has risen by the given number, so tests need not know how
    // frames and fixed steps line up. It needs the clock object alive and active: without it the
    // count stands still and the loop does not end.
    void StepFixed(int steps) {
        const int until = g_fixedSteps + steps;
        while (g_fixedSteps < until) h.Step();
    }
    // Hands over the events and empties the list, so each check sees only what came since the last
    // call. Calling it without using the result throws away events a test does not care about.
    std::vector<std::string> Events() {
        auto e = g_events;
        g_events.clear();
        return e;
    }
};

TEST_F(PhysicsTriggerTest, AColliderMovedThroughATriggerEntersStaysAndExits) {
    auto* gate = Listening<BoxCollider>("gate", {0, 0, 0});
    gate->size = {2, 2, 2};
    gate->isTrigger = true;
    // The extra 0.05 puts both crossings halfway between two steps, so rounding in the repeated
    // additions cannot shift an event to a neighbouring step.
    auto* ball = Listening<SphereCollider>("ball", {-3.05f, 0, 0});
    ball->gameObject().AddComponent<Mover>()->velocity = {0.1f, 0, 0};

    // The ball's right side reaches x = -1 after step 15.5, its left side leaves x = 1 after step 45.5.
    StepFixed(50);
    std::vector<std::string> expected{"16 gate Enter ball", "16 ball Enter gate"};
    // The step that brings an enter brings no stay, and the step that brings the exit brings none
    // either: 29 steps of stays lie between 16 and 46.
    for (int step = 17; step <= 45; ++step) {
        expected.push_back(std::to_string(step) + " gate Stay ball");
        expected.push_back(std::to_string(step) + " ball Stay gate");
    }
    expected.push_back("46 gate Exit ball");
    expected.push_back("46 ball Exit gate");
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(scene->System<PhysicsWorld>().triggerPairCount(), 0u);
}

// An object nobody on it listens to hears nothing, until a listener is added to it: from then on that
// one hears, and so does one that only listens to some of the events.
TEST_F(PhysicsTriggerTest, AListenerAddedToAnObjectAlreadyInATriggerHearsFromThenOn) {
    // Overrides a single event, to show that an object counts as listening even when it handles
    // only some of them.
    class ExitsOnly : public Component {
    public:
        void OnTriggerExit(Collider& other) override { g_events.push_back("exits " + other.gameObject().name); }
    };
    auto* zone = Make<SphereCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    auto* ball = Make<SphereCollider>("ball", {0.5f, 0, 0});
    auto* quiet = Make<SphereCollider>("quiet", {-0.5f, 0, 0});
    // The pairs begin here with nobody to hear them. They must still be tracked, or the new
    // listener would get an enter in step 3 instead of a stay.
    StepFixed(2);
    EXPECT_TRUE(Events().empty());
    ball->gameObject().AddComponent<Listener>();
    quiet->gameObject().AddComponent<ExitsOnly>();
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"3 ball Stay zone"}));
    ball->transform().SetPosition({5, 0, 0});
    quiet->transform().SetPosition({-5, 0, 0});
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"4 ball Exit zone", "exits zone"}));
}

TEST_F(PhysicsTriggerTest, PairsEndWhenAColliderIsDisabledDeactivatedOrDestroyed) {
    auto* zone = Listening<SphereCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    zone->radius = 2;
    auto* piece = Listening<CapsuleCollider>("piece", {1, 0, 0});
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 zone Enter piece", "1 piece Enter zone"}));

    piece->SetEnabled(false);  // the exit comes with the next trigger pass
    // The exit comes in step 2 and step 3 is silent, so it is sent once. The object is still
    // active, so the piece's own listener hears it too.
    StepFixed(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"2 zone Exit piece", "2 piece Exit zone"}));
    piece->SetEnabled(true);
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"4 zone Enter piece", "4 piece Enter zone"}));

    piece->gameObject().SetActive(false);  // an inactive object's components hear nothing
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"5 zone Exit piece"}));
    piece->gameObject().SetActive(true);
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"6 zone Enter piece", "6 piece Enter zone"}));

    Destroy(&piece->gameObject());  // removed at the end of this frame: the zone hears at once
    // A frame of zero length runs no fixed step, so the stamp stays 6: the exit comes from the
    // removal itself and not from a trigger pass.
    h.app().Frame(0.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"6 zone Exit piece"}));
    // Later passes must not report the pair's end a second time.
    StepFixed(3);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(scene->System<PhysicsWorld>().triggerPairCount(), 0u);
}

// Only the collider goes; its object and listener stay, so the piece still hears its own exit,
// unlike when the whole object is destroyed.
TEST_F(PhysicsTriggerTest, DestroyingOnlyTheColliderTellsBothSides) {
    auto* zone = Listening<SphereCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    auto* piece = Listening<SphereCollider>("piece", {0.5f, 0, 0});
    StepFixed(1);
    Events();
    Destroy(piece);
    h.app().Frame(0.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 zone Exit piece", "1 piece Exit zone"}));
}

TEST_F(PhysicsTriggerTest, AComponentItsHandlerDeactivatedOrDestroyedIsNotCalledAgain) {
    auto* zone = Listening<BoxCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    // Runs while the events of the same pass are still being sent, so the sender has to check each
    // receiver again just before calling it.
    zone->GetComponent<Listener>()->onEnter = [](Listener&, Collider& other) {
        if (other.gameObject().name == "hidden") other.gameObject().SetActive(false);
        if (other.gameObject().name == "doomed") Destroy(&other.gameObject());
    };
    Listening<SphereCollider>("hidden", {0.2f, 0, 0});
    Listening<SphereCollider>("doomed", {-0.2f, 0, 0});
    StepFixed(1);
    // "hidden" went inactive in the zone's handler, so its own listener hears nothing; "doomed" is removed
    // at the end of the frame, so it still hears its enter, and the zone its exit as it goes.
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 zone Enter hidden", "1 zone Enter doomed", "1 doomed Enter zone",
                                                  "1 zone Exit doomed"}));
    StepFixed(3);
    // A hidden object's pair ends with the next trigger pass, one step later, while the destroyed
    // one's ended in the frame of its removal.
    EXPECT_EQ(Events(), (std::vector<std::string>{"2 zone Exit hidden"}));
}

TEST_F(PhysicsTriggerTest, AThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
    std::vector<std::string> errors;
    // The sink refers to a local list, so it is put back right after the step, before a fatal
    // check could leave the test with the sink still installed.
    auto previous = Log::SetSink([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) errors.push_back(line);
    });
    auto* zone = Listening<SphereCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    zone->GetComponent<Listener>()->onEnter = [](Listener&, Collider&) { throw Error("boom"); };
    Listening<SphereCollider>("piece", {0.5f, 0, 0});
    StepFixed(1);
    Log::SetSink(previous);
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 zone Enter piece", "1 piece Enter zone"}));
    // The throw is caught for that one call: it is logged once and stops neither the other side's
    // event nor the step.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// Pairs are reported by the age of their colliders, not by position. Within a pair the trigger
// hears first, even when the solid collider is older, as with late and zone.
TEST_F(PhysicsTriggerTest, EventsFollowCreationOrderAndSkipSameObjectPairs) {
    auto* late = Listening<SphereCollider>("late", {10, 0, 0});
    auto* zone = Listening<BoxCollider>("zone", {0, 0, 0});
    // Half of 30 is 15, so the zone holds the other objects, which lie up to 10 away, while they
    // are too far apart to touch each other.
    zone->size = vec3(30.0f);
    zone->isTrigger = true;
    zone->gameObject().AddComponent<SphereCollider>();  // the zone's own solid part: never a pair
    auto* other = Listening<SphereCollider>("other", {-10, 0, 0});
    other->isTrigger = true;
    Listening<SphereCollider>("mid", {0, 5, 0});
    (void)late;
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "1 zone Enter late",
                            "1 late Enter zone",  // the oldest pair; the trigger first
                            "1 zone Enter other",
                            "1 other Enter zone",  // two triggers: the older one first
                            "1 zone Enter mid",
                            "1 mid Enter zone",
                        }));
}

TEST_F(PhysicsTriggerTest, TriggersReachTriangleMeshesAndConvexMeshes) {
    // The radius is 0.5: the floor is 0.3 below the centre, and the rock's slope is about 0.35
    // away. The floor also touches the rock, but neither is a trigger, so they form no pair.
    auto* marker = Listening<SphereCollider>("marker", {0, 0.3f, 0});
    marker->isTrigger = true;
    auto* floor = Listening<MeshCollider>("floor", {0, 0, 0});
    Floor(*floor);
    auto* rock = Listening<MeshCollider>("rock", {1.2f, 0, 0});
    Pyramid(*rock);
    rock->convex = true;
    auto* apart = Listening<MeshCollider>("apart", {5, 0, 0});
    Pyramid(*apart);
    apart->convex = true;
    StepFixed(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 marker Enter floor", "1 floor Enter marker", "1 marker Enter rock",
                                                  "1 rock Enter marker"}));
}

// Unlike destroying a single object, taking down a whole scene ends its pairs silently, so
// handlers do not run against objects that are being removed with them.
TEST_F(PhysicsTriggerTest, UnloadingTheSceneSendsNoExits) {
    auto* zone = Listening<SphereCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    Listening<SphereCollider>("piece", {0.5f, 0, 0});
    StepFixed(1);
    Events();
    SceneManager::Register("Other", [](Scene&) {});
    // The switch takes place in the next frame, which has zero length here so that no fixed step
    // adds events of its own.
    SceneManager::LoadScene("Other");
    h.app().Frame(0.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    EXPECT_TRUE(Events().empty());
}

TEST_F(PhysicsTest, CollidersKeptAcrossLoadsMoveToThePersistentWorld) {
    auto* keeper = Make<BoxCollider>("keeper", {0, 0, 5});
    // Moves the object to the persistent scene, which has its own physics world. The collider must
    // leave the old world and join that one.
    DontDestroyOnLoad(&keeper->gameObject());
    SceneManager::Register("Other", [](Scene&) {});
    SceneManager::LoadScene("Other");
    h.Step(2);
    PhysicsWorld* persistent = SceneManager::persistentScene().FindSystem<PhysicsWorld>();
    ASSERT_NE(persistent, nullptr);
    RaycastHit hit;
    EXPECT_TRUE(persistent->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}))) << "the active scene no longer has it";
    // Switching off and on makes the collider leave and join again. It has to use the world of its
    // present scene, or the list checked at the end would not come out empty.
    keeper->SetEnabled(false);
    keeper->SetEnabled(true);
    Destroy(&keeper->gameObject());
    h.Step();
    EXPECT_TRUE(persistent->colliders().empty());
}

// ---- layers ------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, LayersHaveNamesAndMasks) {
    // These two names were not defined by the fixture: they are built in and are present after a
    // Reset.
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("GameBoard"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Outpost");
    // A layer without a name and a number past the last layer get the same answer, and neither
    // throws.
    EXPECT_EQ(LayerMask::LayerToName(20), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask({"PlayerPieces", "EnemyPieces"}), (1 << 10) | (1 << 11));
    EXPECT_EQ(LayerMask::GetMask({}), 0);

    // Defining the same name for the same layer again is allowed, but a name may not belong to two
    // layers, and 31 is the highest number.
    EXPECT_NO_THROW(LayerMask::Define(8, "GameBoard"));
    EXPECT_THROW(LayerMask::Define(12, "GameBoard"), Error);
    EXPECT_THROW(LayerMask::Define(32, "Far"), Error);
    EXPECT_THROW(LayerMask::Define(12, ""), Error);
    LayerMask::Define(31, "Last");
    // Layer 31 uses the sign bit, so its mask is a negative int. The shift is done unsigned and
    // then converted.
    EXPECT_EQ(LayerMask::GetMask({"Last"}), static_cast<int>(1u << 31));

    auto* top = Make<BoxCollider>("top", {0, 0, 5}, 31);
    RaycastHit hit;
    // Masks must be tested bit by bit: a check for a value above zero would drop this layer.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::Infinity, LayerMask::GetMask({"Last"})));
    EXPECT_EQ(hit.collider, top);
}

}  // namespace
