#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "art/Shapes.h"

namespace engine {
class Material;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace engine

namespace art {

class FigurePose;

// The looks a skin can give its pieces.
enum class FigureStyle { Classic, Knight, Robot, Ninja, Wizard, Viking };

// The parts of one built figure. Left is -x, right +x; the figure faces +z.
struct FigureParts {
    engine::MeshRenderer* body = nullptr;  // the others wear whatever this one wears
    engine::MeshRenderer* head = nullptr;
    std::array<engine::MeshRenderer*, 2> arms{};  // left, right
    std::array<engine::MeshRenderer*, 2> legs{};  // left, right
    engine::MeshRenderer* base = nullptr;         // the dark disc under the feet
    FigurePose* pose = nullptr;                   // null when built without one
};

// The meshes of one style, made once and shared by every figure of that style so that the renderer
// draws each part of all pieces in one batch.
struct FigureMeshes {
    MeshPtr body, head, base;
    std::array<MeshPtr, 2> arms, legs;
    float hipHeight = 0.1f;              // hip joints above the feet
    float hipSpread = 0.03f;             // each hip joint off the middle
    vec3 shoulder{0.07f, 0.095f, 0.0f};  // the right shoulder joint above the hips
    float neckHeight = 0.112f;           // neck above the hips
    float squatDrop = 0.03f;             // how far the hips sink when squatting
    // The same parts with fewer corners, which a figure shows while it stands fewer than kFarBelowPixels
    // tall on screen.
    struct Far {
        MeshPtr body, head, base;
        std::array<MeshPtr, 2> arms, legs;
    } far;
    static constexpr float kFarBelowPixels = 64.0f;
    // The figure stands on its base disc, this high; it keeps a dark rim around the feet at any zoom
    // and stays clear of the bases' slabs.
    static constexpr float kFooting = 0.014f;
};

// Low-poly piece figures: body, head, two arms and two legs, about 0.3 tall and 0.2 across, in one
// material (an alliance colour, the selection, the dissolve), with faces and accessories carried by
// darker and lighter shades baked into the meshes.
class Figure {
public:
    static constexpr std::array<FigureStyle, 6> kStyles{FigureStyle::Classic, FigureStyle::Knight, FigureStyle::Robot,
                                                        FigureStyle::Ninja,   FigureStyle::Wizard, FigureStyle::Viking};

    // "classic", "knight", "robot", "ninja", "wizard", "viking"; none for any other name.
    static std::optional<FigureStyle> StyleFromName(const std::string& name);
    static const char* StyleName(FigureStyle style);

    static const FigureMeshes& Meshes(FigureStyle style);

    // Builds the parts under `root` (feet at its origin) in `material`, and the pose that animates them
    // from the root's Animator.
    static FigureParts Build(engine::Scene& scene, engine::Transform& root, FigureStyle style,
                             const std::shared_ptr<engine::Material>& material);

    // Off in tests that show a figure without its pose plays the same match.
    static inline bool withPose = true;
};

}  // namespace art
