#pragma once
#include <memory>

namespace engine {
class Texture;
}

// The tutorial's hint pictures, drawn once per run: light shapes with a dark outline, so that they read on
// the board and on the menus alike.
namespace art {

// An arrow pointing down, its tip at the bottom centre of the picture.
const std::shared_ptr<engine::Texture>& HintArrow();
// A computer mouse seen from above, its wheel slot empty (the wheel is WheelIcon, laid over the slot).
const std::shared_ptr<engine::Texture>& MouseIcon();
// The mouse wheel: a small rounded bar.
const std::shared_ptr<engine::Texture>& WheelIcon();
// A fingertip: a pale disc with a soft rim.
const std::shared_ptr<engine::Texture>& FingerIcon();

}  // namespace art
