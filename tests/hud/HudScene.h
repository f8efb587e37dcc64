/*
 * Gives the HUD tests their scene, the templates that the match manager clones, and a fixture that
 * sets both up. The fixture resets the shared state, picks red as the player and has HudScene
 * build the objects and wire them to each other. Tests then put in pieces and outposts with
 * AddPiece and AddOutpost, which work only once the scene is built. Functions and constants
 * outside the classes are inline, so that several test files can include the header.
 */
#pragma once
// A small match scene for the HUD tests: a match camera, a minimap camera, a scaled canvas with the
// overlay controller and the minimap, a match manager with the overlay templates and three groups whose
// own behaviour is switched off, so that the tests decide who has pieces and when alliances fall.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/AudioDatabase.h"
#include "hud/MainCanvasController.h"
#include "hud/MinimapUIController.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"
#include "support/Headless.h"

namespace hudtest {

// Three clearly different group colours, so that a test can tell whose colour an element took; the
// gray goes into the manager's gray material.
inline const engine::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
inline const engine::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
inline const engine::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};
inline const engine::vec4 kGray{0.5f, 0.5f, 0.5f, 1.0f};

// A Prefab is a name and a function that builds the objects under a given parent. The function
// runs long after this call has returned, so it captures name and withFill by value. With withFill
// the slider also gets a Fill Area holding a Fill image, the part that can be coloured.
inline engine::Prefab SliderTemplate(const std::string& name, bool withFill) {
    return {name, [name, withFill](engine::Scene& s, engine::Transform* parent) {
                engine::GameObject* root = s.CreateGameObject(name, parent);
                engine::RectTransform::Of(*root)->sizeDelta = engine::vec2(160.0f, 20.0f);
                root->AddComponent<engine::Slider>();
                if (withFill) {
                    engine::GameObject* area = s.CreateGameObject("Fill Area", &root->transform());
                    engine::RectTransform::Of(*area);
                    engine::GameObject* fill = s.CreateGameObject("Fill", &area->transform());
                    engine::RectTransform::Of(*fill);
                    fill->AddComponent<engine::Image>();
                }
                root->SetActive(false);  // templates are authored hidden; the controller shows the clone
                return root;
            }};
}

// Unlike the slider and marker templates, this one is left active, so its clone shows without
// being switched on.
inline engine::Prefab TextTemplate() {
    return {"EliminationText", [](engine::Scene& s, engine::Transform* parent) {
                engine::GameObject* root = s.CreateGameObject("EliminationText", parent);
                engine::RectTransform::Of(*root)->sizeDelta = engine::vec2(600.0f, 50.0f);
                root->AddComponent<engine::Text>()->fontSize = 30.0f;
                return root;
            }};
}

inline engine::Prefab MarkerTemplate(const std::string& name) {
    return {name, [name](engine::Scene& s, engine::Transform* parent) {
                engine::GameObject* root = s.CreateGameObject(name, parent);
                engine::RectTransform::Of(*root)->sizeDelta = engine::vec2(6.0f, 6.0f);
                // Magenta is no group's colour, so a marker that was never recoloured stands out
                // from one that was.
                root->AddComponent<engine::Image>()->color = engine::vec4(1.0f, 0.0f, 1.0f, 1.0f);
                root->SetActive(false);
                return root;
            }};
}

// One second of silence: 8000 samples at 8000 a second. The name is what tells one clip from
// another.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::Create(name, 8000, 1, std::vector<float>(8000, 0.0f));
}

// Handles to the scene's parts, filled by the builder.
struct HudScene {
    // The raw pointers refer to objects that belong to the scene, so they hold only while it is
    // loaded. They are null until Build has run.
    PlayScene::GameManager* gM = nullptr;
    PlayScene::MainCanvasController* canvas = nullptr;
    PlayScene::MinimapUIController* minimap = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* minimapCamera = nullptr;
    engine::Transform* overlays = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    // Shared with the canvas controller, so a test can compare what was played with these very
    // clips.
    std::shared_ptr<Audio::AudioDatabase> sounds;
    std::map<PlayScene::Alliance, PlayScene::AllianceGroup*> groups;

