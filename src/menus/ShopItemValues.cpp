/*
 * Switches one row between its form for sale and its owned form, and binds the button shown to the
 * caller's action. SetCode has to come before SetPurchasable or SetEquippable, because both copy
 * the code into the listener and SetEquippable also compares it with the equipped skin.
 * _isPurchased, set by SetEquippable, decides whether the row may be marked unequipped and which
 * button activeButton considers.
 */
#include "menus/ShopItemValues.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "progress/PlayerPrefsManager.h"

namespace Shop {
namespace {

const engine::vec4 kAffordable{0.12f, 0.11f, 0.09f, 1.0f};
const engine::vec4 kTooDear{0.62f, 0.16f, 0.14f, 1.0f};

// Old listeners go first, so binding twice does not run the action twice. The action and the code
// are captured by value, because the listener outlives the arguments.
void Rebind(engine::Button* button, const ShopItemValues::Action& action, const std::string& code) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([action, code] {
        if (action) action(code);
    });
}

void Show(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void ShopItemValues::SetImage(std::shared_ptr<engine::Texture> sprite) {
    if (engine::RawImage* i = image.get()) i->texture = std::move(sprite);
}

void ShopItemValues::SetName(const std::string& newName) {
    if (engine::Text* t = name.get()) t->text = newName;
}

void ShopItemValues::SetPrice(int newPrice) {
    if (engine::Text* t = price.get()) t->text = std::to_string(newPrice);
}

engine::Text* ShopItemValues::EquipLabel() const {
    engine::Button* b = equipButton.get();
    return b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void ShopItemValues::SetEquippable(const Action& action) {
    // Set before the rest, because SetAsUnequipped returns at once on a row that is not owned, and
    // the label and button state would not be updated.
    _isPurchased = true;
    Show(buyButton.get(), false);
    Show(equipButton.get(), true);
    Rebind(equipButton.get(), action, _code);
    if (Global::PlayerPrefsManager::GetEquippedSkinCode() == _code)
        SetAsEquipped();
    else
        SetAsUnequipped();
}

void ShopItemValues::SetPurchasable(const Action& action) {
    Show(equipButton.get(), false);
    Show(buyButton.get(), true);
    Rebind(buyButton.get(), action, _code);
}

void ShopItemValues::SetAsEquipped() {
    if (engine::Button* b = equipButton.get()) b->interactable = false;
    if (engine::Text* t = EquipLabel()) t->text = kUsing;
}

// ShopManager::EquipSkin calls this on each row but the chosen one, rows for sale included; the
// check leaves those alone.
void ShopItemValues::SetAsUnequipped() {
    if (!_isPurchased) return;
    if (engine::Button* b = equipButton.get()) b->interactable = true;
    if (engine::Text* t = EquipLabel()) t->text = kUse;
}

// Only the colour changes. The buy button is not disabled, so a press on a price too high can
// still reach the manager's refusal.
void ShopItemValues::SetAffordable(bool affordable) {
    if (engine::Text* t = price.get()) t->color = affordable ? kAffordable : kTooDear;
}

void ShopItemValues::SetFocused(bool focused) {
    if (engine::GameObject* f = focusFrame.get()) f->SetActive(focused);
}

// Null when the button is missing or switched off, so callers must check before clicking.
engine::Button* ShopItemValues::activeButton() const {
    engine::Button* b = _isPurchased ? equipButton.get() : buyButton.get();
    return b && b->gameObject().activeSelf() ? b : nullptr;
}

}  // namespace Shop
