/*
 * Loads the balance, builds the rows from the catalogue and handles the presses that come back
 * from them. Start fills two lists keyed by skin code, one of clones and one of pointers into
 * db->items, so the catalogue's elements must stay in place while this component uses them. A
 * purchase runs from BuyOnClick through the stored balance to the catalogue and the row, while a
 * price too high ends in Refuse.
 */
#include "menus/ShopManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "progress/ShopDatabase.h"
#include "menus/ShopItemValues.h"
#include "progress/PlayerPrefsManager.h"

namespace Shop {

using Global::PlayerPrefsManager;

void ShopManager::Start() {
    _coins = PlayerPrefsManager::GetCoins();
    engine::Transform* container = itemContainer.get();
    // An authored placeholder row steps aside for the real ones.
    if (container)
        while (container->childCount() > 0) container->GetChild(0)->SetParent(nullptr, true);

    _itemRows.clear();
    _itemsRaw.clear();
    if (db && container && itemTemplate) {
        for (const ShopItem& item : db->items) {
            // Recorded before the clone is made, so an item whose clone carries no ShopItemValues
            // is still found by Item, though it gets no row.
            _itemsRaw.emplace_back(item.code, &item);
            engine::GameObject* clone = engine::Instantiate(itemTemplate, container);
            auto* row = clone ? clone->GetComponent<ShopItemValues>() : nullptr;
            if (!row) continue;
            _itemRows.emplace_back(item.code, row);
            // An image name without a picture gives the row a null texture instead of dropping the
            // row.
            const auto picture = pictures.find(item.image);
            row->SetImage(picture == pictures.end() ? nullptr : picture->second);
            row->SetName(item.name);
            row->SetPrice(item.price);
            // The code must be in place before the next step binds it into the button.
            row->SetCode(item.code);
            if (item.IsPurchased())
                row->SetEquippable([this](const std::string& c) { EquipSkin(c); });
            else
                row->SetPurchasable([this](const std::string& c) { BuyOnClick(c); });
        }
    }
    // Comes after the rows are built, because it colours their prices as well as writing the
    // balance.
    reloadCoinsOnUI();
}

ShopItemValues* ShopManager::Row(const std::string& code) const {
    for (const auto& [c, row] : _itemRows)
        if (c == code) return row.get();
    return nullptr;
}

// Goes over all rows instead of just the old and the new one, since the code worn before is not
// kept here.
void ShopManager::EquipSkin(const std::string& code) {
    PlayerPrefsManager::UpdateEquippedSkinCode(code);
    for (const auto& [c, row] : _itemRows)
        if (ShopItemValues* r = row.get()) {
            if (c == code)
                r->SetAsEquipped();
            else
                r->SetAsUnequipped();
        }
}

const ShopItem* ShopManager::Item(const std::string& code) const {
    for (const auto& [c, raw] : _itemsRaw)
        if (c == code) return raw;
    return nullptr;
}

void ShopManager::BuyOnClick(const std::string& code) {
    const ShopItem* item = Item(code);
    if (!item || !db) return;
    // A price equal to the balance is accepted: with 100 coins, a price of 100 leaves 0 and a
    // price of 101 is refused.
    if (_coins < item->price) {
        Refuse(*item);
        return;
    }
    _coins -= item->price;
    PlayerPrefsManager::UpdateCoins(_coins);
    // The smaller balance can put other rows out of reach: 300 coins less 200 leaves 100, and a
    // price of 150 then changes colour.
    reloadCoinsOnUI();
    db->PurchaseItem(code);
    // This runs inside the buy button's listener. SetEquippable rebinds the equip button only, so
    // the listener now running is not removed under its own call.
    if (ShopItemValues* row = Row(code)) row->SetEquippable([this](const std::string& c) { EquipSkin(c); });
}

void ShopManager::Refuse(const ShopItem& item) {
    if (engine::Text* t = refusedText.get()) t->text = std::string(kTooFewCoins) + " for " + item.name;
    if (engine::Animator* a = balanceAnimator.get()) a->SetTrigger(kRefuse);
    if (ShopItemValues* row = Row(item.code))
        if (auto* a = row->GetComponent<engine::Animator>()) a->SetTrigger(kRefuse);
}

void ShopManager::BackButtonUI() { engine::SceneManager::LoadScene("Start"); }

void ShopManager::reloadCoinsOnUI() {
    if (engine::Text* t = coinsUI.get()) t->text = std::to_string(_coins);
    for (const auto& [c, row] : _itemRows) {
        ShopItemValues* r = row.get();
        if (!r) continue;
        // The same limit as in BuyOnClick, so the colour and the refusal agree; a change to one
        // needs the other.
        if (const ShopItem* item = Item(c)) r->SetAffordable(item->price <= _coins);
    }
}

}  // namespace Shop