    // Creates cameras, HUD, manager and groups in that order and sets the references between them
    // as soon as both ends exist. The canvas and the minimap come before the manager, so they get
    // their gM only at the end.
    void Build(engine::Scene& s) {
        engine::GameObject* cam = s.CreateGameObject("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        cam->transform().SetPosition(engine::vec3(0.0f, 0.0f, -10.0f));

        engine::GameObject* miniCam = s.CreateGameObject("Minimap Camera");
        minimapCamera = miniCam->AddComponent<engine::Camera>();
        minimapCamera->orthographic = true;
        minimapCamera->orthographicSize = 8.0f;
        // Placed 20 above the origin and turned a quarter turn about x, so it views the board
        // along the vertical axis. The main camera stands 10 back along z and is not turned.
        miniCam->transform().SetPosition(engine::vec3(0.0f, 20.0f, 0.0f));
        miniCam->transform().SetEulerAngles(engine::vec3(90.0f, 0.0f, 0.0f));

        engine::GameObject* hud = s.CreateGameObject("HUD");
        hud->AddComponent<engine::Canvas>();
        hud->AddComponent<engine::CanvasScaler>();
        engine::RectTransform::Of(*hud);
        // Off, so that a playing source means the controller started a sound.
        hud->AddComponent<engine::AudioSource>()->playOnAwake = false;
        canvas = hud->AddComponent<PlayScene::MainCanvasController>();
        engine::GameObject* overlayParent = s.CreateGameObject("Overlays", &hud->transform());
        engine::RectTransform::Of(*overlayParent);
        overlays = &overlayParent->transform();
        settingsPanel = s.CreateGameObject("SettingsPanel", &hud->transform());
        engine::RectTransform::Of(*settingsPanel);
        // Starts closed; a test that needs the panel open has to activate it.
        settingsPanel->SetActive(false);
        engine::GameObject* mini = s.CreateGameObject("Minimap", &hud->transform());
        engine::RectTransform::Of(*mini);
        minimap = mini->AddComponent<PlayScene::MinimapUIController>();

        engine::GameObject* manager = s.CreateGameObject("GameManager");
        gM = manager->AddComponent<PlayScene::GameManager>();
        gM->mainCamera = camera;
        // The health bar is built without a fill image and the invasion slider with one, so the
        // two kinds of template are both in use.
        gM->healthBarTemplate = SliderTemplate("HealthBar", false);
        gM->invasionSliderTemplate = SliderTemplate("InvasionSlider", true);
        gM->eliminationTextTemplate = TextTemplate();
        gM->minimapPieceIndicatorTemplate = MarkerTemplate("PieceIndicator");
        gM->minimapOutpostIndicatorTemplate = MarkerTemplate("OutpostIndicator");
        gM->grayMaterial = std::make_shared<engine::Material>("Gray", engine::ShaderKind::Lit, kGray);
        // Both listeners are added while the scene is being built, before a test can make the
        // manager raise anything. Without this, its events would not reach the canvas or the
        // minimap.
        gM->events.Listen(*canvas);
        gM->events.Listen(*minimap);

        // A list, not a map, so the groups are created and added to the manager in the order red,
        // blue, green.
        const std::vector<std::pair<PlayScene::Alliance, engine::vec4>> colours = {
            {PlayScene::Alliance::Red, kRed}, {PlayScene::Alliance::Blue, kBlue}, {PlayScene::Alliance::Green, kGreen}};
        for (const auto& [alliance, colour] : colours) {
            engine::GameObject* go = s.CreateGameObject(PlayScene::AllianceName(alliance));
            auto* group = go->AddComponent<PlayScene::AllianceGroup>();
            group->alliance = alliance;
            // The link is made in both directions: the group knows its manager, and the manager
            // lists the group a few lines below.
            group->gM = gM;
            group->baseMaterial = std::make_shared<engine::Material>("Base", engine::ShaderKind::Lit, colour);
            group->SetEnabled(false);  // no spawning: the tests place the pieces
            gM->allianceGroups.push_back(group);
            groups[alliance] = group;
        }

        sounds = std::make_shared<Audio::AudioDatabase>();
        // Each colour has its own clip, including yellow, purple and turquoise, which have no
        // group in this scene.
        sounds->redEliminated = Clip("red");
        sounds->blueEliminated = Clip("blue");
        sounds->greenEliminated = Clip("green");
        sounds->yellowEliminated = Clip("yellow");
        sounds->purpleEliminated = Clip("purple");
        sounds->turquoiseEliminated = Clip("turquoise");

        canvas->gM = gM;
        canvas->settingsPanel = settingsPanel;
        canvas->audioDatabase = sounds;
        canvas->uiSpawnElementsParent = overlays;
        minimap->gM = gM;
        minimap->minimapCam = minimapCamera;
    }

    // A piece of the group at a board position; its own behaviour is off, its health is ours to set.
    PlayScene::Piece* AddPiece(PlayScene::Alliance alliance, engine::vec3 position) {
        // Throws for an alliance without a group, which is any but red, blue and green, and for
        // all of them before Build has run.
        PlayScene::AllianceGroup* group = groups.at(alliance);
        engine::GameObject* go = group->scene().CreateGameObject("Piece", &group->transform());
        go->transform().SetPosition(position);
        auto* piece = go->AddComponent<PlayScene::Piece>();
        piece->alliance = alliance;
        piece->SetEnabled(false);
        // Entered in the group's list by hand, since the piece's own behaviour is off. This list
        // makes the group count as having pieces, so a test that removes a piece must keep it in
        // step.
        group->_allPieces.push_back(piece);
        return piece;
    }

    // Stands at the top of the scene under no group, and gets no alliance here; a test that needs
    // an owner sets it.
    PlayScene::Outpost* AddOutpost(engine::vec3 position) {
        engine::GameObject* go = gM->scene().CreateGameObject("Outpost");
        go->transform().SetPosition(position);
        auto* outpost = go->AddComponent<PlayScene::Outpost>();
        outpost->gM = gM;
        outpost->SetEnabled(false);
        return outpost;
    }
};

// Builds the scene (named like a match scene) before each test.
class HudFixture : public ::testing::Test {
protected:
    // The screen size is fixed when the harness is made, before SetUp, so a derived fixture that
    // needs another size passes it here.
    explicit HudFixture(engine::vec2 screen = engine::vec2(800.0f, 450.0f)) : h(screen) {}

    void SetUp() override {
        // The reset comes first, or it would wipe the player's colour, and both come before the
        // build so that the scene's components find red as the player.
        Global::StaticInformation::Reset();
        Global::StaticInformation::playerColor = PlayScene::Alliance::Red;
        h.Build([this](engine::Scene& s) { hud.Build(s); }, "Map0");
    }
    // The values are static, so without this the red player would carry over into the next test.
    void TearDown() override { Global::StaticInformation::Reset(); }

    // Members are destroyed in reverse order, so the handles in hud go before the harness that
    // runs the scene.
    support::Headless h;
    HudScene hud;
};

}  // namespace hudtest
