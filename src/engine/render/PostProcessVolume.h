#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/PostProcessProfile.h"

namespace engine {

class Scene;

// A global post-processing volume: its profile's look, applied with a weight. Volumes blend in
// ascending priority (creation order on ties), each pulling the enabled effects of the look so far
// towards its own values by its weight, starting from the neutral look.
class PostProcessVolume : public Component {
public:
    std::shared_ptr<PostProcessProfile> profile;
    float weight = 1.0f;  // 0 .. 1
    float priority = 0.0f;

    // The blend of the given volumes; disabled, inactive, profile-less and zero-weight ones count for
    // nothing. An effect comes out enabled when any contributing volume enables it.
    static PostProcessProfile Blend(const std::vector<PostProcessVolume*>& volumes);
    // The blend of every volume in the running scenes.
    static PostProcessProfile BlendActive();
};

}  // namespace engine
