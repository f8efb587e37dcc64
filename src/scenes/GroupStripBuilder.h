#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace Controller {
class ControlGroups;
class GroupStrip;
}  // namespace Controller

namespace scenes {

// The group strip at the bottom middle of the HUD canvas, clear of the corners (the minimap, the settings
// and the deselect button on either side): by touch nine finger-sized group buttons and "All"; with a
// mouse small buttons for the kept groups only.
class GroupStripBuilder {
public:
    static Controller::GroupStrip* Build(engine::Scene& scene, engine::GameObject& hud,
                                         Controller::ControlGroups& groups, bool touch);
};

}  // namespace scenes
