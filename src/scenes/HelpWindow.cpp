/*
 * Builds the window that lists the controls, on a canvas of its own, and links it with the
 * settings panel if there is one. Rows gives the texts for an input mode, and Build lays them out
 * in two columns of key and action cells. With a mouse, a check box switches the letter keys
 * between panning and selecting, and its listener calls Rows again to renew the key cells in
 * place. The panel component shows and hides the window, which starts hidden.
 */
#include "scenes/HelpWindow.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hud/HelpPanel.h"
#include "hud/SettingsPanel.h"
#include "progress/StaticInformation.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::vec2;
using engine::vec4;
using namespace widgets;

// Above the HUD (its strip and buttons), under the game-over screen.
constexpr int kSortingOrder = 5;
constexpr float kRowHeight = 21.0f;
// A column is 150 + 215 = 365 wide, so two with the gap take 750 of the window's 780 and leave 15
// on either side.
constexpr float kKeyWidth = 150.0f, kActionWidth = 215.0f, kColumnGap = 20.0f;
const vec4 kKeyColour(1.0f, 0.88f, 0.55f, 1.0f);

// Here x is the cell's left edge, measured from the window's middle. The label is placed by its
// centre, hence the added half width: x -375 with width 150 puts the centre at -300.
engine::Text* Cell(engine::Scene& s, const std::string& name, engine::Transform* window, float x, float y, float width,
                   const std::string& text, vec4 colour) {
    engine::Text* cell =
        Label(s, name, window, vec2(0.5f), vec2(x + width * 0.5f, y), vec2(width, kRowHeight), text, 13.0f);
    cell->alignment = engine::TextAnchor::MiddleLeft;
    cell->wordWrap = false;
    cell->color = colour;
    return cell;
}

}  // namespace

// The WASD setting may change a row's text but never the number or order of the rows, because the
// check box's listener matches new rows to existing cells by index.
std::vector<HelpWindow::Row> HelpWindow::Rows(const Mode& mode) {
    if (mode.touch) {
        std::vector<Row> rows = {
            {"Tap a piece", "Select only that piece"},
            {"Tap beside your piece", "Select it, if none is selected"},
            {"Double tap", "Select your pieces in the circle"},
            {"Double tap and drag", "Select along the trail"},
            {"Tap an enemy", "The selected pieces attack"},
            {"Tap board or outpost", "The selected pieces go there"},
            {"Tap off the board", "Deselect all"},
            {"Deselect button", "Deselect all"},
            {"Group: long press", "Keep the selection as a group"},
            {"Group: tap", "Select the group"},
            {"Group: double tap", "Select it and go there"},
            {"All", "Select all your pieces"},
            {"Drag", "Pan the camera"},
            {"Two fingers", "Pinch to zoom, move to pan"},
            {"Minimap tap or drag", "Move the view there"},
            {"Pause button", "Pause and resume"},
            {"Speed button", "Change the game speed"},
            {"Settings, Back key", "Settings"},
        };
        // Only useful when a mouse stands in for the finger, so it comes last and the other rows
        // keep their places.
        if (mode.mouseAsTouch) rows.push_back({"Ctrl + drag", "A second finger, mirrored"});
        return rows;
    }
    return {
        {"Click a piece", "Select only that piece"},
        {"Shift + drag", "Select the pieces in the box"},
        {"Click, press again, drag", "A box from that spot"},
        {"Click an enemy", "The selected pieces attack"},
        {"Click board or outpost", "The selected pieces go there"},
        {"Right click", "Order, as a click does"},
        {"Click off the board", "Deselect all"},
        {"Deselect button", "Deselect all"},
        {"Ctrl + 1 \u2026 9", "Keep the selection as a group"},
        {"1 \u2026 9", "Select the group; twice: go there"},
        {mode.wasdPans ? "Ctrl + A" : "A", "Select all your pieces"},
        {"Space", "Centre on the selection"},
        {"Drag (any button)", "Pan the camera"},
        {mode.wasdPans ? "Arrow keys, W A S D" : "Arrow keys", "Pan the camera"},
        {"Pointer at the edge", "Pan (full screen)"},
        {"Wheel", "Zoom"},
        {"Minimap click or drag", "Move the view there"},
        {"P, pause button", "Pause and resume"},
        {"+ / -, speed button", "Change the game speed"},
        {"Esc", "Settings"},
        {"F11", "Full screen"},
        {"F1 or ?", "This help"},
    };
}

