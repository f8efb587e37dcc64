/*
 * Keeps one screen marker for each registered piece and outpost and moves it to where the minimap
 * camera projects its subject. The add methods clone a marker and store it beside a reference to
 * its subject; LateUpdate drops the markers of vanished pieces, then places the rest through
 * MarkerPosition. Piece colours are set on adding and by RefreshColours, while outposts can change
 * hands, so their colour and mark are read again on every watched frame.
 */
#include "hud/MinimapUIController.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "match/Piece.h"

namespace PlayScene {
namespace {

// The minimap camera's pixel that lands on the screen's top-right corner.
constexpr float kCornerPixel = 150.0f;
constexpr float kDiamondTurn = 45.0f;

// White stands in when the alliance has no base material.
engine::vec4 BaseColour(const GameManager& gM, Alliance alliance) {
    const auto& material = gM.GetBaseMaterial(alliance);
    return material ? material->color : engine::vec4(1.0f);
}

std::shared_ptr<engine::Texture> MarkOf(const std::array<std::shared_ptr<engine::Texture>, 6>& marks, Alliance a) {
    // The range check comes before the cast to an index, so an alliance numbered outside 0 to 5
    // gets no mark instead of reading past the array.
    const int k = static_cast<int>(a);
    return k >= 0 && k < 6 ? marks[static_cast<size_t>(k)] : nullptr;
}

}  // namespace

// Offsets are measured back from the top-right corner. On a 1600 by 900 screen with 2 screen
// pixels per unit, q (100, 50) is (-50, -100) from the corner pixel and lands at (1500, 700).
engine::vec3 MinimapUIController::MarkerPosition(engine::vec3 q, engine::vec2 screen, float unitPixels) {
    const engine::vec3 corner(screen.x, screen.y, 0.0f);
    return corner + (q - engine::vec3(kCornerPixel, kCornerPixel, 0.0f)) * unitPixels;
}

engine::GameObject* MinimapUIController::CloneMarker(const engine::Prefab& markerTemplate) {
    engine::GameObject* go =
        engine::Instantiate(markerTemplate, engine::vec3(0.0f), engine::quat(1, 0, 0, 0), &transform());
    // Throwing here lets the callers use the clone without a null check.
    if (!go) throw engine::Error("minimap marker template \"" + markerTemplate.name + "\" built nothing");
    return go;
}

void MinimapUIController::AddUICircle(Piece* piece) {
    if (!piece || !gM) return;
    engine::GameObject* go = CloneMarker(gM->minimapPieceIndicatorTemplate);
    if (auto* image = go->GetComponentInChildren<engine::Image>(true)) {
        image->color = BaseColour(*gM, piece->GetAlliance());
        image->sprite = MarkOf(marks, piece->GetAlliance());
    }
    go->SetActive(true);
    auto it = std::find_if(_pieceCircleDict.begin(), _pieceCircleDict.end(),
                           [&](const auto& e) { return e.first.get() == piece; });
    // Adding a piece again swaps in the new marker and destroys the old one, so a piece never has
    // two entries.
    if (it != _pieceCircleDict.end()) {
        engine::Destroy(it->second.get());
        it->second = go;
    } else {
        _pieceCircleDict.emplace_back(piece, go);
    }
}

void MinimapUIController::RemoveUICircle(Piece* piece) {
    // The test on piece keeps a null argument from matching an entry whose reference has gone
    // empty. An unknown piece is ignored.
    auto it = std::find_if(_pieceCircleDict.begin(), _pieceCircleDict.end(),
                           [&](const auto& e) { return piece && e.first.get() == piece; });
    if (it == _pieceCircleDict.end()) return;
    engine::Destroy(it->second.get());
    _pieceCircleDict.erase(it);
}

void MinimapUIController::AddUISquare(Outpost* outpost) {
    if (!outpost || !gM) return;
    engine::GameObject* go = CloneMarker(gM->minimapOutpostIndicatorTemplate);
    // Every outpost starts as a diamond; LateUpdate turns it upright once it puts a mark on the
    // image.
    go->transform().SetRotation(engine::math::Euler(0.0f, 0.0f, kDiamondTurn));
    go->SetActive(true);
    OutpostInformation info{go, go->GetComponentInChildren<engine::Image>(true)};
    auto it = std::find_if(_outpostSquareDict.begin(), _outpostSquareDict.end(),
                           [&](const auto& e) { return e.first.get() == outpost; });
    if (it != _outpostSquareDict.end()) {
        engine::Destroy(it->second.Go.get());
        it->second = info;
    } else {
        _outpostSquareDict.emplace_back(outpost, info);
    }
}

void MinimapUIController::LateUpdate() {
    engine::Camera* camera = minimapCam.get();
    if (!camera || !gM) return;
    const engine::vec2 screen = engine::Input::screenSize();

    // A piece removed without word takes its marker with it.
    std::erase_if(_pieceCircleDict, [](const auto& e) {
        // This runs before the unwatched return, so stale markers are cleared even when nobody
        // looks, and the placing loop below can use each piece without a null check.
        if (e.first) return false;
        engine::Destroy(e.second.get());
        return true;
    });

    // The markers follow what they mark for the eye alone.
    if (engine::AppServices::unwatched()) return;
    // The minimap is as many canvas units wide as its camera has pixels, whatever the UI scale.
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    // Without a canvas the authored scale is used: a screen 1600 wide gives 1600 / 800 = 2 pixels
    // per unit.
    const float unit = canvas ? canvas->scaleFactor() : screen.x / kReferenceWidth;
    for (auto& [piece, marker] : _pieceCircleDict)
        if (auto* go = marker.get())
            go->transform().SetPosition(MarkerPosition(camera->WorldToScreenPoint(piece->GetPosition()), screen, unit));

    for (auto& [outpost, info] : _outpostSquareDict) {
        // Outpost entries are not purged above, so this reference can be empty.
        if (!outpost) continue;
        if (auto* go = info.Go.get())
            go->transform().SetPosition(
                MarkerPosition(camera->WorldToScreenPoint(outpost->GetPosition()), screen, unit));
        if (auto* image = info.Image.get()) {
            image->color = BaseColour(*gM, outpost->outpostAlliance);
            // A taken outpost wears its owner's mark upright; a neutral one stays a plain diamond.
            if (auto mark = MarkOf(marks, outpost->outpostAlliance); mark != image->sprite) {
                // Sprite and turn change together, and only when the mark differs: 0 degrees with
                // a mark, back to 45 without.
                image->sprite = mark;
                image->transform().SetRotation(engine::math::Euler(0.0f, 0.0f, mark ? 0.0f : kDiamondTurn));
            }
        }
    }
}

// Outposts need nothing here, as LateUpdate recolours them. The piece is checked because this may
// run before the next purge.
void MinimapUIController::RefreshColours() {
    if (!gM) return;
    for (auto& [piece, marker] : _pieceCircleDict)
        if (auto* go = marker.get(); go && piece)
            if (auto* image = go->GetComponentInChildren<engine::Image>(true))
                image->color = BaseColour(*gM, piece->GetAlliance());
}

engine::GameObject* MinimapUIController::FindUICircle(const Piece* piece) const {
    for (const auto& e : _pieceCircleDict)
        if (piece && e.first.get() == piece) return e.second.get();
    return nullptr;
}

// The pointer goes into the vector, so adding another outpost may invalidate it; use it at once
// and do not keep it.
const OutpostInformation* MinimapUIController::FindUISquare(const Outpost* outpost) const {
    for (const auto& e : _outpostSquareDict)
        if (outpost && e.first.get() == outpost) return &e.second;
    return nullptr;
}

}  // namespace PlayScene
