#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "vocab/Alliance.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace PlayScene {

class GameManager;
class MatchTally;

// The small bar at the foot of the match screen: whose colour the player has, every colour's share of
// the pieces and of the outposts as one segmented bar each, and the match time. It reads the match and
// its tally after every frame and tells the match nothing; it goes when the match is decided.
class MatchBar : public engine::Component {
public:
    // Authored.
    engine::Ref<GameManager> gM;
    engine::Ref<MatchTally> tally;
    engine::Ref<engine::Text> playerText;
    engine::Ref<engine::Text> timeText;
    // One segment per colour on each bar, laid left to right from the start of its track.
    struct Segment {
        Alliance alliance = Alliance::Neutral;
        engine::Ref<engine::RectTransform> pieces;  // none for Neutral, which has no pieces
        engine::Ref<engine::RectTransform> outposts;
    };
    std::vector<Segment> segments;
    float trackWidth = 0.0f;  // canvas units
    // What the player's line stands on: its colour is the player's, made readable on it.
    engine::vec4 plateColour{0.0f, 0.0f, 0.0f, 1.0f};

    // What a colour holds now: every colour of the match in its order, then Neutral (unowned outposts).
    struct Share {
        Alliance alliance = Alliance::Neutral;
        int pieces = 0;
        int outposts = 0;
    };
    static std::vector<Share> Count(const GameManager& gm);
    // Minutes and seconds, "m:ss"; whole seconds, rounded down.
    static std::string Clock(float seconds);
    static std::string PlayerLine(Alliance player) { return std::string("You are ") + AllianceName(player); }

    void Start() override;
    void LateUpdate() override;

private:
    int _shownSeconds = -1;
};

}  // namespace PlayScene
