/*
 * Builds low-poly figures out of lofted sections, boxes and cylinders, merged into one mesh per
 * body part. Each style has a function that fills a FigureMeshes; Make runs it twice, at full
 * detail and then with the shared `coarse` flag set, and keeps a far mesh where it saves
 * triangles. Meshes caches the result per style. Build then places the shared meshes in the scene
 * as a small hierarchy of renderers and, unless the pose is switched off, hands them to a
 * FigurePose.
 */
#include "art/Figure.h"

#include <map>

#include "art/FigurePose.h"
#include "art/Loft.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace art {
namespace {

using engine::quat;

// Shades multiplied into the material's colour: one material per figure, so that the selection and the
// dissolve reach every part, and the faces and trims still read.
constexpr float kDark = 0.13f;   // eyes, slits
constexpr float kDeep = 0.40f;   // belts, straps
constexpr float kLight = 1.32f;  // trims, plumes
constexpr float kPale = 1.55f;   // beards, horns, glowing bits
constexpr float kHeight = 0.3f;  // a figure's, about

// Scales the three colour channels alike and keeps alpha at 1, so a part changes in brightness but
// not in hue or opacity.
vec4 Tint(float t) { return vec4(t, t, t, 1.0f); }

// While the far figures are built: the same shapes with fewer corners.
bool coarse = false;

// A section for a far figure: a round one of many corners keeps every other, a low-poly one becomes
// its bounding rectangle. A figure a few dozen pixels tall shows no chamfers.
std::vector<vec2> Coarse(const std::vector<vec2>& section) {
    std::vector<vec2> out;
    if (section.size() >= 10) {
        // A section of 12 corners comes out with 6, while one of 8 falls through to the rectangle
        // below.
        for (size_t k = 0; k < section.size(); k += 2) out.push_back(section[k]);
        return out;
    }
    vec2 lo(1e30f), hi(-1e30f);
    for (const vec2& p : section) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {{hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}, {lo.x, hi.y}};
}

// The one place where `coarse` takes effect on geometry. Sections of four corners or fewer pass
// unchanged, and parts made directly with Box or Cylinder don't come through here, so they look
// the same near and far.
MeshPtr Shape(const std::vector<vec2>& section, const std::vector<LoftRing>& rings, vec4 color) {
    return Loft(coarse && section.size() > 4 ? Coarse(section) : section, rings, color);
}

// A ring at height y that scales a section of unit size by s, centred on the axis. The longer form
// below scales x and z apart and shifts the ring sideways, which is how the hat and the horns
// bend.
LoftRing R(float y, float s) { return {y, vec2(s), vec2(0.0f)}; }
LoftRing R(float y, float sx, float sz, float ox = 0.0f, float oz = 0.0f) { return {y, vec2(sx, sz), vec2(ox, oz)}; }

// The cached sections stay at full detail. Shape coarsens a copy, so the same section serves both
// the near and the far build.
const std::vector<vec2>& Octagon() {
    static const auto p = RegularPolygon(8, 1.0f, 22.5f);  // a flat face to the front
    return p;
}
const std::vector<vec2>& Square() {
    static const auto p = ChamferedRect(vec2(1.0f), 0.35f);
    return p;
}
const std::vector<vec2>& Block() {
    static const auto p = ChamferedRect(vec2(1.0f), 0.12f);
    return p;
}

MeshPtr Named(const char* name) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    return m;
}

// Merges a part into a mesh that is still being built, turned by `turn` and moved to `at`, both in
// the space of that mesh's joint. The default turn is the identity, with w first.
void Add(const MeshPtr& into, const MeshPtr& part, vec3 at = vec3(0.0f), quat turn = quat(1, 0, 0, 0)) {
    Append(*into, *part, at, turn);
}

