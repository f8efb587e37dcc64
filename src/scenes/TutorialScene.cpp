#include "scenes/TutorialScene.h"

#include <array>
#include <vector>

#include "art/BoardCut.h"
#include "bots/BotController.h"
#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "hud/PauseControl.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"
#include "scenes/BoardModel.h"
#include "scenes/MatchAssets.h"
#include "scenes/MatchHud.h"
#include "scenes/PlayerControl.h"
#include "scenes/SaveNoticeWindow.h"
#include "scenes/Templates.h"
#include "scenes/TutorialLesson.h"
#include "scenes/TutorialPanels.h"
#include "tutorial/GenerateMapTutorial.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialAllianceGroup.h"
#include "tutorial/TutorialController.h"

namespace scenes {
namespace {

using engine::vec2;
using engine::vec3;
using PlayScene::Alliance;

// The board runs along the camera's view, from the red base and the lesson's outpost at its far end to the
// middle of the zoomed-out view, so that the overview shows all of it above the lesson's cards. A convex
// hexagon, corners in the winding the board cut expects.
const std::vector<vec2> kOutline{{-12.57f, -6.15f}, {-2.97f, -8.81f}, {3.84f, 1.67f},
                                 {-2.77f, 8.94f},   {-10.36f, 8.27f}, {-15.59f, 0.22f}};
// The camera starts zoomed in on the red base, seen from its near side, from this offset.
constexpr vec3 kCameraOffset{14.869f, 10.0f, -9.057f};
// Only a pinch pans the camera here; it keeps within the lesson's views.
constexpr vec3 kBoundsMin{-4.0f, 0.0f, -16.0f};
constexpr vec3 kBoundsMax{16.0f, 30.0f, 2.0f};
// The minimap camera looks down on the board's middle.
constexpr vec3 kBoardMiddle{-6.19f, 0.0f, 0.55f};
constexpr float kMinimapSize = 10.5f;

// The player's four: the first is the piece the lesson sends onto the outpost. The others stand far enough
// from the enemy's place on the outpost (more than the 2 at which pieces fight on their own) to wait for
// the player's order.
constexpr std::array<vec3, 4> kRedPieces{vec3(-11.11f, 0.0f, 3.99f), vec3(-11.83f, 0.0f, 3.62f),
                                         vec3(-11.41f, 0.0f, 3.16f), vec3(-11.62f, 0.0f, 4.02f)};
// More outposts for free play, away from the lesson's.
constexpr std::array<vec3, 2> kMoreOutposts{vec3(-10.25f, 0.0f, -3.49f), vec3(-0.06f, 0.0f, 3.01f)};
// A sturdy practice enemy that hits softly: three pieces beat it quickly, one alone takes a while.
constexpr float kEnemyHealth = 400.0f;
constexpr float kEnemyDamage = 4.0f;

engine::Camera* BuildCamera(engine::Scene& s) {
    auto* object = s.CreateGameObject("Main Camera");
    object->tag = engine::Camera::kMainCameraTag;
    // An offset from the player's base: the match manager adds the base's position.
    object->transform().SetPosition(kCameraOffset);
    object->transform().SetEulerAngles(TutorialScene::kCameraEuler);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = TutorialScene::kStartSize;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 60.0f;
    camera->backgroundColor = engine::vec4(0.16f, 0.22f, 0.30f, 1.0f);
    return camera;
}

Tutorial::TutorialAllianceGroup& BuildGroup(engine::Scene& s, PlayScene::GameManager& gm, Alliance alliance,
                                            const vec3& at, const std::shared_ptr<engine::Mesh>& surface) {
    const auto& assets = MatchAssets::Get();
    auto* object = s.CreateGameObject(std::string(PlayScene::AllianceName(alliance)) + " group");
    auto* group = object->AddComponent<Tutorial::TutorialAllianceGroup>();
    group->alliance = alliance;
    group->base = BoardModel::Base(s, alliance, at, surface);
    group->baseMaterial = assets.base[static_cast<int>(alliance)];
    group->outpostMaterial = assets.outpost[static_cast<int>(alliance)];
    group->gM = &gm;
    gm.allianceGroups.push_back(group);
    return *group;
}

PlayScene::Piece& PlacePiece(PlayScene::AllianceGroup& group, const engine::Prefab& skin, const vec3& at,
                             const vec3& facing, const char* layer) {
    engine::GameObject* object =
        engine::Instantiate(skin, at, engine::math::LookRotation(facing - at), &group.transform());
    object->layer = engine::LayerMask::NameToLayer(layer);
    auto* piece = object->GetComponent<PlayScene::Piece>();
    piece->SetAlliance(group.alliance);
    return *piece;
}

}  // namespace

void TutorialScene::Build(engine::Scene& s, std::shared_ptr<Shop::ShopDatabase> skins) {
    const auto& assets = MatchAssets::Get();
    // The practice is authored for red; the map selection asks for a colour again before any match.
    Global::StaticInformation::playerColor = Alliance::Red;
    const bool touch = Controller::InputFactory::UsesTouch();
    // Opened straight (from the command line), the lesson still begins at its own first panel.
    if (Global::StaticInformation::tutorialIndex < TutorialLesson::kFirstStep)
        Global::StaticInformation::tutorialIndex = TutorialLesson::kFirstStep;

    // The lesson comes first, so that its first frame (which takes the deselect button away for the run)
    // runs before the settings panel shows the setting.
    auto* lesson = s.CreateGameObject("Lesson")->AddComponent<Tutorial::TutorialController>();

    auto* sun = s.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(vec3(55.0f, -35.0f, 0.0f));
    sun->AddComponent<engine::Light>();

    const std::vector<vec3> bases{kRedBase, kBlueBase};
    const auto cut = art::CutBoard(kOutline, bases, BoardModel::kBaseClearance);
    BoardModel::Board(s, cut, kOutline);
    engine::Camera* camera = BuildCamera(s);

    auto* managerObject = s.CreateGameObject("GameManager");
    auto* gm = managerObject->AddComponent<Tutorial::TutorialGameManager>();
    gm->mainCamera = camera;
    gm->neutralOutpostMaterial = assets.outpost[6];
    gm->grayMaterial = assets.base[6];
    gm->deathMaterial = assets.death;
    gm->markTemplate = Templates::MoveMark();
    auto* marks = s.CreateGameObject("Marks");
    marks->transform().SetPosition(vec3(0.0f, 5.01f, 0.0f));
    gm->markParent = &marks->transform();

    // The lesson's outpost and two more, authored under the generator.
    auto* generatorObject = s.CreateGameObject("Outposts");
    auto* generator = generatorObject->AddComponent<Tutorial::GenerateMapTutorial>();
    generator->gM = gm;
    gm->iGenerateMapGO = generatorObject;
    engine::GameObject* outpost =
        engine::Instantiate(Templates::Outpost(), kOutpost, engine::quat(1, 0, 0, 0), &generatorObject->transform());
    for (const vec3& at : kMoreOutposts)
        engine::Instantiate(Templates::Outpost(), at, engine::quat(1, 0, 0, 0), &generatorObject->transform());

    auto& red = BuildGroup(s, *gm, Alliance::Red, kRedBase, cut.bases[0]);
    auto& blue = BuildGroup(s, *gm, Alliance::Blue, kBlueBase, cut.bases[1]);
    const engine::Prefab redSkin = skins->GetEquippedPieceTemplate();
    std::vector<PlayScene::Piece*> redPieces;
    for (const vec3& at : kRedPieces) redPieces.push_back(&PlacePiece(red, redSkin, at, kOutpost, "PlayerPieces"));
    // Only the lesson's piece can be clicked until free play.
    for (size_t k = 1; k < redPieces.size(); ++k) redPieces[k]->GetComponent<engine::Collider>()->SetEnabled(false);

    const Shop::ShopItem* plain = skins->Find(Global::StaticInformation::DefaultSkinCode());
    PlayScene::Piece& enemy =
        PlacePiece(blue, plain ? plain->pieceTemplate : redSkin, kBlueBase, kOutpost, "EnemyPieces");
    enemy.maxHealth = kEnemyHealth;
    enemy.attackDamage = kEnemyDamage;
    // Asleep on its base until the lesson brings it onto the outpost; it shows all the same.
    enemy.gameObject().AddComponent<BotController::BotController>()->SetEnabled(false);
    enemy.SetEnabled(false);
    enemy.GetComponent<engine::NavAgent>()->SetEnabled(false);
    enemy.GetComponent<engine::Collider>()->SetEnabled(false);

    MatchHud::Build(s, *gm, /*matchBar=*/false);
    // One of the lesson's steps is taken in the settings window: the practice match goes on while it is open.
    if (auto* pause = s.FindObjectOfType<PlayScene::PauseControl>()) pause->pausesWithSettings = false;
    if (engine::GameObject* minimap = s.Find("Minimap Camera")) {
        minimap->transform().SetPosition(vec3(kBoardMiddle.x, 30.0f, kBoardMiddle.z));
        minimap->GetComponent<engine::Camera>()->orthographicSize = kMinimapSize;
    }
    PlayerControl::CameraRig(s, *gm, kBoundsMin, kBoundsMax);

    const PlayerControl looks = PlayerControl::Looks();
    lesson->gm = gm;
    lesson->playerPiece = redPieces.front();
    lesson->bluePiece = &enemy.gameObject();
    lesson->selectionTexturePc = looks.selectionPc;
    lesson->selectionTextureAndroid = looks.selectionAndroid;
    lesson->doubleTapTexture = looks.doubleTap;
    lesson->trailTemplate = looks.trail;
    lesson->deselectButton = MatchHud::BuildDeselectButton(s);

    Tutorial::TutorialManager& panels = TutorialPanels::Canvas(s);
    TutorialLesson::Build(s, panels, *lesson,
                          {camera, &redPieces.front()->transform(), &outpost->transform(), &enemy.transform()}, touch);
    SaveNoticeWindow::Build(s);
}

}  // namespace scenes
