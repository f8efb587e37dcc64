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
class GameObject;
class Texture;
}  // namespace engine
namespace Shop {
class ShopDatabase;
}

namespace MapSelect {

class MapSelectManager;
class SkinSelectValues;

// The skin picker of the map selection: one tile per owned skin; pressing a tile equips that skin and
// rebuilds the figure in it.
class SkinCanvas : public engine::Component {
public:
    static inline const std::string ChangeSkin = "ChangeSkin";

    std::shared_ptr<Shop::ShopDatabase> db;
    engine::Ref<engine::GameObject> skinContainer;
    engine::Prefab skinTemplate;  // one tile; carries a SkinSelectValues
    engine::Ref<MapSelectManager> manager;
    // The skins' pictures by their image names.
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;

    void EquipSkin(const std::string& code);
    void BackButton();
    // The tiles in catalogue order, with their codes.
    const std::vector<std::pair<std::string, engine::Ref<SkinSelectValues>>>& tiles() const { return _mySkins; }

    void Start() override;

private:
    std::vector<std::pair<std::string, engine::Ref<SkinSelectValues>>> _mySkins;
};

}  // namespace MapSelect
