/*
 * Builds the basic UI pieces in code. Widget creates the object and places its rectangle; Stretch,
 * Label and MenuButton start from it and add their own anchors, text or image, so a change to its
 * placing rule moves them too.
 */
#include "scenes/Widgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes::widgets {

using engine::RectTransform;
using engine::vec2;
using engine::vec4;

RectTransform* Widget(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 anchor,
                      vec2 position, vec2 size) {
    auto* object = scene.CreateGameObject(name, parent);
    auto* rect = RectTransform::Of(*object);
    // One point serves as anchor and pivot: with anchor (1, 1) and position (-10, -10), the
    // widget's top right corner lies 10 units inside the parent's.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return rect;
}

RectTransform* Stretch(engine::Scene& scene, const std::string& name, engine::Transform* parent) {
    auto* rect = Widget(scene, name, parent, vec2(0.5f), vec2(0.0f), vec2(0.0f));
    // With the anchors on opposite corners, a sizeDelta of zero means exactly the parent's size.
    rect->anchorMin = vec2(0.0f);
    rect->anchorMax = vec2(1.0f);
    return rect;
}

engine::Text* Label(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 anchor,
                    vec2 position, vec2 size, const std::string& text, float fontSize) {
    auto* t = Widget(scene, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = vec4(1.0f);
    t->outlineColor = vec4(0.05f, 0.05f, 0.08f, 1.0f);
    t->outlineWidth = 0.25f;
    // Text takes no presses, so a label lying over a button leaves the click to it.
    t->raycastTarget = false;
    return t;
}

engine::Button* MenuButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 position,
                           const std::string& label) {
    auto* rect = Widget(scene, name, parent, vec2(0.5f), position, vec2(150.0f, 40.0f));
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = vec4(0.95f, 0.95f, 0.97f, 1.0f);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    auto* text = Label(scene, "Text", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(150.0f, 40.0f), label, 20.0f);
    // The plate is nearly white, so Label's white outlined text is made dark and plain.
    text->color = vec4(0.1f, 0.1f, 0.14f, 1.0f);
    text->outlineWidth = 0.0f;
    return button;
}

}  // namespace scenes::widgets
