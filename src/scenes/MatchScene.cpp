#include "scenes/MatchScene.h"

#include "art/BoardCut.h"
#include "art/Shapes.h"
#include "bots/DifficultyBots.h"
#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "control/MinimapNavigation.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/EventSystem.h"
#include "mapgen/GenerateMapHexagon.h"
#include "mapgen/GenerateMapSquare.h"
#include "mapgen/GenerateMapTriangle.h"
#include "match/AllianceGroup.h"
#include "match/DifficultyBasedDomain.h"
#include "match/GameManager.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"
#include "scenes/BoardModel.h"
#include "scenes/MatchAssets.h"
#include "scenes/MatchHud.h"
#include "scenes/SaveNoticeWindow.h"
#include "scenes/Templates.h"
#include "scenes/UprightTemplate.h"
#include "widgets/Widgets.h"

namespace scenes {

using PlayScene::MapInfo;
namespace {

using engine::vec2;
using engine::vec3;

engine::GameObject* BuildBoard(engine::Scene& scene, const MapInfo& map, const art::BoardCut& cut,
                               const std::vector<vec2>& outline) {
    const auto& assets = MatchAssets::Get();
    const int boardLayer = engine::LayerMask::NameToLayer("GameBoard");
    auto* board = scene.CreateGameObject("Board");
    board->layer = boardLayer;
    auto* collider = board->AddComponent<engine::MeshCollider>();
    SetShape(*collider, *cut.board);

    BoardModel::Slab(scene, board->transform(), outline);
    // The rim under the board wears the difficulty's colour.
    engine::GameObject& domain = BoardModel::Rim(scene, board->transform(), map, outline)->gameObject();
    auto* difficulty = domain.AddComponent<PlayScene::DifficultyBasedDomain>();
    difficulty->domainEasy = assets.domain[0];
    difficulty->domainMedium = assets.domain[1];
    difficulty->domainHard = assets.domain[2];

    // Agents walk on the whole outline, bases included.
    std::vector<vec3> vertices = cut.whole->positions;
    std::vector<int> indices(cut.whole->indices.begin(), cut.whole->indices.end());
    scene.System<engine::NavWorld>().Build(vertices, indices);
    return board;
}

// Player control: the camera rig inside the map's bounds, and the input factory with its images and the
// HUD's deselect button.
std::shared_ptr<engine::Texture> SelectionImage(const std::string& name, bool circle, engine::vec4 colour) {
    return widgets::FlatTexture(name, colour, engine::vec4(glm::vec3(colour), 0.9f), circle);
}

void BuildPlayerControl(engine::Scene& scene, const MapInfo& map, PlayScene::GameManager& gm) {
    engine::Camera* camera = gm.mainCamera.get();
    if (!camera) return;
    auto* bounds = scene.CreateGameObject("Camera bounds");
    bounds->transform().SetPosition((map.boundsMin + map.boundsMax) * 0.5f);
    auto* box = bounds->AddComponent<engine::BoxCollider>();
    box->size = map.boundsMax - map.boundsMin;
    // Kept out of the physics world, so clicks and triggers never meet it; the rig asks it directly.
    box->SetEnabled(false);

    auto* listener = scene.CreateGameObject("Audio Listener", &camera->transform());
    listener->AddComponent<engine::AudioListener>();

    auto* rig = camera->gameObject().AddComponent<Controller::CameraController>();
    rig->camBounds = bounds;
    rig->audioListenerObject = listener;
    gm.cameraController = rig;

    // The minimap takes clicks and drags to move the camera, and shows the view's outline.
    engine::GameObject* minimap = scene.Find("Minimap");
    engine::GameObject* minimapCamera = scene.Find("Minimap Camera");
    if (minimap && minimapCamera) {
        auto* navigation = minimap->AddComponent<Controller::MinimapNavigation>();
        navigation->minimapCam = minimapCamera->GetComponent<engine::Camera>();
        navigation->rig = rig;
    }

    auto* input = scene.CreateGameObject("Input");
    if (!scene.FindObjectOfType<engine::EventSystem>()) input->AddComponent<engine::EventSystem>();
    auto* factory = input->AddComponent<Controller::InputFactory>();
    factory->gM = &gm;
    factory->selectionTexturePc = SelectionImage("Selection rectangle", false, engine::vec4(0.55f, 0.95f, 0.6f, 0.3f));
    factory->selectionTextureAndroid = SelectionImage("Selection circle", true, engine::vec4(0.55f, 0.95f, 0.6f, 0.3f));
    factory->doubleTapTexture = SelectionImage("Double tap circle", true, engine::vec4(1.0f, 1.0f, 1.0f, 0.3f));
    factory->deselectButton = MatchHud::BuildDeselectButton(scene);
    factory->trailTemplate = {"Trail", [](engine::Scene& s, engine::Transform* parent) {
                                  auto* root = s.CreateGameObject("Trail", parent);
                                  auto* trail = root->AddComponent<engine::TrailRenderer>();
                                  trail->time = 0.6f;
                                  trail->startWidth = 0.08f;
                                  trail->endWidth = 0.02f;
                                  trail->startColor = engine::vec4(0.75f, 1.0f, 0.8f, 0.9f);
                                  trail->endColor = engine::vec4(0.75f, 1.0f, 0.8f, 0.0f);
                                  trail->minVertexDistance = 0.05f;
                                  return root;
                              }};
}

engine::GameObject* BuildBase(engine::Scene& scene, PlayScene::Alliance alliance, const vec3& position,
                              const std::shared_ptr<engine::Mesh>& surface) {
    // The base's position is its group's spawn centre.
    auto* base = scene.CreateGameObject(std::string(PlayScene::AllianceName(alliance)) + " base");
    base->layer = engine::LayerMask::NameToLayer("GameBoard");
    base->transform().SetPosition(position);
    auto* collider = base->AddComponent<engine::MeshCollider>();
    SetShape(*collider, *surface);
    BoardModel::Pad(scene, base->transform(), alliance);
    return base;
}

// The board generator of the map's layout.
template <class Generator>
void AddGenerator(engine::GameObject& object, const MapInfo& map, PlayScene::GameManager* gm,
                  engine::GameObject* board) {
    auto* generator = object.AddComponent<Generator>();
    generator->numberOfOutposts = map.outposts;
    generator->gM = gm;
    generator->boardObject = board;
    generator->generateAroundCenter = map.aroundCenter;
}

}  // namespace

void MatchScene::Build(engine::Scene& scene, const MapInfo& map, std::shared_ptr<Shop::ShopDatabase> skins) {
    PlayScene::GameManager& gm = BuildMatch(
        scene, map, std::move(skins),
        [](engine::GameObject& o) -> PlayScene::GameManager& { return *o.AddComponent<PlayScene::GameManager>(); },
        [](engine::GameObject& o) -> PlayScene::AllianceGroup& { return *o.AddComponent<PlayScene::AllianceGroup>(); });
    MatchHud::Build(scene, gm);
    BuildPlayerControl(scene, map, gm);
    SaveNoticeWindow::Build(scene);
}

PlayScene::GameManager& MatchScene::BuildMatch(engine::Scene& scene, const MapInfo& map,
                                               std::shared_ptr<Shop::ShopDatabase> skins, const AddManager& addManager,
                                               const AddGroup& addGroup) {
    const auto& assets = MatchAssets::Get();
    using Global::StaticInformation;
    if (StaticInformation::freshSeedPerMatch) StaticInformation::matchSeed = engine::Random::FreshSeed();
    if (StaticInformation::matchSeed) engine::SeedRandomSources(*StaticInformation::matchSeed);

    auto* sun = scene.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(vec3(55.0f, -35.0f, 0.0f));
    sun->AddComponent<engine::Light>();

    const auto outline = BoardModel::Outline(map);
    const auto cut = art::CutBoard(outline, map.bases, BoardModel::kBaseClearance);
    auto* board = BuildBoard(scene, map, cut, outline);

    auto* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    cameraObject->transform().SetPosition(map.cameraOffset);
    cameraObject->transform().SetEulerAngles(map.cameraRotation);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = map.orthographicSize;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 60.0f;
    camera->backgroundColor = engine::vec4(0.16f, 0.22f, 0.30f, 1.0f);

    auto* managerObject = scene.CreateGameObject("GameManager");
    PlayScene::GameManager* gm = &addManager(*managerObject);
    gm->mainCamera = camera;
    // The triangle boards turn the outposts of odd cells about their forward axis: theirs points up.
    gm->outpostTemplate =
        map.layout == PlayScene::BoardShape::Triangle ? UprightTemplate(Templates::Outpost()) : Templates::Outpost();
    gm->neutralOutpostMaterial = assets.outpost[6];
    gm->grayMaterial = assets.base[6];
    gm->deathMaterial = assets.death;
    gm->markTemplate = Templates::MoveMark();
    gm->shopDatabase = std::move(skins);
    auto* marks = scene.CreateGameObject("Marks");
    marks->transform().SetPosition(vec3(0.0f, 5.01f, 0.0f));
    gm->markParent = &marks->transform();

    const auto colours = Global::StaticInformation::GetAllAlliances(map.alliances());
    for (size_t k = 0; k < colours.size(); ++k) {
        const auto alliance = colours[k];
        auto* base = BuildBase(scene, alliance, map.bases[k], cut.bases[k]);
        auto* groupObject = scene.CreateGameObject(std::string(PlayScene::AllianceName(alliance)) + " group");
        PlayScene::AllianceGroup* group = &addGroup(*groupObject);
        group->alliance = alliance;
        group->base = base;
        group->baseMaterial = assets.base[static_cast<int>(alliance)];
        group->outpostMaterial = assets.outpost[static_cast<int>(alliance)];
        group->gM = gm;
        group->botFactory = BotController::DifficultyBots::Get();
        gm->allianceGroups.push_back(group);
    }

    auto* generatorObject = scene.CreateGameObject("Outposts");
    switch (map.layout) {
        case PlayScene::BoardShape::Hexagon:
            AddGenerator<PlayScene::GenerateMapHexagon>(*generatorObject, map, gm, board);
            break;
        case PlayScene::BoardShape::Square:
            AddGenerator<PlayScene::GenerateMapSquare>(*generatorObject, map, gm, board);
            break;
        case PlayScene::BoardShape::Triangle:
            AddGenerator<PlayScene::GenerateMapTriangle>(*generatorObject, map, gm, board);
            break;
    }
    gm->iGenerateMapGO = generatorObject;
    return *gm;
}

}  // namespace scenes
