#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Marked {
    virtual ~Marked() = default;
    int mark = 7;
};
struct Listening {
    virtual ~Listening() = default;
    virtual int Hear() const = 0;
};
class Base : public Component {};
// An interface second among the bases lives at an offset inside the object.
class Derived : public Base, public Marked, public Listening {
public:
    int Hear() const override { return 3; }
};
class Other : public Component, public Marked {};

// Found by their class, a base class or an interface, at the address a cast gives, the same on every
// look-up (the first one of a class learns the answer, later ones reuse it).
TEST(GameObjectTest, ComponentsAreFoundByClassBaseAndInterface) {
    Scene scene("Test");
    for (int round = 0; round < 2; ++round) {
        GameObject* g = scene.CreateGameObject("g");
        auto* other = g->AddComponent<Other>();
        auto* derived = g->AddComponent<Derived>();
        EXPECT_EQ(g->GetComponent<Derived>(), derived);
        EXPECT_EQ(g->GetComponent<Base>(), derived);
        EXPECT_EQ(g->GetComponent<Listening>(), static_cast<Listening*>(derived));
        EXPECT_EQ(g->GetComponent<Listening>()->Hear(), 3);
        EXPECT_EQ(g->GetComponent<Marked>(), static_cast<Marked*>(other));
        EXPECT_EQ(g->GetComponent<Marked>()->mark, 7);
        EXPECT_EQ(g->GetComponents<Marked>(), (std::vector<Marked*>{other, derived}));
        EXPECT_EQ(g->GetComponent<Component>(), &g->transform());
        EXPECT_EQ(g->GetComponent<Transform>(), &g->transform());
        const GameObject* constant = g;
        EXPECT_EQ(constant->GetComponent<const Listening>(), static_cast<const Listening*>(derived));
        GameObject* plain = scene.CreateGameObject("plain");
        EXPECT_EQ(plain->GetComponent<Marked>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Base>(), nullptr);
    }
    EXPECT_EQ(scene.FindObjectsOfType<Listening>().size(), 2u);
}

}  // namespace
