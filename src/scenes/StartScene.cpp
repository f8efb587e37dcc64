#include "scenes/StartScene.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/AchievementsManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/AchievementsPanelBuilder.h"
#include "scenes/NewsPanelBuilder.h"
#include "widgets/Widgets.h"

namespace scenes {

using PlayScene::MapInfo;
namespace {

using engine::vec2;
using engine::vec4;
using namespace widgets;

engine::Button* WideButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, vec2 position,
                           const std::string& label, float width) {
    auto* button = MenuButton(scene, name, parent, position, label);
    engine::RectTransform::Of(button->gameObject())->sizeDelta.x = width;
    engine::RectTransform::Of(button->transform().GetChild(0)->gameObject())->sizeDelta.x = width;
    return button;
}

}  // namespace

void StartScene::Build(engine::Scene& scene, const std::vector<MapInfo>& maps, const Firestore::NewsSettings& news) {
    auto* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = vec4(0.16f, 0.22f, 0.30f, 1.0f);
    scene.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    auto* root = scene.CreateGameObject("Menu");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    engine::RectTransform::Of(*root);
    Label(scene, "Title", &root->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -45.0f), vec2(600.0f, 70.0f), "Quillmoor", 48.0f);
    auto* coins = Label(scene, "Coins", &root->transform(), vec2(1.0f, 1.0f), vec2(-90.0f, -25.0f), vec2(160.0f, 30.0f),
                        std::to_string(Global::PlayerPrefsManager::GetCoins()) + " coins", 18.0f);
    // Under the news button; a claim shows in the balance at once.
    AchievementsPanelBuilder::Options achievements;
    achievements.buttonPosition = vec2(95.0f, -78.0f);
    engine::Ref<engine::Text> coinsRef = coins;
    AchievementsPanelBuilder::Build(scene, &root->transform(), achievements).manager->onRewardClaimed.AddListener([coinsRef](int32_t) {
        if (auto* t = coinsRef.get()) t->text = std::to_string(Global::PlayerPrefsManager::GetCoins()) + " coins";
    });

    // The difficulty to play at: the chosen one is shown in the alliance gold.
    const std::array<const char*, 3> names = {"Easy", "Medium", "Hard"};
    std::array<engine::Image*, 3> marks{};
    for (int d = 0; d < 3; ++d) {
        auto* button = WideButton(scene, names[d], &root->transform(), vec2(-120.0f + 120.0f * d, 92.0f), names[d], 110.0f);
        marks[d] = button->GetComponent<engine::Image>();
    }
    auto show = [marks] {
        for (int d = 0; d < 3; ++d)
            marks[d]->color = d == Global::StaticInformation::difficulty ? vec4(0.98f, 0.82f, 0.3f, 1.0f)
                                                                          : vec4(0.95f, 0.95f, 0.97f, 1.0f);
    };
    show();
    for (int d = 0; d < 3; ++d)
        marks[d]->GetComponent<engine::Button>()->onClick.AddListener([d, show] {
            Global::StaticInformation::difficulty = d;
            show();
        });

    // The map selection, or straight into a map.
    WideButton(scene, "Play", &root->transform(), vec2(0.0f, -198.0f), "Choose a map", 240.0f)
        ->onClick.AddListener([] { engine::SceneManager::LoadScene("StageSelect"); });

    // One button a map, in carousel order.
    for (size_t k = 0; k < maps.size(); ++k) {
        const std::string sceneName = maps[k].scene;
        auto* button = WideButton(scene, sceneName, &root->transform(), vec2(0.0f, 35.0f - 46.0f * static_cast<float>(k)),
                                  maps[k].name, 240.0f);
        button->onClick.AddListener([sceneName] { engine::SceneManager::LoadScene(sceneName); });
    }

    NewsPanelBuilder::Build(scene, &root->transform(), vec2(0.0f, 1.0f), vec2(95.0f, -30.0f), news);
}

}  // namespace scenes
