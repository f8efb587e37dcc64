#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Prefab.h"

namespace Shop {

// One skin of the catalogue, as authored in data/skins.json.
class ShopItem {
public:
    std::string image;             // name of the skin's picture; the art code draws it from the figure style
    std::string name;              // display name
    int32_t price = 0;             // in coins
    std::string code;              // identity; also the preference key of its ownership flag
    std::string figureStyle;       // the figure's look: "classic", "knight", "robot", ...
    float maxHealth = 100.0f;      // authored on the piece template
    float attackDamage = 20.0f;    // authored on the piece template
    engine::Prefab pieceTemplate;  // built by the scene code from the figure style; carries a Piece

    bool IsPurchased() const { return _isPurchased; }
    void SetIsPurchased(bool purchased) { _isPurchased = purchased; }

private:
    bool _isPurchased = false;
};

}  // namespace Shop
