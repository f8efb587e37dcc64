/*
 * Creates the strip of control-group buttons under the HUD, in a larger form for touch and a
 * smaller one for the mouse. Build makes the strip first, since its gap is needed for the width,
 * then fills its slots in the order of the group numbers. The buttons and the strip share the same
 * ControlGroups. Refresh comes last, when the strip knows all its parts.
 */
#include "scenes/GroupStripBuilder.h"

#include <string>

#include "control/ControlGroups.h"
#include "control/GroupButton.h"
#include "control/GroupStrip.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::vec2;
using engine::vec4;

const vec4 kDark(0.1f, 0.1f, 0.14f, 1.0f);

engine::Text* DarkLabel(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 anchor,
                        vec2 position, vec2 size, const std::string& text, float fontSize) {
    engine::Text* label = widgets::Label(s, name, parent, anchor, position, size, text, fontSize);
    label->color = kDark;
    label->outlineWidth = 0.0f;
    return label;
}

}  // namespace

Controller::GroupStrip* GroupStripBuilder::Build(engine::Scene& s, engine::GameObject& hud,
                                                 Controller::ControlGroups& groups, bool touch) {
    // Fingers need room; a mouse does with a glance at what is kept.
    const vec2 slot = touch ? vec2(36.0f, 36.0f) : vec2(30.0f, 24.0f);
    const float numberSize = touch ? 17.0f : 14.0f, countSize = touch ? 11.0f : 10.0f;
    constexpr float kAllWidth = 50.0f;
    const int count = Controller::ControlGroups::GroupCount;
    auto* root = widgets::Widget(s, "GroupStrip", &hud.transform(), vec2(0.5f, 0.0f), vec2(0.0f, 8.0f), slot);
    auto* strip = root->gameObject().AddComponent<Controller::GroupStrip>();
    // For nine groups the mouse strip is 9 * 30 = 270 wide plus eight gaps. By touch it is 9 * 36
    // + 50 = 374 plus nine gaps, the ninth before the "All" button.
    root->sizeDelta.x = count * slot.x + (count - 1) * strip->gap + (touch ? strip->gap + kAllWidth : 0.0f);
    strip->groups = &groups;
    strip->showEmpty = touch;
    // Group numbers start at 1 while slots start at 0, so group 1 is in slots[0].
    for (int number = 1; number <= count; ++number) {
        auto* rect =
            widgets::Widget(s, "Group" + std::to_string(number), &root->transform(), vec2(0.5f), vec2(0.0f), slot);
        auto* image = rect->gameObject().AddComponent<engine::Image>();
        auto* button = rect->gameObject().AddComponent<Controller::GroupButton>();
        button->groups = &groups;
        button->number = number;
        // The number, and in the corner how many pieces the group holds.
        DarkLabel(s, "Number", &rect->transform(), vec2(0.5f), vec2(touch ? -3.0f : -5.0f, touch ? 3.0f : 0.0f), slot,
                  std::to_string(number), numberSize);
        // Inside the loop this label hides the integer of the same name; the loop's condition
        // still reads the integer.
        auto* count = DarkLabel(s, "Count", &rect->transform(), vec2(1.0f, 0.0f), vec2(-2.0f, 1.0f),
                                vec2(slot.x * 0.6f, countSize + 2.0f), "", countSize);
        count->alignment = engine::TextAnchor::LowerRight;
        strip->slots.push_back({button, image, count});
    }
    if (touch) {
        auto* all = widgets::PanelButton(s, "SelectAll", &root->transform(), vec2(0.5f), vec2(0.0f),
                                         vec2(kAllWidth, slot.y), "All");
        // The listener holds a Ref, so a press after the groups are gone does nothing.
        engine::Ref<Controller::ControlGroups> ref = &groups;
        all->onClick.AddListener([ref] {
            if (auto* g = ref.get()) g->SelectAll();
        });
        // Set by touch only, because the mouse strip has no such button.
        strip->selectAll = engine::RectTransform::Of(all->gameObject());
    }
    strip->Refresh();
    return strip;
}

}  // namespace scenes
