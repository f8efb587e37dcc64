#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine
namespace Tutorial {
class TutorialManager;
}

namespace scenes {

// The tutorial's panels as the start screen, the map selection and the practice match lay them out: a
// canvas above the scene's own, one hidden panel per step, cards of short text, buttons, and arrows that
// point at a control or at something on the board. Positions are canvas units of the 800 x 450 reference.
class TutorialPanels {
public:
    static constexpr int kSortingOrder = 15;  // above the screens and the game-over screen, under the fade
    static constexpr const char* kCanvasName = "Tutorial panels";

    // The canvas and the manager of its panels.
    static Tutorial::TutorialManager& Canvas(engine::Scene& scene);
    // Step `step`'s panel, hidden, filling the canvas, listed with the manager. A panel that `blocks`
    // takes every press the panel's own controls do not; either way its "Skip tutorial" button ends the
    // tutorial as finished; it sits in the bottom corner `skipCorner` (x 0: left, 1: right), clear of the
    // scene's own controls.
    static engine::GameObject& Panel(engine::Scene& scene, Tutorial::TutorialManager& manager, int step, bool blocks,
                                     float skipCorner = 0.0f);
    // A dark card with a text on it, anchored and pivoted at `anchor`.
    static engine::Text* Card(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                              engine::vec2 anchor, engine::vec2 position, engine::vec2 size, const std::string& text);
    // A gold button on a card, centred on `position` from the card's bottom middle.
    static engine::Button* Button(engine::Scene& scene, engine::Transform& card, const std::string& name,
                                  engine::vec2 position, const std::string& label);
    // An arrow whose tip is at the object's position, pointing `degrees` turned from straight down
    // (counter-clockwise), bobbing towards what it points at.
    static engine::GameObject& Pointer(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                       engine::vec2 anchor, engine::vec2 position, float degrees, float size = 44.0f);
    // An arrow pointing down at a thing on the board, kept over it as the camera moves.
    static engine::GameObject& BoardPointer(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                            engine::Transform& target, engine::Camera& camera);
    // An invisible button kept exactly over a widget of the scene's own canvas, so that the tutorial can
    // let that one control through.
    static engine::Button* Over(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                engine::RectTransform& widget);
    // An arrow kept beside a widget of the scene's own canvas, and a caption: the arrow's tip at `tip`
    // (a point of the widget's rectangle, 0 to 1) moved by `tipOffset`, turned `degrees`; the caption's
    // corner `captionPivot` at `caption` of the rectangle moved by `captionOffset`.
    struct HintPlace {
        engine::vec2 tip, tipOffset;
        float degrees;
        engine::vec2 caption, captionOffset, captionPivot;
    };
    static engine::GameObject& HintAt(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                      engine::RectTransform& widget, const HintPlace& place,
                                      const std::string& caption);
};

}  // namespace scenes
