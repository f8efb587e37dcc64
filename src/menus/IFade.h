#pragma once

namespace Global {

// A screen that the scene-change fade hands over to once the picture has gone dark.
class IFade {
public:
    virtual ~IFade() = default;
    virtual void NextScene() = 0;
};

}  // namespace Global
