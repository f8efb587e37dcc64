#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Global {

// Shows SaveNotice::Current() in every scene: the window is up while there is something to tell, with
// the words and the button's label of the notice. Sits on an object that stays active.
class SaveNoticePanel : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> buttonLabel;

    // The window's button.
    void Press();

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace Global
