#include "hud/BannerColumn.h"

#include <algorithm>

namespace PlayScene {

std::vector<std::optional<engine::Rect>> BannerColumn::Place(size_t banners,
                                                             const std::vector<engine::Rect>& keepClear) const {
    std::vector<std::optional<engine::Rect>> out(banners);
    float y = top;
    for (size_t i = 0; i < banners; ++i) {
        engine::Rect slot(centreX - size.x * 0.5f, y, size.x, size.y);
        // Below everything it touches, until it touches nothing; each move goes strictly down.
        for (bool moved = true; moved && slot.yMax() <= bottom;) {
            moved = false;
            for (const engine::Rect& other : keepClear)
                if (slot.Overlaps(other) && other.yMax() + gap > slot.y) {
                    slot.y = other.yMax() + gap;
                    moved = true;
                }
        }
        if (slot.yMax() > bottom) break;  // it waits, and the later ones with it
        out[i] = slot;
        y = slot.yMax() + gap;
    }
    return out;
}

}  // namespace PlayScene
