#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// What a curve drives on the object it is bound to.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,  // degrees
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,      // the object's first Graphic
    GroupAlpha,  // its CanvasGroup: fades a whole panel
    AnchoredPositionX,
    AnchoredPositionY,  // its RectTransform
    SizeX,
    SizeY,   // its RectTransform's size, whatever the anchors
    Active,  // the object is active while the value is above 0.5
};

// A named point of a clip; the Animator playing it calls the operation bound to the name.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

// Curves over the properties of an object and its children, and events. An asset: many Animators
// may play one clip. Its length is its last key or event.
class AnimationClip {
public:
    struct Binding {
        std::string path;  // below the animated object, names separated by '/'; empty for the object itself
        AnimatedProperty property;
        AnimationCurve curve;
    };

    std::string name;
    bool loop = false;

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looping = false) : name(std::move(clipName)), loop(looping) {}

    void SetCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve);
    void AddEvent(float time, std::string function);
    const std::vector<Binding>& bindings() const { return _bindings; }
    const std::vector<AnimationEvent>& events() const { return _events; }
    float length() const { return _length; }

    // Where in the clip a state stands after `played` seconds: wrapped when looping, else held at the end.
    float ClipTime(float played) const;
    // The events met while the played time goes from `from` to `to`: those after `from` (or at it, with
    // includeFrom) up to and including `to`, in time order, once for every pass of a looping clip.
    void EventsBetween(float from, float to, bool includeFrom, std::vector<const AnimationEvent*>& out) const;

    // The bound objects below `root`, one per binding (null where the path leads nowhere).
    std::vector<Ref<GameObject>> Resolve(GameObject& root) const;
    // Writes every curve's value at `played` seconds into the resolved objects.
    void Sample(GameObject& root, std::vector<Ref<GameObject>>& targets, float played) const;

private:
    std::vector<Binding> _bindings;
    std::vector<AnimationEvent> _events;  // in time order
    float _length = 0.0f;
};

}  // namespace engine
