/*
 * Keeps the chosen option and drives the open list. One shared reference names the open dropdown,
 * so showing a list replaces the one before it and no dropdown needs an open flag of its own. Show
 * copies the value into the highlight, Update moves the highlight by pointer or keys, and Enter
 * hands it to SetValue.
 */
#include "engine/ui/Dropdown.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "engine/input/Input.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Ref<Dropdown>& Open() {
    static Ref<Dropdown> open;
    return open;
}

}  // namespace

Dropdown* Dropdown::expanded() {
    Dropdown* d = Open().get();
    return d && d->isActiveAndEnabled() ? d : nullptr;
}

int Dropdown::Clamp(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    const int next = Clamp(v);
    // Compared after clamping: with 3 options and 2 chosen, SetValue(9) ends here and no listener
    // runs.
    if (next == _value) return;
    SetValueWithoutNotify(next);
    onValueChanged.Invoke(next);
}

void Dropdown::SetValueWithoutNotify(int v) {
    _value = Clamp(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(Clamp(_value))].text;
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    Open() = Ref<Dropdown>(this);
    _highlight = Clamp(_value);
    _lastPointer = Input::mousePosition();  // the row under a still pointer does not steal the highlight
}

void Dropdown::Update() {
    if (!IsExpanded()) return;
    const int last = static_cast<int>(options.size()) - 1;
    if (const vec2 p = Input::mousePosition(); p != _lastPointer) {
        _lastPointer = p;
        if (const int row = ItemAt(p); row >= 0) _highlight = row;
    }
    if (Input::GetKeyDown(SDLK_DOWN)) _highlight = std::min(_highlight + 1, last);
    if (Input::GetKeyDown(SDLK_UP)) _highlight = std::max(_highlight - 1, 0);
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) {
        // Closed before the listeners run, so one that shows this dropdown again is not undone.
        Hide();
        SetValue(_highlight);
    } else if (Input::GetKeyDown(SDLK_ESCAPE)) {
        Hide();
    }
}

void Dropdown::Hide() {
    if (Open().get() == this) Open() = nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsExpanded())
        Hide();
    else
        Show();
}

Rect Dropdown::ItemRect(int index) {
    const Rect r = RectTransform::Of(gameObject())->rect();
    // Rows hang below the control, y growing upwards: with yMin at -15 and itemHeight 20, row 0
    // starts at -35 and row 1 at -55.
    return Rect(r.xMin(), r.yMin() - itemHeight * static_cast<float>(index + 1), r.width, itemHeight);
}

int Dropdown::ItemAt(const vec2& screen) {
    vec2 local;
    if (!RectTransform::Of(gameObject())->ScreenPointToLocal(screen, local)) return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (ItemRect(i).Contains(local)) return i;
    return -1;
}

}  // namespace engine
