#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Controller {

class ControlGroups;
class GroupButton;

// The strip of group buttons along the bottom of the match screen: each shows its number and how many
// living pieces its group holds. By touch every button is there (an empty one is where a long press
// stores), followed by the select-all button; with a mouse only the groups kept so far, side by side.
class GroupStrip : public engine::Component {
public:
    struct Slot {
        engine::Ref<GroupButton> button;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> count;
    };

    // Authored.
    engine::Ref<ControlGroups> groups;
    std::vector<Slot> slots;                       // in number order
    engine::Ref<engine::RectTransform> selectAll;  // after the group buttons; may be absent
    bool showEmpty = true;
    float gap = 4.0f;  // canvas units between buttons
    // Canvas units kept free at either end of the canvas, for the deselect button in its corner: a canvas
    // narrower than the strip needs (a large UI scale) shrinks the strip.
    float sideReserve = 100.0f;

    // Shows, places and labels the buttons for the groups as they are now.
    void Refresh();

    void LateUpdate() override;
};

}  // namespace Controller
