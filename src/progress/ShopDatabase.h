#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "progress/ShopItem.h"

namespace Global {
class JsonField;
}

namespace Shop {

// The skin catalogue: every skin in display order, and which of them the player owns.
// Content comes from data/skins.json and never changes at run time; only the owned flags do, and those
// always mirror the preference store.
class ShopDatabase {
public:
    static constexpr int32_t MinPrice = 10;
    static constexpr int32_t MaxPrice = 500;
    static constexpr size_t MaxItems = 256;

    std::vector<ShopItem> items;
    // The file the items came from, as messages name it; empty for a catalogue made in code.
    std::string source;

    // Builds the piece template of a skin from its record; set by the scene code.
    using TemplateFactory = std::function<engine::Prefab(const ShopItem&)>;

    // data/skins.json of the build.
    static std::filesystem::path DefaultPath();
    // Reads and checks a catalogue file, then enables it (settles ownership). A bad file throws
    // engine::Error naming the file and the field: "data/skins.json: items[2].price: ...".
    // `source` names the file in messages (the path as given when empty).
    static ShopDatabase Load(const std::filesystem::path& path, std::string source = {});
    // Checks a parsed document only; nothing is enabled.
    static ShopDatabase FromJson(const Global::JsonField& root);

    // Gives every item its piece template. An engine::Error of the factory comes out naming the file and
    // the item: "data/skins.json: items[2]: skin AC: figureStyle ...".
    void SetTemplateFactory(const TemplateFactory& factory);

    // The catalogue taken into use: the default skin becomes owned (stored and saved) and every item's
    // owned flag is read from the preference store.
    void OnEnable();

    int GetPurchasedItemCount() const;
    // The equipped skin's template; a stored code that names no skin (a catalogue from another version)
    // falls back to the default skin.
    engine::Prefab GetEquippedPieceTemplate() const;
    // Templates of the owned skins, in catalogue order.
    std::vector<engine::Prefab> GetPurchasedPieceTemplates() const;
    // Records ownership (stored and saved at once). The price is taken by the caller.
    void PurchaseItem(const std::string& code);

    // The first item with that code, or null.
    const ShopItem* Find(const std::string& code) const;
    ShopItem* Find(const std::string& code);
};

}  // namespace Shop
