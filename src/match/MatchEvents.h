#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"

namespace PlayScene {

// The match's listeners, told in the order they were added. A listener is a component; one that has been
// removed is skipped, so nothing above the match has to sign off.
class MatchEvents {
public:
    template <class T>
    void Listen(T& listener) {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IMatchListener, T>);
        _listeners.push_back({engine::Ref<engine::Component>(&listener), &listener});
    }

    void PieceSpawned(Piece& piece) { Tell(&IMatchListener::OnPieceSpawned, piece); }
    void PieceLevelledUp(Piece& piece) { Tell(&IMatchListener::OnPieceLevelledUp, piece); }
    void PieceDied(Piece& piece) { Tell(&IMatchListener::OnPieceDied, piece); }
    void OutpostPlaced(Outpost& outpost) { Tell(&IMatchListener::OnOutpostPlaced, outpost); }
    void CaptureStarted(Outpost& outpost) { Tell(&IMatchListener::OnCaptureStarted, outpost); }
    void CaptureEnded(Outpost& outpost) { Tell(&IMatchListener::OnCaptureEnded, outpost); }
    void AllianceEliminated(AllianceGroup& group) { Tell(&IMatchListener::OnAllianceEliminated, group); }
    void MatchDecided(bool playerWon) { Tell(&IMatchListener::OnMatchDecided, playerWon); }

private:
    struct Listener {
        engine::Ref<engine::Component> owner;
        IMatchListener* listener;
    };

    template <class Arg>
    void Tell(void (IMatchListener::*event)(Arg), std::type_identity_t<Arg> arg) {
        // By index: a listener may add another while it is told.
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (_listeners[i].owner) (_listeners[i].listener->*event)(arg);
    }

    std::vector<Listener> _listeners;
};

}  // namespace PlayScene