// Closes a mesh once its parts are in. Appending afterwards calls for another Done, since Build
// derives the far switch from the bounds. Calling it twice on one mesh does no harm.
MeshPtr Done(MeshPtr m) {
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// A leg hanging from the hip joint: thigh to ankle, then a foot pointing forward.
MeshPtr Leg(float hip, vec2 half, float tint, float footTint, const std::vector<vec2>& section, float top = 0.006f) {
    auto m = Named("figure leg");
    // The top reaches a little above the hip joint, into the torso, whose lower end hangs 0.012
    // below it, so no gap opens there. The lower end sinks into the foot: for a hip of 0.1 the leg
    // stops at -0.082 while the foot spans -0.1 to -0.08, its sole level with the figure's feet.
    Add(m, Shape(section, {R(top, half.x, half.y), R(-hip + 0.018f, half.x * 0.9f, half.y * 0.9f)}, Tint(tint)));
    Add(m, Box(vec3(half.x * 2.3f, 0.02f, half.y * 2.0f + 0.024f), Tint(footTint)), vec3(0.0f, -hip + 0.01f, 0.009f));
    return Done(m);
}

// An arm hanging from the shoulder joint, with its fist.
MeshPtr Arm(float length, float half, float tint, float fist, float fistTint, const std::vector<vec2>& section) {
    // Returned without Done, unlike a leg, so that a style can still add armour, sleeves or a
    // staff. The caller has to finish it.
    auto m = Named("figure arm");
    Add(m, Shape(section, {R(0.012f, half), R(-length + 0.01f, half * 0.85f)}, Tint(tint)));
    Add(m, Box(vec3(fist), Tint(fistTint)), vec3(0.0f, -length, 0.002f));
    return m;
}

// A plain head on its neck, eyes to the front.
MeshPtr Head(float tint, float eyeY = 0.046f) {
    // Its origin is the neck joint. Also left open for hats and helmets; MakeStyle finishes it. A
    // lower `eyeY` keeps the eyes clear of a brim or helmet.
    auto m = Named("figure head");
    Add(m, Shape(Octagon(),
                 {R(0.0f, 0.018f), R(0.014f, 0.02f), R(0.018f, 0.04f), R(0.062f, 0.046f), R(0.082f, 0.038f),
                  R(0.09f, 0.022f)},
                 Tint(tint)));
    for (float x : {-0.016f, 0.016f}) Add(m, Box(vec3(0.01f, 0.015f, 0.006f), Tint(kDark)), vec3(x, eyeY, 0.0415f));
    return m;
}

// A belt around a torso section, with a buckle in front.
void Belt(const MeshPtr& m, const std::vector<vec2>& section, float y, float s, float depth, float buckle) {
    Add(m, Shape(section, {R(y, s), R(y + 0.016f, s)}, Tint(kDeep)));
    // `depth` must match the section's own z half-size, as s * depth is where its front face lies.
    // With 0.0525 and 0.72 that is 0.0378; the buckle's centre sits 0.002 further out, so its back
    // is sunk in the belt and its front stands proud.
    Add(m, Box(vec3(0.02f, 0.016f, 0.006f), Tint(buckle)), vec3(0.0f, y + 0.008f, s * depth + 0.002f));
}

FigureMeshes Classic() {
    FigureMeshes f;
    const auto torso = ChamferedRect(vec2(1.0f, 0.72f), 0.45f);
    f.body = Named("figure body classic");
    Add(f.body,
        Shape(torso, {R(-0.012f, 0.05f), R(0.05f, 0.051f), R(0.09f, 0.058f), R(0.108f, 0.056f), R(0.12f, 0.04f)},
              Tint(1.0f)));
    Belt(f.body, torso, 0.0f, 0.0525f, 0.72f, kLight);
    f.head = Head(1.06f);
    for (auto& arm : f.arms) arm = Done(Arm(0.085f, 0.016f, 0.92f, 0.03f, 1.08f, Square()));
    // Both legs are one mesh, so anything added to one shows on the other. The hip joints and the
    // neck keep the defaults of FigureMeshes, which the torso's measures fit.
    f.legs[0] = f.legs[1] = Leg(f.hipHeight, vec2(0.019f, 0.021f), 0.78f, 0.55f, Square());
    return f;
}

FigureMeshes Knight() {
    FigureMeshes f;
    f.shoulder = vec3(0.074f, 0.095f, 0.0f);
    const auto torso = ChamferedRect(vec2(1.0f, 0.72f), 0.45f);
    f.body = Named("figure body knight");
    Add(f.body,
        Shape(torso, {R(-0.012f, 0.05f), R(0.05f, 0.052f), R(0.09f, 0.062f), R(0.108f, 0.06f), R(0.12f, 0.042f)},
              Tint(0.95f)));
    // Tabard with a cross.
    Add(f.body, Box(vec3(0.052f, 0.088f, 0.006f), Tint(1.2f)), vec3(0.0f, 0.036f, 0.038f));
    // The cross lies in front of the tabard: the tabard's face is at z 0.041, the cross's at
    // 0.0435. Equal depths would make the two flicker.
    Add(f.body, Box(vec3(0.009f, 0.05f, 0.004f), Tint(kDeep)), vec3(0.0f, 0.045f, 0.0415f));
    Add(f.body, Box(vec3(0.032f, 0.009f, 0.004f), Tint(kDeep)), vec3(0.0f, 0.055f, 0.0415f));
    Belt(f.body, torso, -0.004f, 0.0525f, 0.72f, kLight);
    // Great helm: a T-slit visor and a crest.
    f.head = Named("figure head knight");
    Add(f.head,
        Shape(Octagon(), {R(0.0f, 0.02f), R(0.012f, 0.047f), R(0.072f, 0.05f), R(0.086f, 0.042f), R(0.094f, 0.024f)},
              Tint(0.74f)));
    Add(f.head, Box(vec3(0.058f, 0.009f, 0.006f), Tint(kDark)), vec3(0.0f, 0.05f, 0.0455f));
    // The upright of the T reaches up to 0.047 and so overlaps the slit, which starts at 0.0455.
    Add(f.head, Box(vec3(0.009f, 0.026f, 0.006f), Tint(kDark)), vec3(0.0f, 0.034f, 0.0455f));
    Add(f.head, Box(vec3(0.012f, 0.03f, 0.082f), Tint(kLight)), vec3(0.0f, 0.104f, -0.006f));
    // Centred on the shoulder joint and appended to both arms, so it turns with them. It needs no
    // mirroring because the section is symmetric.
    const auto pauldron = Shape(Square(), {R(-0.02f, 0.025f), R(0.012f, 0.026f), R(0.022f, 0.016f)}, Tint(0.74f));
    for (int side = 0; side < 2; ++side) {
        f.arms[side] = Arm(0.085f, 0.016f, 0.9f, 0.031f, 0.74f, Square());
        Add(f.arms[side], pauldron);
    }
    // A shield on the left arm, facing out.
    Add(f.arms[0], Box(vec3(0.01f, 0.086f, 0.07f), Tint(0.72f)), vec3(-0.026f, -0.048f, 0.004f));
    // Outwards is -x on the left arm. The shield's outer face is at -0.031 and the boss reaches
    // -0.036, so it stands out from it.
    Add(f.arms[0], Box(vec3(0.006f, 0.03f, 0.03f), Tint(kLight)), vec3(-0.033f, -0.048f, 0.004f));
    // Only now are the arms complete; finishing them before the shield was added would leave it
    // out of the left arm's bounds.
    for (auto& arm : f.arms) Done(arm);
    f.legs[0] = f.legs[1] = Leg(f.hipHeight, vec2(0.019f, 0.021f), 0.7f, 0.5f, Square());
    return f;
}

FigureMeshes Robot() {
    FigureMeshes f;
    f.hipHeight = 0.095f;
    f.hipSpread = 0.031f;
    f.shoulder = vec3(0.073f, 0.096f, 0.0f);
    f.neckHeight = 0.114f;
    f.squatDrop = 0.026f;
    f.body = Named("figure body robot");
    // Body and head consist of boxes and cylinders alone, so the coarse pass yields the same
    // triangles and Make keeps no far mesh for them. The arms and legs are lofted and can get
    // lighter.
    Add(f.body, Box(vec3(0.108f, 0.108f, 0.074f), Tint(0.92f)), vec3(0.0f, 0.058f, 0.0f));
    Add(f.body, Box(vec3(0.088f, 0.016f, 0.064f), Tint(0.35f)), vec3(0.0f, -0.004f, 0.0f));
    Add(f.body, Box(vec3(0.058f, 0.042f, 0.006f), Tint(0.3f)), vec3(0.0f, 0.068f, 0.038f));
    for (float x : {-0.013f, 0.013f})
        Add(f.body, Box(vec3(0.013f, 0.013f, 0.004f), Tint(kPale * 1.1f)), vec3(x, 0.068f, 0.0415f));
    f.head = Named("figure head robot");
    Add(f.head, Cylinder(0.013f, 0.0f, 0.018f, 6, Tint(0.35f)));
    Add(f.head, Box(vec3(0.08f, 0.064f, 0.07f), Tint(0.96f)), vec3(0.0f, 0.048f, 0.0f));
    Add(f.head, Box(vec3(0.068f, 0.02f, 0.006f), Tint(kDark)), vec3(0.0f, 0.05f, 0.036f));
    for (float x : {-0.016f, 0.016f})
        Add(f.head, Box(vec3(0.015f, 0.01f, 0.004f), Tint(kPale * 1.1f)), vec3(x, 0.05f, 0.0395f));
    for (float x : {-0.045f, 0.045f}) Add(f.head, Box(vec3(0.01f, 0.026f, 0.026f), Tint(0.4f)), vec3(x, 0.048f, 0.0f));
    // The rod starts at 0.078, just under the top of the head at 0.08, and ends inside the cube
    // that caps it.
    Add(f.head, Cylinder(0.0035f, 0.078f, 0.112f, 5, Tint(0.5f)));
    Add(f.head, Box(vec3(0.015f), Tint(kPale * 1.1f)), vec3(0.0f, 0.116f, 0.0f));
    for (auto& arm : f.arms) {
        arm = Arm(0.086f, 0.017f, 0.85f, 0.033f, 0.45f, Block());
        Add(arm, Box(vec3(0.04f, 0.008f, 0.04f), Tint(0.35f)), vec3(0.0f, -0.04f, 0.0f));
        Done(arm);
    }
    f.legs[0] = f.legs[1] = Leg(f.hipHeight, vec2(0.02f, 0.022f), 0.8f, 0.45f, Block());
    // Added once, though both legs show it, because they are the same mesh; adding it to legs[1]
    // too would double it. Leg had already closed the mesh, hence the second Done.
    Add(f.legs[0], Box(vec3(0.044f, 0.008f, 0.048f), Tint(0.35f)), vec3(0.0f, -0.046f, 0.0f));
    Done(f.legs[0]);
    return f;
}

FigureMeshes Ninja() {
    FigureMeshes f;
    f.shoulder = vec3(0.066f, 0.094f, 0.0f);
    const auto torso = ChamferedRect(vec2(1.0f, 0.74f), 0.45f);
    f.body = Named("figure body ninja");
    Add(f.body,
        Shape(torso, {R(-0.012f, 0.046f), R(0.05f, 0.046f), R(0.09f, 0.054f), R(0.108f, 0.052f), R(0.12f, 0.036f)},
              Tint(0.84f)));
    Belt(f.body, torso, 0.0f, 0.048f, 0.74f, kDeep);
    // A sword across the back, its hilt over the left shoulder.
    const quat slant = engine::math::Euler(0.0f, 0.0f, 35.0f);
    // The sword's own upward axis after the slant. Guard and hilt are placed along it from the
    // blade's centre: the blade ends at 0.07, the guard sits at 0.072 and the hilt runs from 0.075
    // to 0.111. Changing the blade's length means moving both.
    const vec3 along = slant * vec3(0.0f, 1.0f, 0.0f);
    const vec3 blade(0.0f, 0.058f, -0.041f);
    Add(f.body, Box(vec3(0.009f, 0.14f, 0.006f), Tint(0.22f)), blade, slant);
    Add(f.body, Box(vec3(0.022f, 0.006f, 0.01f), Tint(kLight)), blade + along * 0.072f, slant);
    Add(f.body, Box(vec3(0.009f, 0.036f, 0.009f), Tint(kLight)), blade + along * 0.093f, slant);
    // Hood with an eye slit, and a headband knotted at the back with its tails flying.
    f.head = Named("figure head ninja");
    Add(f.head, Shape(Octagon(),
                      {R(0.0f, 0.018f), R(0.014f, 0.02f), R(0.018f, 0.04f), R(0.062f, 0.046f), R(0.082f, 0.038f),
                       R(0.09f, 0.022f)},
                      Tint(0.5f)));
    Add(f.head, Box(vec3(0.054f, 0.016f, 0.006f), Tint(kLight)), vec3(0.0f, 0.046f, 0.041f));
    for (float x : {-0.013f, 0.013f})
        Add(f.head, Box(vec3(0.009f, 0.007f, 0.004f), Tint(kDark)), vec3(x, 0.046f, 0.0445f));
    // Slightly wider than the hood at these heights, about 0.0478 against 0.0455 at the lower
    // edge, so that the band isn't swallowed by it.
    Add(f.head, Shape(Octagon(), {R(0.058f, 0.0478f), R(0.07f, 0.0466f)}, Tint(1.25f)));
    Add(f.head, Box(vec3(0.016f, 0.016f, 0.012f), Tint(1.25f)), vec3(0.0f, 0.064f, -0.046f));
    for (float side : {-1.0f, 1.0f})
        Add(f.head, Box(vec3(0.008f, 0.005f, 0.052f), Tint(1.25f)), vec3(side * 0.008f, 0.053f, -0.072f),
            engine::math::Euler(-25.0f, side * 12.0f, 0.0f));
    for (auto& arm : f.arms) arm = Done(Arm(0.084f, 0.015f, 0.84f, 0.028f, 0.5f, Square()));
    f.legs[0] = f.legs[1] = Leg(f.hipHeight, vec2(0.018f, 0.02f), 0.7f, 0.4f, Square());
    return f;
}

FigureMeshes Wizard() {
    FigureMeshes f;
    f.shoulder = vec3(0.064f, 0.082f, 0.0f);
    f.neckHeight = 0.098f;
    f.squatDrop = 0.02f;
    // A robe down to the ankles; only the boots show beneath it.
    const auto robe = ChamferedRect(vec2(1.0f, 0.85f), 0.5f);
    f.body = Named("figure body wizard");
    // The hem hangs 0.086 below hips that stand 0.1 above the feet, which leaves about 0.014 of
    // the boots in view, a little less below the trim.
    Add(f.body,
        Shape(robe, {R(-0.086f, 0.068f), R(-0.04f, 0.06f), R(0.03f, 0.047f), R(0.085f, 0.054f), R(0.1f, 0.042f)},
              Tint(1.0f)));
    Add(f.body, Shape(robe, {R(-0.087f, 0.0695f), R(-0.075f, 0.0675f)}, Tint(0.6f)));
    Add(f.body, Shape(robe, {R(0.026f, 0.0488f), R(0.034f, 0.0482f)}, Tint(kPale)));
    f.head = Head(1.06f, 0.044f);
    // Beard, a broad brim and a tall hat whose tip bends back.
    Add(f.head, Shape(ChamferedRect(vec2(1.0f, 0.6f), 0.4f),
                      {R(0.034f, 0.034f, 0.016f, 0.0f, 0.03f), R(0.008f, 0.032f, 0.016f, 0.0f, 0.037f),
                       R(-0.032f, 0.006f, 0.006f, 0.0f, 0.044f)},
                      Tint(kPale)));
    Add(f.head, Cylinder(0.066f, 0.064f, 0.072f, 12, Tint(0.5f)));
    // The growing negative z offsets carry the rings backwards, and the last ring, scaled to zero,
    // closes the hat in a point.
    Add(f.head, Shape(Octagon(),
                      {R(0.072f, 0.043f), R(0.105f, 0.031f, 0.031f, 0.0f, -0.006f),
                       R(0.13f, 0.018f, 0.018f, 0.0f, -0.02f), R(0.15f, 0.0f, 0.0f, 0.0f, -0.038f)},
                      Tint(0.5f)));
    Add(f.head, Shape(Octagon(), {R(0.072f, 0.045f), R(0.082f, 0.0438f)}, Tint(kLight)));
    Add(f.head, Box(vec3(0.012f), Tint(kPale)), vec3(0.0f, 0.095f, 0.027f), engine::math::Euler(0.0f, 0.0f, 45.0f));
    for (auto& arm : f.arms) arm = Arm(0.08f, 0.016f, 1.0f, 0.027f, 1.08f, Square());
    // The sleeve widens towards the hand, from 0.019 to 0.023, over an arm of 0.016.
    for (auto& arm : f.arms) Add(arm, Shape(Square(), {R(-0.035f, 0.019f), R(-0.07f, 0.023f)}, Tint(1.0f)));
    // A staff in the right hand, a gem on top.
    Add(f.arms[1], Cylinder(0.0055f, -0.14f, 0.09f, 6, Tint(0.45f)), vec3(0.0f, 0.0f, 0.013f));
    Add(f.arms[1], Box(vec3(0.02f), Tint(kPale)), vec3(0.0f, 0.1f, 0.013f), engine::math::Euler(35.0f, 45.0f, 0.0f));
    for (auto& arm : f.arms) Done(arm);
    // The leg starts at -0.05 instead of above the hip: its upper half would be hidden in the
    // robe.
    f.legs[0] = f.legs[1] = Leg(f.hipHeight, vec2(0.018f, 0.02f), 0.45f, 0.45f, Square(), -f.hipHeight + 0.05f);
    return f;
}

FigureMeshes Viking() {
    FigureMeshes f;
    f.hipHeight = 0.095f;
    f.hipSpread = 0.032f;
    f.shoulder = vec3(0.079f, 0.094f, 0.0f);
    f.neckHeight = 0.114f;
    f.squatDrop = 0.027f;
    const auto torso = ChamferedRect(vec2(1.0f, 0.78f), 0.45f);
    f.body = Named("figure body viking");
    Add(f.body,
        Shape(torso, {R(-0.012f, 0.054f), R(0.035f, 0.062f), R(0.085f, 0.064f), R(0.105f, 0.058f), R(0.118f, 0.042f)},
              Tint(1.0f)));
    Belt(f.body, torso, 0.0f, 0.058f, 0.78f, kPale);
    // Wider than the torso at the same height, so it lies over the shoulders as a collar.
    Add(f.body, Shape(torso, {R(0.096f, 0.062f), R(0.11f, 0.067f), R(0.122f, 0.046f)}, Tint(0.55f)));
    // Horned helmet over the face, a nose guard and a big beard.
    f.head = Head(1.06f, 0.043f);
    // These rings are wider than the head's own at the same height, so the helmet encloses the
    // skull, and the last one closes it at the top.
    Add(f.head, Shape(Octagon(), {R(0.052f, 0.0495f), R(0.075f, 0.045f), R(0.092f, 0.03f), R(0.1f, 0.0f)}, Tint(0.7f)));
    Add(f.head, Shape(Octagon(), {R(0.047f, 0.0515f), R(0.057f, 0.0515f)}, Tint(0.5f)));
    Add(f.head, Box(vec3(0.009f, 0.03f, 0.006f), Tint(0.6f)), vec3(0.0f, 0.038f, 0.0445f));
    Add(f.head, Shape(ChamferedRect(vec2(1.0f, 0.5f), 0.4f),
                      {R(0.034f, 0.044f, 0.018f, 0.0f, 0.03f), R(0.012f, 0.046f, 0.02f, 0.0f, 0.036f),
                       R(-0.02f, 0.03f, 0.014f, 0.0f, 0.043f), R(-0.04f, 0.01f, 0.008f, 0.0f, 0.046f)},
                      Tint(kPale)));
    // Each horn grows out of the helmet's side and curls up: its curl runs towards the middle.
    for (float side : {-1.0f, 1.0f}) {
        const float in = -side;
        const auto horn = Shape(ChamferedRect(vec2(1.0f), 0.4f),
                                {R(0.0f, 0.011f), R(0.018f, 0.009f, 0.009f, in * 0.004f),
                                 R(0.034f, 0.006f, 0.006f, in * 0.012f), R(0.046f, 0.0f, 0.0f, in * 0.022f)},
                                Tint(kPale));
        // The turn tips the horn outwards and makes its inward offset point partly up. On the
        // right side the tip, at (-0.022, 0.046) before the turn, lands about 0.029 out and 0.042
        // up from the horn's root. Both the offset and the angle change sign with the side, which
        // mirrors the pair.
        Add(f.head, horn, vec3(side * 0.043f, 0.068f, 0.004f), engine::math::Euler(0.0f, 0.0f, side * -60.0f));
    }
    for (auto& arm : f.arms) {
        arm = Arm(0.084f, 0.018f, 1.0f, 0.032f, 1.06f, Square());
        Add(arm, Shape(Square(), {R(-0.05f, 0.0195f), R(-0.068f, 0.0185f)}, Tint(kDeep)));
        Done(arm);
    }
    f.legs[0] = f.legs[1] = Leg(f.hipHeight, vec2(0.021f, 0.023f), 0.6f, 0.42f, Square());
    return f;
}

// One disc for every style, near and far: a dark footing that keeps a figure apart from the board at any
// zoom.
MeshPtr Base() {
    static const std::array<MeshPtr, 2> made = [] {
        // The first call comes in the middle of a style's build, and the loop overwrites the flag.
        // Without restoring it, that call would return the far disc and the next shapes would come
        // out coarse.
        const bool was = coarse;
        std::array<MeshPtr, 2> m;
        for (int far = 0; far < 2; ++far) {
            coarse = far == 1;
            m[far] = Shape(RegularPolygon(12, 1.0f), {R(0.0f, 0.1f), R(FigureMeshes::kFooting, 0.092f)}, Tint(0.32f));
            m[far]->name = "figure base";
        }
        coarse = was;
        return m;
    }();
    // Both discs are made at once, and the caller's pass picks one: 12 corners near, 6 far.
    return made[coarse ? 1 : 0];
}

FigureMeshes MakeStyle(FigureStyle style) {
    FigureMeshes f;
    switch (style) {
        case FigureStyle::Knight:
            f = Knight();
            break;
        case FigureStyle::Robot:
            f = Robot();
            break;
        case FigureStyle::Ninja:
            f = Ninja();
            break;
        case FigureStyle::Wizard:
            f = Wizard();
            break;
        case FigureStyle::Viking:
            f = Viking();
            break;
        default:
            f = Classic();
            break;
    }
    // The style functions leave body and head open but finish their arms and legs, so a new style
    // has to do the same.
    Done(f.body);
    Done(f.head);
    f.base = Base();
    return f;
}

FigureMeshes Make(FigureStyle style) {
    FigureMeshes f = MakeStyle(style);
    // The flag is global to this file, so two builds must not overlap. It has to be off again
    // before the next style, whose near meshes would otherwise be coarse.
    coarse = true;
    const FigureMeshes far = MakeStyle(style);
    coarse = false;
    // A part made of boxes alone is as light far as near: it keeps one mesh.
    auto lighter = [](const MeshPtr& near, const MeshPtr& coarser) {
        // Null means that the near mesh is used at every size. An equal count gives null too.
        return coarser->triangleCount() < near->triangleCount() ? coarser : nullptr;
    };
    // Fills body, head and base in the order in which Far declares them; the arms and legs start
    // out null and follow below.
    f.far = {lighter(f.body, far.body), lighter(f.head, far.head), lighter(f.base, far.base)};
    for (int side = 0; side < 2; ++side) {
        f.far.arms[side] = lighter(f.arms[side], far.arms[side]);
        f.far.legs[side] = lighter(f.legs[side], far.legs[side]);
    }
    return f;
}

// Creates a child object at `at` in its parent's space and gives it the shared mesh and material,
// not copies. The returned renderer belongs to the new object.
engine::MeshRenderer* Part(engine::Scene& scene, const char* name, engine::Transform& parent, const MeshPtr& mesh,
                           vec3 at, const std::shared_ptr<engine::Material>& material) {
    auto* object = scene.CreateGameObject(name, &parent);
    object->transform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = material;
    return renderer;
}

}  // namespace

