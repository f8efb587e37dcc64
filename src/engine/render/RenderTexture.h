#pragma once
#include "engine/render/Texture.h"

namespace engine {

// A texture a camera renders into (the minimap's picture); its size is the camera's pixel space.
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int w, int h, std::string n = {}) : Texture(w, h, std::move(n)) {}

    bool depthBuffer = true;
};

}  // namespace engine
