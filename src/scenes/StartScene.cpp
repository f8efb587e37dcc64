/*
 * Puts the start screen together from its settings: a bot match as the backdrop, the menu column
 * over it, then the windows, the fade, the keys and the tutorial. BuildMenu only creates and
 * places the widgets and returns them in a Menu; StartScene::Build then connects them to
 * StartMainCanvas, which carries out most of the buttons' actions. The order matters, because
 * later parts take pointers to earlier ones and interface parts made later lie on top. An unknown
 * backdrop map stops the build before anything is created.
 */
#include "scenes/StartScene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Error.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameCap.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "control/InputFactory.h"
#include "hud/SettingsPanel.h"
#include "match/GameManager.h"
#include "menus/AchievementsManager.h"
#include "menus/CanvasFadeInOut.h"
#include "menus/GameMangerStart.h"
#include "menus/StartMainCanvas.h"
#include "menus/StartMenuInput.h"
#include "menus/StartScreenSpawning.h"
#include "menus/StartSettings.h"
#include "progress/PlayerPrefsManager.h"
#include "scenes/AchievementsPanelBuilder.h"
#include "scenes/MatchScene.h"
#include "scenes/NewsPanelBuilder.h"
#include "scenes/SaveNoticeWindow.h"
#include "scenes/SceneAudio.h"
#include "scenes/SceneFade.h"
#include "scenes/SettingsWindow.h"
#include "scenes/StartTutorial.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;
using namespace widgets;

const vec4 kGold{0.98f, 0.80f, 0.32f, 1.0f};
const vec4 kInk{0.10f, 0.10f, 0.14f, 1.0f};
// The alpha of 0.74 lets the match behind show through the column.
const vec4 kColumn{0.06f, 0.07f, 0.10f, 0.74f};
// The camera looks down on the board's middle at 30 degrees from its corner, turned a little to the left
// so that the board sits in the room the menu column leaves.
const vec3 kCameraAngles{30.0f, -51.0f, 0.0f};
constexpr float kColumnWidth = 236.0f, kColumnHeight = 410.0f, kColumnMargin = 24.0f;
constexpr float kButtonWidth = 188.0f;
// A little lower than the panel area's own middle of -25, which the news panel uses.
constexpr float kSettingsDrop = -30.0f;  // the settings window's middle below the screen's
// The top-right corner's buttons, 150 x 40 each, centred this far from the corner.
const vec2 kNewsButton{-95.0f, -40.0f};
// The two centres are 162 apart and each button is 150 wide, which leaves a gap of 12. The news
// button's right edge ends 20 from the screen's side, as -95 + 75 = -20.
const vec2 kAchievementsButton{-257.0f, -40.0f};

// The backdrop: the settings' map played by bots on every colour, and filmed from the corner.
void BuildBackdrop(engine::Scene& scene, const PlayScene::MapInfo& map, std::shared_ptr<Shop::ShopDatabase> skins,
                   const Start::StartSettings& settings) {
    // Copied out so that the factory below holds the number itself and not a reference to the
    // settings.
    const int32_t coolDown = settings.coolDown;
    // BuildMatch sets up the board as for a real match; the two factories only decide which
    // manager and which alliance group go on its objects. Here these are the start screen's own
    // kinds, and each group gets the cool-down as it is made.
    PlayScene::GameManager& gm = MatchScene::BuildMatch(
        scene, map, std::move(skins),
        [](engine::GameObject& o) -> PlayScene::GameManager& { return *o.AddComponent<Start::GameMangerStart>(); },
        [coolDown](engine::GameObject& o) -> PlayScene::AllianceGroup& {
            auto* group = o.AddComponent<Start::StartScreenSpawning>();
            group->coolDown = coolDown;
            return *group;
        });
    // The camera comes from the finished match, so it can only be turned after BuildMatch. Without
    // a main camera the view is left as it is.
    if (engine::Camera* camera = gm.mainCamera.get()) {
        camera->transform().SetEulerAngles(kCameraAngles);
        camera->orthographicSize = settings.backdropOrthographicSize;
    }
}

// The button hangs from the middle of the column's top edge, so y is negative and grows downwards.
// Shop at -204 and Settings at -252 are 48 apart; with heights of 40 that leaves 8 between them.
engine::Button* ColumnButton(engine::Scene& s, engine::Transform* column, const std::string& name, float y,
                             float height, const std::string& label, vec4 colour) {
    auto* button = PanelButton(s, name, column, vec2(0.5f, 1.0f), vec2(0.0f, y), vec2(kButtonWidth, height), label);
    // Tints the button's background only; the label keeps its own colour. The privacy link uses
    // this to pass a fully transparent background.
    button->GetComponent<engine::Image>()->color = colour;
    return button;
}

// Reads the stored balance anew at each call, so the label is right both when the menu is built
// and after a reward is claimed. A balance of 250 gives "250 coins".
std::string CoinsText() { return std::to_string(Global::PlayerPrefsManager::GetCoins()) + " coins"; }

