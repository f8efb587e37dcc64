/*
 * Builds interface objects in code and paints small textures pixel by pixel. Widget creates and
 * places each object; Stretch and Label build on it, and the buttons, check box and slider combine
 * these with images and a control component. The callers get the component back and attach their
 * own behaviour to it. The two texture functions share nothing with the widgets: they fill a 64 x
 * 64 buffer of four bytes per pixel, and ShapeTexture first turns its parts into Convex records so
 * that the tests for each pixel need not work out the edges again.
 */
#include "widgets/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace widgets {

using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;

RectTransform* Widget(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 anchor,
                      vec2 position, vec2 size) {
    auto* object = scene.CreateGameObject(name, parent);
    auto* rect = RectTransform::Of(*object);
    // Both anchors meet in one point, so sizeDelta below is the widget's full size. The shared
    // pivot lets a widget anchored at a corner grow inwards from that corner.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return rect;
}

RectTransform* Stretch(engine::Scene& scene, const std::string& name, engine::Transform* parent) {
    // The zero offset and size matter: once the anchors span the parent, anything else here would
    // shift or resize the result against the parent's rectangle.
    auto* rect = Widget(scene, name, parent, vec2(0.5f), vec2(0.0f), vec2(0.0f));
    rect->anchorMin = vec2(0.0f);
    rect->anchorMax = vec2(1.0f);
    return rect;
}

engine::Text* Label(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 anchor,
                    vec2 position, vec2 size, const std::string& text, float fontSize) {
    auto* t = Widget(scene, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = vec4(1.0f);
    t->outlineColor = vec4(0.05f, 0.05f, 0.08f, 1.0f);
    t->outlineWidth = 0.25f;
    // A button's label covers its whole face, so text that caught the pointer would come between
    // the press and the button's image.
    t->raycastTarget = false;
    return t;
}

engine::Button* MenuButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 position,
                           const std::string& label) {
    auto* rect = Widget(scene, name, parent, vec2(0.5f), position, vec2(150.0f, 40.0f));
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    auto* text = Label(scene, "Text", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(150.0f, 40.0f), label, 20.0f);
    text->color = vec4(0.1f, 0.1f, 0.14f, 1.0f);
    // Label's dark outline suits its white text; around dark letters it would only thicken them.
    text->outlineWidth = 0.0f;
    return button;
}

engine::Button* PanelButton(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 anchor,
                            vec2 position, vec2 size, const std::string& label) {
    auto* rect = Widget(s, name, parent, anchor, position, size);
    // Widget left the pivot at the anchor; in the middle, it makes `position` the button's centre
    // for any anchor. With anchor (1, 0) and size 100 x 40, position (-60, 30) leaves 10 units to
    // the right and bottom edges.
    rect->pivot = vec2(0.5f);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    auto* text = Label(s, "Text", &rect->transform(), vec2(0.5f), vec2(0.0f), size, label, 18.0f);
    text->color = vec4(0.1f, 0.1f, 0.14f, 1.0f);
    text->outlineWidth = 0.0f;
    return button;
}

engine::Toggle* CheckBox(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 position) {
    auto* box = Widget(s, name, parent, vec2(0.5f), position, vec2(28.0f, 28.0f));
    box->gameObject().AddComponent<engine::Image>()->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    auto* check = Widget(s, "Checkmark", &box->transform(), vec2(0.5f), vec2(0.0f), vec2(18.0f, 18.0f));
    auto* checkImage = check->gameObject().AddComponent<engine::Image>();
    checkImage->color = vec4(0.2f, 0.6f, 0.3f, 1.0f);
    // The check lies over the middle of the box, so it lets the pointer through to the image that
    // belongs to the toggle.
    checkImage->raycastTarget = false;
    auto* toggle = box->gameObject().AddComponent<engine::Toggle>();
    toggle->graphic = checkImage;
    return toggle;
}

