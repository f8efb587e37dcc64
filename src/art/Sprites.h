#pragma once
#include <memory>

namespace engine {
class Texture;
}

// Flat shapes for UI images, white so that an image's colour tints them.
namespace art::sprites {

// A round disc with a soft one-pixel edge filling its square (badges, coins). One texture per run.
std::shared_ptr<engine::Texture> Disc();

}  // namespace art::sprites
