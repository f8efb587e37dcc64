#pragma once
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"
#include "progress/Replay.h"

namespace engine {
class GameObject;
}
namespace PlayScene {
class GameManager;
}

namespace Controller {

// A match scene's replay. With recording on, the scene's first frame is the first one recorded, and the
// replay is kept once the match is decided, or when the scene goes before that. While a replay of it is
// watched, the label shows, nobody commands the pieces once the tape has run out, Escape (live) stops the
// tape early, and the player's own settings come back when the scene goes.
class MatchReplay : public engine::Component, public PlayScene::IMatchListener {
public:
    engine::Ref<PlayScene::GameManager> gM;
    engine::Ref<engine::GameObject> label;  // "Replay", hidden unless watching

    // What the recording describes: filled as the scene starts; the run mode may add to it (autoplay,
    // the seed of a headless match) before the end.
    Global::Replay description;

    bool recording() const { return _recording; }
    // Ends the recording and keeps the replay; returns its file, empty when none was kept. `leaving`: the
    // scene goes at the end of this frame, which the replay then leaves out.
    std::filesystem::path Finish(bool leaving = false);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnMatchDecided(bool playerWon) override;

private:
    bool _recording = false;
    int _watching = 0;  // the session generation watched here; 0 when not watching
};

}  // namespace Controller