// Plain pointers to objects that live in the scene. It carries them from BuildMenu to Build for
// the wiring and owns none of them.
struct Menu {
    engine::GameObject* canvas;
    engine::Text* coins;
    engine::RectTransform* panelArea;
    engine::RectTransform* focusFrame;
    engine::Button* play;
    engine::Button* shop;
    engine::Button* settings;
    engine::Button* tutorial;
    engine::Button* quit;
    engine::Button* privacy;
};

// Adds no click listeners: a button made here does nothing until Build connects it. Changes to the
// column's layout belong here, changes to what a button does belong there.
Menu BuildMenu(engine::Scene& s) {
    Menu m{};
    m.canvas = s.CreateGameObject("StartMainCanvas");
    m.canvas->AddComponent<engine::Canvas>();
    m.canvas->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*m.canvas);
    engine::Transform* root = &m.canvas->transform();

    auto* column =
        Widget(s, "Menu", root, vec2(0.0f, 0.5f), vec2(kColumnMargin, 0.0f), vec2(kColumnWidth, kColumnHeight));
    column->gameObject().AddComponent<engine::Image>()->color = kColumn;
    auto* edge = Widget(s, "Edge", &column->transform(), vec2(1.0f, 0.5f), vec2(0.0f), vec2(3.0f, kColumnHeight));
    auto* edgeImage = edge->gameObject().AddComponent<engine::Image>();
    edgeImage->color = vec4(vec3(kGold), 0.85f);
    // Pure decoration, so it must not catch the pointer; the same goes for the rule and the focus
    // frame.
    edgeImage->raycastTarget = false;
    engine::Transform* c = &column->transform();

    auto* title =
        Label(s, "Title", c, vec2(0.5f, 1.0f), vec2(0.0f, -18.0f), vec2(kColumnWidth, 56.0f), "Quillmoor", 42.0f);
    title->color = vec4(1.0f, 0.96f, 0.86f, 1.0f);
    title->dilation = 0.15f;
    auto* rule = Widget(s, "Rule", c, vec2(0.5f, 1.0f), vec2(0.0f, -80.0f), vec2(150.0f, 2.0f));
    auto* ruleImage = rule->gameObject().AddComponent<engine::Image>();
    ruleImage->color = kGold;
    ruleImage->raycastTarget = false;
    m.coins = Label(s, "Coins", c, vec2(0.5f, 1.0f), vec2(0.0f, -88.0f), vec2(kColumnWidth, 24.0f), CoinsText(), 17.0f);
    m.coins->color = kGold;

    // The keys' focus frame lies behind the buttons, so that only its rim shows round the focused one.
    m.focusFrame = Widget(s, "FocusFrame", c, vec2(0.5f, 1.0f), vec2(0.0f), vec2(0.0f));
    // The frame starts with no size, so nothing of it shows until the keys' input, which gets it
    // in Build, gives it one.
    auto* frameImage = m.focusFrame->gameObject().AddComponent<engine::Image>();
    frameImage->color = vec4(1.0f, 0.92f, 0.55f, 1.0f);
    frameImage->raycastTarget = false;

    const vec4 light(0.93f, 0.94f, 0.96f, 1.0f);
    m.play = ColumnButton(s, c, "Play", -150.0f, 46.0f, "Play", kGold);
    m.play->GetComponentInChildren<engine::Text>()->fontSize = 22.0f;
    m.shop = ColumnButton(s, c, "Shop", -204.0f, 40.0f, "Shop", light);
    m.settings = ColumnButton(s, c, "Settings", -252.0f, 40.0f, "Settings", light);
    m.tutorial = ColumnButton(s, c, "Tutorial", -300.0f, 40.0f, "Tutorial", light);
    m.quit = ColumnButton(s, c, "Quit", -348.0f, 40.0f, "Quit", light);
    // The privacy policy is a quiet link under the buttons.
    m.privacy = ColumnButton(s, c, "PrivacyPolicy", -389.0f, 22.0f, "Privacy policy", vec4(0.0f));
    // With no background behind it, the link is carried by its text alone, hence the label's own
    // pale colour and smaller size.
    auto* link = m.privacy->GetComponentInChildren<engine::Text>();
    link->fontSize = 14.0f;
    link->color = vec4(0.78f, 0.82f, 0.90f, 1.0f);
    m.privacy->colors.highlightedColor = vec4(1.0f, 1.0f, 1.0f, 0.12f);
    m.privacy->colors.pressedColor = vec4(1.0f, 1.0f, 1.0f, 0.2f);

    // Where the panels open: the room right of the column, under the corner's buttons.
    m.panelArea = Widget(s, "PanelArea", root, vec2(0.5f), vec2(130.0f, -25.0f), vec2(500.0f, 370.0f));
    return m;
}

}  // namespace

