/*
 * Keeps one row index and turns key presses into moves of that index or a click on the row's
 * button. The index stays at -1 until the manager has rows, and Update then places it before
 * reading the movement keys. Moves go through Select, which keeps the index, the focus frames and
 * the scroll position in step.
 */
#include "menus/ShopInput.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/ShopItemValues.h"
#include "menus/ShopManager.h"
#include "progress/PlayerPrefsManager.h"

namespace Shop {

using engine::Input;

// The index is clamped, not wrapped: with five rows, Select(5) stays on 4 and Select(-1) on 0.
void ShopInput::Select(int index) {
    ShopManager* m = manager.get();
    if (!m || m->rows().empty()) return;
    const int last = static_cast<int>(m->rows().size()) - 1;
    _selected = std::clamp(index, 0, last);
    // Each row is told its state, so the frame leaves the old row without its index being
    // remembered.
    for (int i = 0; i <= last; ++i)
        if (ShopItemValues* row = m->rows()[static_cast<size_t>(i)].second.get()) row->SetFocused(i == _selected);
    if (engine::ScrollRect* l = list.get())
        if (ShopItemValues* row = m->rows()[static_cast<size_t>(_selected)].second.get())
            l->ScrollIntoView(*engine::RectTransform::Of(row->gameObject()));
}

void ShopInput::Update() {
    ShopManager* m = manager.get();
    if (!m) return;
    // Handled before the rows are looked at, so going back also works while the list is empty.
    if (Input::GetKeyDown(SDLK_ESCAPE) || Input::GetKeyDown(SDLK_AC_BACK)) {
        m->BackButtonUI();
        return;
    }
    if (m->rows().empty()) return;
    if (_selected < 0) {
        // The rows are made on the manager's first frame; the keys start on the skin worn.
        const std::string worn = Global::PlayerPrefsManager::GetEquippedSkinCode();
        // Row 0 is the fallback when the worn skin has no row.
        int start = 0;
        for (size_t i = 0; i < m->rows().size(); ++i)
            if (m->rows()[i].first == worn) start = static_cast<int>(i);
        Select(start);
    }
    if (Input::GetKeyDown(SDLK_RIGHT) || Input::GetKeyDown(SDLK_DOWN)) Select(_selected + 1);
    if (Input::GetKeyDown(SDLK_LEFT) || Input::GetKeyDown(SDLK_UP)) Select(_selected - 1);
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER))
        if (ShopItemValues* row = m->rows()[static_cast<size_t>(_selected)].second.get())
            if (engine::Button* b = row->activeButton()) b->Click();
}

}  // namespace Shop
