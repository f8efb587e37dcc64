/*
 * Turns the catalogue document into skins and keeps their owned flags in step with the preference
 * store. Load reads the file, checks it field by field and then settles ownership; the piece
 * templates are filled in separately through a factory, so the template getters return empty
 * prefabs until that has run. The store is the authority on ownership, and the flag in each item
 * is a copy for quick reading.
 */
#include "progress/ShopDatabase.h"

#include <set>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "progress/DataFile.h"
#include "progress/JsonField.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

#ifndef QUILLMOOR_DATA
#define QUILLMOOR_DATA "data"
#endif

namespace Shop {

std::filesystem::path ShopDatabase::DefaultPath() { return std::filesystem::path(QUILLMOOR_DATA) / "skins.json"; }

ShopDatabase ShopDatabase::Load(const std::filesystem::path& path, std::string source) {
    Global::DataFile file = Global::DataFile::Read(path, std::move(source));
    ShopDatabase db = FromJson(file.root());
    db.OnEnable();
    return db;
}

ShopDatabase ShopDatabase::FromJson(const Global::JsonField& root) {
    // Taken once for the whole loop: this code decides which price rule applies and must turn up
    // among the items.
    const std::string& defaultCode = Global::StaticInformation::DefaultSkinCode();
    ShopDatabase db;
    db.source = root.source();
    std::set<std::string> codes;
    root.Only({"items"});
    for (const Global::JsonField& entry : root["items"].Elements(1, MaxItems)) {
        entry.Only({"code", "name", "price", "figureStyle", "image", "maxHealth", "attackDamage"});
        ShopItem item;
        item.code = entry["code"].NonEmptyString(32);
        // The code doubles as the key of the ownership flag, so one equal to a fixed key would
        // make a purchase and a setting share an entry.
        if (Global::PlayerPrefsManager::IsFixedKey(item.code))
            entry["code"].Fail("\"" + item.code + "\" is a reserved preference key");
        // insert reports false for a code already in the set. Find returns the first match, so a
        // second item with the same code could never be looked up.
        if (!codes.insert(item.code).second) entry["code"].Fail("\"" + item.code + "\" is used by an earlier item");
        item.name = entry["name"].NonEmptyString(64);
        if (item.code == defaultCode) {
            // Everyone owns the default skin from the first start, so it carries no price.
            item.price = entry["price"].Int(0, 0);
        } else {
            item.price = entry["price"].Int(MinPrice, MaxPrice);
        }
        item.figureStyle = entry["figureStyle"].NonEmptyString(32);
        item.image = entry.String("image", item.figureStyle);
        item.maxHealth = entry["maxHealth"].Float(1.0f, 100000.0f);
        item.attackDamage = entry["attackDamage"].Float(0.0f, 100000.0f);
        db.items.push_back(std::move(item));
    }
    // The default skin is the fallback for an unknown equipped code, so a catalogue without it is
    // refused.
    if (!db.Find(defaultCode)) root["items"].Fail("has no item with the default code \"" + defaultCode + "\"");
    return db;
}

void ShopDatabase::SetTemplateFactory(const TemplateFactory& factory) {
    for (size_t i = 0; i < items.size(); ++i) {
        ShopItem& item = items[i];
        try {
            // An empty factory resets every template to an empty prefab.
            item.pieceTemplate = factory ? factory(item) : engine::Prefab{};
        } catch (const engine::Error& e) {
            // With no file to name, the error passes on unchanged. Otherwise the zero-based index
            // is added, so the third item reads "items[2]". Items before the failing one keep the
            // templates just built.
            if (source.empty()) throw;
            throw engine::Error(source + ": items[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

void ShopDatabase::OnEnable() {
    const std::string& defaultCode = Global::StaticInformation::DefaultSkinCode();
    for (ShopItem& item : items) {
        // Recorded once: a start that finds it owned writes nothing.
        if (item.code == defaultCode && !Global::PlayerPrefsManager::IsSkinBought(item.code)) {
            item.SetIsPurchased(true);
            Global::PlayerPrefsManager::UpdateSkinToBought(item.code);
        }
    }
    // Runs after the default skin has been recorded, so that skin reads as owned too. This pass
    // also clears flags the store does not confirm.
    for (ShopItem& item : items) item.SetIsPurchased(Global::PlayerPrefsManager::IsSkinBought(item.code));
}

int ShopDatabase::GetPurchasedItemCount() const {
    int count = 0;
    for (const ShopItem& item : items)
        if (item.IsPurchased()) ++count;
    return count;
}

engine::Prefab ShopDatabase::GetEquippedPieceTemplate() const {
    const std::string code = Global::PlayerPrefsManager::GetEquippedSkinCode();
    if (const ShopItem* item = Find(code)) return item->pieceTemplate;
    engine::Log::Warn("equipped skin \"" + code + "\" is not in the catalogue; using the default skin");
    // Only a catalogue that skipped FromJson's check can lack the default skin; the result is then
    // an empty prefab.
    if (const ShopItem* item = Find(Global::StaticInformation::DefaultSkinCode())) return item->pieceTemplate;
    return {};
}

std::vector<engine::Prefab> ShopDatabase::GetPurchasedPieceTemplates() const {
    std::vector<engine::Prefab> out;
    for (const ShopItem& item : items)
        if (item.IsPurchased()) out.push_back(item.pieceTemplate);
    return out;
}

void ShopDatabase::PurchaseItem(const std::string& code) {
    // The store is written even when no item has this code; only the flag update depends on
    // finding one.
    Global::PlayerPrefsManager::UpdateSkinToBought(code);
    if (ShopItem* item = Find(code)) item->SetIsPurchased(true);
}

const ShopItem* ShopDatabase::Find(const std::string& code) const {
    for (const ShopItem& item : items)
        if (item.code == code) return &item;
    return nullptr;
}

ShopItem* ShopDatabase::Find(const std::string& code) {
    for (ShopItem& item : items)
        if (item.code == code) return &item;
    return nullptr;
}

}  // namespace Shop
