#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Text;
class Texture;
class Transform;
}  // namespace engine

namespace Shop {

class ShopDatabase;
class ShopItem;
class ShopItemValues;

// The shop scene: one row per skin of the catalogue, the coin balance, buying and equipping.
// A price above the balance is refused: nothing changes and nothing is stored, but the player sees
// why: the row shakes, the balance flashes and `refusedText` says so.
class ShopManager : public engine::Component {
public:
    static constexpr const char* kRefuse = "Refuse";  // the trigger of the refusal animations
    static constexpr const char* kTooFewCoins = "Not enough coins";

    std::shared_ptr<ShopDatabase> db;
    engine::Ref<engine::Transform> itemContainer;
    engine::Prefab itemTemplate;  // carries a ShopItemValues
    engine::Ref<engine::Text> coinsUI;
    // The skins' pictures by their image name.
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
    engine::Ref<engine::Text> refusedText;
    engine::Ref<engine::Animator> balanceAnimator;  // takes kRefuse with the row's own Animator

    void Start() override;

    void EquipSkin(const std::string& code);
    void BuyOnClick(const std::string& code);
    void BackButtonUI();
    void reloadCoinsOnUI();

    int coins() const { return _coins; }
    // The rows in catalogue order.
    const std::vector<std::pair<std::string, engine::Ref<ShopItemValues>>>& rows() const { return _itemRows; }
    ShopItemValues* Row(const std::string& code) const;

private:
    const ShopItem* Item(const std::string& code) const;
    void Refuse(const ShopItem& item);

    std::vector<std::pair<std::string, engine::Ref<ShopItemValues>>> _itemRows;
    std::vector<std::pair<std::string, const ShopItem*>> _itemsRaw;
    int _coins = 0;
};

}  // namespace Shop
