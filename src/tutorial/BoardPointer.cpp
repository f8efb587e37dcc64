/*
 * Projects the lifted target to the screen in LateUpdate and moves the hint there, leaving it in
 * place without target or camera.
 */
#include "tutorial/BoardPointer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Tutorial {

void BoardPointer::LateUpdate() {
    engine::Transform* t = target.get();
    engine::Camera* cam = camera.get();
    if (!t || !cam) return;
    const engine::vec3 screen = cam->WorldToScreenPoint(t->position() + lift);
    transform().SetPosition(engine::vec3(screen.x, screen.y, 0.0f));
}

}  // namespace Tutorial
