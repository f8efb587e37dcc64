#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace PlayScene {

// Where the elimination banners go: one column, top down, in the order given. A banner that would touch
// something to keep clear (an open panel, a button, the minimap) slides down past it; one that no longer
// fits above `bottom` waits, and so do all after it, so that two never overlap and none is cut off.
// Everything is in one space with y pointing down (screen pixels from the top-left).
struct BannerColumn {
    float centreX = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float gap = 0.0f;
    engine::vec2 size{0.0f};

    // One place per banner, or none for a banner that waits.
    std::vector<std::optional<engine::Rect>> Place(size_t banners, const std::vector<engine::Rect>& keepClear) const;
};

}  // namespace PlayScene
