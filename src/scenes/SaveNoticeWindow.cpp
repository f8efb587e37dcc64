/*
 * Builds the save notice as a canvas with one hidden window and returns the panel component that
 * runs it. That component sits on the canvas object, not on the window, so it stays active while
 * the window is hidden. The button reports back by calling its Press, and callers can use its
 * window field, as the match does to keep its banners clear.
 */
#include "scenes/SaveNoticeWindow.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/SaveNoticePanel.h"
#include "widgets/Widgets.h"

namespace scenes {

using engine::vec2;
using engine::vec4;
using namespace widgets;

Global::SaveNoticePanel& SaveNoticeWindow::Build(engine::Scene& s) {
    auto* root = s.CreateGameObject("SaveNoticeCanvas");
    // A paused match still tells it and takes its button.
    root->keepsRunning = true;
    // Above the game-over screen and the fades: what is at risk must never be hidden.
    root->AddComponent<engine::Canvas>()->sortingOrder = 100;
    root->AddComponent<engine::CanvasScaler>();
    engine::RectTransform::Of(*root);
    auto* panel = root->AddComponent<Global::SaveNoticePanel>();

    auto* window =
        Widget(s, "SaveNotice", &root->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -8.0f), vec2(640.0f, 96.0f));
    window->gameObject().AddComponent<engine::Image>()->color = vec4(0.45f, 0.12f, 0.1f, 1.0f);
    auto* t = &window->transform();
    auto* message = Label(s, "SaveNoticeText", t, vec2(0.0f, 0.5f), vec2(14.0f, 0.0f), vec2(490.0f, 86.0f), "", 14.0f);
    message->alignment = engine::TextAnchor::MiddleLeft;
    auto* button =
        PanelButton(s, "SaveNoticeButton", t, vec2(1.0f, 0.5f), vec2(-64.0f, 0.0f), vec2(110.0f, 34.0f), "OK");
    engine::Ref<Global::SaveNoticePanel> panelRef = panel;
    // Holds a Ref instead of the raw pointer, so a press that comes after the panel is gone is
    // ignored.
    button->onClick.AddListener([panelRef] {
        if (auto* p = panelRef.get()) p->Press();
    });

    panel->window = &window->gameObject();
    panel->message = message;
    // PanelButton returns only the button, so its text is looked up among the children for the
    // panel to change.
    panel->buttonLabel = button->GetComponentInChildren<engine::Text>();
    window->gameObject().SetActive(false);
    return *panel;
}

}  // namespace scenes
