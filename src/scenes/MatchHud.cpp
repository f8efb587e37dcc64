#include "scenes/MatchHud.h"

#include "art/Palette.h"
#include "art/Sounds.h"
#include "control/ReplaySession.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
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
#include "engine/ui/Toggle.h"
#include "hud/AudioDatabase.h"
#include "hud/GameOverCanvas.h"
#include "hud/MainCanvasController.h"
#include "hud/MatchBar.h"
#include "hud/MinimapUIController.h"
#include "hud/PauseControl.h"
#include "hud/SettingsPanel.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MatchTally.h"
#include "progress/StaticInformation.h"
#include "scenes/MatchAssets.h"
#include "scenes/SceneAudio.h"
#include "scenes/SettingsWindow.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;
using widgets::CheckBox;
using widgets::Label;
using widgets::MenuButton;
using widgets::PanelButton;
using widgets::Stretch;
using widgets::Widget;

// A bar: a dark track and a fill that the slider stretches, no handle. The overlay's rect is the authored
// 50 x 20 (health) or 80 x 30 (capture) units; the visible bar is a slim band across its middle, so that
// the bars of neighbouring pieces do not cover each other or the figures.
// With `mark`, an "AllianceMark" image just left of the band, a little taller than it, for the owner's mark.
engine::Prefab SliderTemplate(const std::string& name, vec2 size, vec4 fill, vec2 band, bool mark = false) {
    return {name, [=](engine::Scene& s, engine::Transform* parent) {
                auto* root = s.CreateGameObject(name, parent);
                RectTransform::Of(*root)->sizeDelta = size;
                auto inBand = [&](RectTransform* r) {
                    r->anchorMin = vec2(0.5f) - band * 0.5f;
                    r->anchorMax = vec2(0.5f) + band * 0.5f;
                    return r;
                };
                auto* back =
                    inBand(Stretch(s, "Background", &root->transform()))->gameObject().AddComponent<engine::Image>();
                back->color = vec4(0.08f, 0.08f, 0.1f, 0.8f);
                back->raycastTarget = false;
                auto* area = inBand(Stretch(s, "Fill Area", &root->transform()));
                auto* fillRect = Stretch(s, "Fill", &area->transform());
                auto* image = fillRect->gameObject().AddComponent<engine::Image>();
                image->color = fill;
                image->raycastTarget = false;
                auto* slider = root->AddComponent<engine::Slider>();
                slider->interactable = false;
                slider->fillRect = fillRect;
                if (mark) {
                    // Square on the authored rect: as tall in units as it is wide.
                    const float high = 0.5f, wide = high * size.y / size.x;
                    const float right = 0.5f - band.x * 0.5f - 0.01f;
                    auto* markRect = Stretch(s, "AllianceMark", &root->transform());
                    markRect->anchorMin = vec2(right - wide, 0.5f - high * 0.5f);
                    markRect->anchorMax = vec2(right, 0.5f + high * 0.5f);
                    markRect->gameObject().AddComponent<engine::Image>()->raycastTarget = false;
                }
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

// One figure of the game-over panel: its name on the left of its column, its value on the right.
engine::Text* Figure(engine::Scene& s, engine::Transform* panel, float x, float y, const std::string& name) {
    Label(s, name, panel, vec2(0.5f), vec2(x - 40.0f, y), vec2(150.0f, 26.0f), name, 17.0f)->alignment =
        engine::TextAnchor::MiddleLeft;
    auto* value = Label(s, name + " value", panel, vec2(0.5f), vec2(x + 70.0f, y), vec2(70.0f, 26.0f), "", 17.0f);
    value->alignment = engine::TextAnchor::MiddleRight;
    return value;
}

Global::GameOverCanvas* BuildGameOver(engine::Scene& s, engine::PostProcessVolume* volume, PlayScene::GameManager& gm,
                                      PlayScene::MatchTally& tally) {
    auto* root = s.CreateGameObject("GameOverCanvas");
    root->keepsRunning = true;
    root->AddComponent<engine::Canvas>()->sortingOrder = 10;
    // The title is the widest thing, the buttons the lowest.
    root->AddComponent<engine::CanvasScaler>()->minimumSize = vec2(620.0f, 300.0f);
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

    // Title, the player's figures in two columns, the buttons: one plate under them all.
    auto* panel = Widget(s, "Panel", &root->transform(), vec2(0.5f), vec2(0.0f, -5.0f), vec2(500.0f, 286.0f));
    auto* plate = panel->gameObject().AddComponent<engine::Image>();
    plate->color = vec4(0.07f, 0.07f, 0.09f, 0.8f);
    auto* t = &root->transform();
    canvas->gameOverText = Label(s, "Title", t, vec2(0.5f), vec2(0.0f, 90.0f), vec2(480.0f, 80.0f), "", 56.0f);
    canvas->timeText = Figure(s, t, -120.0f, 35.0f, "Time");
    canvas->madeText = Figure(s, t, -120.0f, 7.0f, "Pieces made");
    canvas->lostText = Figure(s, t, -120.0f, -21.0f, "Pieces lost");
    canvas->killsText = Figure(s, t, 120.0f, 35.0f, "Kills");
    canvas->outpostsText = Figure(s, t, 120.0f, 7.0f, "Outposts taken");
    // The reward: "+0" stays on a loss; a win counts it up beside the coin.
    canvas->coinsText = Figure(s, t, 120.0f, -21.0f, "Coins");
    canvas->coinsText->text = "+0";
    auto* coin = Widget(s, "CoinIcon", t, vec2(0.5f), vec2(236.0f, -21.0f), vec2(18.0f, 18.0f));
    auto* coinImage = coin->gameObject().AddComponent<engine::Image>();
    coinImage->color = vec4(0.98f, 0.80f, 0.20f, 1.0f);
    coinImage->SetEnabled(false);
    canvas->coinsImage = coinImage;
    canvas->gM = &gm;
    canvas->tally = &tally;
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
    auto* watch = MenuButton(s, "WatchReplay", &root->transform(), vec2(0.0f, -125.0f), "Watch replay");
    watch->onClick.AddListener([canvas] { canvas->WatchReplay(); });
    canvas->watchReplayButton = watch;
    root->SetActive(false);  // hidden until the match is decided
    return canvas;
}

// Pause and speed, in a row under the settings button, where the board's edge leaves room.
void BuildPauseControl(engine::Scene& s, engine::GameObject& hud, PlayScene::SettingsPanel& panel) {
    auto* control = s.CreateGameObject("PauseControl", &hud.transform())->AddComponent<PlayScene::PauseControl>();
    control->settingsWindow = panel.window;
    engine::Ref<PlayScene::PauseControl> ref = control;
    auto* pause = PanelButton(s, "PauseButton", &hud.transform(), vec2(0.0f, 1.0f), vec2(35.0f, -62.0f),
                              vec2(56.0f, 30.0f), "Pause");
    pause->onClick.AddListener([ref] {
        if (auto* c = ref.get()) c->TogglePause();
    });
    control->pauseLabel = pause->gameObject().GetComponentInChildren<engine::Text>();
    auto* speed = PanelButton(s, "SpeedButton", &hud.transform(), vec2(0.0f, 1.0f), vec2(89.0f, -62.0f),
                              vec2(44.0f, 30.0f), PlayScene::PauseControl::SpeedLabel(1.0f));
    speed->onClick.AddListener([ref] {
        if (auto* c = ref.get()) c->NextSpeed();
    });
    control->speedLabel = speed->gameObject().GetComponentInChildren<engine::Text>();
}

// A colour's segment on one bar's track: as tall as the track, laid from its left end by the bar.
RectTransform* Segment(engine::Scene& s, engine::Transform* track, const std::string& name, vec4 colour) {
    auto* rect = RectTransform::Of(*s.CreateGameObject(name, track));
    rect->anchorMin = vec2(0.0f, 0.0f);
    rect->anchorMax = vec2(0.0f, 1.0f);
    rect->pivot = vec2(0.0f, 0.5f);
    rect->sizeDelta = vec2(0.0f);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = false;
    return rect;
}

// The settings: the audio manager first (it makes the music player, which the panel must find published),
// the HUD's sounds routed through the effects mixer, then the panel and the HUD's button that opens it.
void BuildSettings(engine::Scene& s, engine::GameObject& hud, PlayScene::MainCanvasController& controller,
                   Global::GameOverCanvas& over) {
    SceneAudio::BuildManager(s);
    const auto effects = SceneAudio::EffectsMixer()->master();
    if (auto* source = hud.GetComponent<engine::AudioSource>()) source->outputAudioMixerGroup = effects;
    if (auto* win = over.audioWin.get()) win->outputAudioMixerGroup = effects;
    if (auto* lost = over.audioLost.get()) lost->outputAudioMixerGroup = effects;

    PlayScene::SettingsPanel& panel = SettingsWindow::Build(s, hud);
    // The seed, so that a match worth another go can be played again with --seed.
    if (const auto seed = Global::StaticInformation::matchSeed; seed && panel.window)
        Label(s, "Seed", &panel.window->transform(), vec2(0.5f), vec2(160.0f, 150.0f), vec2(120.0f, 24.0f),
              "Seed " + std::to_string(*seed), 15.0f);
    // Whether leaving the window pauses the match, across from the seed.
    if (auto* window = panel.window.get()) {
        Label(s, "AwayLabel", &window->transform(), vec2(0.5f), vec2(-155.0f, 128.0f), vec2(120.0f, 24.0f),
              "Pause when away", 15.0f);
        auto* away = CheckBox(s, "AwayToggle", &window->transform(), vec2(-80.0f, 128.0f));
        away->SetIsOnWithoutNotify(Global::StaticInformation::PauseWhenAway());
        away->onValueChanged.AddListener([](bool on) { Global::StaticInformation::SetPauseWhenAway(on); });
    }

    controller.keepClear.push_back(RectTransform::Of(*panel.window));
    engine::Ref<PlayScene::MainCanvasController> controllerRef = &controller;
    PanelButton(s, "SettingsButton", &hud.transform(), vec2(0.0f, 1.0f), vec2(52.0f, -24.0f), vec2(90.0f, 32.0f),
                "Settings")
        ->onClick.AddListener([controllerRef] {
            if (auto* c = controllerRef.get()) c->SettingsButton();
        });
    controller.settingsPanel = panel.window;
    BuildPauseControl(s, hud, panel);
}

}  // namespace

PlayScene::MainCanvasController& MatchHud::Build(engine::Scene& s, PlayScene::GameManager& gm, bool matchBar) {
    auto* volumeObject = s.CreateGameObject("Post-processing");
    auto* volume = volumeObject->AddComponent<engine::PostProcessVolume>();
    volume->profile = std::make_shared<engine::PostProcessProfile>();

    // The minimap camera looks straight down on the whole board into a 150-pixel picture, shown 150 canvas
    // units wide in the top-right corner: the markers' placement counts on exactly that.
    auto* minimapCameraObject = s.CreateGameObject("Minimap Camera");
    minimapCameraObject->transform().SetPosition(vec3(0.0f, 30.0f, 0.0f));
    minimapCameraObject->transform().SetEulerAngles(vec3(90.0f, 0.0f, 0.0f));
    auto* minimapCamera = minimapCameraObject->AddComponent<engine::Camera>();
    minimapCamera->orthographic = true;
    minimapCamera->orthographicSize = 9.0f;
    minimapCamera->nearClipPlane = 1.0f;
    minimapCamera->farClipPlane = 40.0f;
    minimapCamera->targetTexture = std::make_shared<engine::RenderTexture>(150, 150, "minimap");
    minimapCamera->backgroundColor = vec4(0.1f, 0.13f, 0.18f, 1.0f);
    minimapCamera->depth = -1.0f;
    minimapCamera->cullingMask = ~(1 << engine::LayerMask::NameToLayer("UI"));  // no finger's trail
    // The figures and towers there would be specks under their markers.
    minimapCamera->minimumPixelSize = 6.0f;
    // What is left changes only when an outpost changes hands, and the markers are drawn over it every
    // frame: ten pictures a second are plenty.
    minimapCamera->renderEvery = 6;

    auto* hud = s.CreateGameObject("HUD");
    // The HUD answers the player while the match is paused.
    hud->keepsRunning = true;
    hud->AddComponent<engine::Canvas>();
    // Corners, a settings window of 460 x 335 and the match bar between the settings button and the
    // minimap: a large UI scale may shrink the canvas that far.
    hud->AddComponent<engine::CanvasScaler>()->minimumSize = vec2(600.0f, 345.0f);
    RectTransform::Of(*hud);
    hud->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* overlays = Stretch(s, "Overlays", &hud->transform());

    auto* minimapFrame = Widget(s, "Minimap", &hud->transform(), vec2(1.0f, 1.0f), vec2(0.0f), vec2(150.0f, 150.0f));
    auto* picture = minimapFrame->gameObject().AddComponent<engine::RawImage>();
    picture->texture = minimapCamera->targetTexture;
    auto* minimap = minimapFrame->gameObject().AddComponent<PlayScene::MinimapUIController>();
    minimap->gM = &gm;
    minimap->minimapCam = minimapCamera;
    minimap->marks = MatchAssets::Get().markPicture;

    // The figures first, so that every listener after it reads them up to date.
    auto* tally = gm.gameObject().AddComponent<PlayScene::MatchTally>();
    gm.events.Listen(*tally);

    auto* controller = hud->AddComponent<PlayScene::MainCanvasController>();
    controller->gM = &gm;
    controller->audioDatabase = EliminationSounds();
    controller->uiSpawnElementsParent = &overlays->transform();
    controller->marks = MatchAssets::Get().markPicture;

    gm.events.Listen(*controller);
    gm.events.Listen(*minimap);
    gm.healthBarTemplate =
        SliderTemplate("HealthBar", vec2(50.0f, 20.0f), vec4(0.30f, 0.85f, 0.35f, 1.0f), vec2(0.5f, 0.22f), true);
    gm.invasionSliderTemplate =
        SliderTemplate("InvasionSlider", vec2(80.0f, 30.0f), vec4(1.0f), vec2(0.7f, 0.3f), true);
    gm.eliminationTextTemplate = EliminationTextTemplate();
    // Big enough for a piece's mark to be read; an outpost's bigger still.
    gm.minimapPieceIndicatorTemplate = MarkerTemplate("PieceIndicator", 7.0f, 0.0f);
    gm.minimapOutpostIndicatorTemplate = MarkerTemplate("OutpostIndicator", 9.0f, 45.0f);

    controller->keepClear.push_back(minimapFrame);
    if (matchBar) controller->keepClear.push_back(MatchHud::BuildMatchBar(s, *hud, gm, *tally));
    auto* gameOver = BuildGameOver(s, volume, gm, *tally);
    if (engine::Transform* panel = gameOver->transform().Find("Panel"))
        controller->keepClear.push_back(RectTransform::Of(panel->gameObject()));
    // Only a match that records its replay, or is one, has one to watch.
    if (Controller::ReplaySession::recordMatches || Controller::ReplaySession::watching())
        gameOver->watchReplay = [skins = gm.shopDatabase] { Controller::ReplaySession::WatchLast(skins); };
    gm.events.Listen(*gameOver);
    BuildSettings(s, *hud, *controller, *gameOver);
    return *controller;
}

// The match bar along the top, right of the settings button and clear of the minimap even on the smallest
// canvas; the foot is the group strip's. Nothing on it takes the pointer, so a click or a touch on it
// still reaches the board.
RectTransform* MatchHud::BuildMatchBar(engine::Scene& s, engine::GameObject& hud, PlayScene::GameManager& gm,
                                       PlayScene::MatchTally& tally) {
    constexpr float kTrack = 120.0f;
    const vec4 plateColour(0.07f, 0.07f, 0.09f, 0.75f);
    auto* root = RectTransform::Of(*s.CreateGameObject("MatchBar", &hud.transform()));
    root->anchorMin = root->anchorMax = vec2(0.0f, 1.0f);
    root->pivot = vec2(0.0f, 1.0f);
    root->SetAnchoredPosition(vec2(105.0f, -6.0f));
    root->sizeDelta = vec2(344.0f, 36.0f);
    auto* plate = root->gameObject().AddComponent<engine::Image>();
    plate->color = plateColour;
    plate->raycastTarget = false;
    auto* bar = root->gameObject().AddComponent<PlayScene::MatchBar>();
    bar->gM = &gm;
    bar->tally = &tally;
    bar->trackWidth = kTrack;
    bar->plateColour = plateColour;

    auto* t = &root->transform();
    bar->playerText = Label(s, "Player", t, vec2(0.0f, 0.5f), vec2(8.0f, 0.0f), vec2(110.0f, 32.0f), "", 12.0f);
    bar->playerText->alignment = engine::TextAnchor::MiddleLeft;
    bar->timeText = Label(s, "Time", t, vec2(1.0f, 0.5f), vec2(-8.0f, 0.0f), vec2(40.0f, 32.0f), "0:00", 14.0f);
    bar->timeText->alignment = engine::TextAnchor::MiddleRight;

    RectTransform* tracks[2];
    const char* names[2] = {"Pieces", "Outposts"};
    for (int k = 0; k < 2; ++k) {
        const float y = k == 0 ? 8.0f : -8.0f;
        Label(s, std::string(names[k]) + "Label", t, vec2(0.0f, 0.5f), vec2(122.0f, y), vec2(44.0f, 16.0f), names[k],
              10.0f)
            ->alignment = engine::TextAnchor::MiddleLeft;
        tracks[k] =
            Widget(s, std::string(names[k]) + "Track", t, vec2(0.0f, 0.5f), vec2(168.0f, y), vec2(kTrack, 9.0f));
        auto* back = tracks[k]->gameObject().AddComponent<engine::Image>();
        back->color = vec4(0.2f, 0.2f, 0.24f, 1.0f);
        back->raycastTarget = false;
    }
    for (const PlayScene::AllianceGroup* group : gm.allianceGroups) {
        const vec4 colour = group->baseMaterial ? group->baseMaterial->color : vec4(1.0f);
        const std::string name = PlayScene::AllianceName(group->alliance);
        bar->segments.push_back({group->alliance, Segment(s, &tracks[0]->transform(), name, colour),
                                 Segment(s, &tracks[1]->transform(), name, colour)});
    }
    const vec4 neutral = gm.neutralOutpostMaterial ? gm.neutralOutpostMaterial->color : vec4(0.6f, 0.6f, 0.62f, 1.0f);
    bar->segments.push_back(
        {PlayScene::Alliance::Neutral, nullptr, Segment(s, &tracks[1]->transform(), "Neutral", neutral)});
    return root;
}

engine::GameObject* MatchHud::BuildDeselectButton(engine::Scene& s) {
    engine::GameObject* hud = s.Find("HUD");
    if (!hud) return nullptr;
    if (engine::Transform* made = hud->transform().Find("DeselectButton")) return &made->gameObject();
    // Bottom right; the settings panel may move it to the left.
    auto* rect = RectTransform::Of(*s.CreateGameObject("DeselectButton", &hud->transform()));
    rect->anchorMin = rect->anchorMax = vec2(1.0f, 0.0f);
    rect->pivot = vec2(0.5f);
    rect->SetAnchoredPosition(vec2(-50.0f, 30.0f));
    rect->sizeDelta = vec2(84.0f, 34.0f);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = vec4(0.95f, 0.95f, 0.97f, 0.9f);
    rect->gameObject().AddComponent<engine::Button>()->targetGraphic = image;
    auto* text = Label(s, "Text", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(84.0f, 34.0f), "Deselect", 16.0f);
    text->color = vec4(0.1f, 0.1f, 0.14f, 1.0f);
    text->outlineWidth = 0.0f;
    rect->gameObject().SetActive(false);  // the input controller shows it while pieces are selected
    // The settings panel hides it and picks its side.
    if (auto* panel = s.FindObjectOfType<PlayScene::SettingsPanel>(); panel && !panel->deselectButton)
        panel->deselectButton = rect;
    return &rect->gameObject();
}

}  // namespace scenes
