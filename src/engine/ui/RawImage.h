#pragma once
#include <memory>

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// Any texture over its rectangle, a camera's render texture included (the minimap's picture).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
