#include "hud/GameOverCanvas.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/MatchBar.h"
#include "match/GameManager.h"
#include "match/MatchTally.h"
#include "progress/RewardDatabase.h"

namespace Global {
namespace {

constexpr float kCountSeconds = 1.5f;
constexpr float kRainSeconds = 5.0f;
const engine::vec4 kWinOutline{0.0f, 1.0f, 0.0f, 1.0f};
const engine::vec4 kLoseOutline{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void GameOverCanvas::ShowReplayButton() {
    if (auto* watch = watchReplayButton.get()) watch->gameObject().SetActive(static_cast<bool>(watchReplay));
}

void GameOverCanvas::ShowWin() {
    ShowReplayButton();
    if (auto* title = gameOverText.get()) {
        title->text = "YOU WIN!";
        title->outlineColor = kWinOutline;
    }
    ShowFigures();
    gameObject().SetActive(true);
    if (auto* image = coinsImage.get()) image->SetEnabled(true);
    StartRoutine(CountCoinsUp());
    if (auto* rain = rainingCoinsCanvas.get()) rain->SetActive(true);
    StartRoutine(AdjustRainingCoinsScale());
    if (auto* sound = audioWin.get()) sound->Play();
    if (auto* v = volume.get()) v->profile = winProfile;
}

void GameOverCanvas::ShowLost() {
    ShowReplayButton();
    if (auto* title = gameOverText.get()) {
        title->text = "YOU LOSE!";
        title->outlineColor = kLoseOutline;
    }
    ShowFigures();
    gameObject().SetActive(true);
    if (auto* sound = audioLost.get()) sound->Play();
    if (auto* v = volume.get()) v->profile = loseProfile;
}

void GameOverCanvas::ShowFigures() {
    const PlayScene::MatchTally* t = tally.get();
    const PlayScene::GameManager* gm = gM.get();
    if (!t || !gm) return;
    const auto& mine = t->Of(gm->playerAlliance);
    auto set = [](const engine::Ref<engine::Text>& text, const std::string& value) {
        if (auto* label = text.get()) label->text = value;
    };
    set(timeText, PlayScene::MatchBar::Clock(t->Duration()));
    set(madeText, std::to_string(mine.spawned));
    set(lostText, std::to_string(mine.lost));
    set(killsText, std::to_string(mine.kills));
    set(outpostsText, std::to_string(mine.outpostsTaken));
}

void GameOverCanvas::Menu() { engine::SceneManager::LoadScene(0); }

void GameOverCanvas::Reload() { engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName()); }

void GameOverCanvas::WatchReplay() {
    if (watchReplay) watchReplay();
}

void GameOverCanvas::Update() {
    if (engine::Input::GetKeyDown(SDLK_r)) WatchReplay();
}

engine::Routine GameOverCanvas::CountCoinsUp() {
    float amount = 0.0f;
    const int32_t reward = RewardDatabase::GetReward();
    if (auto* t = coinsText.get()) t->text = "+0";
    co_await engine::NextFrame{};
    while (amount < static_cast<float>(reward)) {
        amount += engine::Time::deltaTime() * static_cast<float>(reward) / kCountSeconds;
        // The last step may overshoot; the count never shows more than the reward.
        const int32_t shown = std::min(static_cast<int32_t>(amount), reward);
        if (auto* t = coinsText.get()) t->text = "+" + std::to_string(shown);
        co_await engine::NextFrame{};
    }
    if (auto* t = coinsText.get()) t->text = "+" + std::to_string(reward);
}

engine::Routine GameOverCanvas::AdjustRainingCoinsScale() {
    engine::GameObject* rain = rainingCoinsCanvas.get();
    if (!rain) co_return;
    const engine::vec3 initialScale = rain->transform().localScale();
    float elapsed = 0.0f;
    do {
        rain = rainingCoinsCanvas.get();
        if (!rain) co_return;
        if (engine::Camera* camera = engine::Camera::main())
            rain->transform().SetLocalScale(initialScale * camera->orthographicSize);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    } while (elapsed < kRainSeconds);
}

}  // namespace Global
