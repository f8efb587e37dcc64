#include "scenes/MatchHud.h"

#include "art/Palette.h"
#include "art/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/AudioDatabase.h"
#include "hud/GameOverCanvas.h"
#include "hud/MainCanvasController.h"
#include "hud/MinimapUIController.h"
#include "match/GameManager.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;

// A widget object under `parent`, anchored at `anchor` with its pivot there, offset and sized in canvas units.
RectTransform* Widget(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 anchor,
                      vec2 position, vec2 size) {
    auto* object = scene.CreateGameObject(name, parent);
    auto* rect = RectTransform::Of(*object);
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return rect;
}

// Fills its parent completely.
RectTransform* Stretch(engine::Scene& scene, const std::string& name, engine::Transform* parent) {
    auto* rect = Widget(scene, name, parent, vec2(0.5f), vec2(0.0f), vec2(0.0f));
    rect->anchorMin = vec2(0.0f);
    rect->anchorMax = vec2(1.0f);
    return rect;
}

engine::Text* Label(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 anchor,
                    vec2 position, vec2 size, const std::string& text, float fontSize) {
    auto* t = Widget(scene, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = vec4(1.0f);
    t->outlineColor = vec4(0.05f, 0.05f, 0.08f, 1.0f);
    t->outlineWidth = 0.25f;
    t->raycastTarget = false;
    return t;
}

// A bar: a dark background, a fill area whose "Fill" image the slider stretches, no handle.
engine::Prefab SliderTemplate(const std::string& name, vec2 size, vec4 fill) {
    return {name, [=](engine::Scene& s, engine::Transform* parent) {
                auto* root = s.CreateGameObject(name, parent);
                auto* rect = RectTransform::Of(*root);
                rect->sizeDelta = size;
                auto* back = Stretch(s, "Background", &root->transform())->gameObject().AddComponent<engine::Image>();
                back->color = vec4(0.08f, 0.08f, 0.1f, 0.75f);
                back->raycastTarget = false;
                auto* area = Stretch(s, "Fill Area", &root->transform());
                auto* fillRect = Stretch(s, "Fill", &area->transform());
                auto* image = fillRect->gameObject().AddComponent<engine::Image>();
                image->color = fill;
                image->raycastTarget = false;
                auto* slider = root->AddComponent<engine::Slider>();
                slider->interactable = false;
                slider->fillRect = fillRect;
                root->SetActive(false);  // authored hidden; the controller shows each clone
                return root;
            }};
}

engine::Prefab MarkerTemplate(const std::string& name, float size, float degrees) {
    return {name, [=](engine::Scene& s, engine::Transform* parent) {
                auto* root = s.CreateGameObject(name, parent);
                RectTransform::Of(*root)->sizeDelta = vec2(size);
                root->transform().SetLocalEulerAngles(vec3(0.0f, 0.0f, degrees));
                auto* image = root->AddComponent<engine::Image>();
                image->raycastTarget = false;
                root->SetActive(false);
                return root;
            }};
}

engine::Prefab EliminationTextTemplate() {
    return {"EliminationText", [](engine::Scene& s, engine::Transform* parent) {
                auto* root = s.CreateGameObject("EliminationText", parent);
                RectTransform::Of(*root)->sizeDelta = vec2(600.0f, 50.0f);
                auto* text = root->AddComponent<engine::Text>();
                text->fontSize = 30.0f;
                text->color = vec4(1.0f);
                text->outlineColor = vec4(0.05f, 0.05f, 0.08f, 1.0f);
                text->outlineWidth = 0.3f;
                text->raycastTarget = false;
                return root;
            }};
}

std::shared_ptr<Audio::AudioDatabase> EliminationSounds() {
    static const auto sounds = [] {
        auto db = std::make_shared<Audio::AudioDatabase>();
        db->redEliminated = art::sounds::Elimination(0);
        db->blueEliminated = art::sounds::Elimination(1);
        db->greenEliminated = art::sounds::Elimination(2);
        db->yellowEliminated = art::sounds::Elimination(3);
        db->purpleEliminated = art::sounds::Elimination(4);
        db->turquoiseEliminated = art::sounds::Elimination(5);
        return db;
    }();
    return sounds;
}

engine::Button* MenuButton(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 position,
                           const std::string& label) {
    auto* rect = Widget(s, name, parent, vec2(0.5f), position, vec2(150.0f, 40.0f));
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    auto* text = Label(s, "Text", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(150.0f, 40.0f), label, 20.0f);
    text->color = vec4(0.1f, 0.1f, 0.14f, 1.0f);
    text->outlineWidth = 0.0f;
    return button;
}

void BuildGameOver(engine::Scene& s, PlayScene::GameManager& gm, engine::PostProcessVolume* volume) {
    auto* root = s.CreateGameObject("GameOverCanvas");
    root->AddComponent<engine::Canvas>()->sortingOrder = 10;
    root->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*root);
    auto* shade = Stretch(s, "Shade", &root->transform())->gameObject().AddComponent<engine::Image>();
    shade->color = vec4(0.0f, 0.0f, 0.0f, 0.35f);

    auto* canvas = root->AddComponent<Global::GameOverCanvas>();
    auto* win = root->AddComponent<engine::AudioSource>();
    win->clip = art::sounds::Win();
    win->playOnAwake = false;
    auto* lost = root->AddComponent<engine::AudioSource>();
    lost->clip = art::sounds::Loss();
    lost->playOnAwake = false;

    canvas->gameOverText = Label(s, "Title", &root->transform(), vec2(0.5f), vec2(0.0f, 90.0f), vec2(600.0f, 80.0f), "", 56.0f);
    canvas->coinsText = Label(s, "Coins", &root->transform(), vec2(0.5f), vec2(20.0f, 15.0f), vec2(200.0f, 40.0f), "", 32.0f);
    auto* coin = Widget(s, "CoinIcon", &root->transform(), vec2(0.5f), vec2(-50.0f, 15.0f), vec2(30.0f, 30.0f));
    auto* coinImage = coin->gameObject().AddComponent<engine::Image>();
    coinImage->color = vec4(0.98f, 0.80f, 0.20f, 1.0f);
    coinImage->SetEnabled(false);
    canvas->coinsImage = coinImage;
    auto* rain = Stretch(s, "RainingCoins", &root->transform());
    rain->gameObject().SetActive(false);
    canvas->rainingCoinsCanvas = &rain->gameObject();
    canvas->audioWin = win;
    canvas->audioLost = lost;
    canvas->volume = volume;
    canvas->winProfile = std::make_shared<engine::PostProcessProfile>();
    canvas->winProfile->name = "win";
    canvas->winProfile->colorGrading = {true, 0.2f, 5.0f, 10.0f, 25.0f, vec4(1.0f, 0.97f, 0.88f, 1.0f)};
    canvas->loseProfile = std::make_shared<engine::PostProcessProfile>();
    canvas->loseProfile->name = "lose";
    canvas->loseProfile->colorGrading = {true, -0.3f, -5.0f, 10.0f, -80.0f, vec4(0.9f, 0.92f, 1.0f, 1.0f)};
    canvas->loseProfile->vignette = {true, vec4(0.0f, 0.0f, 0.0f, 1.0f), vec2(0.5f), 0.45f, 0.4f};
    auto* menu = MenuButton(s, "Menu", &root->transform(), vec2(-90.0f, -70.0f), "Menu");
    menu->onClick.AddListener([canvas] { canvas->Menu(); });
    auto* reload = MenuButton(s, "TryAgain", &root->transform(), vec2(90.0f, -70.0f), "Play again");
    reload->onClick.AddListener([canvas] { canvas->Reload(); });
    canvas->tryAgainButton = reload;
    root->SetActive(false);  // hidden until the match is decided
    gm.gameOverCanvas = canvas;
}

}  // namespace

