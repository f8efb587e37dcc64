/*
 * Builds the settings window from code and connects its controls. Most controls call the
 * SettingsPanel, which Build places on the holder and hands the widgets it works on; the palette,
 * UI scale and zoom controls write straight to StaticInformation instead. Rows are placed from the
 * window's centre, so the height added for the optional quality row shifts everything else. The
 * window is hidden as the last step, once all of its parts are connected.
 */
#include "scenes/SettingsWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "art/Palette.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hud/MainCanvasController.h"
#include "hud/MinimapUIController.h"
#include "hud/SettingsPanel.h"
#include "progress/StaticInformation.h"
#include "scenes/MatchAssets.h"
#include "widgets/Widgets.h"

namespace scenes {

using engine::RectTransform;
using engine::vec2;
using engine::vec4;
using namespace widgets;

namespace {

constexpr float kRowHeight = 45.0f;  // what the quality row adds to the window
// Without the rows under the title; the title and the bottom buttons sit close to its edges.
constexpr float kHeight = 290.0f;

// A light drop-down of `width` centred at `position`, its caption and arrow inside.
engine::Dropdown* Choice(engine::Scene& s, const std::string& name, engine::Transform* window, vec2 position,
                         float width, const std::vector<std::string>& options) {
    auto* rect = Widget(s, name, window, vec2(0.5f), position, vec2(width, 28.0f));
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    // The caption is narrower than the box and sits left of its middle to leave room for the
    // arrow: in a box 160 wide it is 128 wide and centred at -6, so it ends at 58 of 80 and leaves
    // 22 units free.
    auto* caption =
        Label(s, "Label", &rect->transform(), vec2(0.5f), vec2(-6.0f, 0.0f), vec2(width - 32.0f, 28.0f), "", 17.0f);
    caption->color = vec4(0.1f, 0.1f, 0.14f, 1.0f);
    caption->outlineWidth = 0.0f;
    Label(s, "Arrow", &rect->transform(), vec2(1.0f, 0.5f), vec2(-10.0f, 0.0f), vec2(16.0f, 28.0f), "v", 15.0f)->color =
        vec4(0.3f, 0.3f, 0.36f, 1.0f);
    auto* dropdown = rect->gameObject().AddComponent<engine::Dropdown>();
    dropdown->targetGraphic = image;
    dropdown->captionText = caption;
    for (const std::string& option : options) dropdown->options.push_back({option, nullptr});
    dropdown->itemHeight = 26.0f;
    return dropdown;
}

// The object name matters here, because SettingsWindow::QualityDropdown finds the drop-down by it.
// The row gets no starting value and no listener; whoever wants them has to fetch the drop-down
// from the finished window.
engine::Dropdown* QualityChoice(engine::Scene& s, engine::Transform* window, float y) {
    Label(s, "QualityLabel", window, vec2(0.5f), vec2(-150.0f, y), vec2(120.0f, 30.0f), "Quality", 18.0f);
    return Choice(s, "QualityDropdown", window, vec2(50.0f, y), 160.0f, {"Low", "Medium", "High"});
}

// The alliance colours (the normal ones or a colour-vision palette) and the size of the screens' text and
// buttons, side by side; both apply at once.
void SeeingChoices(engine::Scene& s, engine::Transform* window, float y) {
    Label(s, "PaletteLabel", window, vec2(0.5f), vec2(-180.0f, y), vec2(80.0f, 30.0f), "Colours", 18.0f);
    // One list fills the options, finds the present choice and is copied into the listener, so an
    // index means the same palette in all three.
    const std::vector<std::string> names = SettingsWindow::PaletteNames();
    auto* palette = Choice(s, "PaletteDropdown", window, vec2(-60.0f, y), 150.0f, names);
    const auto& chosen = art::palette::Named(Global::StaticInformation::AlliancePalette()).name;
    // The distance from the start of the list is the option's index: a match on the third name
    // gives 2.
    palette->SetValueWithoutNotify(static_cast<int>(std::find(names.begin(), names.end(), chosen) - names.begin()));
    palette->onValueChanged.AddListener([names](int k) {
        // Stored before MatchAssets::Get, which takes no argument and so has to find the new
        // choice already in place.
        Global::StaticInformation::SetAlliancePalette(names[static_cast<size_t>(k)]);
        MatchAssets::Get();  // recolours the shared materials, then the HUD's copies of them
        // Every running scene is searched, so a minimap or HUD in a scene other than the window's
        // own changes colour too.
        for (engine::Scene* scene : engine::SceneManager::runningScenes()) {
            for (auto* minimap : scene->FindObjectsOfType<PlayScene::MinimapUIController>()) minimap->RefreshColours();
            for (auto* hud : scene->FindObjectsOfType<PlayScene::MainCanvasController>()) hud->RefreshColours();
        }
    });

    Label(s, "UiScaleLabel", window, vec2(0.5f), vec2(70.0f, y), vec2(90.0f, 30.0f), "UI scale", 18.0f);
    std::vector<std::string> steps;
    const auto& scales = Global::StaticInformation::UiScales;
    // The options keep the order of UiScales, which lets the listener below use the option's index
    // on that table directly; 100 reads "100 %".
    for (int32_t percent : scales) steps.push_back(std::to_string(percent) + " %");
    auto* scale = Choice(s, "UiScaleDropdown", window, vec2(170.0f, y), 96.0f, steps);
    // Relies on the stored scale being one of UiScales, as the search yields a valid option only
    // for a value in the table.
    scale->SetValueWithoutNotify(static_cast<int>(
        std::find(scales.begin(), scales.end(), Global::StaticInformation::UiScale()) - scales.begin()));
    scale->onValueChanged.AddListener([](int k) {
        Global::StaticInformation::SetUiScale(Global::StaticInformation::UiScales[static_cast<size_t>(k)]);
    });
}

}  // namespace

std::vector<std::string> SettingsWindow::PaletteNames() {
    std::vector<std::string> names;
    for (const auto& palette : art::palette::Palettes()) names.push_back(palette.name);
    return names;
}

// Looks for the drop-down by name under the panel's window. The result is null when the panel has
// no window, when the window was built without the quality row, or when the object found carries
// no Dropdown.
engine::Dropdown* SettingsWindow::QualityDropdown(const PlayScene::SettingsPanel& panel) {
    engine::GameObject* window = panel.window.get();
    engine::Transform* found = window ? window->transform().Find("QualityDropdown") : nullptr;
    return found ? found->gameObject().GetComponent<engine::Dropdown>() : nullptr;
}

// The listeners hold the plain panel pointer. The panel sits on the holder, which is the parent of
// the window and so of every control that calls it. The panel's own fields are filled towards the
// end, after the widgets exist.
PlayScene::SettingsPanel& SettingsWindow::Build(engine::Scene& s, engine::GameObject& canvas, const Options& options) {
    auto* holder = Stretch(s, "Settings", &canvas.transform());
    auto* panel = holder->gameObject().AddComponent<PlayScene::SettingsPanel>();
    panel->escapeToggles = options.escapeToggles;
    // The quality row and the colours row go under the title; the rest keeps its place from the window's
    // centre, half a row lower for each.
    const float extra = (options.quality ? kRowHeight : 0.0f) + kRowHeight;
    // With the quality row the window is 290 + 90 = 380 high, without it 290 + 45 = 335.
    auto* window =
        Widget(s, "SettingsPanel", &holder->transform(), vec2(0.5f), vec2(0.0f), vec2(460.0f, kHeight + extra));
    auto* backdrop = window->gameObject().AddComponent<engine::Image>();
    backdrop->color = vec4(0.12f, 0.13f, 0.17f, 0.92f);
    auto* t = &window->transform();
    // A taller window grows by half of the extra height at either edge, so the title moves up by
    // that half. With both rows it sits at 170 under a top edge at 190, the same 20 units as at
    // the base height.
    Label(s, "Title", t, vec2(0.5f), vec2(0.0f, 125.0f + extra / 2), vec2(300.0f, 40.0f), "Settings", 28.0f);
    if (options.quality) QualityChoice(s, t, 70.0f + extra / 2);
    // Takes the quality row's place when that row is left out. With it, quality is at 115, colours
    // at 70 and music at 25, each 45 apart; without it, colours are at 92.5 and music at 47.5.
    SeeingChoices(s, t, 70.0f + extra / 2 - (options.quality ? kRowHeight : 0.0f));
    // Added to the height of everything below the two top rows. With both rows it is -45, which
    // puts the bottom buttons at -165, 25 units above the edge at -190.
    const float y0 = -extra / 2;

    // Each volume: a slider between an off and a full button.
    const vec2 small(46.0f, 26.0f);
    Label(s, "MusicLabel", t, vec2(0.5f), vec2(-150.0f, 70.0f + y0), vec2(120.0f, 30.0f), "Music", 18.0f);
    auto* music = VolumeSlider(s, "MusicSlider", t, vec2(50.0f, 70.0f + y0), PlayScene::SettingsPanel::MaxMusicValue);
    music->onValueChanged.AddListener([panel](float v) { panel->SetMusicVolume(v); });
    PanelButton(s, "MusicOff", t, vec2(0.5f), vec2(-60.0f, 70.0f + y0), small, "Off")->onClick.AddListener([panel] {
        panel->MuteMusic();
    });
    PanelButton(s, "MusicMax", t, vec2(0.5f), vec2(165.0f, 70.0f + y0), small, "Max")->onClick.AddListener([panel] {
        panel->MaxMusic();
    });
    Label(s, "EffectsLabel", t, vec2(0.5f), vec2(-150.0f, 30.0f + y0), vec2(120.0f, 30.0f), "Effects", 18.0f);
    auto* effectsSlider = VolumeSlider(s, "EffectsSlider", t, vec2(50.0f, 30.0f + y0), 1.0f);
    effectsSlider->onValueChanged.AddListener([panel](float v) { panel->SetEffectsVolume(v); });
    PanelButton(s, "EffectsOff", t, vec2(0.5f), vec2(-60.0f, 30.0f + y0), small, "Off")->onClick.AddListener([panel] {
        panel->MuteEffects();
    });
    PanelButton(s, "EffectsMax", t, vec2(0.5f), vec2(165.0f, 30.0f + y0), small, "Max")->onClick.AddListener([panel] {
        panel->MaxEffects();
    });

    Label(s, "DeselectLabel", t, vec2(0.5f), vec2(-140.0f, -15.0f + y0), vec2(160.0f, 30.0f), "Deselect button", 18.0f);
    auto* toggle = CheckBox(s, "DeselectToggle", t, vec2(0.0f, -15.0f + y0));
    // The new state is not passed on; the panel is given the toggle itself further down.
    toggle->onValueChanged.AddListener([panel](bool) { panel->ToggleValueChange(); });

    Label(s, "ZoomLabel", t, vec2(0.5f), vec2(115.0f, -15.0f + y0), vec2(140.0f, 30.0f), "Zoom to pointer", 16.0f);
    auto* zoom = CheckBox(s, "ZoomToggle", t, vec2(200.0f, -15.0f + y0));
    // Set without notice and before the listener is attached, so that building the window does not
    // write the setting back.
    zoom->SetIsOnWithoutNotify(Global::StaticInformation::ZoomTowardPointer());
    zoom->onValueChanged.AddListener([](bool on) { Global::StaticInformation::SetZoomTowardPointer(on); });
    Label(s, "FullscreenLabel", t, vec2(0.5f), vec2(115.0f, -60.0f + y0), vec2(140.0f, 30.0f), "Full screen (F11)",
          16.0f);
    auto* fullscreen = CheckBox(s, "FullscreenToggle", t, vec2(200.0f, -60.0f + y0));
    // Starts from the platform's present state, not from a stored setting.
    fullscreen->SetIsOnWithoutNotify(engine::AppServices::fullscreen());
    fullscreen->onValueChanged.AddListener([panel](bool on) { panel->SetFullscreen(on); });
    panel->fullscreenToggle = fullscreen;

    // The left/right switch: a track and a knob that sits at either end.
    Label(s, "SideLabel", t, vec2(0.5f), vec2(-140.0f, -60.0f + y0), vec2(160.0f, 30.0f), "Left / right", 18.0f);
    auto* side = Widget(s, "LeftRightToggle", t, vec2(0.5f), vec2(14.0f, -60.0f + y0), vec2(80.0f, 28.0f));
    side->gameObject().AddComponent<engine::Image>()->color = vec4(0.08f, 0.08f, 0.1f, 0.8f);
    side->gameObject().AddComponent<engine::Button>()->onClick.AddListener([panel] { panel->ToggleLeftRight(); });
    // At 25 the knob, 26 wide, reaches to 38 on a track that ends at 40, which leaves a rim of 2.
    // The panel gets this rect as leftRightToggleImage.
    auto* knob = Widget(s, "Knob", &side->transform(), vec2(0.5f), vec2(25.0f, 0.0f), vec2(26.0f, 26.0f));
    auto* knobImage = knob->gameObject().AddComponent<engine::Image>();
    knobImage->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    // Clicks on the knob have to reach the button on the track beneath it.
    knobImage->raycastTarget = false;

    const vec2 buttonSize(130.0f, 36.0f);
    // Buttons are 130 wide. Three of them at -145, 0 and 145 leave gaps of 15; two at -75 and 75
    // leave 20 between them.
    const float apart = options.mainMenuButton ? 145.0f : 75.0f;
    PanelButton(s, "Save", t, vec2(0.5f), vec2(-apart, -120.0f + y0), buttonSize, "Save")->onClick.AddListener([panel] {
        panel->Save();
    });
    if (options.mainMenuButton)
        PanelButton(s, "BackToStart", t, vec2(0.5f), vec2(0.0f, -120.0f + y0), buttonSize, "Main menu")
            ->onClick.AddListener([panel] { panel->LoadStartScene(); });
    // The listener keeps a Ref and tests it on each click, so closing does nothing once the window
    // is gone. Closing only hides the window; it does not call Save.
    engine::Ref<engine::GameObject> windowRef = &window->gameObject();
    PanelButton(s, "Close", t, vec2(0.5f), vec2(apart, -120.0f + y0), buttonSize, "Close")
        ->onClick.AddListener([windowRef] {
            if (auto* w = windowRef.get()) w->SetActive(false);
        });

    panel->deselectButtonToggle = toggle;
    // The lookup happens once, here, so a deselect button has to be under the canvas before this
    // call. Without one the panel's deselectButton stays unset.
    if (engine::Transform* deselect = canvas.transform().Find("DeselectButton"))
        panel->deselectButton = RectTransform::Of(deselect->gameObject());
    panel->musicSlider = music;
    panel->effectsSlider = effectsSlider;
    panel->leftRightToggleImage = knob;
    panel->window = &window->gameObject();
    window->gameObject().SetActive(false);
    return *panel;
}

}  // namespace scenes
