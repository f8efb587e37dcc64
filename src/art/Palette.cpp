#include "art/Palette.h"

namespace art::palette {

engine::vec4 Alliance(int alliance) {
    switch (alliance) {
        case 0:
            return {0.86f, 0.20f, 0.18f, 1.0f};  // Red
        case 1:
            return {0.18f, 0.42f, 0.90f, 1.0f};  // Blue
        case 2:
            return {0.22f, 0.70f, 0.26f, 1.0f};  // Green
        case 3:
            return {0.96f, 0.80f, 0.14f, 1.0f};  // Yellow
        case 4:
            return {0.58f, 0.28f, 0.78f, 1.0f};  // Purple
        case 5:
            return {0.10f, 0.76f, 0.74f, 1.0f};  // Turquoise
        default:
            return {0.55f, 0.55f, 0.57f, 1.0f};  // Neutral
    }
}

engine::vec4 AllianceDark(int alliance) {
    const engine::vec4 c = Alliance(alliance);
    return {c.x * 0.72f, c.y * 0.72f, c.z * 0.72f, 1.0f};
}

}  // namespace art::palette