// The skins are moved into the backdrop's match, so they can't be used further down in this
// method. The settings and the news are only read.
void StartScene::Build(engine::Scene& scene, const std::vector<PlayScene::MapInfo>& maps,
                       std::shared_ptr<Shop::ShopDatabase> skins, const Start::StartSettings& settings,
                       const Firestore::NewsSettings& news) {
    // Looks the map up by its scene name, not by its place in the list; if two maps shared a name,
    // the first would be taken.
    const auto map = std::find_if(maps.begin(), maps.end(),
                                  [&](const PlayScene::MapInfo& m) { return m.scene == settings.backdropScene; });
    // Has to come before the iterator is dereferenced for the backdrop. The message names the
    // missing map, so that a wrong setting is easy to find.
    if (map == maps.end())
        throw engine::Error("the start screen's backdrop map " + settings.backdropScene + " is not a map");
    // The menu and its backdrop spare the battery; nothing on them moves fast.
    scene.idleFrameRate = engine::FrameCap::kRestingFrameRate;
    BuildBackdrop(scene, *map, std::move(skins), settings);
    SceneAudio::BuildManager(scene);
    scene.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    Menu m = BuildMenu(scene);
    // Sits on the same object as the menu's canvas and is captured by plain pointer in the
    // buttons' listeners, so it has to live as long as they do.
    auto* canvas = m.canvas->AddComponent<Start::StartMainCanvas>();
    canvas->PrivacyPolicy = settings.privacyPolicy;

    // The start screen is already the main menu, so the window gets no button leading there.
    // Escape is not left to the window either: it goes into the panels of StartMenuInput below.
    PlayScene::SettingsPanel& settingsPanel =
        SettingsWindow::Build(scene, *m.canvas, {.mainMenuButton = false, .escapeToggles = false, .quality = true});
    engine::GameObject* window = settingsPanel.window.get();
    // Right of the column and low enough to clear the top buttons.
    RectTransform::Of(*window)->SetAnchoredPosition(vec2(m.panelArea->anchoredPosition().x, kSettingsDrop));
    canvas->settingsPanel = window;
    canvas->qualityDropdown = SettingsWindow::QualityDropdown(settingsPanel);
    // The dropdown can be absent, and then there is simply nothing to listen to.
    if (engine::Dropdown* quality = canvas->qualityDropdown.get())
        quality->onValueChanged.AddListener([canvas](int index) { canvas->SetQuality(index); });

    // Made before the listeners because the play button captures it. The button only starts the
    // fade out; the tutorial's own play button is given the same fade, so both lead on in the same
    // way.
    Global::CanvasFadeInOut* fade = &SceneFade::Build(scene, *m.canvas);
    m.play->onClick.AddListener([fade] { fade->FadeOutTrigger(); });
    m.shop->onClick.AddListener([canvas] { canvas->OpenShop(); });
    m.settings->onClick.AddListener([canvas] { canvas->SettingsButton(); });
    m.tutorial->onClick.AddListener([canvas] { canvas->PlayTutorial(); });
    m.quit->onClick.AddListener([canvas] { canvas->QuitGame(); });
    m.privacy->onClick.AddListener([canvas] { canvas->OpenPrivacyPolicy(); });

    // The panels of the other parts come last, so that they lie on top. The achievements list, on a canvas
    // of its own over the screen, looks after its own keys; a claim shows in the balance at once.
    const NewsPanelParts newsParts =
        NewsPanelBuilder::Build(scene, &m.canvas->transform(), vec2(1.0f, 1.0f), kNewsButton, news);
    // Takes over the panel area's position as a whole, 130 and -25, whereas the settings window
    // shares only the 130.
    RectTransform::Of(*newsParts.newsPanel)->SetAnchoredPosition(m.panelArea->anchoredPosition());
    AchievementsPanelBuilder::Options achievementsAt;
    achievementsAt.buttonAnchor = vec2(1.0f, 1.0f);
    achievementsAt.buttonPosition = kAchievementsButton;
    const AchievementsPanelBuilder::Parts achievements =
        AchievementsPanelBuilder::Build(scene, &m.canvas->transform(), achievementsAt);
    // The manager exists only once the achievements panel is built, so the canvas receives it this
    // late.
    canvas->achievementsManager = achievements.manager;
    // Held as a Ref and tested at each claim, so a claim that arrives after the label is gone
    // changes nothing.
    engine::Ref<engine::Text> coins = m.coins;
    // The amount passed in is ignored: the label is written again from the stored balance instead
    // of being added up here.
    achievements.manager->onRewardClaimed.AddListener([coins](int32_t) {
        if (engine::Text* t = coins.get()) t->text = CoinsText();
    });

    // Comes after the news and the achievements because their buttons and windows go into its
    // lists. A new button or panel has to be entered here too if the keys are to reach it.
    auto* keys = m.canvas->AddComponent<Start::StartMenuInput>();
    keys->buttons = {m.play, m.shop,    m.settings,          m.tutorial,
                     m.quit, m.privacy, achievements.button, newsParts.newsButton};
    keys->panels = {window, newsParts.newsPanel};
    // Kept apart from the other panels because this window handles its own keys, which the menu's
    // input must not handle a second time.
    keys->panelsWithKeys = {achievements.window};
    keys->focusFrame = m.focusFrame;

    // The tutorial's panels lie over everything, the play button let through.
    StartTutorial::Build(scene, {RectTransform::Of(m.play->gameObject()), canvas, fade},
                         Controller::InputFactory::UsesTouch());
    SaveNoticeWindow::Build(scene);
}

}  // namespace scenes
