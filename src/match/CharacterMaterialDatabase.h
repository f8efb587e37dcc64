#pragma once
#include <memory>
#include <vector>

#include "vocab/Alliance.h"

namespace engine {
class Material;
}

namespace PlayScene {

// One body material per colour.
struct MaterialItem {
    Alliance alliance = Alliance::Red;
    std::shared_ptr<engine::Material> material;
};

// The body materials of the pieces, per alliance (a data asset, read-only at run time).
class CharacterMaterialDatabase {
public:
    std::vector<MaterialItem> materials;

    // The material of the first row of that alliance; throws engine::Error when there is none.
    const std::shared_ptr<engine::Material>& GetMaterial(Alliance alliance) const;
};

}  // namespace PlayScene
