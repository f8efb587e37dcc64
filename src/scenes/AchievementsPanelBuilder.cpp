/*
 * Builds a menu's achievements button, its list window and the two templates from which the list's
 * manager gets its rows and reward pop-ups. Build makes the button with its badge first, then the
 * window from back to front, and last puts the manager on the scrolled content and the panel on
 * the button. The templates are functions that create their objects only when run, so they capture
 * nothing from Build. Clicks on the button, the close button and the shade all go through the one
 * panel, which holds the window, the scroll view and the manager.
 */
#include "scenes/AchievementsPanelBuilder.h"

#include "art/Sprites.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/AchievementItemValues.h"
#include "menus/AchievementsManager.h"
#include "menus/AchievementsPanel.h"
#include "scenes/SceneRegistry.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec4;
using namespace widgets;

const vec4 kGold{0.98f, 0.80f, 0.28f, 1.0f};
const vec4 kRowColour{0.20f, 0.22f, 0.28f, 1.0f};
const vec4 kWindowColour{0.12f, 0.13f, 0.17f, 0.96f};
constexpr float kRowHeight = 62.0f;
constexpr int kListOrder = 20;  // above the menu's own canvases

// A panel button whose label is set in another size.
engine::Button* SizedButton(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 anchor,
                            vec2 position, vec2 size, const std::string& label, float fontSize) {
    auto* button = PanelButton(s, name, parent, anchor, position, size, label);
    // PanelButton must have put a Text among the button's children, since the result is used
    // directly.
    button->GetComponentInChildren<engine::Text>(true)->fontSize = fontSize;
    return button;
}

