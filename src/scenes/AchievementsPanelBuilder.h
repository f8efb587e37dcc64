#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace Shop {
class ShopDatabase;
}
namespace Start {
class AchievementsDatabase;
class AchievementsManager;
class AchievementsPanel;
}  // namespace Start

namespace scenes {

// The achievements on a menu screen: a button with its notifier badge under a given parent, and the list
// window on a canvas of its own above the screen's others, hidden until the button opens it.
class AchievementsPanelBuilder {
public:
    struct Options {
        // The button, centred here (canvas units of the parent) from the anchor.
        engine::vec2 buttonAnchor{0.0f, 1.0f};
        engine::vec2 buttonPosition{90.0f, -30.0f};
        // Absent: those of the last scene registration (SceneRegistry).
        std::shared_ptr<const Start::AchievementsDatabase> database;
        std::shared_ptr<const Shop::ShopDatabase> skins;
        int32_t mapCount = -1;
    };

    struct Parts {
        engine::Button* button = nullptr;
        engine::GameObject* notifier = nullptr;
        engine::GameObject* window = nullptr;
        Start::AchievementsManager* manager = nullptr;
        Start::AchievementsPanel* panel = nullptr;
    };

    static Parts Build(engine::Scene& scene, engine::Transform* parent, const Options& options);
    static Parts Build(engine::Scene& scene, engine::Transform* parent) { return Build(scene, parent, Options{}); }

    // One row of the list: title, progress bar with its "n/target" text, reward with a coin, claim button.
    static engine::Prefab RowTemplate();
    // The "+n" that counts up over the list when a reward is claimed.
    static engine::Prefab RewardPopUpTemplate();
};

}  // namespace scenes