std::optional<FigureStyle> Figure::StyleFromName(const std::string& name) {
    // Compares with StyleName's exact spelling, case included. A new style has to be in kStyles as
    // well as in StyleName to be found.
    for (FigureStyle style : kStyles)
        if (name == StyleName(style)) return style;
    return std::nullopt;
}

const char* Figure::StyleName(FigureStyle style) {
    switch (style) {
        case FigureStyle::Classic:
            return "classic";
        case FigureStyle::Knight:
            return "knight";
        case FigureStyle::Robot:
            return "robot";
        case FigureStyle::Ninja:
            return "ninja";
        case FigureStyle::Wizard:
            return "wizard";
        case FigureStyle::Viking:
            return "viking";
    }
    return "classic";
}

const FigureMeshes& Figure::Meshes(FigureStyle style) {
    // Made on first use and kept until the program ends. A std::map never moves its entries, so
    // references handed out earlier stay valid as other styles are added. Nothing here locks the
    // map.
    static std::map<FigureStyle, FigureMeshes> made;
    auto it = made.find(style);
    if (it == made.end()) it = made.emplace(style, Make(style)).first;
    return it->second;
}

FigureParts Figure::Build(engine::Scene& scene, engine::Transform& root, FigureStyle style,
                          const std::shared_ptr<engine::Material>& material) {
    const FigureMeshes& m = Meshes(style);
    FigureParts parts;
    parts.base = Part(scene, "Base", root, m.base, vec3(0.0f), material);
    parts.base->castShadows = false;
    // The root's origin is at the underside of the disc, so the hips stand on top of the footing:
    // 0.014 + 0.1 = 0.114 for the default legs.
    const float hips = FigureMeshes::kFooting + m.hipHeight;
    parts.body = Part(scene, "Body", root, m.body, vec3(0.0f, hips, 0.0f), material);
    engine::Transform& body = parts.body->transform();
    // Head and arms hang from the body and follow when it sinks or leans. The legs below hang from
    // the root, so moving the body leaves them in place.
    parts.head = Part(scene, "Head", body, m.head, vec3(0.0f, m.neckHeight, 0.0f), material);
    // The stored joint is the right one; negating x gives the left.
    parts.arms[0] = Part(scene, "Arm L", body, m.arms[0], m.shoulder * vec3(-1.0f, 1.0f, 1.0f), material);
    parts.arms[1] = Part(scene, "Arm R", body, m.arms[1], m.shoulder, material);
    parts.legs[0] = Part(scene, "Leg L", root, m.legs[0], vec3(-m.hipSpread, hips, 0.0f), material);
    parts.legs[1] = Part(scene, "Leg R", root, m.legs[1], vec3(m.hipSpread, hips, 0.0f), material);
    // Every part turns far at once: at its share of the whole figure's pixels.
    const std::array<std::pair<engine::MeshRenderer*, MeshPtr>, 7> far{{{parts.base, m.far.base},
                                                                        {parts.body, m.far.body},
                                                                        {parts.head, m.far.head},
                                                                        {parts.arms[0], m.far.arms[0]},
                                                                        {parts.arms[1], m.far.arms[1]},
                                                                        {parts.legs[0], m.far.legs[0]},
                                                                        {parts.legs[1], m.far.legs[1]}}};
    for (const auto& [renderer, mesh] : far) {
        if (!mesh) continue;
        renderer->lowDetailMesh = mesh;
        // The part's diagonal as a share of the figure's height, times the 64 pixels at which the
        // whole figure turns. A part with a diagonal of 0.15 changes below 32 pixels, just when a
        // figure of 0.3 drops below 64.
        renderer->lowDetailBelow =
            FigureMeshes::kFarBelowPixels * 2.0f * glm::length(renderer->mesh->bounds.extents) / kHeight;
    }
    // Without the pose all the renderers stay enabled and `parts.pose` stays null.
    if (!withPose) return parts;

    auto* pose = root.gameObject().AddComponent<FigurePose>();
    pose->body = parts.body;
    pose->head = parts.head;
    for (int s = 0; s < 2; ++s) {
        pose->arms[s] = parts.arms[s];
        pose->legs[s] = parts.legs[s];
    }
    for (engine::MeshRenderer* follower :
         {parts.base, parts.head, parts.arms[0], parts.arms[1], parts.legs[0], parts.legs[1]}) {
        // The body's renderer alone stays enabled; the other six are switched off and listed as
        // the pose's followers. This has to come after the early return, or a figure without a
        // pose would show nothing but its body.
        follower->SetEnabled(false);
        pose->followers.emplace_back(follower);
    }
    pose->squatDrop = m.squatDrop;
    pose->stride = style == FigureStyle::Wizard ? 22.0f : 32.0f;
    parts.pose = pose;
    return parts;
}

}  // namespace art
