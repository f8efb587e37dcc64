#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Button;
class RectTransform;
class Scene;
class Slider;
class Text;
class Texture;
class Toggle;
class Transform;
}  // namespace engine

// The few widget shapes the authored screens are made of, in canvas units of the 800 x 450 reference.
namespace widgets {

// A widget object under `parent`, anchored at `anchor` with its pivot there, offset and sized.
engine::RectTransform* Widget(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                              engine::vec2 anchor, engine::vec2 position, engine::vec2 size);
// Fills its parent completely.
engine::RectTransform* Stretch(engine::Scene& scene, const std::string& name, engine::Transform* parent);
// White outlined text that lets the pointer through.
engine::Text* Label(engine::Scene& scene, const std::string& name, engine::Transform* parent, engine::vec2 anchor,
                    engine::vec2 position, engine::vec2 size, const std::string& text, float fontSize);
// A light button of 150 x 40 with a dark label, centred on `position`.
engine::Button* MenuButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           engine::vec2 position, const std::string& label);
// A light button of any size with a smaller dark label, centred on `position` from `anchor`.
engine::Button* PanelButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                            engine::vec2 anchor, engine::vec2 position, engine::vec2 size, const std::string& label);
// A white box of 28 x 28 with a green check that the toggle shows and hides, centred on `position`.
engine::Toggle* CheckBox(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                         engine::vec2 position);
// A player's slider of 160 x 16: a track, a fill and a round handle the pointer drags; starts half way.
engine::Slider* VolumeSlider(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                             engine::vec2 position, float maxValue);

// A small picture of one colour: a disc with a rim band of `rim` (its outer tenth) when `circle`, else a
// square filled with `inside`.
std::shared_ptr<engine::Texture> FlatTexture(const std::string& name, engine::vec4 inside, engine::vec4 rim,
                                             bool circle = true);

// A picture of a shape: the union of convex `parts` drawn in a box from -1 to 1 (y up), filled with
// `inside` and edged with a band of `rim` (a tenth of the box) so that it stands out on any ground.
std::shared_ptr<engine::Texture> ShapeTexture(const std::string& name,
                                              const std::vector<std::vector<engine::vec2>>& parts, engine::vec4 inside,
                                              engine::vec4 rim);

}  // namespace widgets
