#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Texture;
}  // namespace engine

namespace MapSelect {

// One tile of the skin picker: the skin's picture and the button that equips it. The equipped skin's
// button is the one that cannot be pressed.
class SkinSelectValues : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> equipButton;

    void SetImage(std::shared_ptr<engine::Texture> sprite);
    void SetCode(const std::string& code) { _code = code; }
    const std::string& code() const { return _code; }
    void SetEquippable(const std::function<void(const std::string&)>& action);
    void SetAsEquipped();
    void SetAsUnequipped();

private:
    std::string _code;
};

}  // namespace MapSelect
