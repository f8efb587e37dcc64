#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "match/IMatchListener.h"

namespace engine {
class GameObject;
class Text;
class Image;
class Button;
class AudioSource;
class PostProcessVolume;
class PostProcessProfile;
}  // namespace engine

namespace PlayScene {
class GameManager;
class MatchTally;
}  // namespace PlayScene

namespace Global {

// The screen shown when a match is decided: a title, on a win the reward counted up from zero and raining
// coins, a sound and the scene's post-processing look. Its buttons leave the match or watch it again.
class GameOverCanvas : public engine::Component, public PlayScene::IMatchListener {
public:
    // Authored.
    engine::Ref<engine::Text> gameOverText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Image> coinsImage;
    engine::Ref<engine::GameObject> rainingCoinsCanvas;
    engine::Ref<engine::AudioSource> audioWin;
    engine::Ref<engine::AudioSource> audioLost;
    engine::Ref<engine::PostProcessVolume> volume;
    std::shared_ptr<engine::PostProcessProfile> winProfile;
    std::shared_ptr<engine::PostProcessProfile> loseProfile;
    engine::Ref<engine::Button> tryAgainButton;
    engine::Ref<engine::Button> watchReplayButton;
    // Plays the finished match again; set by the scene when the match has a replay.
    std::function<void()> watchReplay;
    // The player's figures of the match, filled from the tally when the screen shows; may be absent.
    engine::Ref<PlayScene::GameManager> gM;
    engine::Ref<PlayScene::MatchTally> tally;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> madeText;
    engine::Ref<engine::Text> lostText;
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> outpostsText;

    void ShowWin();
    void ShowLost();
    void OnMatchDecided(bool playerWon) override { playerWon ? ShowWin() : ShowLost(); }
    // Back to the first scene of the build.
    void Menu();
    // The scene loaded now, again.
    void Reload();
    // The match just played, again from its replay (also the R key while the screen shows).
    void WatchReplay();

    void Update() override;

private:
    // Offered only when there is a replay to watch.
    void ShowReplayButton();
    void ShowFigures();
    engine::Routine CountCoinsUp();
    engine::Routine AdjustRainingCoinsScale();
};

}  // namespace Global
