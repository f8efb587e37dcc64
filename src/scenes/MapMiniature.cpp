/*
 * Turns a map's data into a prefab that builds a small, tilted copy of its board when it is
 * instantiated. Everything that stays visible hangs under "obj", while a temporary "Scaffold"
 * carries what the outpost generators need to run: a match manager, the alliance groups and a
 * collision surface. The generator matching the map's layout fills "Outposts", then the scaffold
 * is destroyed. The shared random source is reseeded around that step and restored on both the
 * normal and the throwing path.
 */
#include "scenes/MapMiniature.h"

#include "art/BoardCut.h"
#include "art/Outposts.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "mapgen/GenerateMapHexagon.h"
#include "mapgen/GenerateMapSquare.h"
#include "mapgen/GenerateMapTriangle.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "progress/StaticInformation.h"
#include "scenes/BoardModel.h"
#include "scenes/MatchAssets.h"
#include "scenes/Templates.h"
#include "scenes/UprightTemplate.h"

namespace scenes {
namespace {

// An outpost to look at: the tower and its pad. The generator wants an Outpost on what it clones; this
// one never starts.
engine::Prefab LookOutpost() {
    return {"Outpost", [](engine::Scene& scene, engine::Transform* parent) {
                const auto& assets = MatchAssets::Get();
                auto* root = scene.CreateGameObject("Outpost", parent);
                auto* tower = root->AddComponent<engine::MeshRenderer>();
                tower->mesh = art::OutpostTower();
                // Slot 6 is the neutral outpost's material, so a miniature shows each tower as not
                // yet taken.
                tower->sharedMaterial = assets.outpost[6];
                auto* pad =
                    scene.CreateGameObject("Capture area", &root->transform())->AddComponent<engine::MeshRenderer>();
                pad->mesh = art::OutpostPad(0.45f);
                pad->sharedMaterial = assets.boardEdge;
                root->AddComponent<PlayScene::Outpost>()->SetEnabled(false);
                return root;
            }};
}

// One body serves the three generators because they share these field names. The fields must be
// set before Generate() runs, and `board` is the object carrying the collider, not the visible
// "Board".
template <class Generator>
void Generate(engine::GameObject& object, const PlayScene::MapInfo& map, PlayScene::GameManager& gm,
              engine::GameObject& board) {
    auto* generator = object.AddComponent<Generator>();
    generator->numberOfOutposts = map.outposts;
    generator->gM = &gm;
    generator->boardObject = &board;
    generator->generateAroundCenter = map.aroundCenter;
    generator->Generate();
}

}  // namespace

engine::Prefab MapMiniature::Template(const PlayScene::MapInfo& map) {
    // The map is captured by value, so the prefab stays usable after the caller's MapInfo is gone.
    return {
        map.scene + " miniature", [map](engine::Scene& scene, engine::Transform* parent) {
            auto* root = scene.CreateGameObject(map.scene, parent);
            auto* obj = scene.CreateGameObject("obj", &root->transform());
            auto* name = scene.CreateGameObject("name", &obj->transform())->AddComponent<engine::Text>();
            name->text = map.name;

            const auto outline = BoardModel::Outline(map);
            // Only the collider further down uses the cut board; the visible slab and rim take the
            // whole outline.
            const auto cut = art::CutBoard(outline, map.bases, BoardModel::kBaseClearance);
            auto* board = scene.CreateGameObject("Board", &obj->transform());
            BoardModel::Slab(scene, board->transform(), outline);
            BoardModel::Rim(scene, board->transform(), outline);

            // The map's own generator places the outposts, on a match manager that never sets a match up.
            auto* scaffold = scene.CreateGameObject("Scaffold", &obj->transform());
            // Switched off before it gets its first component, so the manager, groups and collider
            // below are inactive from the moment they are added.
            scaffold->SetActive(false);
            auto* gm = scaffold->AddComponent<PlayScene::GameManager>();
            gm->outpostTemplate =
                map.layout == PlayScene::BoardShape::Triangle ? UprightTemplate(LookOutpost()) : LookOutpost();
            // Colour k belongs to base k, so map.bases needs at least as many entries as there are
            // alliances.
            const auto colours = Global::StaticInformation::GetAllAlliances(map.alliances());
            for (size_t k = 0; k < colours.size(); ++k) {
                auto* base = scene.CreateGameObject(std::string(PlayScene::AllianceName(colours[k])) + " base",
                                                    &obj->transform());
                base->transform().SetLocalPosition(map.bases[k]);
                BoardModel::Pad(scene, base->transform(), colours[k]);
                // The group goes under the scaffold and disappears with it, while the base it
                // points to sits under "obj" and stays.
                auto* group =
                    scene.CreateGameObject("Group", &scaffold->transform())->AddComponent<PlayScene::AllianceGroup>();
                group->alliance = colours[k];
                group->base = base;
                gm->allianceGroups.push_back(group);
            }
            auto* surface = scaffold->AddComponent<engine::MeshCollider>();
            SetShape(*surface, *cut.board);

            // A fixed draw of the match source, put back afterwards: the same picture on every visit,
            // and the next match draws as if the menu had never been.
            const engine::RandomSource saved = engine::Random::source();
            // Adding the map's number gives each map its own repeatable draw: map 2 seeds with
            // 0x6d696e6b, map 3 with 0x6d696e6c.
            engine::Random::InitState(0x6d696e69u + static_cast<uint64_t>(map.number));
            auto* outposts = scene.CreateGameObject("Outposts", &obj->transform());
            try {
                // There is no default case, so a new layout needs its own line here or its
                // miniature gets no outposts.
                switch (map.layout) {
                    case PlayScene::BoardShape::Hexagon:
                        Generate<PlayScene::GenerateMapHexagon>(*outposts, map, *gm, *scaffold);
                        break;
                    case PlayScene::BoardShape::Square:
                        Generate<PlayScene::GenerateMapSquare>(*outposts, map, *gm, *scaffold);
                        break;
                    case PlayScene::BoardShape::Triangle:
                        Generate<PlayScene::GenerateMapTriangle>(*outposts, map, *gm, *scaffold);
                        break;
                }
            } catch (...) {
                engine::Random::source() = saved;
                throw;
            }
            engine::Random::source() = saved;
            scene.Destroy(scaffold);

            // Scale and tilt come last, so all the placing above works in the map's full-size
            // units. At a scale of 0.5 a base at x = 4 ends up 2 units from the centre.
            obj->transform().SetLocalScale(engine::vec3(kScale));
            obj->transform().SetLocalEulerAngles(engine::vec3(kTilt, 0.0f, 0.0f));
            return root;
        }};
}

}  // namespace scenes
