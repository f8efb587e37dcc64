#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;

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

    // Lays out every RectTransform of the tree, parents first, each LayoutGroup before its children; a
    // rectangle that did not move writes nothing.
    void SyncLayout();
    // The tree's enabled graphics on active objects, in the order they are drawn (later on top).
    const std::vector<Graphic*>& GraphicsInDrawOrder() const { return tree().graphics; }
    // The widgets on the tree's active objects, in hierarchy order.
    const std::vector<Selectable*>& Selectables() const { return tree().selectables; }

    // Every active, enabled root canvas of the running scenes, bottom first.
    static std::vector<Canvas*> DrawOrder();

    Canvas();
    ~Canvas() override;

private:
    friend class RectTransform;
    // What the tree holds, in hierarchy order, gathered again only when its shape has changed since.
    struct Tree {
        bool gathered = false;
        uint64_t stamp = 0;  // the root's structure stamp when gathered
        struct Laid {
            RectTransform* rect;
            LayoutGroup* group;  // on the same object, if any
        };
        std::vector<Laid> rects;
        std::vector<Graphic*> graphics;
        std::vector<Selectable*> selectables;
    };
    const Tree& tree() const;
    void DriveRoot(RectTransform& rt) const;

    mutable Tree _tree;
};

}  // namespace engine
