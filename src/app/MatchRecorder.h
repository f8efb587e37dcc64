#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"
#include "vocab/Alliance.h"

namespace PlayScene {
class GameManager;
class Piece;
}  // namespace PlayScene

namespace app {

// Watches a match from the after-frame step, after the groups have removed their dead: how many pieces
// each colour has spawned and when it was eliminated. Made last in a match scene so that it runs last.
// The result is the one the match manager decides; listen to the manager's events for it.
class MatchRecorder : public engine::Component, public PlayScene::IMatchListener {
public:
    engine::Ref<PlayScene::GameManager> gM;

    struct Colour {
        PlayScene::Alliance alliance;
        int spawned = 0;
        std::optional<float> eliminatedAt;
        // The pieces standing at the last look, by address; a piece not among them is new. A piece leaves
        // the list long before its object is freed, so a recycled address is never taken for an old piece.
        std::vector<const PlayScene::Piece*> known;
    };
    const std::vector<Colour>& colours() const { return _colours; }
    // The player's result so far: the match manager's first decision. The start screen's backdrop
    // decides none.
    enum class Result { Undecided, Win, Loss };
    Result result() const { return _result; }

    void Start() override;
    void LateUpdate() override;
    void OnMatchDecided(bool playerWon) override;

private:
    std::vector<Colour> _colours;
    std::vector<const PlayScene::Piece*> _now;  // scratch of LateUpdate
    Result _result = Result::Undecided;
};

}  // namespace app
