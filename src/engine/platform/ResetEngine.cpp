/*
 * Returns the engine's static subsystems to their starting values one after another, so that
 * nothing left by earlier use carries over.
 */
#include "engine/platform/ResetEngine.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TapeDeck.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/Calendar.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

void ResetEngine() {
    SceneManager::Reset();
    Time::Reset();
    SimulationPace::Reset();
    LayerMask::Reset();
    // The two generators keep separate states, so each is seeded on its own.
    Random::InitState(1);
    CosmeticRandom::InitState(1);
    Input::Reset();
    TapeDeck::Reset();
    AppServices::Reset();
    Calendar::Reset();
    CanvasScaler::uiScale = 1.0f;
}

}  // namespace engine
