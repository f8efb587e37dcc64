/*
 * Splits a board's walkable top into separate surfaces by laying a square grid over the outline's
 * bounding box. Each cell is clipped to the outline, given to a base or to the board, and appended
 * to its owner's mesh as a flat fan. The whole outline is also fanned once, uncut by the bases.
 * Base surfaces are gathered in board coordinates and moved around their own centres at the end,
 * before the bounds are computed.
 */
#include "art/BoardCut.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

float Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// Sutherland-Hodgman: the part of a convex polygon inside a convex outline.
std::vector<vec2> Clip(std::vector<vec2> poly, const std::vector<vec2>& outline) {
    // The outline's winding decides which side is inside.
    float area = 0.0f;
    // Twice the signed area: positive for a counter-clockwise outline, negative for a clockwise
    // one, so that either winding clips the same way.
    for (size_t k = 0; k < outline.size(); ++k) area += Cross(outline[k], outline[(k + 1) % outline.size()]);
    const float sign = area >= 0.0f ? 1.0f : -1.0f;
    for (size_t k = 0; k < outline.size() && !poly.empty(); ++k) {
        const vec2 a = outline[k], b = outline[(k + 1) % outline.size()];
        auto inside = [&](vec2 p) { return sign * Cross(b - a, p - a) >= 0.0f; };
        // Most cells lie wholly inside most sides: nothing to cut there.
        if (std::all_of(poly.begin(), poly.end(), inside)) continue;
        std::vector<vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) {
                // Where the edge from p to q crosses the side's line. The ends lie on different
                // sides here, so the divisor can't be zero.
                const float t = Cross(b - a, a - p) / Cross(b - a, q - p);
                out.push_back(p + (q - p) * t);
            }
        }
        poly = std::move(out);
    }
    return poly;
}

void AddFan(engine::Mesh& m, const std::vector<vec2>& poly) {
    if (poly.size() < 3) return;
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const vec2& p : poly) {
        m.positions.emplace_back(p.x, 0.0f, p.y);
        m.normals.emplace_back(0, 1, 0);
    }
    // Wind every triangle to face up.
    const vec3 a = m.positions[base], b = m.positions[base + 1], c = m.positions[base + 2];
    // A convex polygon turns one way throughout, so the first triangle decides for the whole fan.
    // For (0,0), (1,0), (1,1) in x and z the cross product points down, so the last two indices of
    // each triangle are swapped.
    const bool up = glm::cross(b - a, c - a).y >= 0.0f;
    for (uint32_t k = 1; k + 1 < poly.size(); ++k) {
        m.indices.push_back(base);
        m.indices.push_back(base + (up ? k : k + 1));
        m.indices.push_back(base + (up ? k + 1 : k));
    }
}

MeshPtr NewMesh(const char* name) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    return m;
}

}  // namespace

BoardCut CutBoard(const std::vector<vec2>& outline, const std::vector<vec3>& baseCentres, float baseRadius,
                  float cell) {
    BoardCut cut{NewMesh("board surface"), {}, NewMesh("walkable area")};
    for (size_t k = 0; k < baseCentres.size(); ++k) cut.bases.push_back(NewMesh("base surface"));

    vec2 lo(1e9f), hi(-1e9f);
    for (const vec2& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Rounded up so that the last column and row reach the far edge: 10.1 wide with 0.25 cells
    // gives 41 columns, and clipping trims the overhang.
    const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / cell));
    const int nz = static_cast<int>(std::ceil((hi.y - lo.y) / cell));
    for (int ix = 0; ix < nx; ++ix) {
        for (int iz = 0; iz < nz; ++iz) {
            const vec2 c0 = lo + vec2(static_cast<float>(ix), static_cast<float>(iz)) * cell;
            const std::vector<vec2> square{c0, c0 + vec2(cell, 0), c0 + vec2(cell, cell), c0 + vec2(0, cell)};
            const auto piece = Clip(square, outline);
            if (piece.size() < 3) continue;
            // The cell goes to the first base whose disc it touches.
            engine::Mesh* owner = cut.board.get();
            for (size_t b = 0; b < baseCentres.size(); ++b) {
                const vec2 centre(baseCentres[b].x, baseCentres[b].z);
                // The point of the uncut cell closest to the base's centre, or the centre itself
                // when it lies within the cell.
                const vec2 nearest = glm::clamp(centre, c0, c0 + vec2(cell));
                if (glm::length(nearest - centre) < baseRadius) {
                    owner = cut.bases[b].get();
                    break;
                }
            }
            AddFan(*owner, piece);
        }
    }
    AddFan(*cut.whole, outline);
    for (size_t b = 0; b < baseCentres.size(); ++b)
        for (vec3& p : cut.bases[b]->positions) p -= vec3(baseCentres[b].x, 0.0f, baseCentres[b].z);
    for (auto* m : {cut.board.get(), cut.whole.get()}) {
        m->RecalculateBounds();
        m->MarkChanged();
    }
    for (auto& m : cut.bases) {
        m->RecalculateBounds();
        m->MarkChanged();
    }
    return cut;
}

}  // namespace art
