/*
 * Hands out ids from 0 upwards, a new one per call.
 */
#include "engine/core/ComponentType.h"

namespace engine::component_type {

int NextId() {
    static int next = 0;
    return next++;
}

}  // namespace engine::component_type
