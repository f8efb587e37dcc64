#include "match/Outpost.h"

#include "match/Piece.h"

namespace PlayScene {

engine::vec4 Outpost::GetInvadingColor() const { return engine::vec4(1.0f); }
engine::vec3 Outpost::GetPosition() const { return transform().position(); }
void Outpost::Start() {}
void Outpost::FixedUpdate() { _otherColliders.clear(); }
void Outpost::Update() {}
void Outpost::OnTriggerEnter(engine::Collider& other) { Enlist(other); }
void Outpost::OnTriggerStay(engine::Collider& other) { Enlist(other); }
void Outpost::OnTriggerExit(engine::Collider&) {}
void Outpost::Enlist(engine::Collider&) {}

}  // namespace PlayScene
