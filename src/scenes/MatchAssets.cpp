#include "scenes/MatchAssets.h"

#include "art/Palette.h"

namespace scenes {
namespace {

std::shared_ptr<engine::Material> Make(const char* name, engine::vec4 color,
                                       engine::ShaderKind kind = engine::ShaderKind::Lit) {
    return std::make_shared<engine::Material>(name, kind, color);
}

MatchAssets Create() {
    MatchAssets a;
    a.bodies = std::make_shared<PlayScene::CharacterMaterialDatabase>();
    for (int k = 0; k < 7; ++k) {
        const auto alliance = static_cast<PlayScene::Alliance>(k);
        const std::string name = PlayScene::AllianceName(alliance);
        a.base[k] = Make((name + " base").c_str(), art::palette::Alliance(k));
        a.outpost[k] =
            Make((name + " outpost").c_str(), k == 6 ? art::palette::kNeutralOutpost : art::palette::AllianceDark(k));
        if (k < 6) {
            a.bodies->materials.push_back({alliance, Make((name + " body").c_str(), art::palette::Alliance(k))});
            const engine::vec4 pale = glm::mix(art::palette::Alliance(k), engine::vec4(1.0f), 0.55f);
            a.pad[k] = Make((name + " pad").c_str(), engine::vec4(glm::vec3(pale), 1.0f));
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

}  // namespace

const MatchAssets& MatchAssets::Get() {
    static const MatchAssets assets = Create();
    return assets;
}

}  // namespace scenes
