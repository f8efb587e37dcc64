/*
 * Runs the stage where colour and difficulty are chosen. StartAnimation and PreviousScene set up
 * the figure and the current map, then start the routine that flies the map out or back along an
 * arc. The arrows go through Turn, which rotates the cylinder and the backdrop together. Two flags
 * hold the arrows back: one during a turn, one from the start of a flight until OnAnimationEnd.
 * The choices are left in StaticInformation, where NextScene adds the difficulty before it has the
 * manager start the match.
 */
#include "menus/UiMode2.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/Piece.h"
#include "menus/Backgrounds.h"
#include "menus/MapSelectManager.h"
#include "progress/StaticInformation.h"

namespace MapSelect {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void UiMode2::Start() {
    MapSelectManager* m = manager.get();
    _map = m ? m->GetCurrentMap() : nullptr;
    // PlaceOnArc measures from this centre, which is zero until now, so Start has to come before
    // the first flight.
    _centerElip = MapSelectManager::MapPosRight();
    if (engine::GameObject* map = _map.get()) map->transform().SetPosition(MapSelectManager::MapCenter());
    PlaceFigure(FigureCenter());
    _cylinderIsRotating = false;
    if (engine::GameObject* c = cylinder.get()) c->transform().SetLocalEulerAngles(engine::vec3(-92.0f, 0.0f, 180.0f));
    Global::StaticInformation::playerColor = PlayScene::Alliance::Red;
    _isInputEnabled = true;
}

void UiMode2::PlaceFigure(const engine::vec3& position) {
    if (MapSelectManager* m = manager.get())
        if (PlayScene::Piece* figure = m->piece.get()) figure->transform().SetPosition(position);
}

void UiMode2::StartAnimation() {
    // The flight routine does not raise this again; only OnAnimationEnd does, so it must be called
    // for the arrows to work.
    _isInputEnabled = false;
    PlaceFigure(FigureCenter());
    MapSelectManager* m = manager.get();
    _map = m ? m->GetCurrentMap() : nullptr;
    if (engine::GameObject* map = _map.get()) map->transform().SetPosition(MapSelectManager::MapCenter());
    StartRoutine(MoveMapOut());
}

void UiMode2::PreviousScene() {
    _isInputEnabled = false;
    PlaceFigure(FigureOnCylinder());
    MapSelectManager* m = manager.get();
    _map = m ? m->GetCurrentMap() : nullptr;
    if (engine::GameObject* map = _map.get()) map->transform().SetPosition(MapTarget());
    if (m) m->UpdateRewardOnUI();
    StartRoutine(MoveMapIn());
}

// Sets the map on an ellipse around _centerElip, with MapTarget's parts as radii. At 180 degrees
// the offset is (-40, 0, 0), at 90 it is (0, 18, 30); the flights cover the quarter between.
void UiMode2::PlaceOnArc(float degrees) {
    engine::GameObject* map = _map.get();
    if (!map) return;
    const float a = degrees * kDegToRad;
    const engine::vec3 r = MapTarget();
    map->transform().SetPosition(_centerElip + engine::vec3(std::cos(a) * r.x, std::sin(a) * r.y, std::sin(a) * r.z));
}

// Goes from 180 down to 90 degrees at 90 a second, so it takes about one second: frames of 0.02 s
// make steps of 1.8 degrees. The last step can overshoot, and is shown for a frame before the map
// is set exactly on its target.
engine::Routine UiMode2::MoveMapOut() {
    float a = 180.0f;
    for (;;) {
        a -= 90.0f * engine::Time::deltaTime();
        PlaceOnArc(a);
        co_await engine::NextFrame{};
        if (!(a > 90.0f)) {
            if (engine::GameObject* map = _map.get()) {
                CheckPlayerColor(*map);
                map->transform().SetPosition(MapTarget());
            }
            co_return;
        }
    }
}

// The way back, from 90 up to 180 degrees. Here the angle is tested before the wait, so an
// overshooting last step is replaced by the exact centre within the same frame.
engine::Routine UiMode2::MoveMapIn() {
    float a = 90.0f;
    for (;;) {
        a += 90.0f * engine::Time::deltaTime();
        PlaceOnArc(a);
        if (a < 180.0f) {
            co_await engine::NextFrame{};
            continue;
        }
        if (engine::GameObject* map = _map.get()) {
            CheckPlayerColor(*map);
            map->transform().SetPosition(MapSelectManager::MapCenter());
        }
        co_return;
    }
}

// Puts the player back to Red when the figure's colour is not among those offered on a map for
// three or four alliances. An unknown map or another count leaves the colour alone. The shared
// colour and the figure are changed together so that they agree.
void UiMode2::CheckPlayerColor(engine::GameObject& map) {
    const auto count = MapSelectManager::AllianceCount(MapSelectManager::MapName(map));
    if (!count || (*count != 3 && *count != 4)) return;
    MapSelectManager* m = manager.get();
    PlayScene::Piece* figure = m ? m->piece.get() : nullptr;
    if (!figure) return;
    const auto offered = Global::StaticInformation::GetAllAlliances(*count);
    for (PlayScene::Alliance a : offered)
        if (a == figure->GetAlliance()) return;
    Global::StaticInformation::playerColor = PlayScene::Alliance::Red;
    figure->SetAlliance(PlayScene::Alliance::Red);
}

// The index counts in the list for six alliances, whatever the map's own number. One outside the
// list, a negative one included, makes at() throw before anything is changed.
void UiMode2::ColorPick(int32_t allianceIndex) {
    const PlayScene::Alliance alliance =
        Global::StaticInformation::GetAllAlliances(6).at(static_cast<size_t>(allianceIndex));
    Global::StaticInformation::playerColor = alliance;
    if (MapSelectManager* m = manager.get())
        if (PlayScene::Piece* figure = m->piece.get()) figure->SetAlliance(alliance);
}

void UiMode2::DiffRightArrow() { Turn(true); }

void UiMode2::DiffLeftArrow() { Turn(false); }

void UiMode2::Turn(bool right) {
    // LerpRotation aims from the angle it finds, so turns must not overlap: a second one begun at
    // 240, on the way from 180 to 300, would stop at 360, between the rest positions.
    if (_cylinderIsRotating || !_isInputEnabled) return;
    _cylinderIsRotating = true;
    StartRoutine(LerpRotation(cylinder, engine::vec3(0.0f, 0.0f, right ? 120.0f : -120.0f)));
    if (Backgrounds* b = backgrounds.get()) right ? b->RotateRight() : b->RotateLeft();
    // The difficulty has changed already: the reward shown is the new one.
    if (MapSelectManager* m = manager.get()) m->UpdateRewardOnUI();
}

// Start and target are fixed on entry, and the last step sets the target exactly, so turns add up
// without drift. The flag is lowered even when there is no object to turn; otherwise the arrows
// would stay locked.
engine::Routine UiMode2::LerpRotation(engine::Ref<engine::GameObject> obj, engine::vec3 delta) {
    const engine::vec3 start = obj ? obj->transform().localEulerAngles() : engine::vec3(0.0f);
    const engine::vec3 target = start + delta;
    float t = 0.0f;
    for (;;) {
        if (t < TurnSeconds) {
            if (obj) obj->transform().SetLocalEulerAngles(glm::mix(start, target, t / TurnSeconds));
            t += engine::Time::deltaTime();
            co_await engine::NextFrame{};
            continue;
        }
        if (obj) obj->transform().SetLocalEulerAngles(target);
        _cylinderIsRotating = false;
        co_return;
    }
}

void UiMode2::NextScene() {
    // Written before Play, because the match starts at this difficulty; without a backdrop it is
    // 0.
    Global::StaticInformation::difficulty = backgrounds ? backgrounds->CurrentDifficulty() : 0;
    if (MapSelectManager* m = manager.get()) m->Play();
}

void UiMode2::OnAnimationEnd() { _isInputEnabled = true; }

void UiMode2::OpenDifficultyInfo() {
    if (engine::GameObject* info = difficultyInfo.get()) info->SetActive(true);
}

void UiMode2::CloseDifficultyInfo() {
    if (engine::GameObject* info = difficultyInfo.get()) info->SetActive(false);
}

}  // namespace MapSelect