// A player's slider: a track, a fill and a round handle the pointer drags.
engine::Slider* VolumeSlider(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 position,
                             float maxValue) {
    auto* rect = Widget(s, name, parent, vec2(0.5f), position, vec2(160.0f, 16.0f));
    auto* track = Stretch(s, "Background", &rect->transform())->gameObject().AddComponent<engine::Image>();
    track->color = vec4(0.08f, 0.08f, 0.1f, 0.8f);
    auto* area = Stretch(s, "Fill Area", &rect->transform());
    auto* fill = Stretch(s, "Fill", &area->transform());
    auto* fillImage = fill->gameObject().AddComponent<engine::Image>();
    fillImage->color = vec4(0.45f, 0.75f, 1.0f, 1.0f);
    // The fill covers part of the track and must not catch presses meant for the slider; the track
    // and the handle keep their default.
    fillImage->raycastTarget = false;
    auto* slideArea = Stretch(s, "Handle Slide Area", &rect->transform());
    auto* handle = Stretch(s, "Handle", &slideArea->transform());
    handle->sizeDelta = vec2(18.0f, 10.0f);
    auto* handleImage = handle->gameObject().AddComponent<engine::Image>();
    auto* slider = rect->gameObject().AddComponent<engine::Slider>();
    slider->maxValue = maxValue;
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = handleImage;
    // The value follows the range it belongs to: a maxValue of 2 starts at 1. Setting it is not a
    // change by the player, so no notification is wanted.
    slider->SetValueWithoutNotify(maxValue * 0.5f);
    return slider;
}

std::shared_ptr<engine::Texture> FlatTexture(const std::string& name, vec4 inside, vec4 rim, bool circle) {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, name);
    texture->pixels.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            vec4 c = inside;
            if (circle) {
                // Distance of the pixel's centre from the picture's, as a share of the radius 32.
                // Pixel (62, 32) is offset by (30.5, 0.5), giving about 0.95 and so the rim; pixel
                // (0, 0) gives about 1.39 and is outside.
                const float d = glm::length(vec2(x + 0.5f, y + 0.5f) - vec2(kSize * 0.5f)) / (kSize * 0.5f);
                // Outside pixels keep the inside colour at alpha 0, so smoothing between pixels
                // does not draw in black.
                c = d > 1.0f ? vec4(vec3(inside), 0.0f) : d > 0.9f ? rim : inside;
            }
            uint8_t* px = &texture->pixels[static_cast<size_t>((y * kSize + x) * 4)];
            // Expects components from 0 to 1; the fraction is cut off, so 0.5 becomes 127.
            for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(c[k] * 255.0f);
        }
    return texture;
}

namespace {

// A convex part's edges, ready for many point tests.
struct Convex {
    std::vector<vec2> from, along;  // each edge's start and its step to the next corner
    float turn = 0.0f;              // +1 counter-clockwise, -1 clockwise, 0 when an edge is too short to trust
    std::vector<float> length;

    // Corners must follow the outline in order, but may run either way round; the last edge closes
    // back to the first corner.
    explicit Convex(const std::vector<vec2>& corners) {
        float area = 0.0f;
        bool sound = !corners.empty();
        for (size_t k = 0; k < corners.size(); ++k) {
            const vec2 a = corners[k], b = corners[(k + 1) % corners.size()];
            from.push_back(a);
            along.push_back(b - a);
            length.push_back(glm::length(b - a));
            // Adds up to twice the signed area: the square from -1 to 1, counter-clockwise, gives
            // four terms of 2, so 8 and a turn of +1.
            area += a.x * b.y - b.x * a.y;
            sound = sound && length.back() > 1e-3f;
        }
        // A turn of 0 makes HoldsAround and MissesAround both answer false, which sends a
        // degenerate part to the point-by-point tests instead of a shortcut.
        turn = !sound || std::abs(area) < 1e-6f ? 0.0f : (area > 0.0f ? 1.0f : -1.0f);
    }
    // Cross product: positive to the left of the edge, and as large as the distance from its line
    // times the edge's length. From (-1, -1) along (2, 0), the point (0, 0) gives 2, a distance of
    // 1 times a length of 2.
    float Side(size_t k, vec2 p) const { return along[k].x * (p.y - from[k].y) - along[k].y * (p.x - from[k].x); }
    // Inside or on the rim: no two edges see the point on opposite sides.
    bool Holds(vec2 p) const {
        // A side of 0 sets neither flag, so parts that share an edge leave no gap between them.
        // The turn is not needed here.
        bool left = false, right = false;
        for (size_t k = 0; k < from.size(); ++k) {
            const float side = Side(k, p);
            left = left || side > 0.0f;
            right = right || side < 0.0f;
            if (left && right) return false;
        }
        return true;
    }
    // Whether every point within `reach` of `p` is held, with room to spare for rounding.
    bool HoldsAround(vec2 p, float reach) const {
        if (turn == 0.0f) return false;
        // Multiplying the reach by the edge's length avoids a division, as Side carries that
        // length too. In the square from -1 to 1 with reach 0.2, the centre passes with 2 against
        // 0.402, while (0.9, 0) fails at the right edge with 0.2.
        for (size_t k = 0; k < from.size(); ++k)
            if (turn * Side(k, p) <= (reach + 1e-3f) * length[k]) return false;
        return true;
    }
    // Whether no point within `reach` of `p` is held: beyond one edge by more than that, and so, the part
    // being convex and of some width, on both sides of its edges.
    bool MissesAround(vec2 p, float reach) const {
        if (turn == 0.0f) return false;
        for (size_t k = 0; k < from.size(); ++k)
            if (turn * Side(k, p) < -(reach + 1e-3f) * length[k]) return true;
        // Near a corner false can mean undecided: (1.15, 1.15) is 0.21 from the square's corner
        // but only 0.15 beyond each edge. Callers must then test the points themselves.
        return false;
    }
};

bool InShape(const std::vector<Convex>& parts, vec2 p) {
    for (const Convex& part : parts)
        if (part.Holds(p)) return true;
    return false;
}

}  // namespace

