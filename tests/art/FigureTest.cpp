/*
 * Checks the built figures without a window: their names, meshes, materials and the way they move.
 * Most tests build a figure in a headless scene, switch one animator bool on, step time forward
 * and then read the parts' transforms, renderers or blend weights. Changes go in through the
 * animator and the body's material, and the other parts follow only when the scene steps, so a
 * step has to come between a change and its check. The last test plays whole matches and compares
 * their results as text, to show that the posing has no say in the game.
 */
#include "art/Figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "app/HeadlessMatch.h"
#include "art/FigurePose.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/ShopItem.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Templates.h"
#include "support/Headless.h"

using engine::vec3;

namespace {

// Paths from the figure's root. Head and arms hang below the body and move with it, while the base
// and legs hang from the root.
const char* const kParts[] = {"Base", "Body", "Body/Head", "Body/Arm L", "Body/Arm R", "Leg L", "Leg R"};
// The order matters: a state's place here is the number that the pose's state() reports and its
// index into weights().
const char* const kStates[] = {"Idle", "Walking", "Squatting", "Punching"};

// Gives null for a path that does not exist, so a test that is not sure of the part checks before
// using it.
engine::MeshRenderer* PartOf(engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

// World-space box around every part's mesh but the base's.
engine::Bounds FigureBounds(engine::GameObject& root) {
    engine::Bounds all;
    bool first = true;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->gameObject().name == "Base") continue;
        const engine::Bounds b = r->bounds();
        // The first box is taken as it is, so that the default value of Bounds never becomes part
        // of the union.
        if (first)
            all = b;
        else
            all.Encapsulate(b);
        first = false;
    }
    return all;
}

// The lowest point of a part's mesh in the world.
float Lowest(const engine::MeshRenderer& r) {
    // Goes through the vertices and not the box, because the box around a turned part can reach
    // lower than the part itself. The 1 in the fourth component makes the matrix apply its
    // translation too.
    const engine::mat4 m = r.transform().localToWorldMatrix();
    float low = 1e9f;
    for (const vec3& v : r.mesh->positions) low = std::min(low, (m * engine::vec4(v, 1.0f)).y);
    return low;
}

// Relative to the parent, so a head that is only carried along by the body does not count as
// moved.
struct Local {
    vec3 position;
    engine::quat rotation;
};
// Every path in kParts must exist below the root, as the result of Find is used unchecked.
std::map<std::string, Local> Poses(engine::GameObject& root) {
    std::map<std::string, Local> out;
    for (const char* path : kParts) {
        const engine::Transform& t = *root.transform().Find(path);
        out[path] = {t.localPosition(), t.localRotation()};
    }
    return out;
}

// Compares exactly, with no tolerance: a held pose must not drift at all. Both maps need the same
// paths, since at() throws on a missing one; two results of Poses always have them.
void ExpectSamePoses(const std::map<std::string, Local>& a, const std::map<std::string, Local>& b) {
    for (const auto& [path, pose] : a) {
        const Local& other = b.at(path);
        EXPECT_EQ(pose.position, other.position) << path;
        EXPECT_EQ(pose.rotation, other.rotation) << path;
    }
}

// A figure on a bare root with an animation controller, no piece: the pose alone.
struct Posed {
    engine::GameObject* root = nullptr;
    engine::Animator* animator = nullptr;
    art::FigureParts parts;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("blue", engine::ShaderKind::Lit);

    // Leaves exactly one of the four bools on, so states never overlap in the controller. The
    // names are compared as text, and one that is not in kStates turns all four off.
    void Set(const char* state) {
        for (const char* s : kStates) animator->SetBool(s, std::string(s) == state);
    }
};