// A coloured disc for show only. It ignores the pointer, so a badge on a button's corner does not
// swallow the press and a coin does not stop a drag on its row.
engine::Image* Picture(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 anchor, vec2 position,
                       vec2 size, vec4 colour) {
    auto* image = Widget(s, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Image>();
    image->sprite = art::sprites::Disc();
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

// A progress bar: a dark track and a gold fill the slider stretches; the pointer goes through it to the list.
engine::Slider* ProgressBar(engine::Scene& s, engine::Transform* parent) {
    auto* rect = Widget(s, "Progress", parent, vec2(0.0f), vec2(12.0f, 9.0f), vec2(230.0f, 18.0f));
    auto* track = Stretch(s, "Background", &rect->transform())->gameObject().AddComponent<engine::Image>();
    track->color = vec4(0.06f, 0.06f, 0.08f, 0.9f);
    track->raycastTarget = false;
    // The fill sits in an area of its own, stretched over the bar, so the slider can resize it
    // without touching the track.
    auto* area = Stretch(s, "Fill Area", &rect->transform());
    auto* fill = Stretch(s, "Fill", &area->transform());
    auto* fillImage = fill->gameObject().AddComponent<engine::Image>();
    fillImage->color = vec4(0.35f, 0.72f, 0.38f, 1.0f);
    fillImage->raycastTarget = false;
    auto* slider = rect->gameObject().AddComponent<engine::Slider>();
    // The bar only displays progress: the player must not be able to drag its value.
    slider->interactable = false;
    slider->fillRect = fill;
    return slider;
}

}  // namespace

// The function builds a whole row under the given parent and stores each changing widget in the
// row's AchievementItemValues. Texts are created empty. A new changing widget needs both its
// creation here and its assignment to a field of the row.
engine::Prefab AchievementsPanelBuilder::RowTemplate() {
    return {"AchievementRow", [](engine::Scene& s, engine::Transform* parent) {
                auto* rect = RectTransform::Of(*s.CreateGameObject("AchievementRow", parent));
                // Only the size is set, because the layout group on the list's content decides
                // where a row goes.
                rect->sizeDelta = vec2(480.0f, kRowHeight);
                // The row's face catches the pointer, so that a drag anywhere on it scrolls the list.
                rect->gameObject().AddComponent<engine::Image>()->color = kRowColour;
                auto* t = &rect->transform();
                auto* row = rect->gameObject().AddComponent<Start::AchievementItemValues>();

                auto* title =
                    Label(s, "Title", t, vec2(0.0f, 1.0f), vec2(12.0f, -6.0f), vec2(390.0f, 24.0f), "", 15.0f);
                title->alignment = engine::TextAnchor::MiddleLeft;
                // A long title stays on one line instead of running down into the progress bar.
                title->wordWrap = false;
                row->title = title;

                auto* slider = ProgressBar(s, t);
                row->slider = slider;
                // The count is a child of the bar and has the bar's size, 230 by 18, so its text
                // is centred over the fill and moves with the bar.
                row->sliderText =
                    Label(s, "Count", &slider->transform(), vec2(0.5f), vec2(0.0f), vec2(230.0f, 18.0f), "", 13.0f);

                Picture(s, "Coin", t, vec2(0.0f), vec2(256.0f, 9.0f), vec2(18.0f, 18.0f), kGold);
                auto* reward = Label(s, "Reward", t, vec2(0.0f), vec2(280.0f, 6.0f), vec2(90.0f, 24.0f), "", 17.0f);
                reward->alignment = engine::TextAnchor::MiddleLeft;
                reward->color = kGold;
                row->reward = reward;

                // The button is centred on its position, so with a width of 100 its right edge is
                // 62 - 50 = 12 units inside the row.
                auto* claim = SizedButton(s, "Claim", t, vec2(1.0f, 0.5f), vec2(-62.0f, 0.0f), vec2(100.0f, 40.0f),
                                          "CLAIM", 16.0f);
                claim->GetComponent<engine::Image>()->color = kGold;
                // Disabled from the start, so a fresh row offers no claim before it has been given
                // its values.
                claim->interactable = false;
                row->claimButton = claim;
                return &rect->gameObject();
            }};
}

// The amount is a child of the returned object, so moving that object moves the text. "+0" is only
// the starting text.
engine::Prefab AchievementsPanelBuilder::RewardPopUpTemplate() {
    return {"RewardPopUp", [](engine::Scene& s, engine::Transform* parent) {
                auto* rect = Widget(s, "RewardPopUp", parent, vec2(0.5f), vec2(0.0f, 10.0f), vec2(260.0f, 70.0f));
                auto* text =
                    Label(s, "Amount", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(260.0f, 70.0f), "+0", 46.0f);
                text->color = kGold;
                text->outlineWidth = 0.35f;
                return &rect->gameObject();
            }};
}

// Only the button and its badge go under the given parent; the window becomes a root object with
// its own canvas. With the default options the button's centre is 90 right of and 30 below the
// parent's top left corner, so at 150 by 40 it covers 15 to 165 across and 10 to 50 down.
AchievementsPanelBuilder::Parts AchievementsPanelBuilder::Build(engine::Scene& s, engine::Transform* parent,
                                                                const Options& o) {
    Parts parts;

    // The button and its badge, which shows while a reward waits.
    parts.button = SizedButton(s, "AchievementsButton", parent, o.buttonAnchor, o.buttonPosition, vec2(150.0f, 40.0f),
                               "Achievements", 19.0f);
    auto* buttonTransform = &parts.button->transform();
    auto* badge = Picture(s, "AchievementsNotifier", buttonTransform, vec2(1.0f), vec2(9.0f, 9.0f), vec2(24.0f, 24.0f),
                          vec4(0.88f, 0.18f, 0.16f, 1.0f));
    auto* mark = Label(s, "Mark", &badge->transform(), vec2(0.5f), vec2(0.0f), vec2(24.0f, 24.0f), "!", 17.0f);
    mark->outlineWidth = 0.0f;
    // Hidden at first; the manager receives this object below as its notifier.
    badge->gameObject().SetActive(false);
    parts.notifier = &badge->gameObject();

    // The list window, over a shade that closes it when pressed beside the window.
    auto* root = s.CreateGameObject("AchievementsWindow");
    root->AddComponent<engine::Canvas>()->sortingOrder = kListOrder;
    root->AddComponent<engine::CanvasScaler>();
    // Called for its effect, not its result: it gives the new object a RectTransform, which the
    // stretched shade and the centred window need as their parent rectangle.
    RectTransform::Of(*root);
    parts.window = root;
    // Made before the window, so it lies behind it. The window's own Image takes presses on its
    // area, which leaves the shade only those beside it.
    auto* shade = Stretch(s, "Shade", &root->transform());
    shade->gameObject().AddComponent<engine::Image>()->color = vec4(0.0f, 0.0f, 0.0f, 0.5f);
    auto* shadeButton = shade->gameObject().AddComponent<engine::Button>();

    auto* window = Widget(s, "Window", &root->transform(), vec2(0.5f), vec2(0.0f), vec2(580.0f, 392.0f));
    window->gameObject().AddComponent<engine::Image>()->color = kWindowColour;
    auto* w = &window->transform();
    Label(s, "Title", w, vec2(0.5f, 1.0f), vec2(0.0f, -8.0f), vec2(300.0f, 40.0f), "Achievements", 26.0f);
    auto* close = SizedButton(s, "Close", w, vec2(1.0f), vec2(-52.0f, -26.0f), vec2(84.0f, 30.0f), "Close", 16.0f);

    // The viewport clips the rows and takes the drags and the wheel; the content grows with its rows.
    auto* viewport = Widget(s, "Viewport", w, vec2(0.5f, 0.0f), vec2(0.0f, 12.0f), vec2(556.0f, 322.0f));
    viewport->gameObject().AddComponent<engine::Image>()->color = vec4(0.0f, 0.0f, 0.0f, 0.25f);
    viewport->gameObject().AddComponent<engine::RectMask2D>();
    auto* content = Widget(s, "Achievements", &viewport->transform(), vec2(0.5f, 1.0f), vec2(0.0f), vec2(0.0f));
    // The anchors now span the viewport's top edge. As the size was given as zero, the content is
    // exactly as wide as the viewport, 556, and its height is left to the layout.
    content->anchorMin = vec2(0.0f, 1.0f);
    content->anchorMax = vec2(1.0f, 1.0f);
    auto* layout = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // With rows 62 high, four take 6 + 4 * 62 + 3 * 6 + 6 = 278 units and fit the viewport's 322;
    // five take 346 and need scrolling.
    layout->paddingLeft = layout->paddingRight = layout->paddingTop = layout->paddingBottom = 6.0f;
    layout->spacing = 6.0f;
    // After the layout, so that it keeps the content in bounds at the content's new size.
    auto* scroll = viewport->gameObject().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->scrollSensitivity = 30.0f;

    // Placed under the window and not under the viewport, so the mask does not clip the pop-ups,
    // and made after the list, so they lie over it.
    auto* popUps = Stretch(s, "RewardPopUps", w);

    auto* manager = content->gameObject().AddComponent<Start::AchievementsManager>();
    manager->itemTemplate = RowTemplate();
    manager->rewardUiTemplate = RewardPopUpTemplate();
    // Each missing option falls back on the registered scene data. For mapCount only a negative
    // value means missing: 0 is kept as 0, while the default -1 takes the number of registered
    // maps.
    manager->database = o.database ? o.database : Achievements();
    manager->shopDatabase = o.skins ? o.skins : Skins();
    manager->mapCount = o.mapCount >= 0 ? o.mapCount : static_cast<int32_t>(Maps().size());
    manager->notifier = parts.notifier;
    manager->rewardUiContainer = &popUps->transform();
    parts.manager = manager;

    // The panel sits on the button because that stays active while the window is hidden; on the
    // window it would be switched off together with what it has to open.
    auto* panel = parts.button->gameObject().AddComponent<Start::AchievementsPanel>();
    panel->window = root;
    panel->scrollRect = scroll;
    panel->achievementsManager = manager;
    parts.panel = panel;
    engine::Ref<Start::AchievementsPanel> panelRef = panel;
    // Turns a panel method into a click listener. The listener keeps a Ref and tests it on each
    // click, so a click after the panel is gone does nothing.
    auto act = [panelRef](void (Start::AchievementsPanel::*op)()) {
        return [panelRef, op] {
            if (auto* p = panelRef.get()) (p->*op)();
        };
    };
    parts.button->onClick.AddListener(act(&Start::AchievementsPanel::Toggle));
    close->onClick.AddListener(act(&Start::AchievementsPanel::Close));
    shadeButton->onClick.AddListener(act(&Start::AchievementsPanel::Close));

    // Hidden until opened; the panel sets the list up at its first frame.
    root->SetActive(false);
    return parts;
}

}  // namespace scenes
