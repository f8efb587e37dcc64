/*
 * Assembles a playable match scene from a map's description. MatchScene::Build has BuildMatch set
 * up the board, camera, manager and groups, lays the HUD over them, then wires the player's
 * control and last the replay. That order counts: the later steps find HUD objects by name in the
 * scene and leave out their part when a name is not found. The one GameManager that BuildMatch
 * returns is passed through all of these steps and ties them together.
 */
#include "scenes/MatchScene.h"

#include "art/BoardCut.h"
#include "art/Shapes.h"
#include "bots/DifficultyBots.h"
#include "control/CameraController.h"
#include "control/ControlGroups.h"
#include "control/GroupStrip.h"
#include "control/InputFactory.h"
#include "bots/Autoplay.h"
#include "control/MatchReplay.h"
#include "control/ReplaySession.h"
#include "control/MinimapNavigation.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/MainCanvasController.h"
#include "hud/SaveNoticePanel.h"
#include "hud/SettingsPanel.h"
#include "progress/Replay.h"
#include "mapgen/GenerateMapHexagon.h"
#include "mapgen/GenerateMapSquare.h"
#include "mapgen/GenerateMapTriangle.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"
#include "scenes/BoardModel.h"
#include "scenes/MatchAssets.h"
#include "scenes/GroupStripBuilder.h"
#include "scenes/HelpWindow.h"
#include "scenes/MatchHud.h"
#include "scenes/SaveNoticeWindow.h"
#include "scenes/PlayerControl.h"
#include "scenes/Templates.h"
#include "scenes/UprightTemplate.h"
#include "widgets/Widgets.h"

