/*
 * Builds the shared match materials once and keeps the alliance colours in step with the stored
 * palette name. Create() makes the alliance materials in plain white, and Recolour() then writes
 * their colours into the existing objects, so pointers handed out earlier stay valid. Get() ties
 * the two together and compares palette names on every call.
 */
#include "scenes/MatchAssets.h"

#include "art/AllianceMarks.h"
#include "art/Palette.h"
#include "progress/StaticInformation.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

std::shared_ptr<engine::Material> Make(const char* name, engine::vec4 color,
                                       engine::ShaderKind kind = engine::ShaderKind::Lit) {
    return std::make_shared<engine::Material>(name, kind, color);
}

MatchAssets Create() {
    MatchAssets a;
    a.bodies = std::make_shared<PlayScene::CharacterMaterialDatabase>();
    // Numbers 0 to 5 are the playing alliances and 6 is Neutral, which has a base and an outpost
    // material but no body, pad or mark.
    for (int k = 0; k < 7; ++k) {
        const auto alliance = static_cast<PlayScene::Alliance>(k);
        const std::string name = PlayScene::AllianceName(alliance);
        a.base[k] = Make((name + " base").c_str(), engine::vec4(1.0f));
        a.outpost[k] = Make((name + " outpost").c_str(), engine::vec4(1.0f));
        if (k < 6) {
            // Recolour() finds a body by its index, so entry k must stay alliance k.
            a.bodies->materials.push_back({alliance, Make((name + " body").c_str(), engine::vec4(1.0f))});
            a.pad[k] = Make((name + " pad").c_str(), engine::vec4(1.0f));
            a.markPicture[k] = widgets::ShapeTexture(name + " mark", art::AllianceMark(k, 1.0f), engine::vec4(1.0f),
                                                     engine::vec4(0.08f, 0.08f, 0.1f, 1.0f));
        }
    }
    a.selected = Make("selected", art::palette::kSelection, engine::ShaderKind::Selection);
    a.death = Make("death", engine::vec4(0.2f, 0.2f, 0.22f, 1.0f), engine::ShaderKind::Dissolve);
    a.death->SetFloat("_Dissolve", 0.0f);
    a.board = Make("board", art::palette::kBoard);
    a.boardEdge = Make("board edge", art::palette::kBoardEdge);
    a.domain = {Make("domain easy", engine::vec4(0.45f, 0.68f, 0.42f, 1.0f)),
                Make("domain medium", engine::vec4(0.78f, 0.62f, 0.30f, 1.0f)),
                Make("domain hard", engine::vec4(0.62f, 0.22f, 0.22f, 1.0f))};
    a.mark = Make("move mark", engine::vec4(1.0f, 1.0f, 1.0f, 0.8f), engine::ShaderKind::Unlit);
    return a;
}

void Recolour(MatchAssets& a, const std::string& palette) {
    // The name is kept even if no palette has it; otherwise Get() would see a difference and
    // recolour on every call.
    a.palette = palette;
    for (int k = 0; k < 7; ++k) {
        a.base[k]->color = art::palette::Alliance(k, palette);
        // The neutral outpost has one fixed colour in every palette.
        a.outpost[k]->color = k == 6 ? art::palette::kNeutralOutpost : art::palette::AllianceDark(k, palette);
        if (k < 6) {
            a.bodies->materials[static_cast<size_t>(k)].material->color = a.base[k]->color;
            // Moves each channel 55% of the way to white: 0.2 becomes 0.2 * 0.45 + 0.55 = 0.64.
            const engine::vec4 pale = glm::mix(a.base[k]->color, engine::vec4(1.0f), 0.55f);
            a.pad[k]->color = engine::vec4(glm::vec3(pale), 1.0f);
        }
    }
}

}  // namespace

// A palette change reaches the materials at the next call, not when the setting is stored.
const MatchAssets& MatchAssets::Get() {
    static MatchAssets assets = [] {
        MatchAssets made = Create();
        Recolour(made, art::palette::Palettes().front().name);
        return made;
    }();
    // The stored name as it is; a name no palette has shows the normal colours.
    if (const std::string wanted = Global::StaticInformation::AlliancePalette(); wanted != assets.palette)
        Recolour(assets, wanted);
    return assets;
}

}  // namespace scenes
