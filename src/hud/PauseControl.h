#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace PlayScene {

// The match's pause and game speed. P and the pause button pause and resume; the speed button and + / -
// step through kSpeeds. The match pauses by itself when the player leaves the window (unless the stored
// setting says not to) and while the settings window is open; coming back never resumes it, closing the
// settings resumes it only if it was running when they opened. Sits on an object that keeps running while
// the match is held, so it hears the player while paused. The match starts unpaused at
// StaticInformation::matchSpeed; leaving it puts the engine back to x1.
class PauseControl : public engine::Component {
public:
    static constexpr std::array<float, 4> kSpeeds = {0.5f, 1.0f, 2.0f, 4.0f};
    // "×0.5", "×1", "×2", "×4".
    static std::string SpeedLabel(float speed);
    // Whether the speed is one the control offers.
    static bool Offered(float speed);

    // Authored.
    engine::Ref<engine::GameObject> settingsWindow;  // may be absent
    engine::Ref<engine::Text> pauseLabel;            // the pause button's words; may be absent
    engine::Ref<engine::Text> speedLabel;            // may be absent
    bool pausesWithSettings = true;                  // false where a lesson goes on in the settings window

    void TogglePause();
    void Pause();
    void Resume();
    // The next speed up, wrapping from the fastest to the slowest (the speed button).
    void NextSpeed();
    void Faster();
    void Slower();
    void SetSpeed(float speed);

    bool paused() const;
    float speed() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WatchSettings();
    void Refresh();
    int SpeedIndex() const;

    int _timesAway = 0;
    bool _settingsOpen = false;
    bool _pausedBeforeSettings = false;
    // The speed label's words, made again only when the speed changes (every frame asks).
    float _labelSpeed = 0.0f;
    std::string _labelWords;
};

}  // namespace PlayScene
