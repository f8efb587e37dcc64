/*
 * Finds an alliance's material by scanning the rows in order, so an earlier duplicate wins, and
 * reports a missing row by name, or by number if the alliance has none.
 */
#include "match/CharacterMaterialDatabase.h"

#include <string>

#include "engine/core/Error.h"

namespace PlayScene {

const std::shared_ptr<engine::Material>& CharacterMaterialDatabase::GetMaterial(Alliance alliance) const {
    for (const MaterialItem& row : materials)
        if (row.alliance == alliance) return row.material;
    const char* name = AllianceName(alliance);
    throw engine::Error(std::string("No body material for alliance ") +
                        (name ? name : std::to_string(static_cast<int>(alliance))));
}

}  // namespace PlayScene
