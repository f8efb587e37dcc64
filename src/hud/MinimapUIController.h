#pragma once
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"

namespace engine {
struct Prefab;
class GameObject;
class Image;
class Camera;
class Texture;
}  // namespace engine

namespace PlayScene {

class GameManager;
class Piece;
class Outpost;

// An outpost's minimap marker and the image that shows its owner's colour.
struct OutpostInformation {
    engine::Ref<engine::GameObject> Go;
    engine::Ref<engine::Image> Image;
};

// One screen marker per living piece (its alliance's mark) and per outpost (a diamond while neutral, its
// owner's mark once taken), placed every after-frame step where the top-down minimap camera sees it.
class MinimapUIController : public engine::Component, public IMatchListener {
public:
    // Authored.
    engine::Ref<GameManager> gM;
    engine::Ref<engine::Camera> minimapCam;
    // Each alliance's mark, by its number; a missing one leaves the marker a plain square.
    std::array<std::shared_ptr<engine::Texture>, 6> marks;

    void AddUICircle(Piece* piece);
    void RemoveUICircle(Piece* piece);
    void AddUISquare(Outpost* outpost);

    // What the match tells: a circle for every living piece, a diamond for every outpost.
    void OnPieceSpawned(Piece& piece) override { AddUICircle(&piece); }
    void OnPieceDied(Piece& piece) override { RemoveUICircle(&piece); }
    void OnOutpostPlaced(Outpost& outpost) override { AddUISquare(&outpost); }

    void LateUpdate() override;
    // The pieces' markers take their alliances' colours again (the palette has changed).
    void RefreshColours();

    // Where a point that the minimap camera projects to pixel q lands on a screen of the given size:
    // its pixel (150, 150) sits on the screen's top-right corner, each of its pixels is a canvas unit,
    // `unitPixels` screen pixels wide (W / 800 at the authored UI scale).
    static engine::vec3 MarkerPosition(engine::vec3 q, engine::vec2 screen, float unitPixels);
    static engine::vec3 MarkerPosition(engine::vec3 q, engine::vec2 screen) {
        return MarkerPosition(q, screen, screen.x / kReferenceWidth);
    }
    static constexpr float kReferenceWidth = 800.0f;

    // Read access.
    engine::GameObject* FindUICircle(const Piece* piece) const;
    const OutpostInformation* FindUISquare(const Outpost* outpost) const;
    size_t circleCount() const { return _pieceCircleDict.size(); }
    size_t squareCount() const { return _outpostSquareDict.size(); }

private:
    engine::GameObject* CloneMarker(const engine::Prefab& markerTemplate);

    std::vector<std::pair<engine::Ref<Outpost>, OutpostInformation>> _outpostSquareDict;
    std::vector<std::pair<engine::Ref<Piece>, engine::Ref<engine::GameObject>>> _pieceCircleDict;
};

}  // namespace PlayScene
