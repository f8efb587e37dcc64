#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace Shop {

// One row of the shop list: a skin's picture, name and price, and either its buy button (not owned)
// or its equip button (owned), which reads "USE" or "USING".
class ShopItemValues : public engine::Component {
public:
    using Action = std::function<void(const std::string& code)>;

    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> equipButton;     // with a text label inside
    engine::Ref<engine::GameObject> focusFrame;  // shown while the keys point at the row

    static constexpr const char* kUse = "USE";
    static constexpr const char* kUsing = "USING";

    void SetImage(std::shared_ptr<engine::Texture> sprite);
    void SetName(const std::string& newName);
    void SetPrice(int newPrice);
    void SetCode(const std::string& code) { _code = code; }
    // The owned form: the equip button, calling `action` with the row's code.
    void SetEquippable(const Action& action);
    // The form for sale: the buy button, calling `action` with the row's code.
    void SetPurchasable(const Action& action);
    void SetAsEquipped();
    void SetAsUnequipped();  // only on an owned row

    // The price shown in the colour of what the balance allows.
    void SetAffordable(bool affordable);
    void SetFocused(bool focused);

    const std::string& code() const { return _code; }
    bool isPurchased() const { return _isPurchased; }
    // The button the row shows now: buy or equip.
    engine::Button* activeButton() const;

private:
    engine::Text* EquipLabel() const;

    std::string _code;
    bool _isPurchased = false;
};

}  // namespace Shop
