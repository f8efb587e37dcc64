/*
 * Sets up a complete small match in a headless scene, so that tests can step it and look at the
 * results. SetUp opens a fresh preferences file and resets the global settings and layers; a test
 * then changes what it needs and calls Match, which builds the board, manager, groups, outposts
 * and pieces in that order and keeps pointers to them. Later steps go through the headless driver,
 * frame by frame or by counting fixed steps with a probe. TearDown resets the same globals, so
 * that one test's settings don't reach the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bots/DifficultyBots.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/AllianceGroup.h"
#include "match/CharacterMaterialDatabase.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "support/Headless.h"

namespace match_test {

using engine::vec3;
using PlayScene::Alliance;

// Records, after the pieces' own fixed step, whatever a test wants to watch step by step.
class StepProbe : public engine::Component {
public:
    std::function<void()> onFixedStep;
    int steps = 0;
    void FixedUpdate() override {
        // Counted before the callback, so the callback sees 1 in its first step.
        ++steps;
        if (onFixedStep) onFixedStep();
    }
};

// A piece placed under its group when the scene is built.
struct Authored {
    Alliance alliance;
    vec3 position;
    float yaw = 0.0f;  // degrees about the vertical
};

// A small match: a flat square board with a navigation mesh, one group per alliance with a square base,
// optional outposts (placed by hand, no generator) and pieces placed under the groups at build time.
// No HUD, no catalogue; the groups clone one plain piece template.
class MatchFixture : public testing::Test {
protected:
    struct Options {
        std::vector<Alliance> alliances{Alliance::Red, Alliance::Blue};
        // An alliance missing here gets DefaultBase for its position in the alliances list.
        std::map<Alliance, vec3> bases;  // default: spread around the board's rim
        // Half an edge: the board runs from -6 to 6 on x and z, and a base with half 0.5 is one
        // unit wide.
        float boardHalf = 6.0f;
        float baseHalf = 0.5f;
        std::vector<vec3> outposts;
        // Each piece's alliance must also be listed in alliances, or the group look-up in Match
        // throws.
        std::vector<Authored> pieces;
        // Runs inside the build with the manager, groups, outposts and pieces already made, so it
        // may use _gm and the lists.
        std::function<void(engine::Scene&)> extra;  // more objects, built after the match's own
        std::string sceneName = "Test";
    };

    void SetUp() override {
        // mkdtemp needs the six X at the end and replaces them in place, which is why it gets the
        // string's writable buffer. Each test thus has its own directory, and parallel runs don't
        // share preferences.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-match-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        Global::PlayerPrefsManager::Open(_dir / "prefs.dat");
        Global::StaticInformation::Reset();
        Global::StaticInformation::difficulty = 3;  // no bots unless a test asks for them
        engine::LayerMask::Reset();
        // Match assigns layers 8 and 9 by number while other code may ask by name, so these
        // numbers and the ones in Match have to change together.
        engine::LayerMask::Define(8, "GameBoard");
        engine::LayerMask::Define(9, "Outpost");
        engine::LayerMask::Define(10, "PlayerPieces");
        engine::LayerMask::Define(11, "EnemyPieces");
    }

    void TearDown() override {
        // The scene manager is reset first, while preferences and layers are still set up; the
        // directory goes last, after the preferences have been reset.
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        engine::LayerMask::Reset();
        // The overload with an error code reports a failed removal there instead of throwing, so
        // leftovers don't fail a test.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // The first two entries are opposite corners, which keeps the default pair far apart. Index 6
    // wraps round to the first corner, so a seventh group would share a base position.
    static vec3 DefaultBase(size_t index) {
        static const vec3 corners[] = {{-4.5f, 0, -4.5f}, {4.5f, 0, 4.5f}, {4.5f, 0, -4.5f},
                                       {-4.5f, 0, 4.5f},  {0, 0, 4.5f},    {0, 0, -4.5f}};
        return corners[index % 6];
    }

    // Both triangles are wound so that the cross product of their edges points up the y axis.
    // Swapping two indices would turn that face downwards.
    static void FlatSquare(engine::MeshCollider& collider, float half) {
        collider.SetMesh({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {0, 2, 1, 0, 3, 2});
    }

    // The eight corners run from y = 0 up to height, so the box stands on its object's origin. The
    // single triangle doesn't describe a closed box; the shape relies on the convex flag, which is
    // set before the mesh.
    static void Box(engine::MeshCollider& collider, float half, float height) {
        std::vector<vec3> v;
        for (float y : {0.0f, height})
            for (float x : {-half, half})
                for (float z : {-half, half}) v.emplace_back(x, y, z);
        collider.convex = true;
        collider.SetMesh(v, {0, 1, 2});
    }

    // One material per name for the life of the fixture: asking twice gives the same pointer, so
    // tests can compare pointers as well as names.
    std::shared_ptr<engine::Material> MaterialFor(const std::string& name) {
        auto& m = _materials[name];
        if (!m) m = std::make_shared<engine::Material>(name);
        return m;
    }

    engine::Prefab PieceTemplate() {
        // The database pointer is copied into the prefab now, so Match has to create _bodies
        // before it calls this; a template made earlier would carry a null or outdated one.
        auto db = _bodies;
        auto selected = MaterialFor("Selected");
        return engine::Prefab{"Piece", [db, selected](engine::Scene& s, engine::Transform* parent) {
                                  engine::GameObject* go = s.CreateGameObject("Piece", parent);
                                  auto* agent = go->AddComponent<engine::NavAgent>();
                                  agent->radius = 0.1f;
                                  agent->speed = 1.0f;
                                  go->AddComponent<engine::Animator>();
                                  go->AddComponent<engine::AudioSource>()->playOnAwake = false;
                                  auto* body = go->AddComponent<engine::MeshRenderer>();
                                  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
                                  capsule->radius = 0.1f;
                                  capsule->height = 0.3f;
                                  // Half of the height of 0.3, which puts the capsule's foot at
                                  // the piece's origin instead of below the board.
                                  capsule->center = vec3(0, 0.15f, 0);
                                  // Added after the agent, animator, audio source, renderer and
                                  // collider, so they are already on the object when the piece
                                  // arrives.
                                  auto* piece = go->AddComponent<PlayScene::Piece>();
                                  piece->meshRenderer = body;
                                  piece->characterMaterialDatabase = db;
                                  piece->selectedMaterial = selected;
                                  piece->agent = agent;
                                  return go;
                              }};
    }

    // Builds the scene and returns its manager, without stepping a frame itself. It can be called
    // again within a test: pointers from the previous match are dropped first, while the named
    // materials are kept.
    PlayScene::GameManager* Match(const Options& options) {
        _bodies = std::make_shared<PlayScene::CharacterMaterialDatabase>();
        // One body material for each alliance value from 0 to 6, named Body0 to Body6.
        for (int a = 0; a <= 6; ++a)
            _bodies->materials.push_back(
                {static_cast<Alliance>(a), MaterialFor(std::string("Body") + std::to_string(a))});
        _groups.clear();
        _outposts.clear();
        _authored.clear();
        _gm = nullptr;
        const engine::Prefab pieceTemplate = PieceTemplate();
        h.Build(
            [&, pieceTemplate](engine::Scene& s) {
                const float half = options.boardHalf;
                engine::GameObject* board = s.CreateGameObject("Board");
                board->layer = 8;
                FlatSquare(*board->AddComponent<engine::MeshCollider>(), half);
                // The navigation mesh is the same square as the board's collider, so the walkable
                // area ends where the ground does.
                const std::vector<vec3> walk{{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
                const std::vector<int> tris{0, 2, 1, 0, 3, 2};
                s.System<engine::NavWorld>().Build(walk, tris);

                engine::GameObject* manager = s.CreateGameObject("GameManager");
                // Made before the groups and outposts because each of them is given a pointer to
                // it.
                _gm = manager->AddComponent<PlayScene::GameManager>();
                _gm->grayMaterial = MaterialFor("Gray");
                _gm->neutralOutpostMaterial = MaterialFor("NeutralOutpost");
                // Made directly, since MaterialFor has no way to ask for the dissolve shader.
                _gm->deathMaterial = std::make_shared<engine::Material>("Death", engine::ShaderKind::Dissolve);
                _gm->markTemplate = engine::Prefab{"Mark", [](engine::Scene& sc, engine::Transform* parent) {
                                                       return sc.CreateGameObject("Mark", parent);
                                                   }};
                _gm->markParent = &s.CreateGameObject("Marks")->transform();

                for (size_t i = 0; i < options.alliances.size(); ++i) {
                    const Alliance a = options.alliances[i];
                    const std::string name = PlayScene::AllianceName(a);
                    engine::GameObject* base = s.CreateGameObject(name + "Base");
                    auto found = options.bases.find(a);
                    // The default goes by list position, not by colour: in {Blue, Red} it is Blue
                    // that gets the first corner.
                    base->transform().SetPosition(found != options.bases.end() ? found->second : DefaultBase(i));
                    FlatSquare(*base->AddComponent<engine::MeshCollider>(), options.baseHalf);
                    engine::GameObject* groupObject = s.CreateGameObject(name + "Group");
                    auto* group = groupObject->AddComponent<PlayScene::AllianceGroup>();
                    group->alliance = a;
                    group->base = base;
                    group->baseMaterial = MaterialFor(name + "Base");
                    // The red channel tells groups apart: 0.1 for the first, 0.2 for the second.
                    // Groups of the same alliance share one material by name, so for {Red, Blue,
                    // Red} the last one sets it to 0.3.
                    group->baseMaterial->color = engine::vec4(0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1.0f);
                    group->outpostMaterial = MaterialFor(name + "Outpost");
                    group->pieceTemplate = pieceTemplate;
                    group->gM = _gm;
                    group->botFactory = BotController::DifficultyBots::Get();
                    _gm->allianceGroups.push_back(group);
                    // A repeated alliance overwrites its earlier entry, so Group answers the last
                    // one, in line with the manager's GetGroup.
                    _groups[a] = group;
                }
                for (size_t i = 0; i < options.outposts.size(); ++i) {
                    engine::GameObject* go = s.CreateGameObject("Outpost" + std::to_string(i));
                    go->layer = 9;
                    go->transform().SetPosition(options.outposts[i]);
                    auto* mesh = go->AddComponent<engine::MeshCollider>();
                    Box(*mesh, 0.15f, 0.05f);
                    auto* trigger = go->AddComponent<engine::SphereCollider>();
                    trigger->isTrigger = true;
                    // The trigger reaches well past the box, whose half width is 0.15, so a piece
                    // can stand beside the solid part and still be inside.
                    trigger->radius = 0.4f;
                    auto* outpost = go->AddComponent<PlayScene::Outpost>();
                    outpost->meshCollider = mesh;
                    outpost->meshRenderer = go->AddComponent<engine::MeshRenderer>();
                    outpost->gM = _gm;
                    _gm->allOutposts.push_back(outpost);
                    _outposts.push_back(outpost);
                }
                // Comes after the group loop, because each piece is built under its group's
                // transform.
                for (const Authored& p : options.pieces) {
                    PlayScene::AllianceGroup* group = _groups.at(p.alliance);
                    engine::GameObject* go = pieceTemplate.build(s, &group->transform());
                    go->transform().SetPosition(p.position);
                    go->transform().SetEulerAngles(vec3(0, p.yaw, 0));
                    auto* piece = go->GetComponent<PlayScene::Piece>();
                    // The template is the same for each alliance, so the piece has to be told its
                    // own.
                    piece->alliance = p.alliance;
                    // Kept in the order of options.pieces, so _authored[1] is the second piece a
                    // test listed.
                    _authored.push_back(piece);
                }
                if (options.extra) options.extra(s);
            },
            options.sceneName);
        return _gm;
    }

    // Throws for an alliance without a group, where the manager's GetGroup answers null.
    PlayScene::AllianceGroup* Group(Alliance a) { return _groups.at(a); }
    engine::Scene& scene() { return h.scene(); }

    // A probe that runs after everything built so far in each fixed step.
    StepProbe* Probe(std::function<void()> onFixedStep = {}) {
        auto* probe = scene().CreateGameObject("Probe")->AddComponent<StepProbe>();
        probe->onFixedStep = std::move(onFixedStep);
        return probe;
    }

    // Steps frames until the probe has seen `steps` more fixed steps.
    void FixedSteps(StepProbe* probe, int steps) {
        // The target is relative to the steps already seen, and the loop checks it after whole
        // frames, so a frame with several fixed steps can overshoot it. A probe that no longer
        // runs would keep the loop going forever.
        const int until = probe->steps + steps;
        while (probe->steps < until) h.Step();
    }

    support::Headless h;
    // This and the raw pointers below belong to the scene; they are valid only until it is rebuilt
    // or torn down.
    PlayScene::GameManager* _gm = nullptr;
    std::map<Alliance, PlayScene::AllianceGroup*> _groups;
    std::vector<PlayScene::Outpost*> _outposts;
    std::vector<PlayScene::Piece*> _authored;
    std::shared_ptr<PlayScene::CharacterMaterialDatabase> _bodies;
    std::map<std::string, std::shared_ptr<engine::Material>> _materials;
    std::filesystem::path _dir;
};

}  // namespace match_test
