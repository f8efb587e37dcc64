#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class Texture;

// What the overlay pass (OnGUI) asks to have drawn: textures stretched over screen rectangles, in
// overlay pixels (origin at the top-left). Only data: the painter draws the frame's list after the pass,
// a headless run never looks at it. Each frame starts with an empty list.
class GUI {
public:
    struct TextureDraw {
        Rect position;
        std::shared_ptr<Texture> texture;  // may be null: a plain tinted rectangle
        vec4 color{1.0f};
    };

    static void DrawTexture(const Rect& position, std::shared_ptr<Texture> texture, const vec4& color = vec4(1.0f));
    // This frame's draws, in the order they were asked for.
    static const std::vector<TextureDraw>& drawList();
    static void Clear();
};

}  // namespace engine
