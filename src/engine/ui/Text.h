#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label. The painter draws its glyphs at fontSize canvas units in `color`, ringed by an outline,
// and thinned or thickened by the dilation.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = true;
    vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // 0 .. 1 of the glyph's stroke
    // The glyph weight: -1 erodes the glyphs away completely, 0 is their normal weight, 1 the boldest.
    float dilation = 0.0f;
};

}  // namespace engine
