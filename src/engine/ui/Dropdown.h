#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Texture;

// A choice from a list. A click opens the list under the control, one row of itemHeight canvas units
// per option; while it is open it takes every press: a click on a row picks that option and closes
// the list, a press anywhere else only closes it. The keys work the open list too: Up and Down move
// the highlighted row, Enter picks it, Escape closes the list. The painter draws the open list from
// ItemRect and marks highlighted().
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Texture> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    float itemHeight = 20.0f;
    Event<int> onValueChanged;

    int value() const { return _value; }
    // Clamped to the options; notifies the listeners and refreshes the caption when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // Shows the chosen option's text in captionText.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return expanded() == this; }
    // The open list, if any; at most one is open.
    static Dropdown* expanded();

    // Row i of the open list in the dropdown's own space (see RectTransform::rect).
    Rect ItemRect(int index);
    // The row under a screen pixel (origin at the bottom-left), or -1.
    int ItemAt(const vec2& screen);

    // The row the pointer or the keys point at in the open list.
    int highlighted() const { return _highlight; }

    void Awake() override { RefreshShownValue(); }
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData&) override;

private:
    int Clamp(int v) const;
    int _value = 0;
    int _highlight = 0;
    vec2 _lastPointer{-1.0f};
};

}  // namespace engine
