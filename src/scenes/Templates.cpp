/*
 * Supplies the prefabs for a match: a piece in a given skin, an outpost and the mark of a move.
 * Each method returns a name and a function, and objects are created only when that function is
 * run with a scene and a parent. The functions fetch the shared materials from MatchAssets at that
 * moment, so those have to be available by then. Meshes for the owners' marks and the punch sound
 * are made once and shared by all copies.
 */
#include "scenes/Templates.h"

#include <array>

#include "art/AllianceMarks.h"
#include "art/Figure.h"
#include "art/Outposts.h"
#include "art/Shapes.h"
#include "art/Sounds.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Error.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "hud/OutpostMark.h"
#include "match/Outpost.h"
#include "match/Piece.h"
#include "progress/ShopItem.h"
#include "scenes/MatchAssets.h"
#include "scenes/SceneAudio.h"

namespace scenes {
namespace {

// Figure size: about 0.3 tall and 0.2 across, the agent's radius 0.1.
constexpr float kFigureRadius = 0.1f;
// Shared by the navigation agent and the collider, so that path finding and physics agree on the
// figure's size.
constexpr float kFigureHeight = 0.3f;

// Outpost size: a tower of radius 0.16 on a capture pad of radius 0.45.
constexpr float kTowerRadius = 0.16f;
constexpr float kTowerHeight = 0.32f;
// Sets both the trigger's radius and the drawn pad's, so the area a player sees is the area that
// counts.
constexpr float kCaptureRadius = 0.45f;
// An outpost owner's mark: its size and how far before the tower it lies on the pad.
constexpr float kMarkRadius = 0.09f;
// With a mark radius of 0.09 the plate reaches from 0.20 to 0.38 in front of the centre: outside
// the tower's 0.16 and inside the pad's 0.45.
constexpr float kMarkDistance = 0.29f;

// One plate for each index from 0 to 5, built at the first call. Each outpost's mark is handed
// this same set, so the meshes are not built again per outpost.
const std::array<std::shared_ptr<engine::Mesh>, 6>& OwnerMarks() {
    static const auto marks = [] {
        std::array<std::shared_ptr<engine::Mesh>, 6> made;
        for (int k = 0; k < 6; ++k)
            made[static_cast<size_t>(k)] = art::AllianceMarkPlate(k, kMarkRadius, 0.006f, 0.012f);
        return made;
    }();
    return marks;
}

}  // namespace

// One synthesized clip for every piece of the run.
static const std::shared_ptr<engine::AudioClip>& PunchClip() {
    // Synthesized at the first call; later calls return the same clip.
    static const auto clip = art::sounds::Punch();
    return clip;
}

// Gives a collider its shape from a mesh that need not be drawn: the outpost's colliders are plain
// cylinders, separate from its visible tower and pad.
void SetShape(engine::MeshCollider& collider, const engine::Mesh& mesh) {
    collider.SetMesh(mesh.positions, mesh.indices);
}

// The skin is only read during this call. The function returned keeps copies of the values it
// needs, so it does not depend on the skin staying alive.
engine::Prefab Templates::Piece(const Shop::ShopItem& skin) {
    const float maxHealth = skin.maxHealth;
    const float attackDamage = skin.attackDamage;
    // The style's name is resolved here and not in the function below, so a misspelt style fails
    // when the prefab is made, before any piece is spawned.
    const auto parsed = art::Figure::StyleFromName(skin.figureStyle);
    if (!parsed)
        throw engine::Error("skin " + skin.code + ": figureStyle \"" + skin.figureStyle +
                            "\" is none of classic, knight, robot, ninja, wizard, viking");
    const art::FigureStyle style = *parsed;
    return {"Piece " + skin.code, [=](engine::Scene& scene, engine::Transform* parent) {
                const auto& assets = MatchAssets::Get();
                auto* root = scene.CreateGameObject("Piece", parent);
                auto* agent = root->AddComponent<engine::NavAgent>();
                // At an acceleration of 8 the piece is at its full speed of 1.2 after about 0.15
                // seconds, and at 360 degrees a second it turns right round in one.
                agent->speed = 1.2f;
                agent->angularSpeed = 360.0f;
                agent->acceleration = 8.0f;
                agent->radius = kFigureRadius;
                agent->height = kFigureHeight;
                root->AddComponent<engine::Animator>();
                // The punch sound, turned by the effects volume.
                auto* punch = root->AddComponent<engine::AudioSource>();
                // Otherwise each piece could be heard punching as it appears.
                punch->playOnAwake = false;
                punch->clip = PunchClip();
                punch->outputAudioMixerGroup = SceneAudio::EffectsMixer()->master();
                auto* collider = root->AddComponent<engine::CapsuleCollider>();
                collider->radius = kFigureRadius;
                collider->height = kFigureHeight;
                // The root lies at the feet, so the capsule is raised by half its height, 0.15, to
                // reach from 0 to 0.3.
                collider->center = engine::vec3(0, kFigureHeight * 0.5f, 0);

                // The body starts in the first material of the database; the piece gets the whole
                // database below, along with the body's renderer.
                const art::FigureParts figure =
                    art::Figure::Build(scene, root->transform(), style, assets.bodies->materials.front().material);

                // Added after the agent and the figure because it is given pointers to both.
                auto* piece = root->AddComponent<PlayScene::Piece>();
                piece->maxHealth = maxHealth;
                piece->attackDamage = attackDamage;
                piece->selectedMaterial = assets.selected;
                piece->characterMaterialDatabase = assets.bodies;
                piece->meshRenderer = figure.body;
                piece->agent = agent;
                return root;
            }};
}

// The root carries two mesh colliders with different tasks: a solid one the size of the tower, and
// a wider trigger that notices pieces on the pad.
engine::Prefab Templates::Outpost() {
    return {"Outpost", [](engine::Scene& scene, engine::Transform* parent) {
                const auto& assets = MatchAssets::Get();
                auto* root = scene.CreateGameObject("Outpost", parent);
                root->layer = engine::LayerMask::NameToLayer("Outpost");
                auto* renderer = root->AddComponent<engine::MeshRenderer>();
                renderer->mesh = art::OutpostTower();
                // Index 6 comes right after the six indices, 0 to 5, that have an owner's mark.
                renderer->sharedMaterial = assets.outpost[6];
                auto* solid = root->AddComponent<engine::MeshCollider>();
                // Eight sides, from the ground up to the tower's height of 0.32.
                SetShape(*solid, *art::Cylinder(kTowerRadius, 0.0f, kTowerHeight, 8));
                solid->convex = true;
                auto* area = root->AddComponent<engine::MeshCollider>();
                // Lifted clear of the board, so that the trigger only ever meets the pieces standing in it.
                SetShape(*area, *art::Cylinder(kCaptureRadius, 0.1f, 0.35f, 16));
                area->convex = true;
                // Pieces can walk into the area without being pushed out. It spans 0.1 to 0.35 in
                // height and a piece's capsule 0 to 0.3, so the two overlap between 0.1 and 0.3.
                area->isTrigger = true;

                auto* pad = scene.CreateGameObject("Capture area", &root->transform());
                auto* padRenderer = pad->AddComponent<engine::MeshRenderer>();
                padRenderer->mesh = art::OutpostPad(kCaptureRadius);
                padRenderer->sharedMaterial = assets.boardEdge;

                auto* outpost = root->AddComponent<PlayScene::Outpost>();
                outpost->meshRenderer = renderer;
                // Set by hand because the root has two colliders of this type; the outpost must
                // get the tower's, not the trigger.
                outpost->meshCollider = solid;

                // The owner's mark on the pad before the door, on the camera's side.
                auto* plate = scene.CreateGameObject("Owner mark", &root->transform());
                plate->transform().SetLocalPosition(engine::vec3(0.0f, 0.0f, -kMarkDistance));
                auto* plateRenderer = plate->AddComponent<engine::MeshRenderer>();
                // The plate has no mesh yet and stays undrawn; the OutpostMark below receives it
                // together with the six meshes to choose from.
                plateRenderer->SetEnabled(false);
                auto* mark = root->AddComponent<PlayScene::OutpostMark>();
                mark->outpost = outpost;
                mark->plate = plateRenderer;
                mark->marks = OwnerMarks();
                return root;
            }};
}

// Only something to look at: it has no collider and no behaviour, so whoever spawns it also has to
// move and remove it.
engine::Prefab Templates::MoveMark() {
    return {"Mark", [](engine::Scene& scene, engine::Transform* parent) {
                auto* root = scene.CreateGameObject("Mark", parent);
                auto* renderer = root->AddComponent<engine::MeshRenderer>();
                renderer->mesh = art::MoveMark();
                renderer->sharedMaterial = MatchAssets::Get().mark;
                return root;
            }};
}

}  // namespace scenes
