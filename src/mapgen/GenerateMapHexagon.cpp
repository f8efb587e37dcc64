#include "mapgen/GenerateMapHexagon.h"

#include <algorithm>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "hud/MinimapUIController.h"
#include "mapgen/HexagonLattice.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "progress/StaticInformation.h"

namespace PlayScene {

namespace {

constexpr int32_t BaseCount = 6;
constexpr float BoardRayLength = 10.0f;

}  // namespace

void GenerateMapHexagon::Generate() {
    const std::string& map = gameObject().scene().name();
    if (!gM) throw engine::Error(map + ": the board generator has no GameManager");
    _boardCollider = boardObject ? boardObject->GetComponent<engine::MeshCollider>() : nullptr;
    if (!_boardCollider) throw engine::Error(map + ": the board object carries no mesh collider");

    std::vector<engine::vec3> bases;
    for (Alliance colour : Global::StaticInformation::GetAllAlliances(BaseCount)) {
        AllianceGroup* group = gM->GetGroup(colour);
        if (!group || !group->GetBase())
            throw engine::Error(map + ": there is no " + AllianceName(colour) + " AllianceGroup with a base");
        bases.push_back(group->GetBase()->transform().position());
    }

    // Each try costs at most one ray cast; a board that cannot hold its outposts ends with an error
    // instead of drawing for ever.
    int64_t triesSincePlacement = 0;
    while (static_cast<int32_t>(_outpostCoords.size()) < numberOfOutposts) {
        if (triesSincePlacement == MaxTriesPerOutpost)
            throw engine::Error(map + ": the board cannot hold " + std::to_string(numberOfOutposts) +
                                " outposts; placed " + std::to_string(_outpostCoords.size()) + " before giving up after " +
                                std::to_string(MaxTriesPerOutpost) + " tries");
        ++triesSincePlacement;

        BoardLayout::Cell cell;
        cell.i = BoardLayout::DrawIndex(engine::Random::value(), HexagonLattice::Span);
        cell.j = BoardLayout::DrawIndex(engine::Random::value(), HexagonLattice::Span);
        const engine::vec3 p = HexagonLattice::CellCentre(cell);

        const auto& sector = BoardLayout::SectorForIndex(HexagonLattice::Sectors, _outpostCoords.size());
        if (!BoardLayout::InSector(BoardLayout::HorizontalAngle(p), sector)) continue;
        if (HasNeighbor(cell)) continue;
        const engine::Ray down(BoardLayout::OutwardTestPoint(p), engine::vec3(0.0f, -1.0f, 0.0f));
        engine::RaycastHit hit;
        if (!_boardCollider->Raycast(down, hit, BoardRayLength)) continue;
        if (std::find(_outpostCoords.begin(), _outpostCoords.end(), p) != _outpostCoords.end()) continue;
        if (!BoardLayout::ClearOfBases(p, bases)) continue;
        if (generateAroundCenter && !BoardLayout::WithinRadius(p)) continue;

        _outpostCoords.push_back(p);
        Outpost* outpost = PlaceOutpost(p);
        _allPos.push_back(cell);
        if (MinimapUIController* minimap = gM->minimapUIController.get()) minimap->AddUISquare(outpost);
        triesSincePlacement = 0;
    }
}

Outpost* GenerateMapHexagon::PlaceOutpost(const engine::vec3& position) {
    // Set the pose inside the build so that the clone's Awake already sees it.
    engine::Scene& scene = gameObject().scene();
    scene.BeginBuild();
    engine::GameObject* clone = nullptr;
    try {
        clone = engine::Instantiate(gM->outpostTemplate, &transform());
        if (clone) clone->transform().SetPositionAndRotation(position, clone->transform().localRotation());
    } catch (...) {
        scene.EndBuild();
        throw;
    }
    scene.EndBuild();
    Outpost* outpost = clone ? clone->GetComponent<Outpost>() : nullptr;
    if (!outpost) throw engine::Error(scene.name() + ": the outpost template carries no Outpost");
    return outpost;
}

std::vector<Outpost*> GenerateMapHexagon::GETOutposts() { return gameObject().GetComponentsInChildren<Outpost>(); }

bool GenerateMapHexagon::HasNeighbor(const BoardLayout::Cell& cell) const {
    return HexagonLattice::HasNeighbor(_allPos, cell);
}

}  // namespace PlayScene