// Each pixel gets a coverage, which becomes its alpha, and a choice between rim and inside colour.
// Two shortcuts settle pixels well inside one part or well outside all; they must agree with what
// the samples and probes would say. An empty list of parts gives a fully transparent picture.
std::shared_ptr<engine::Texture> ShapeTexture(const std::string& name, const std::vector<std::vector<vec2>>& parts,
                                              vec4 inside, vec4 rim) {
    constexpr int kSize = 64;
    constexpr int kSamples = 4;        // per side of a pixel, for smooth edges
    constexpr float kRimWidth = 0.2f;  // in the box's units: a tenth of its width
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, name);
    texture->pixels.resize(kSize * kSize * 4);
    const float pixel = 2.0f / kSize;
    const std::vector<Convex> convex(parts.begin(), parts.end());
    std::vector<vec2> samples, probes;
    // Sixteen offsets around a pixel's centre; with a pixel of 0.03125 they lie at about ±0.004
    // and ±0.012 on each axis.
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            samples.push_back((vec2(sx + 0.5f, sy + 0.5f) / float(kSamples) - 0.5f) * pixel);
    // Eight points, 45 degrees apart, on a circle as wide as the rim band.
    for (int k = 0; k < 8; ++k) {
        const float a = engine::math::kPi * 0.25f * k;
        probes.push_back(vec2(std::cos(a), std::sin(a)) * kRimWidth);
    }
    const float corner = pixel * 0.5f * std::sqrt(2.0f);  // past every sample of the pixel
    auto missesAll = [&](vec2 p, float reach) {
        return std::all_of(convex.begin(), convex.end(), [&](const Convex& c) { return c.MissesAround(p, reach); });
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const vec2 centre(-1.0f + (x + 0.5f) * pixel, -1.0f + (y + 0.5f) * pixel);  // rows go up
            // These starting values are already the answer for a deep pixel, so neither branch
            // below runs for it.
            int covered = kSamples * kSamples;
            bool edge = false;
            // Deep inside a part every sample and every probe of the band is inside: no need to ask each.
            const bool deep = std::any_of(convex.begin(), convex.end(),
                                          [&](const Convex& c) { return c.HoldsAround(centre, kRimWidth); });
            // Far outside them all, nothing is covered and the band's first probe is already out.
            if (!deep && missesAll(centre, kRimWidth)) {
                covered = 0;
                edge = true;
            } else if (!deep) {
                covered = 0;
                if (!missesAll(centre, corner))
                    for (const vec2& o : samples) covered += InShape(convex, centre + o);
                // A pixel is rim when the shape's edge is within the band's width of it.
                for (size_t k = 0; k < probes.size() && !edge; ++k) edge = !InShape(convex, centre + probes[k]);
            }
            vec4 c = edge ? rim : inside;
            // Scales the colour's own alpha: 8 of 16 samples under an opaque rim give 0.5, stored
            // as 128 after rounding.
            c.a *= static_cast<float>(covered) / (kSamples * kSamples);
            uint8_t* px = &texture->pixels[static_cast<size_t>((y * kSize + x) * 4)];
            for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return texture;
}

}  // namespace widgets