PlayScene::HelpPanel& HelpWindow::Build(engine::Scene& s, bool touch, PlayScene::SettingsPanel* settings) {
    auto* canvas = s.CreateGameObject("HelpCanvas");
    // The controls are worth reading most while the match is paused.
    canvas->keepsRunning = true;
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    canvas->AddComponent<engine::CanvasScaler>();
    engine::RectTransform::Of(*canvas);
    // The panel component goes on this holder, which stays active, and not on the window, which is
    // switched off while hidden.
    auto* holder = Stretch(s, "Help", &canvas->transform());
    auto* panel = holder->gameObject().AddComponent<PlayScene::HelpPanel>();

    auto* window = Widget(s, "HelpWindow", &holder->transform(), vec2(0.5f), vec2(0.0f), vec2(780.0f, 434.0f));
    window->gameObject().AddComponent<engine::Image>()->color = vec4(0.12f, 0.13f, 0.17f, 0.95f);
    auto* t = &window->transform();
    Label(s, "Title", t, vec2(0.5f), vec2(0.0f, 180.0f), vec2(300.0f, 34.0f), "Controls", 24.0f);
    Label(s, "Mode", t, vec2(0.5f), vec2(0.0f, 156.0f), vec2(300.0f, 20.0f), touch ? "Touch" : "Mouse and keyboard",
          14.0f)
        ->color = vec4(0.75f, 0.78f, 0.85f, 1.0f);

    // Mouse-as-touch counts only in touch mode, so the mouse list is not affected by it.
    Mode mode{touch, Global::StaticInformation::WasdPans(), touch && engine::Input::mouseAsTouch()};
    const std::vector<Row> rows = Rows(mode);
    // Rounded up, so an odd row goes to the left column: 19 rows split into 10 and 9, 22 into 11
    // and 11.
    const size_t perColumn = (rows.size() + 1) / 2;
    std::vector<engine::Ref<engine::Text>> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The left column starts at -375 and the right one at 10, which leaves the gap of 20
        // around the window's middle.
        const float x = i < perColumn ? -(kKeyWidth + kActionWidth + kColumnGap * 0.5f) : kColumnGap * 0.5f;
        // The modulo starts the second column at the top again. With 11 rows to a column, y runs
        // from 130 down to -80, clear of the check box at -140.
        const float y = 130.0f - kRowHeight * static_cast<float>(i % perColumn);
        const std::string n = std::to_string(i);
        // Only the key cells are kept for later, in row order, since the actions read the same
        // with either WASD setting.
        keys.emplace_back(Cell(s, "Key" + n, t, x, y, kKeyWidth, rows[i].keys, kKeyColour));
        Cell(s, "Action" + n, t, x + kKeyWidth, y, kActionWidth, rows[i].action, vec4(1.0f));
    }

    if (!touch) {
        // The letters' switch: its keys column changes with it (A, the arrows).
        Label(s, "WasdLabel", t, vec2(0.5f), vec2(30.0f, -140.0f), vec2(340.0f, 26.0f),
              "W A S D pan the camera (select all: Ctrl + A)", 14.0f)
            ->alignment = engine::TextAnchor::MiddleLeft;
        auto* toggle = CheckBox(s, "WasdToggle", t, vec2(-160.0f, -140.0f));
        // Shows the stored setting without reporting it as a change by the player.
        toggle->SetIsOnWithoutNotify(mode.wasdPans);
        // The listener owns copies of the cell references and of the mode, and is mutable because
        // it updates that mode. It stores the setting first, then rewrites the key texts: row 10
        // changes between "A" and "Ctrl + A", row 13 between the arrows alone and the arrows with
        // the letters. A cell that no longer exists is skipped.
        toggle->onValueChanged.AddListener([keys, mode](bool on) mutable {
            Global::StaticInformation::SetWasdPans(on);
            mode.wasdPans = on;
            const std::vector<Row> now = Rows(mode);
            for (size_t i = 0; i < keys.size() && i < now.size(); ++i)
                if (engine::Text* key = keys[i].get()) key->text = now[i].keys;
        });
    }

    engine::Ref<PlayScene::HelpPanel> panelRef = panel;
    PanelButton(s, "Close", t, vec2(0.5f), vec2(0.0f, -180.0f), vec2(120.0f, 32.0f), "Close")
        ->onClick.AddListener([panelRef] {
            if (auto* p = panelRef.get()) p->Hide();
        });
    panel->window = &window->gameObject();
    // Only the window is hidden; the canvas and the holder stay active, so the panel can show it
    // again.
    window->gameObject().SetActive(false);

    if (settings) {
        // With a settings panel, the help gives up closing on Escape by itself, and the settings
        // panel is told which window lies above its own. Without one, the panel's escapeCloses
        // keeps its default and no "Controls" button is made.
        panel->escapeCloses = false;
        settings->windowAbove = &window->gameObject();
        if (engine::GameObject* settingsWindow = settings->window.get())
            PanelButton(s, "ControlsButton", &settingsWindow->transform(), vec2(0.0f, 1.0f), vec2(60.0f, -24.0f),
                        vec2(96.0f, 28.0f), "Controls")
                ->onClick.AddListener([panelRef] {
                    if (auto* p = panelRef.get()) p->Show();
                });
    }
    return *panel;
}

}  // namespace scenes
