/*
 * Recomputes the whole strip from the current groups on each Refresh: which buttons show, their
 * counts and colours, then their places in one centred row. The row is measured before anything is
 * placed, because both the scale and the starting x depend on its full width.
 */
#include "control/GroupStrip.h"

#include <string>

#include "control/ControlGroups.h"
#include "control/GroupButton.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Controller {
namespace {

const engine::vec4 kHeld(0.95f, 0.95f, 0.97f, 0.92f);
const engine::vec4 kEmpty(0.95f, 0.95f, 0.97f, 0.45f);
const engine::vec4 kJustStored(0.62f, 0.92f, 0.66f, 0.95f);
// How long a button glows after it stored its group.
constexpr float kStoredGlow = 0.4f;

}  // namespace

void GroupStrip::LateUpdate() {
    if (engine::AppServices::unwatched()) return;
    Refresh();
}

void GroupStrip::Refresh() {
    const ControlGroups* g = groups.get();
    if (!g) return;
    // The shown buttons side by side, centred on the strip.
    std::vector<engine::RectTransform*> shown;
    for (Slot& slot : slots) {
        GroupButton* button = slot.button.get();
        if (!button) continue;
        const size_t members = g->Members(button->number).size();
        const bool show = showEmpty || members > 0;
        button->gameObject().SetActive(show);
        if (!show) continue;
        shown.push_back(engine::RectTransform::Of(button->gameObject()));
        if (engine::Text* count = slot.count.get()) count->text = members > 0 ? std::to_string(members) : "";
        // A recent store takes precedence over the member count, so a shown button glows even when
        // storing an empty selection emptied its group.
        if (engine::Image* image = slot.image.get())
            image->color = button->SinceStored() < kStoredGlow ? kJustStored : members > 0 ? kHeld : kEmpty;
    }
    if (engine::RectTransform* all = selectAll.get()) shown.push_back(all);
    // Starts one gap short because the loop adds a gap after the last button too: three buttons of
    // 40 with a gap of 4 give -4 + 3 * 44 = 128.
    float width = -gap;
    for (const engine::RectTransform* r : shown) width += r->sizeDelta.x + gap;
    float scale = 1.0f;
    if (engine::RectTransform* canvas = engine::RectTransform::Of(gameObject())->parentRect()) {
        const float room = canvas->rect().width - 2.0f * sideReserve;
        // Only ever shrinks: a width of 500 in a room of 400 gives 0.8. Without positive room the
        // scale stays 1, never zero or negative.
        if (room > 0.0f && width > room) scale = room / width;
    }
    transform().SetLocalScale(engine::vec3(scale, scale, 1.0f));
    float x = -width * 0.5f;
    for (engine::RectTransform* r : shown) {
        // Places each button by its middle. For the width of 128, x starts at -64 and the three
        // buttons land at -44, 0 and 44.
        r->SetAnchoredPosition(engine::vec2(x + r->sizeDelta.x * 0.5f, r->anchoredPosition().y));
        x += r->sizeDelta.x + gap;
    }
}

}  // namespace Controller
