#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace PlayScene {
class AllianceGroup;
class GameManager;
class Piece;
}  // namespace PlayScene

namespace Controller {

// The player's numbered groups of pieces and the selection shortcuts: Ctrl+1 to 9 keeps the selection as
// that group, 1 to 9 selects it again (twice quickly: the camera goes there too), A (or Ctrl+A) selects
// every own piece, Space centres the camera on the selection. The touch strip calls the same operations.
// A piece that dies leaves its groups.
class ControlGroups : public engine::Component {
public:
    static constexpr int GroupCount = 9;
    // A second recall of the same group this soon after the first moves the camera to it.
    static constexpr float GoThereTime = 0.4f;

    // Authored.
    engine::Ref<PlayScene::GameManager> gM;
    engine::Ref<engine::GameObject> deselectButton;  // shown after a selection when offered; may be absent

    // Group `number` (1 to 9) becomes the living selected pieces; nothing selected empties it.
    void Store(int number);
    // Group `number` replaces the selection (an empty group changes nothing). A second recall of it within
    // GoThereTime also centres the camera on it.
    void Recall(int number);
    // Every living own piece is selected.
    void SelectAll();
    // The camera centres on the selected pieces (within its bounds); nothing selected, it stays.
    void CentreOnSelection();
    // The living pieces of group `number`, in the order they were stored; none for a number out of range.
    std::vector<PlayScene::Piece*> Members(int number) const;
    // The middle of the pieces on the board (the mean of their positions).
    static engine::vec3 Centre(const std::vector<PlayScene::Piece*>& pieces);

    void Update() override;

private:
    PlayScene::AllianceGroup* Player() const;
    bool Alive(const PlayScene::Piece* piece) const;
    std::vector<PlayScene::Piece*> Living(const std::vector<PlayScene::Piece*>& pieces) const;
    void Select(const std::vector<PlayScene::Piece*>& pieces);
    void CentreOn(const std::vector<PlayScene::Piece*>& pieces);
    void ReadKeys();

    std::array<std::vector<engine::Ref<PlayScene::Piece>>, GroupCount> _groups;
    int _lastRecalled = 0;
    double _lastRecallTime = 0.0;
};

}  // namespace Controller
