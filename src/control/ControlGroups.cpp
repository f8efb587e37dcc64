/*
 * Keeps nine lists of piece references and turns one of them, or the player's whole force, into
 * the current selection. Each watched frame, Update drops dead pieces from the lists and then
 * reads the keys, which lead to Store, Recall, SelectAll or CentreOnSelection. On every route the
 * pieces pass through Alive before they reach Select or CentreOn, because those two use the
 * pointers without testing them. The selection itself lives in the player's AllianceGroup; what is
 * remembered here is the lists and the last recall.
 */
#include "control/ControlGroups.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "control/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"

namespace Controller {

PlayScene::AllianceGroup* ControlGroups::Player() const {
    const PlayScene::GameManager* gm = gM.get();
    return gm ? gm->GetPlayerPieces() : nullptr;
}

bool ControlGroups::Alive(const PlayScene::Piece* piece) const {
    // A dead piece stays in its group's list until the group's after-frame step removes it.
    const PlayScene::AllianceGroup* player = Player();
    // The null tests must come first, since health is read through the pointer. Contains also
    // turns away a piece with health left that is not in the player's group.
    return piece && player && piece->GetHealth() > 0.0f && player->Contains(piece);
}

void ControlGroups::Store(int number) {
    if (number < 1 || number > GroupCount) return;
    PlayScene::AllianceGroup* player = Player();
    if (!player) return;
    // Numbers start at 1 and the array at 0, so group 9 is index 8; the range test above keeps the
    // index in bounds.
    auto& group = _groups[static_cast<size_t>(number - 1)];
    group.clear();
    for (PlayScene::Piece* piece : Living(player->GetAllSelected())) group.emplace_back(piece);
}

std::vector<PlayScene::Piece*> ControlGroups::Members(int number) const {
    std::vector<PlayScene::Piece*> living;
    if (number < 1 || number > GroupCount) return living;
    for (const auto& ref : _groups[static_cast<size_t>(number - 1)])
        if (PlayScene::Piece* piece = ref.get(); Alive(piece)) living.push_back(piece);
    return living;
}

void ControlGroups::Select(const std::vector<PlayScene::Piece*>& pieces) {
    PlayScene::AllianceGroup* player = Player();
    // Tested before DeselectAll, so SelectAll with no living piece keeps the current selection
    // instead of clearing it.
    if (!player || pieces.empty()) return;
    player->DeselectAll();
    for (PlayScene::Piece* piece : pieces) piece->SwitchToSelected();
    engine::GameObject* button = deselectButton.get();
    if (button && Global::StaticInformation::DeselectButton() == 1) button->SetActive(true);
}

void ControlGroups::Recall(int number) {
    const std::vector<PlayScene::Piece*> members = Members(number);
    if (members.empty()) return;
    Select(members);
    const double now = engine::Time::timeAsDouble();
    // Compares with the previous recall, so it must run before the two fields below are
    // overwritten. Recalls of group 3 at 10.0 s and 10.3 s centre the camera on the second;
    // another at 10.9 s only selects.
    if (number == _lastRecalled && now - _lastRecallTime <= GoThereTime) CentreOn(members);
    _lastRecalled = number;
    _lastRecallTime = now;
}

std::vector<PlayScene::Piece*> ControlGroups::Living(const std::vector<PlayScene::Piece*>& pieces) const {
    std::vector<PlayScene::Piece*> living;
    for (PlayScene::Piece* piece : pieces)
        if (Alive(piece)) living.push_back(piece);
    return living;
}

void ControlGroups::SelectAll() {
    if (PlayScene::AllianceGroup* player = Player()) Select(Living(player->GetAllPieces()));
}

void ControlGroups::CentreOnSelection() {
    if (PlayScene::AllianceGroup* player = Player()) CentreOn(Living(player->GetAllSelected()));
}

engine::vec3 ControlGroups::Centre(const std::vector<PlayScene::Piece*>& pieces) {
    engine::vec3 sum(0.0f);
    for (const PlayScene::Piece* piece : pieces) sum += piece->GetPosition();
    // The empty case avoids a division by zero. Positions (0, 0, 0) and (4, 0, 2) give (2, 0, 1).
    return pieces.empty() ? sum : sum / static_cast<float>(pieces.size());
}

void ControlGroups::CentreOn(const std::vector<PlayScene::Piece*>& pieces) {
    const PlayScene::GameManager* gm = gM.get();
    CameraController* rig = gm ? gm->cameraController.get() : nullptr;
    if (rig && !pieces.empty()) rig->CenterOn(Centre(pieces));
}

void ControlGroups::Update() {
    // Nobody watches: no keys come, so no group is ever stored, and the frame loop never calls again.
    if (engine::AppServices::unwatched()) return Component::Update();
    for (auto& group : _groups)
        std::erase_if(group, [this](const engine::Ref<PlayScene::Piece>& ref) { return !Alive(ref.get()); });
    ReadKeys();
}

void ControlGroups::ReadKeys() {
    using engine::Input;
    const bool ctrl = Input::GetKey(SDLK_LCTRL) || Input::GetKey(SDLK_RCTRL);
    for (int number = 1; number <= GroupCount; ++number) {
        // Digit key codes are consecutive, on the number row from 0 and on the keypad from 1,
        // hence the different offsets: 3 tests SDLK_3 and SDLK_KP_3.
        if (!Input::GetKeyDown(SDLK_0 + number) && !Input::GetKeyDown(SDLK_KP_1 + number - 1)) continue;
        if (ctrl)
            Store(number);
        else
            Recall(number);
    }
    // With W, A, S and D panning, A alone is a pan and select all keeps Ctrl+A.
    if (Input::GetKeyDown(SDLK_a) && (ctrl || !Global::StaticInformation::WasdPans())) SelectAll();
    if (Input::GetKeyDown(SDLK_SPACE)) CentreOnSelection();
}

}  // namespace Controller
