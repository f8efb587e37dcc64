/*
 * Fills one skin tile and keeps its equip button pressable only while the tile's skin is not the
 * one worn. _code must be set before SetEquippable, which compares it with the stored skin and
 * binds it to the button.
 */
#include "menus/SkinSelectValues.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progress/PlayerPrefsManager.h"

namespace MapSelect {

void SkinSelectValues::SetImage(std::shared_ptr<engine::Texture> sprite) {
    if (engine::Image* i = image.get()) i->sprite = std::move(sprite);
}

void SkinSelectValues::SetEquippable(const std::function<void(const std::string&)>& action) {
    if (Global::PlayerPrefsManager::GetEquippedSkinCode() == _code)
        SetAsEquipped();
    else
        SetAsUnequipped();
    engine::Button* button = equipButton.get();
    if (!button) return;
    // Clearing first keeps a repeated call from running the action twice per press. The listener
    // holds its own copy of the code, so it does not depend on this tile's field later.
    button->onClick.RemoveAllListeners();
    const std::string code = _code;
    button->onClick.AddListener([action, code] { action(code); });
}

void SkinSelectValues::SetAsEquipped() {
    if (engine::Button* b = equipButton.get()) b->interactable = false;
}

void SkinSelectValues::SetAsUnequipped() {
    if (engine::Button* b = equipButton.get()) b->interactable = true;
}

}  // namespace MapSelect
