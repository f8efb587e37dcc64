/*
 * Loads game scenes at several UI scales and window sizes and checks that labels hold their text
 * and that labels and controls lie inside the window. Each parameter pairs a percentage with a
 * window. For every screen in its list the test sets up a new engine and data folder, loads the
 * scene, runs two frames, opens whatever extra panel the case asks for and runs one more frame
 * before measuring. The measuring reaches the canvases and the screen size through static engine
 * state, so it takes no arguments and must run while the scene is still loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "hud/GameOverCanvas.h"
#include "hud/SettingsPanel.h"
#include "support/GameData.h"
#include "support/Headless.h"

namespace {

constexpr float kSlack = 1.0f;  // a pixel of rounding

// The result is latched: once a RectMask2D has been met it stays true, and the visitor then
// returns false because further parents cannot change the answer.
bool Masked(const engine::GameObject& g) {
    bool masked = false;
    g.VisitParents([&](const engine::GameObject& o) {
        masked = masked || o.GetComponent<engine::RectMask2D>() != nullptr;
        return !masked;
    });
    return masked;
}

// Each edge may overshoot by the slack: on a 1280 pixel wide screen a right edge at 1281 passes
// and one at 1281.5 fails.
bool Inside(const engine::Rect& r, engine::vec2 screen) {
    return r.xMin() >= -kSlack && r.yMin() >= -kSlack && r.xMax() <= screen.x + kSlack && r.yMax() <= screen.y + kSlack;
}

// A panel slid wholly off the screen is put away, not cut off.
bool Away(const engine::Rect& r, engine::vec2 screen) {
    // There is no slack here. A rectangle whose right edge is exactly 0 counts as away, while one
    // reaching from -50 to 0.5 does not and must then pass Inside, which it fails.
    return r.xMax() <= 0.0f || r.yMax() <= 0.0f || r.xMin() >= screen.x || r.yMin() >= screen.y;
}

std::string Where(const engine::GameObject& g, const engine::Rect& r) {
    return g.name + " at (" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + ") size " +
           std::to_string(r.width) + " x " + std::to_string(r.height);
}

// Every label on the screen's canvases holds its text, and it and every control lie on the screen (a list
// that scrolls behind a mask may run past it, a panel slid away lies wholly off it).
void ExpectEverythingFits() {
    const engine::vec2 screen = engine::Input::screenSize();
    for (engine::Canvas* canvas : engine::Canvas::DrawOrder()) {
        // Done before any rectangle of this canvas is read, so that the checks measure the current
        // layout.
        canvas->SyncLayout();
        for (engine::Graphic* g : canvas->GraphicsInDrawOrder()) {
            auto* text = engine::ComponentCast<engine::Text>(g);
            if (!text || text->text.empty() || !g->gameObject().activeInHierarchy()) continue;
            const engine::Rect r = text->rectTransform()->GetScreenRect();
            // The font size is in the label's own units and the rectangle in screen pixels, so the
            // size is scaled first: 20 under a scale of 2 is measured at 40. The absolute value
            // keeps a mirrored label's size positive.
            const float px = text->fontSize * std::abs(text->transform().lossyScale().y);
            // A wrapping label is measured within its own width, so too much text shows up as
            // height. Without wrapping the limit passed is 0 and the text has to fit the width as
            // it stands.
            const engine::vec2 need = engine::UiPainter::MeasureText(text->text, px, text->wordWrap ? r.width : 0.0f);
            EXPECT_LE(need.x, r.width + kSlack) << "\"" << text->text << "\" in " << Where(g->gameObject(), r);
            EXPECT_LE(need.y, r.height + kSlack) << "\"" << text->text << "\" in " << Where(g->gameObject(), r);
            // A mask or a slide off the screen excuses a label's position only; the two size
            // checks above have already run for it.
            if (!Masked(g->gameObject()) && !Away(r, screen))
                EXPECT_TRUE(Inside(r, screen))
                    << "\"" << text->text << "\" off the screen: " << Where(g->gameObject(), r);
        }
        for (engine::Selectable* s : canvas->Selectables()) {
            // Bars that follow pieces are no controls.
            if (!s->interactable || !s->gameObject().activeInHierarchy() || Masked(s->gameObject())) continue;
            const engine::Rect r = engine::RectTransform::Of(s->gameObject())->GetScreenRect();
            if (Away(r, screen)) continue;
            EXPECT_TRUE(Inside(r, screen)) << "control off the screen: " << Where(s->gameObject(), r);
        }
    }
}

void OpenSettings(support::Headless& h) {
    // Does nothing in a scene without a settings panel or without its window; the fit check then
    // runs on the scene as it started.
    if (auto* panel = h.FindOfType<PlayScene::SettingsPanel>(); panel && panel->window) panel->window->SetActive(true);
}

struct ScreenCase {
    const char* scene;
    std::function<void(support::Headless&)> open;  // what to show besides what the screen starts with
};

struct Setting {
    int percent;
    engine::vec2 window;
};

class UiScaleFitTest : public ::testing::TestWithParam<Setting> {};

TEST_P(UiScaleFitTest, EveryScreenFitsItsWindow) {
    const Setting setting = GetParam();
    const std::vector<ScreenCase> screens = {
        {"Start", [](support::Headless&) {}},
        {"Start", OpenSettings},
        {"StageSelect", [](support::Headless&) {}},
        {"Shop", [](support::Headless&) {}},
        {"Tutorial", [](support::Headless&) {}},
        {"Map0", [](support::Headless&) {}},
        {"Map0", OpenSettings},
        {"Map0",
         [](support::Headless& h) {
             if (auto* over = h.FindOfType<Global::GameOverCanvas>()) {
                 // No match is played to its end here, so the screen is switched on directly and
                 // its texts are filled in by hand. A label left empty would be skipped by the fit
                 // check.
                 over->gameObject().SetActive(true);
                 over->gameOverText->text = "You lost!";
                 over->coinsText->text = "+ 20";
             }
         }},
    };
    for (const ScreenCase& c : screens) {
        // Names the screen in each failure, for example "Shop at 200 % on 800 x 600".
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(setting.percent) + " % on " +
                     std::to_string(int(setting.window.x)) + " x " + std::to_string(int(setting.window.y)));
        // The order matters: Headless resets the engine, GameData then registers the scenes that
        // Load looks up, and the scale is set after the reset but before the scene is built.
        support::Headless h(setting.window);
        support::GameData data("uiscale");
        engine::CanvasScaler::uiScale = static_cast<float>(setting.percent) / 100.0f;
        h.Load(c.scene);
        h.Step(2);
        c.open(h);
        h.Step(1);
        ExpectEverythingFits();
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, UiScaleFitTest,
                         ::testing::Values(Setting{75, {1280.0f, 720.0f}}, Setting{100, {1280.0f, 720.0f}},
                                           Setting{200, {1280.0f, 720.0f}}, Setting{200, {800.0f, 600.0f}}),
                         [](const auto& info) {
                             // Gives names such as 200_1280 and 200_800. The height is not part of
                             // the name, so two settings with the same percentage and width would
                             // clash, and test names must be unique.
                             return std::to_string(info.param.percent) + "_" + std::to_string(int(info.param.window.x));
                         });

}  // namespace
