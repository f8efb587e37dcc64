/*
 * Builds the start screen's news button, its hidden panel and the objects behind them. The
 * NewsManager sits on the list's content and is given the marker, the panel, the status line and
 * the row template, while the two buttons only call it to open or close. A separate feed object
 * carries the service settings and points to the same manager, so notes reach the list through it.
 * The caller gets plain pointers to the main parts.
 */
#include "scenes/NewsPanelBuilder.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "news/MyFirestore.h"
#include "news/NewsManager.h"
#include "news/NewsSettings.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec4;
using namespace widgets;

const vec4 kGold(0.98f, 0.82f, 0.3f, 1.0f);

// A row as shown: 460 x 70 canvas units; the template is twice that, at half scale.
constexpr float kRowWidth = 460.0f;
constexpr float kRowHeight = 70.0f;

}  // namespace

engine::Prefab NewsPanelBuilder::RowTemplate() {
    return {"NewsRow", [](engine::Scene& s, engine::Transform* parent) {
                // Anchored at the top of the list: each further row is placed lower.
                auto* rect =
                    Widget(s, "NewsRow", parent, vec2(0.5f, 1.0f), vec2(0.0f), vec2(2 * kRowWidth, 2 * kRowHeight));
                // The rectangle is 920 x 140 and shows as 460 x 70. The children shrink with it,
                // so the font sizes 24 and 28 look like 12 and 14.
                rect->transform().SetLocalScale(engine::vec3(0.5f, 0.5f, 1.0f));
                rect->gameObject().AddComponent<engine::Image>()->color = vec4(0.2f, 0.22f, 0.28f, 0.95f);
                auto* date = Label(s, "Date", &rect->transform(), vec2(0.0f, 1.0f), vec2(24.0f, -10.0f),
                                   vec2(2 * kRowWidth - 48.0f, 34.0f), "", 24.0f);
                date->alignment = engine::TextAnchor::UpperLeft;
                date->color = kGold;
                // Starts 2 units below the date, which ends at 10 + 34 = 44. Its height is 140 -
                // 56 = 84, so it ends at 130 and leaves 10 units free at the foot of the row.
                // Changing the date's height means moving this too.
                auto* text = Label(s, "Text", &rect->transform(), vec2(0.0f, 1.0f), vec2(24.0f, -46.0f),
                                   vec2(2 * kRowWidth - 48.0f, 2 * kRowHeight - 56.0f), "", 28.0f);
                text->alignment = engine::TextAnchor::UpperLeft;
                return &rect->gameObject();
            }};
}

NewsPanelParts NewsPanelBuilder::Build(engine::Scene& s, engine::Transform* canvas, vec2 buttonAnchor,
                                       vec2 buttonPosition, const Firestore::NewsSettings& settings) {
    NewsPanelParts parts;

    // The button, and the marker at its corner that says an unread note exists.
    parts.newsButton = MenuButton(s, "News", canvas, vec2(0.0f), "News");
    auto* buttonRect = RectTransform::Of(parts.newsButton->gameObject());
    // Both anchors on one point keep the button at its own size instead of stretching it. The
    // position is measured from the anchors, so it is set after them.
    buttonRect->anchorMin = buttonRect->anchorMax = buttonAnchor;
    buttonRect->SetAnchoredPosition(buttonPosition);
    auto* marker = Widget(s, "NewUpdateIndicator", &parts.newsButton->transform(), vec2(1.0f), vec2(-2.0f, -2.0f),
                          vec2(14.0f, 14.0f));
    // The pivot in the middle centres the dot just inside the button's corner, so that it
    // straddles the edge.
    marker->pivot = vec2(0.5f);
    auto* dot = marker->gameObject().AddComponent<engine::Image>();
    dot->color = vec4(0.9f, 0.2f, 0.15f, 1.0f);
    // The dot lies over the button, and must let clicks there through to it.
    dot->raycastTarget = false;
    parts.newUpdateIndicator = &marker->gameObject();
    parts.newUpdateIndicator->SetActive(false);

    // The panel: a title, a close button and the scrolling list of notes.
    auto* panel = Widget(s, "NewsPanel", canvas, vec2(0.5f), vec2(0.0f), vec2(500.0f, 340.0f));
    panel->gameObject().AddComponent<engine::Image>()->color = vec4(0.12f, 0.13f, 0.17f, 1.0f);
    parts.newsPanel = &panel->gameObject();
    Label(s, "Title", &panel->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -8.0f), vec2(300.0f, 36.0f), "News", 26.0f);
    // Measured from the panel's centre: the 36-unit square reaches 242 to the right and 162 up, 8
    // units short of the panel's edges at 250 and 170.
    engine::Button* close =
        PanelButton(s, "CloseNews", &panel->transform(), vec2(0.5f), vec2(224.0f, 144.0f), vec2(36.0f, 36.0f), "X");

    // The view reaches from 14 to 284 of the panel's 340 units, which leaves the top 56 for the
    // title and the close button.
    auto* view =
        Widget(s, "NewsScrollView", &panel->transform(), vec2(0.5f, 0.0f), vec2(0.0f, 14.0f), vec2(470.0f, 270.0f));
    view->gameObject().AddComponent<engine::Image>()->color = vec4(0.06f, 0.06f, 0.08f, 0.7f);
    // Cuts off rows that are scrolled beyond the view, which would otherwise be drawn over the
    // title.
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    auto* content = Widget(s, "NewsContent", &view->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -5.0f), vec2(0.0f));
    // Stretched across the view, so with a size of zero it is as wide as the view's 470 units. A
    // row of 460 centred in it has 5 units on either side, like the gap of 5 at the top.
    content->anchorMin = vec2(0.0f, 1.0f);
    content->anchorMax = vec2(1.0f, 1.0f);
    scroll->content = content;

    // A child of the view and not of the content, so it stays in the middle while the list
    // scrolls.
    auto* status = Label(s, "NewsStatus", &view->transform(), vec2(0.5f), vec2(0.0f), vec2(430.0f, 80.0f), "", 18.0f);
    status->gameObject().SetActive(false);

    auto* manager = content->gameObject().AddComponent<Start::NewsManager>();
    manager->contentTemplate = RowTemplate();
    manager->newUpdateIndicator = parts.newUpdateIndicator;
    manager->newsPanel = parts.newsPanel;
    manager->statusText = status;
    manager->scrollRect = scroll;
    parts.newsManager = manager;
    // The listener keeps a Ref and tests it at each press, so a click after the manager is gone
    // does nothing.
    parts.newsButton->onClick.AddListener([manager = engine::Ref<Start::NewsManager>(manager)] {
        if (manager) manager->OpenNewsPanel();
    });
    close->onClick.AddListener([manager = engine::Ref<Start::NewsManager>(manager)] {
        if (manager) manager->CloseNewsPanel();
    });
    // Switches off the list and its manager's object too, as they are below the panel. The news
    // button lies outside it and can still call the manager.
    parts.newsPanel->SetActive(false);

    // The feed stays active while the panel is hidden, so that it fetches and takes up the answer.
    auto* feed = s.CreateGameObject("NewsFeed", canvas)->AddComponent<Firestore::MyFirestore>();
    feed->ApiKey = settings.apiKey;
    feed->GameName = settings.projectId;
    feed->baseUrl = settings.baseUrl;
    feed->httpOptions = settings.httpOptions();
    feed->serviceConfigured = settings.enabled();
    feed->newsManager = manager;
    parts.myFirestore = feed;
    return parts;
}

}  // namespace scenes