// The root stands away from the origin and is turned by 30 degrees, so that code which wrote a
// zero position or rotation to it would be noticed. The scene is not stepped here, which lets a
// test look at the parts before their first update.
Posed BuildPosed(support::Headless& h, art::FigureStyle style = art::FigureStyle::Classic) {
    Posed p;
    h.Build([&](engine::Scene& scene) {
        p.root = scene.CreateGameObject("Figure");
        p.root->transform().SetPosition(vec3(1.0f, 0.0f, 2.0f));
        p.root->transform().SetEulerAngles(vec3(0.0f, 30.0f, 0.0f));
        p.animator = p.root->AddComponent<engine::Animator>();
        p.parts = art::Figure::Build(scene, p.root->transform(), style, p.material);
    });
    p.Set("Idle");
    return p;
}

TEST(FigureTest, StyleNamesRoundTripAndUnknownNamesAreRefused) {
    std::set<std::string> names;
    for (art::FigureStyle style : art::Figure::kStyles) {
        const std::string name = art::Figure::StyleName(style);
        names.insert(name);
        EXPECT_EQ(art::Figure::StyleFromName(name), style) << name;
    }
    // The set drops duplicates, so equal sizes mean that no two styles share a name.
    EXPECT_EQ(names.size(), art::Figure::kStyles.size());
    // The enumerator's own spelling with a capital is refused, so lookups depend on case.
    EXPECT_FALSE(art::Figure::StyleFromName("Knight"));
    EXPECT_FALSE(art::Figure::StyleFromName(""));

    Shop::ShopItem broken;
    broken.code = "ZZ";
    broken.figureStyle = "pirate";
    try {
        // The refusal has to come while the template is being made, before any prefab is built
        // from it.
        scenes::Templates::Piece(broken);
        FAIL() << "an unknown figure style was taken";
    } catch (const engine::Error& e) {
        // The message must carry the item's code, the field and the bad value, so that whoever
        // reads it can find the entry in question.
        EXPECT_NE(std::string(e.what()).find("ZZ"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("figureStyle"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pirate"), std::string::npos) << e.what();
    }
}

TEST(FigureTest, EveryStyleSharesItsMeshesBetweenPiecesAndKeepsThePieceSize) {
    std::set<const engine::Mesh*> heads;
    for (art::FigureStyle style : art::Figure::kStyles) {
        SCOPED_TRACE(art::Figure::StyleName(style));
        Shop::ShopItem skin;
        skin.code = "T";
        skin.figureStyle = art::Figure::StyleName(style);
        // One prefab is built twice in the same scene; equal mesh pointers in both pieces then
        // prove sharing, where equal contents would not.
        const engine::Prefab prefab = scenes::Templates::Piece(skin);
        support::Headless h;
        engine::GameObject* a = nullptr;
        engine::GameObject* b = nullptr;
        h.Build([&](engine::Scene& scene) {
            a = prefab.build(scene, nullptr);
            b = prefab.build(scene, nullptr);
        });
        size_t nearTriangles = 0, farTriangles = 0;
        for (const char* path : kParts) {
            engine::MeshRenderer* ra = PartOf(*a, path);
            engine::MeshRenderer* rb = PartOf(*b, path);
            ASSERT_TRUE(ra && rb) << path;
            ASSERT_TRUE(ra->mesh) << path;
            EXPECT_EQ(ra->mesh, rb->mesh) << path;
            EXPECT_NO_THROW(ra->mesh->Validate()) << path;
            EXPECT_GT(ra->mesh->triangleCount(), 4u) << path;
            // The far part where it has one: shared too, fewer triangles, nearly the same size, and every
            // part of the figure turns far at the same height on screen.
            nearTriangles += ra->mesh->triangleCount();
            // A part without a far mesh is drawn the same at any distance, so its triangles go
            // into both sums. With parts of 100 (far 40) and 50 (no far mesh), the sums are 150
            // near and 90 far.
            if (!ra->lowDetailMesh) {
                farTriangles += ra->mesh->triangleCount();
                continue;
            }
            farTriangles += ra->lowDetailMesh->triangleCount();
            EXPECT_EQ(ra->lowDetailMesh, rb->lowDetailMesh) << path;
            EXPECT_NO_THROW(ra->lowDetailMesh->Validate()) << path;
            EXPECT_LT(ra->lowDetailMesh->triangleCount(), ra->mesh->triangleCount()) << path;
            const engine::Bounds near = ra->mesh->bounds, far = ra->lowDetailMesh->bounds;
            EXPECT_LT(glm::length(far.center - near.center), 0.01f) << path;
            EXPECT_LT(glm::length(far.size() - near.size()), 0.03f) << path;
            // The threshold is divided by the diagonal of the part's box, which is twice the
            // length of its extents. The quotient must be the same for all parts: one with a
            // diagonal of 0.15 switches below half of kFarBelowPixels, one of 0.3 below the whole.
            const float perSpan = ra->lowDetailBelow / (2.0f * glm::length(near.extents));
            EXPECT_NEAR(perSpan, art::FigureMeshes::kFarBelowPixels / 0.3f, 1e-3f) << path;
        }
        EXPECT_LT(farTriangles, nearTriangles) << "a far figure is lighter";
        // The piece has to hold the body's renderer, because that is the one whose material the
        // other parts copy.
        EXPECT_EQ(a->GetComponent<PlayScene::Piece>()->meshRenderer.get(), PartOf(*a, "Body"));
        heads.insert(PartOf(*a, "Body/Head")->mesh.get());

        // About 0.3 tall and 0.2 across, standing on its base.
        const engine::Bounds box = FigureBounds(*a);
        // The base is left out of the box, so its lower edge is where the feet stand.
        EXPECT_NEAR(box.min().y, art::FigureMeshes::kFooting, 0.005f);
        EXPECT_GT(box.max().y, 0.27f);
        EXPECT_LT(box.max().y, 0.37f);
        EXPECT_LT(box.size().x, 0.24f);
        EXPECT_LT(box.size().z, 0.24f);
    }
    EXPECT_EQ(heads.size(), art::Figure::kStyles.size()) << "each style has its own head";
}

TEST(FigureTest, PartsWearTheBodyMaterialAndAreHiddenUntilTheyDo) {
    support::Headless h;
    Posed p = BuildPosed(h);
    // The body is missing from this list on purpose: it is the source of the material and the
    // others follow it.
    const auto followers = {"Base", "Body/Head", "Body/Arm L", "Body/Arm R", "Leg L", "Leg R"};
    for (const char* path : followers) EXPECT_FALSE(PartOf(*p.root, path)->enabled()) << path;

    // The piece changes the body's material before the figure is first drawn (its alliance).
    auto red = std::make_shared<engine::Material>("red");
    p.parts.body->SetMaterial(red);
    h.Step();
    for (const char* path : followers) {
        EXPECT_TRUE(PartOf(*p.root, path)->enabled()) << path;
        // The very same material object is expected, not an equal copy, so that a later change to
        // its values shows on every part.
        EXPECT_EQ(PartOf(*p.root, path)->sharedMaterial, red) << path;
    }
    // Selected, then dissolving: the whole figure each time.
    for (const char* name : {"selected", "death"}) {
        auto m = std::make_shared<engine::Material>(name);
        p.parts.body->SetMaterial(m);
        h.Step();
        for (const char* path : followers) EXPECT_EQ(PartOf(*p.root, path)->sharedMaterial, m) << name << " " << path;
    }
}

// Runs each style through each state in a fresh scene, so no pose is left over from the state
// before.
TEST(FigureTest, EachStateMovesOnlyThePartsAndKeepsTheFeetOnTheGround) {
    for (art::FigureStyle style : art::Figure::kStyles)
        for (int state = 0; state < 4; ++state) {
            SCOPED_TRACE(std::string(art::Figure::StyleName(style)) + " " + kStates[state]);
            support::Headless h;
            Posed p = BuildPosed(h, style);
            const vec3 position = p.root->transform().localPosition();
            const engine::quat rotation = p.root->transform().localRotation();
            const auto rest = Poses(*p.root);
            p.Set(kStates[state]);
            // Long enough for the blend to finish, as the new state's weight must then be one.
            h.StepSeconds(1.1f);
            EXPECT_EQ(p.root->transform().localPosition(), position);
            EXPECT_EQ(p.root->transform().localRotation(), rotation);
            EXPECT_EQ(p.parts.pose->state(), state);
            EXPECT_FLOAT_EQ(p.parts.pose->weights()[static_cast<size_t>(state)], 1.0f);
            int moved = 0;
            // Each comparison adds 0 or 1, so this counts the parts whose rotation differs from
            // the pose before the steps. Idle needs its four of the seven parts too, so standing
            // still is not a frozen pose.
            for (const auto& [path, pose] : Poses(*p.root)) moved += pose.rotation != rest.at(path).rotation;
            EXPECT_GE(moved, 4);
            for (const char* leg : {"Leg L", "Leg R"}) {
                // Measured from the footing height: a leg may sink less than 0.015 into it and
                // lift less than 0.035 above it.
                const float low = Lowest(*PartOf(*p.root, leg)) - art::FigureMeshes::kFooting;
                EXPECT_GT(low, -0.015f) << leg;
                EXPECT_LT(low, 0.035f) << leg;
            }
        }
}

TEST(FigureTest, StatesBlendOverAFractionOfASecond) {
    support::Headless h;
    Posed p = BuildPosed(h);
    // Lets the figure settle in Idle first, so the blend that follows runs between two known
    // states.
    h.StepSeconds(0.5f);
    p.Set("Walking");
    h.StepSeconds(0.05f);
    // Taken by reference because the last check reads it again after more steps and expects the
    // new weights.
    const auto& w = p.parts.pose->weights();
    EXPECT_GT(w[0], 0.3f);
    EXPECT_GT(w[1], 0.2f);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-5f);
    // Together with the 0.05 s already spent this is longer than a whole blend, so Walking must
    // have taken over completely.
    h.StepSeconds(art::FigurePose::kBlendSeconds);
    EXPECT_FLOAT_EQ(w[1], 1.0f);
}

TEST(FigureTest, PunchesLandAsThePunchCountWrapsTheFistsTakingTurns) {
    support::Headless h;
    Posed p = BuildPosed(h);
    // With the turn taken out, the figure's forward is the world's z axis, and reach is a plain
    // difference of z values.
    p.root->transform().SetEulerAngles(vec3(0.0f));
    h.Step();
    p.Set("Punching");
    // Frame by frame, how far ahead of the body each fist reaches.
    std::vector<std::array<float, 2>> reach;
    // 172 frames cover indices 0 to 171, enough for the three blows checked below, the last of
    // which falls on index 129.
    const int frames = 4 * 43;  // four punches of 0.72 s at 60 frames a second
    for (int f = 0; f < frames; ++f) {
        h.Step();
        std::array<float, 2> r{};
        for (int s = 0; s < 2; ++s) {
            const engine::MeshRenderer& arm = *p.parts.arms[static_cast<size_t>(s)];
            const engine::Bounds b = arm.bounds();
            r[static_cast<size_t>(s)] = b.max().z - p.root->transform().position().z;
        }
        reach.push_back(r);
    }
    // The blows land every 0.72 s from the start of the fight, the fists taking turns: right, left, right, left.
    for (int punch = 1; punch < 4; ++punch) {
        // One is taken off because reach[0] is recorded after the first step. At 0.72 s a punch
        // and 60 frames a second, punch 1 is round(43.2) - 1 = 42, punch 2 is 85 and punch 3 is
        // 129.
        const int at = static_cast<int>(std::lround(punch * art::FigurePose::kPunchSeconds * 60.0f)) - 1;
        // Odd punches belong to arm 0 and even ones to arm 1, so 1 - striker is always the resting
        // arm.
        const size_t striker = punch % 2 == 0 ? 1 : 0;
        SCOPED_TRACE(punch);
        EXPECT_GT(reach[static_cast<size_t>(at)][striker], 0.08f);
        EXPECT_GT(reach[static_cast<size_t>(at)][striker], reach[static_cast<size_t>(at)][1 - striker] + 0.02f);
        // Half a punch earlier, that fist is drawn back.
        const int before = at - 16;
        // For the first punch this compares index 26 with index 42 of the same fist, which must
        // have come forward by more than 0.03.
        EXPECT_LT(reach[static_cast<size_t>(before)][striker], reach[static_cast<size_t>(at)][striker] - 0.03f);
    }
}

TEST(FigureTest, AFrozenControllerHoldsThePose) {
    support::Headless h;
    Posed p = BuildPosed(h);
    p.Set("Walking");
    h.StepSeconds(0.4f);
    p.animator->speed = 0.0f;
    // One step with the speed at zero comes before the pose is recorded, so the recording is of a
    // figure that is already frozen.
    h.Step();
    const auto held = Poses(*p.root);
    // The new state is requested after freezing: neither it nor the second that follows may reach
    // the pose.
    p.Set("Punching");
    auto dissolve = std::make_shared<engine::Material>("death", engine::ShaderKind::Dissolve);
    p.parts.body->SetMaterial(dissolve);
    h.StepSeconds(1.0f);
    ExpectSamePoses(held, Poses(*p.root));
    // It still dissolves as a whole.
    for (const char* path : {"Body/Head", "Leg L", "Body/Arm R", "Base"})
        EXPECT_EQ(PartOf(*p.root, path)->sharedMaterial, dissolve) << path;
}

TEST(FigureTest, CrowdsDoNotMoveInStep) {
    support::Headless h;
    std::vector<Posed> crowd;
    // Both figures are built by hand in a single scene and set walking together, so time and state
    // are equal and only a difference between the figures themselves can set their legs apart.
    h.Build([&](engine::Scene& scene) {
        for (int k = 0; k < 2; ++k) {
            Posed p;
            p.root = scene.CreateGameObject("Figure");
            p.animator = p.root->AddComponent<engine::Animator>();
            p.parts = art::Figure::Build(scene, p.root->transform(), art::FigureStyle::Knight, p.material);
            // Copying a Posed copies pointers to the same objects, so the entries in the vector
            // still steer the figures in the scene.
            crowd.push_back(p);
        }
    });
    for (Posed& p : crowd) p.Set("Walking");
    h.StepSeconds(0.5f);
    EXPECT_NE(crowd[0].parts.legs[0]->transform().localRotation(), crowd[1].parts.legs[0]->transform().localRotation());
}

// Gives each test its own data folder and runs whole headless matches in it. Scenes, preferences
// and static information are shared by the process, so they are reset before every run and again
// at the end.
class FigureMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() / ("quillmoor-figure-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
    }
    void TearDown() override {
        // withPose is static and outlives the test, so it is turned back on here even if the test
        // stopped halfway.
        art::Figure::withPose = true;
        Reset();
        std::filesystem::remove_all(_folder);
    }
    static void Reset() {
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
    }
    std::string Run(bool looks) {
        // Clears what the previous run left, so that two runs can differ only in what the test
        // changed. The scenes are registered again afterwards, as the reset comes first.
        Reset();
        scenes::RegisterScenes();
        app::HeadlessMatchOptions o;
        o.scene = "Map0";
        o.seed = 7;
        o.seconds = 75.0f;
        o.autoplay = true;
        o.looks = looks;
        // The whole result becomes one string, so a difference in any reported value fails the
        // comparison.
        return app::RunHeadlessMatch(o).dump();
    }
    std::filesystem::path _folder;
};

TEST_F(FigureMatchTest, PosingChangesNothingInTheMatch) {
    art::Figure::withPose = true;
    const std::string posed = Run(true);
    art::Figure::withPose = false;
    const std::string plain = Run(true);
    EXPECT_EQ(posed, plain);
    // Nor does skipping all that only shows, as a headless match does.
    art::Figure::withPose = true;
    // Posing is on again as in the first run, so the looks option is the only thing that differs.
    EXPECT_EQ(Run(false), posed);
}

}  // namespace
