#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "match/CharacterMaterialDatabase.h"

namespace scenes {

// The materials every match scene shares, made once per run: per-colour body, base and outpost
// materials, the neutral and grey ones, the selection and the death dissolve, and the alliances' marks.
// The alliance colours follow the player's palette: Get() recolours the shared materials when it has
// changed, so everything that wears or copies them shows the new colours.
struct MatchAssets {
    std::array<std::shared_ptr<engine::Material>, 7> base;     // by alliance number; Neutral last
    std::array<std::shared_ptr<engine::Material>, 7> outpost;  // by alliance number; Neutral last
    std::array<std::shared_ptr<engine::Material>, 6> pad;      // the base's floor: a pale tint, so its pieces stand out
    std::shared_ptr<PlayScene::CharacterMaterialDatabase> bodies;
    std::shared_ptr<engine::Material> selected;
    std::shared_ptr<engine::Material> death;
    std::shared_ptr<engine::Material> board;
    std::shared_ptr<engine::Material> boardEdge;
    std::array<std::shared_ptr<engine::Material>, 3> domain;  // easy, medium, hard
    std::shared_ptr<engine::Material> mark;
    // Each alliance's mark (white, with a dark rim), to be tinted with its colour.
    std::array<std::shared_ptr<engine::Texture>, 6> markPicture;
    std::string palette;  // the palette the colours are in

    static const MatchAssets& Get();
};

}  // namespace scenes
