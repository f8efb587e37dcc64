#include "match/AllianceGroup.h"

#include <cmath>

#include "match/Piece.h"

namespace PlayScene {

const char* const AllianceGroup::Dissolve = "_Dissolve";

void AllianceGroup::SpawnPiece(float) {}
void AllianceGroup::RandomVariateSpawn() {}
double AllianceGroup::Erf(double x) {
    return 1.0 / (std::exp(111.0 * std::atan(double(0.126f) * x) - double(15.6f) * x) + 1.0);
}
engine::Routine AllianceGroup::TriggerDeath(Piece*) { co_return; }
void AllianceGroup::DeselectAll() {}
std::vector<Piece*> AllianceGroup::GetAllSelected() const { return {}; }
std::vector<Piece*> AllianceGroup::GetAllEnemyPieces() const { return {}; }
bool AllianceGroup::Contains(const Piece*) const { return false; }
std::string AllianceGroup::ToString() const { return AllianceName(alliance); }
engine::MeshCollider* AllianceGroup::GetBaseCollider() const { return _baseCollider.get(); }
void AllianceGroup::Start() {}
void AllianceGroup::Update() {}
void AllianceGroup::LateUpdate() {}
void AllianceGroup::Forget(Piece*) {}
void AllianceGroup::SetUpGroup() {}
bool AllianceGroup::IsOverBase(const engine::vec3&) const { return false; }

}  // namespace PlayScene
