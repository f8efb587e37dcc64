#pragma once
#include <memory>

namespace engine {
class Texture;
}

namespace art {

// A gold coin seen face on: a disc with a darker rim and a bright inner ring, soft at its edge, on a
// transparent square. Made once per run.
std::shared_ptr<engine::Texture> CoinIcon();

}  // namespace art
