/*
 * Adds frame time multiplied by speed to the play time.
 */
#include "engine/render/Animator.h"

#include "engine/core/Time.h"

namespace engine {

void Animator::Update() { _playTime += Time::deltaTime() * speed; }

}  // namespace engine
