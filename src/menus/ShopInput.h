#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ScrollRect;
}

namespace Shop {

class ShopManager;

// The shop by keyboard: Left and Right (Up and Down too) move between the rows, the list following;
// Enter presses the row's button, buy or equip; Escape (Back on a phone) goes back to the start screen.
// The row the keys point at starts on the equipped skin and shows its focus frame.
class ShopInput : public engine::Component {
public:
    engine::Ref<ShopManager> manager;
    engine::Ref<engine::ScrollRect> list;

    int selected() const { return _selected; }
    void Select(int index);

    void Update() override;

private:
    int _selected = -1;
};

}  // namespace Shop
