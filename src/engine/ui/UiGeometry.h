#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// A UI rectangle on screen (pixels, origin at the top-left), turned, scaled or mirrored as its
// Transform has it. Corners in the order of RectTransform::GetWorldCorners: bottom-left, top-left,
// top-right, bottom-right of the rectangle's own space.
struct UiQuad {
    std::array<vec2, 4> corners{};

    // A point by its unit coordinates in the rectangle: (0, 0) its bottom-left, (1, 1) its top-right.
    vec2 At(const vec2& unit) const {
        return corners[0] + unit.x * (corners[3] - corners[0]) + unit.y * (corners[1] - corners[0]);
    }
};

// The part of a rectangle to fill, in unit coordinates (y up): a fan around its first point.
struct UiFan {
    std::vector<vec2> points;
    bool convex = true;  // so it can be filled as one polygon with smoothed edges
};

// How a text's glyph weight shows: the face and outline fade as the glyphs erode, and a heavier
// weight thickens the strokes.
struct GlyphWeight {
    float alpha = 1.0f;     // 0 .. 1, multiplies the face and outline
    float boldness = 0.0f;  // 0 .. 1
};

// The painter's layout maths, kept free of ImGui and GL so that it can be checked without a window.
class UiGeometry {
public:
    // World corners of a screen canvas (pixels, origin at the bottom-left) to the painter's space.
    static UiQuad ScreenQuad(const std::array<vec3, 4>& worldCorners, float screenHeight);

    // The top-left corner of a box of `size` placed in `area` as the anchor says (top-left origin).
    // Text uses it for the block of lines (vertically) and for each line (horizontally).
    static vec2 Align(const Rect& area, const vec2& size, TextAnchor anchor);

    // The shown part of a filled image; empty when nothing shows.
    static UiFan Fill(Image::FillMethod method, int origin, float amount, bool clockwise);
    // The whole rectangle as a fan.
    static UiFan Whole();

    // The part of a rectangle of `size` that a picture of the given aspect (width / height) covers
    // when it keeps its aspect, centred, in unit coordinates.
    static Rect PreserveAspect(const vec2& size, float aspect);

    static GlyphWeight Weight(float dilation);
    // How far the outline copies sit from the glyphs, in pixels; 0 for no outline.
    static float OutlineRadius(float outlineWidth, float fontPixels);
    // The eight directions the outline is drawn in, at that radius.
    static std::array<vec2, 8> OutlineOffsets(float radius);

    // The loaded font size to draw `pixels` from: the smallest at least that big, else the largest.
    static int PickSize(const std::vector<float>& sizes, float pixels);
};

}  // namespace engine
