#include "engine/ui/Dropdown.h"

#include <algorithm>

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
    if (IsInteractable() && !options.empty()) Open() = Ref<Dropdown>(this);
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
