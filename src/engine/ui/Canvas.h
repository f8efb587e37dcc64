#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class RectTransform;

// The root of a UI tree drawn over the screen. It sizes its own RectTransform to the screen in canvas
// units (pixels / scaleFactor, the factor from a CanvasScaler on the same object, else 1) and places it
// so that the tree's world space is screen pixels. Higher sortingOrder draws on top and is hit first.
// A Canvas below another Canvas only groups; the outer one lays out and sorts.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    float scaleFactor() const;
    vec2 screenSize() const;
    // Canvas units across the screen.
    vec2 size() const { return screenSize() / scaleFactor(); }
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Lays out every RectTransform of the tree, parents first, each LayoutGroup before its children.
    void SyncLayout();
    // The tree's enabled graphics on active objects, in the order they are drawn (later on top).
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // Every active, enabled root canvas of the running scenes, bottom first.
    static std::vector<Canvas*> DrawOrder();

    Canvas();
    ~Canvas() override;

private:
    friend class RectTransform;
    void DriveRoot(RectTransform& rt) const;
};

}  // namespace engine
