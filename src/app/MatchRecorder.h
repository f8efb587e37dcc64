#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"
#include "vocab/Alliance.h"

namespace PlayScene {
class GameManager;
class MatchTally;
}  // namespace PlayScene

namespace app {

// Watches a match for its report: the colours in play, and the result the match manager decides; the
// figures per colour are the match's own tally, the one the screen shows. Listen to the manager's events.
class MatchRecorder : public engine::Component, public PlayScene::IMatchListener {
public:
    engine::Ref<PlayScene::GameManager> gM;
    engine::Ref<PlayScene::MatchTally> tally;

    // The match's colours in colour order.
    const std::vector<PlayScene::Alliance>& colours() const { return _colours; }
    // The player's result so far: the match manager's first decision. The start screen's backdrop
    // decides none.
    enum class Result { Undecided, Win, Loss };
    Result result() const { return _result; }

    void Start() override;
    void OnMatchDecided(bool playerWon) override;

private:
    std::vector<PlayScene::Alliance> _colours;
    Result _result = Result::Undecided;
};

}  // namespace app