namespace scenes {

using PlayScene::MapInfo;
namespace {

using engine::vec2;
using engine::vec3;

// Player control: the camera rig over the board, the input factory with its images and the HUD's deselect
// button, the control groups with their strip, and the controls overlay (which the settings window opens too).
void BuildPlayerControl(engine::Scene& scene, const MapInfo& map, PlayScene::GameManager& gm) {
    // Null when the manager has no main camera. The return then also leaves out the input, the
    // control groups and the controls overlay, as all of them are built further down.
    Controller::CameraController* rig = PlayerControl::CameraRig(scene, gm);
    if (!rig) return;
    rig->board = Controller::BoardFraming(BoardModel::Outline(map), map.beyondBoard);
    // The first view shows every base clear of the HUD's corners and of the match bar.
    rig->startMarks = map.bases;
    rig->startMarkRadius = BoardModel::kBaseRadius;
    // A name that is not found is skipped, so a HUD built without its match bar needs no case of
    // its own here.
    for (const char* corner : {"Minimap", "SettingsButton", "PauseButton", "SpeedButton", "MatchBar"})
        if (engine::GameObject* widget = scene.Find(corner)) rig->hudCorners.push_back(widget);
    // The minimap takes clicks and drags to move the camera, and shows the view's outline.
    engine::GameObject* minimap = scene.Find("Minimap");
    engine::GameObject* minimapCamera = scene.Find("Minimap Camera");
    // Both are needed: the component sits on the minimap's widget but works through the camera
    // that draws its picture.
    if (minimap && minimapCamera) {
        auto* navigation = minimap->AddComponent<Controller::MinimapNavigation>();
        navigation->minimapCam = minimapCamera->GetComponent<engine::Camera>();
        navigation->rig = rig;
    }

    const PlayerControl looks = PlayerControl::Looks();
    auto* input = scene.CreateGameObject("Input");
    auto* factory = input->AddComponent<Controller::InputFactory>();
    factory->gM = &gm;
    factory->selectionTexturePc = looks.selectionPc;
    factory->selectionTextureAndroid = looks.selectionAndroid;
    factory->doubleTapTexture = looks.doubleTap;
    // Needs the HUD canvas, so MatchHud::Build must have run. The control groups below take this
    // same button from the factory, so both act on one object.
    factory->deselectButton = MatchHud::BuildDeselectButton(scene);
    factory->trailTemplate = looks.trail;

    auto* groups = input->AddComponent<Controller::ControlGroups>();
    groups->gM = &gm;
    groups->deselectButton = factory->deselectButton;
    // Asked once, so that the strip, the framing of the first view and the controls overlay agree
    // on the kind of input.
    const bool touch = Controller::InputFactory::UsesTouch();
    if (engine::GameObject* hud = scene.Find("HUD")) {
        Controller::GroupStrip* strip = GroupStripBuilder::Build(scene, *hud, *groups, touch);
        // By touch the strip is there from the start, and the first view keeps the bases clear of it too.
        if (strip && touch) rig->hudCorners.push_back(&strip->gameObject());
    }
    HelpWindow::Build(scene, touch, scene.FindObjectOfType<PlayScene::SettingsPanel>());
}

// The match's replay: recorded as it is played, and its label for when it is watched.
void BuildReplay(engine::Scene& scene, PlayScene::GameManager& gm) {
    auto* replay = scene.CreateGameObject("Replay")->AddComponent<Controller::MatchReplay>();
    replay->gM = &gm;
    if (engine::GameObject* hud = scene.Find("HUD")) {
        engine::Text* label = widgets::Label(scene, "ReplayLabel", &hud->transform(), vec2(0.5f, 1.0f),
                                             vec2(0.0f, -22.0f), vec2(160.0f, 30.0f), "Replay", 22.0f);
        // Hidden from the start, and handed to the replay as an object so that it can be switched
        // on as a whole.
        label->gameObject().SetActive(false);
        replay->label = &label->gameObject();
    }
    gm.events.Listen(*replay);
    // A replay of a match the player's bot played has it play again.
    if (const auto watched = Controller::ReplaySession::last();
        Controller::ReplaySession::watching() && watched && watched->autoplay)
        replay->gameObject().AddComponent<BotController::Autoplay>()->gM = &gm;
}

// The board generator of the map's layout.
template <class Generator>
void AddGenerator(engine::GameObject& object, const MapInfo& map, PlayScene::GameManager* gm,
                  engine::GameObject* board) {
    // Each generator type put in here must have these four fields under these names. The type is
    // chosen by the switch at the end of BuildMatch.
    auto* generator = object.AddComponent<Generator>();
    generator->numberOfOutposts = map.outposts;
    generator->gM = gm;
    generator->boardObject = board;
    generator->generateAroundCenter = map.aroundCenter;
}

}  // namespace

void MatchScene::Build(engine::Scene& scene, const MapInfo& map, std::shared_ptr<Shop::ShopDatabase> skins) {
    // The two functions pick the ordinary manager and group classes. The skins are moved on, so
    // the pointer is empty in this function from here on.
    PlayScene::GameManager& gm = BuildMatch(
        scene, map, std::move(skins),
        [](engine::GameObject& o) -> PlayScene::GameManager& { return *o.AddComponent<PlayScene::GameManager>(); },
        [](engine::GameObject& o) -> PlayScene::AllianceGroup& { return *o.AddComponent<PlayScene::AllianceGroup>(); });
    PlayScene::MainCanvasController& overlays = MatchHud::Build(scene, gm);
    BuildPlayerControl(scene, map, gm);
    // A notice across the top is an open panel too: the banners keep off it.
    Global::SaveNoticePanel& notice = SaveNoticeWindow::Build(scene);
    if (notice.window) overlays.keepClear.push_back(engine::RectTransform::Of(*notice.window));
    BuildReplay(scene, gm);
}

// Each step hands its results to later ones: the cut board gives the bases their pieces, the
// camera goes to the manager, and the manager goes to the groups and the generator. Both functions
// return references, so they must have added a component to the object they are given.
PlayScene::GameManager& MatchScene::BuildMatch(engine::Scene& scene, const MapInfo& map,
                                               std::shared_ptr<Shop::ShopDatabase> skins, const AddManager& addManager,
                                               const AddGroup& addGroup) {
    const auto& assets = MatchAssets::Get();
    using Global::StaticInformation;
    // A fresh seed overwrites the stored one, so matchSeed afterwards tells which seed this match
    // runs on. Without the flag a seed set beforehand is used again, and with no seed at all the
    // random sources are left as they are. This stays ahead of the building steps, so that
    // whatever they draw at random follows the seed too.
    if (StaticInformation::freshSeedPerMatch) StaticInformation::matchSeed = engine::Random::FreshSeed();
    if (StaticInformation::matchSeed) engine::SeedRandomSources(*StaticInformation::matchSeed);

    auto* sun = scene.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(vec3(55.0f, -35.0f, 0.0f));
    sun->AddComponent<engine::Light>();

    const auto outline = BoardModel::Outline(map);
    // The cut has one entry per base in the order of map.bases, which the loop over the colours
    // relies on.
    const auto cut = art::CutBoard(outline, map.bases, BoardModel::kBaseClearance);
    auto* board = BoardModel::Board(scene, cut, outline);

    auto* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    cameraObject->transform().SetPosition(map.cameraOffset);
    cameraObject->transform().SetEulerAngles(map.cameraRotation);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = map.orthographicSize;
    // The clip planes are fixed while the camera's place comes from the map, so a map must put its
    // camera where the whole board lies between 0.1 and 60 units ahead of it.
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 60.0f;
    camera->backgroundColor = engine::vec4(0.16f, 0.22f, 0.30f, 1.0f);

    auto* managerObject = scene.CreateGameObject("GameManager");
    PlayScene::GameManager* gm = &addManager(*managerObject);
    // PlayerControl::CameraRig takes the camera from this field, so without it the match gets no
    // player control.
    gm->mainCamera = camera;
    // The triangle boards turn the outposts of odd cells about their forward axis: theirs points up.
    gm->outpostTemplate =
        map.layout == PlayScene::BoardShape::Triangle ? UprightTemplate(Templates::Outpost()) : Templates::Outpost();
    // Entry 6 is the neutral look. The groups below pick theirs from the same arrays by alliance
    // value, so the order of the arrays and the numbers of the alliances must be kept in step.
    gm->neutralOutpostMaterial = assets.outpost[6];
    gm->grayMaterial = assets.base[6];
    gm->deathMaterial = assets.death;
    gm->markTemplate = Templates::MoveMark();
    gm->shopDatabase = std::move(skins);
    auto* marks = scene.CreateGameObject("Marks");
    marks->transform().SetPosition(vec3(0.0f, 5.01f, 0.0f));
    gm->markParent = &marks->transform();

    // Colours, bases and cut pieces are matched by position: with three colours, k runs from 0 to
    // 2 and uses bases[0] to bases[2]. The map must therefore list at least as many bases as there
    // are colours. The groups enter the manager's list in this order too.
    const auto colours = Global::StaticInformation::GetAllAlliances(map.alliances());
    for (size_t k = 0; k < colours.size(); ++k) {
        const auto alliance = colours[k];
        auto* base = BoardModel::Base(scene, alliance, map.bases[k], cut.bases[k]);
        auto* groupObject = scene.CreateGameObject(std::string(PlayScene::AllianceName(alliance)) + " group");
        PlayScene::AllianceGroup* group = &addGroup(*groupObject);
        group->alliance = alliance;
        group->base = base;
        // Indexed by the colour's own value, not by k: if the second colour had the value 4, it
        // would stand on bases[1] but wear base[4].
        group->baseMaterial = assets.base[static_cast<int>(alliance)];
        group->outpostMaterial = assets.outpost[static_cast<int>(alliance)];
        group->gM = gm;
        group->botFactory = BotController::DifficultyBots::Get();
        gm->allianceGroups.push_back(group);
    }

    auto* generatorObject = scene.CreateGameObject("Outposts");
    // There is no default case: a new board shape needs its own line here, or the object handed to
    // the manager below carries no generator. The choice of outpost template above depends on the
    // shape as well.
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
    // The manager gets the object rather than the component, because the component's type differs
    // with the layout.
    gm->iGenerateMapGO = generatorObject;
    return *gm;
}

}  // namespace scenes