void MatchHud::Build(engine::Scene& s, PlayScene::GameManager& gm) {
    auto* volumeObject = s.CreateGameObject("Post-processing");
    auto* volume = volumeObject->AddComponent<engine::PostProcessVolume>();
    volume->profile = std::make_shared<engine::PostProcessProfile>();

    // The minimap camera looks straight down on the whole board into a small texture.
    auto* minimapCameraObject = s.CreateGameObject("Minimap Camera");
    minimapCameraObject->transform().SetPosition(vec3(0.0f, 30.0f, 0.0f));
    minimapCameraObject->transform().SetEulerAngles(vec3(90.0f, 0.0f, 0.0f));
    auto* minimapCamera = minimapCameraObject->AddComponent<engine::Camera>();
    minimapCamera->orthographic = true;
    minimapCamera->orthographicSize = 9.0f;
    minimapCamera->nearClipPlane = 1.0f;
    minimapCamera->farClipPlane = 40.0f;
    minimapCamera->targetTexture = std::make_shared<engine::RenderTexture>(256, 256, "minimap");
    minimapCamera->backgroundColor = vec4(0.1f, 0.13f, 0.18f, 1.0f);
    minimapCamera->depth = -1.0f;

    auto* hud = s.CreateGameObject("HUD");
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*hud);
    hud->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* overlays = Stretch(s, "Overlays", &hud->transform());

    auto* minimapFrame = Widget(s, "Minimap", &hud->transform(), vec2(1.0f, 1.0f), vec2(-8.0f, -8.0f), vec2(120.0f, 120.0f));
    auto* picture = minimapFrame->gameObject().AddComponent<engine::RawImage>();
    picture->texture = minimapCamera->targetTexture;
    auto* minimap = minimapFrame->gameObject().AddComponent<PlayScene::MinimapUIController>();
    minimap->gM = &gm;
    minimap->minimapCam = minimapCamera;

    auto* controller = hud->AddComponent<PlayScene::MainCanvasController>();
    controller->gM = &gm;
    controller->audioDatabase = EliminationSounds();
    controller->uiSpawnElementsParent = &overlays->transform();

    gm.mainCanvasController = controller;
    gm.minimapUIController = minimap;
    gm.healthBarTemplate = SliderTemplate("HealthBar", vec2(50.0f, 20.0f), vec4(0.30f, 0.85f, 0.35f, 1.0f));
    gm.invasionSliderTemplate = SliderTemplate("InvasionSlider", vec2(80.0f, 30.0f), vec4(1.0f));
    gm.eliminationTextTemplate = EliminationTextTemplate();
    gm.minimapPieceIndicatorTemplate = MarkerTemplate("PieceIndicator", 4.0f, 0.0f);
    gm.minimapOutpostIndicatorTemplate = MarkerTemplate("OutpostIndicator", 7.0f, 45.0f);

    BuildGameOver(s, gm, volume);
}

}  // namespace scenes
