#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

void ExpectNear(vec3 a, vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenYInALeftHandedFrame) {
    ExpectNear(math::Euler(0, 90, 0) * vec3(0, 0, 1), vec3(1, 0, 0));   // yaw right
    ExpectNear(math::Euler(90, 0, 0) * vec3(0, 0, 1), vec3(0, -1, 0));  // pitch down
    ExpectNear(math::Euler(0, 0, 90) * vec3(1, 0, 0), vec3(0, 1, 0));   // roll
    // z first, then x, then y.
    const quat q = math::Euler(30, 60, 45);
    const quat expected = math::Euler(0, 60, 0) * math::Euler(30, 0, 0) * math::Euler(0, 0, 45);
    EXPECT_LT(math::Angle(q, expected), 1e-3f);
    const vec3 back = math::ToEuler(q);
    ExpectNear(back, vec3(30, 60, 45), 1e-2f);
}

TEST(TransformTest, LocalEulerAnglesReadBackAsSetUntilTheRotationChanges) {
    Scene scene("t");
    Transform& t = scene.CreateGameObject("cylinder")->transform();
    // The same turn as (92, 180, 0); read back as set, a turn about z added to it stays a turn about z.
    t.SetLocalEulerAngles(vec3(-92, 0, 180));
    ExpectNear(t.localEulerAngles(), vec3(268, 0, 180));
    t.SetLocalEulerAngles(t.localEulerAngles() + vec3(0, 0, 120));
    ExpectNear(t.localEulerAngles(), vec3(268, 0, 300));
    t.SetLocalRotation(math::Euler(10, 20, 30));  // set otherwise: worked out from the rotation
    ExpectNear(t.localEulerAngles(), vec3(10, 20, 30), 1e-2f);
}

TEST(TransformTest, WorldPoseFollowsTheParentChainAndChildOrderIsHierarchyOrder) {
    Scene scene("t");
    auto* parent = scene.CreateGameObject("p");
    auto* a = scene.CreateGameObject("a", &parent->transform());
    auto* b = scene.CreateGameObject("b", &parent->transform());
    parent->transform().SetPosition(vec3(10, 0, 0));
    parent->transform().SetEulerAngles(vec3(0, 90, 0));
    a->transform().SetLocalPosition(vec3(0, 0, 1));
    ExpectNear(a->transform().position(), vec3(11, 0, 0));
    ExpectNear(a->transform().forward(), vec3(1, 0, 0));
    a->transform().SetPosition(vec3(0, 0, 0));
    ExpectNear(a->transform().localPosition(), vec3(0, 0, -10));
    EXPECT_EQ(parent->transform().GetChild(0), &a->transform());
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(parent->transform().GetChild(0), &b->transform());
    EXPECT_EQ(parent->transform().Find("a"), &a->transform());
    // Reparenting keeps the world pose.
    a->transform().SetParent(nullptr);
    ExpectNear(a->transform().position(), vec3(0, 0, 0));
}

TEST(TransformTest, LookRotationAndRotateTowards) {
    const quat look = math::LookRotation(vec3(1, 0, 1));
    ExpectNear(look * vec3(0, 0, 1), glm::normalize(vec3(1, 0, 1)));
    const quat from = math::Euler(0, 0, 0);
    const quat to = math::Euler(0, 90, 0);
    EXPECT_NEAR(math::Angle(from, math::RotateTowards(from, to, 30.0f)), 30.0f, 1e-2f);
    EXPECT_LT(math::Angle(to, math::RotateTowards(from, to, 120.0f)), 1e-3f);
    // Looking straight up still gives a rotation.
    ExpectNear(math::LookRotation(vec3(0, 1, 0)) * vec3(0, 0, 1), vec3(0, 1, 0));
}

}  // namespace

namespace {

struct Chain {
    Transform* root;
    Transform* middle;
    Transform* leaf;
};

// Three levels with the given local poses; with `read`, every world pose is read at once.
Chain Build(Scene& scene, const std::vector<std::pair<vec3, vec3>>& locals, bool read) {
    Transform* parent = nullptr;
    std::vector<Transform*> made;
    for (const auto& [position, euler] : locals) {
        Transform* t = &scene.CreateGameObject("t", parent)->transform();
        t->SetLocalPosition(position);
        t->SetLocalEulerAngles(euler);
        t->SetLocalScale(vec3(1.0f, 2.0f, 0.5f));
        parent = t;
        made.push_back(t);
    }
    if (read)
        for (const Transform* t : made) t->lossyScale();
    return {made[0], made[1], made[2]};
}

}  // namespace

// World poses read before a change up the chain are never served after it: a chain read before each
// change gives, to the last bit, what the same chain never read before gives.
TEST(TransformTest, WorldPosesAreReadAnewAfterEveryChangeUpTheChain) {
    Scene scene("t");
    const std::vector<std::pair<vec3, vec3>> locals{
        {vec3(1, 2, 3), vec3(10, 20, 30)}, {vec3(-4, 0.5f, 2), vec3(0, 45, 0)}, {vec3(0.25f, 0, -1), vec3(5, 0, 80)}};
    const auto same = [&](const Transform& a, const Transform& b) {
        EXPECT_EQ(a.position(), b.position());
        EXPECT_EQ(a.rotation(), b.rotation());
        EXPECT_EQ(a.lossyScale(), b.lossyScale());
    };
    struct Change {
        const char* what;
        std::function<void(Chain&)> apply;
    };
    const Change changes[] = {
        {"root moved", [](Chain& c) { c.root->SetPosition(vec3(7, 8, 9)); }},
        {"root turned", [](Chain& c) { c.root->Rotate(vec3(0, 30, 0)); }},
        {"root scaled", [](Chain& c) { c.root->SetLocalScale(vec3(3.0f)); }},
        {"middle turned in the world", [](Chain& c) { c.middle->SetRotation(math::Euler(vec3(1, 2, 3))); }},
        {"leaf moved in the world", [](Chain& c) { c.leaf->SetPosition(vec3(-1, -2, -3)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Chain seen = Build(scene, locals, true);
        change.apply(seen);
        Chain unseen = Build(scene, locals, false);
        change.apply(unseen);
        same(*seen.leaf, *unseen.leaf);
        same(*seen.middle, *unseen.middle);
    }

    // Moving the leaf under another parent, keeping its world pose, and the parent going away.
    Chain chain = Build(scene, locals, true);
    Transform* other = &scene.CreateGameObject("other")->transform();
    other->SetPosition(vec3(100, 0, 0));
    const vec3 before = chain.leaf->position();
    chain.leaf->SetParent(other);
    EXPECT_NEAR(glm::distance(chain.leaf->position(), before), 0.0f, 1e-4f);
    other->SetPosition(vec3(200, 0, 0));
    EXPECT_NEAR(chain.leaf->position().x - before.x, 100.0f, 1e-3f);
    chain.leaf->SetParent(nullptr, false);
    EXPECT_EQ(chain.leaf->position(), chain.leaf->localPosition());
}
