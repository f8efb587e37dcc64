#include "match/PieceGrid.h"

#include <algorithm>
#include <cmath>

#include "match/AllianceGroup.h"
#include "match/Piece.h"

namespace PlayScene {

namespace {
// Keeps a stray far-away position from blowing the grid up.
constexpr int32_t kMaxCellsPerAxis = 512;
constexpr float kPiecesPerCell = 4.0f;
constexpr float kSmallestCell = 0.25f;  // of the largest
}  // namespace

void PieceGrid::Build(const std::vector<AllianceGroup*>& groups, float cellSize) {
    std::vector<Entry>& listed = _listed;
    listed.clear();
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    bool first = true;
    for (size_t s = 0; s < groups.size(); ++s) {
        if (!groups[s]) continue;
        const auto& pieces = groups[s]->GetAllPieces();
        for (size_t i = 0; i < pieces.size(); ++i) {
            Piece::AheadPositions(pieces, i);
            const engine::vec3 p = pieces[i]->GetPosition();
            if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
            listed.push_back({p, pieces[i], static_cast<int32_t>(s), static_cast<int32_t>(i)});
            if (first) {
                minX = maxX = p.x;
                minZ = maxZ = p.z;
                first = false;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
            }
        }
    }
    _minX = minX;
    _minZ = minZ;
    // Cells that hold a few pieces each: a dense crowd's nearest enemy is then found a ring or two out,
    // and a sparse board is not walked cell by empty cell.
    if (!listed.empty()) {
        const float area = std::max((maxX - minX) * (maxZ - minZ), 1e-6f);
        const float fit = std::sqrt(kPiecesPerCell * area / static_cast<float>(listed.size()));
        cellSize = std::clamp(fit, cellSize * kSmallestCell, cellSize);
    }
    _cellSize = cellSize;
    _cols = std::clamp(static_cast<int32_t>((maxX - minX) / cellSize) + 1, 1, kMaxCellsPerAxis);
    _rows = std::clamp(static_cast<int32_t>((maxZ - minZ) / cellSize) + 1, 1, kMaxCellsPerAxis);

    // Counting sort by cell and, within a cell, by group keeps list order within each; a search then
    // never looks at its own side's pieces.
    _slots = static_cast<int32_t>(std::max<size_t>(groups.size(), 1));
    const size_t cells = static_cast<size_t>(_cols) * static_cast<size_t>(_rows) * static_cast<size_t>(_slots);
    _cellStart.assign(cells + 1, 0);
    std::vector<uint32_t>& cellOf = _cellOf;
    cellOf.resize(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const auto cell = static_cast<uint32_t>(CellZ(listed[i].position.z) * _cols + CellX(listed[i].position.x));
        cellOf[i] = cell * static_cast<uint32_t>(_slots) + static_cast<uint32_t>(listed[i].slot);
        ++_cellStart[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    // Which groups each cell holds, so that a search passes over cells without enemies at one look.
    _cellGroups.assign(static_cast<size_t>(_cols) * static_cast<size_t>(_rows), 0);
    for (size_t i = 0; i < listed.size(); ++i)
        _cellGroups[cellOf[i] / static_cast<uint32_t>(_slots)] |= GroupBit(listed[i].slot);
    _entries.resize(listed.size());
    std::vector<uint32_t>& fill = _fill;
    fill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t i = 0; i < listed.size(); ++i) _entries[fill[cellOf[i]]++] = listed[i];
}

int32_t PieceGrid::CellX(float x) const {
    return std::clamp(static_cast<int32_t>(std::floor((x - _minX) / _cellSize)), 0, _cols - 1);
}

int32_t PieceGrid::CellZ(float z) const {
    return std::clamp(static_cast<int32_t>(std::floor((z - _minZ) / _cellSize)), 0, _rows - 1);
}

Piece* PieceGrid::Nearest(const engine::vec3& position, float radius, const std::vector<int32_t>& rankOfSlot) const {
    if (_entries.empty()) return nullptr;
    const int32_t x0 = CellX(position.x - radius), x1 = CellX(position.x + radius);
    const int32_t z0 = CellZ(position.z - radius), z1 = CellZ(position.z + radius);
    uint64_t enemies = 0;
    for (int32_t slot = 0; slot < _slots && static_cast<size_t>(slot) < rankOfSlot.size(); ++slot)
        if (rankOfSlot[static_cast<size_t>(slot)] >= 0) enemies |= GroupBit(slot);
    if (!enemies) return nullptr;
    const Entry* best = nullptr;
    float bestDistance = 0.0f;
    int32_t bestRank = 0;
    // The winner is the greatest by (nearer, higher rank, higher index): the same whatever the order the
    // entries are met in.
    const auto visit = [&](int32_t x, int32_t z) __attribute__((always_inline)) {
        const size_t at = static_cast<size_t>(z) * static_cast<size_t>(_cols) + static_cast<size_t>(x);
        if (!(_cellGroups[at] & enemies)) return;  // no enemy there
        const size_t cell = at * static_cast<size_t>(_slots);
        for (int32_t slot = 0; slot < _slots; ++slot) {
            const int32_t rank =
                static_cast<size_t>(slot) < rankOfSlot.size() ? rankOfSlot[static_cast<size_t>(slot)] : -1;
            if (rank < 0) continue;
            const size_t key = cell + static_cast<size_t>(slot);
            for (uint32_t e = _cellStart[key]; e < _cellStart[key + 1]; ++e) {
                const Entry& entry = _entries[e];
                const float d = glm::distance(position, entry.position);
                if (!(d <= radius)) continue;
                if (!best || d < bestDistance ||
                    (d == bestDistance && (rank > bestRank || (rank == bestRank && entry.index > best->index)))) {
                    best = &entry;
                    bestDistance = d;
                    bestRank = rank;
                }
            }
        }
    };
    // Most searches have no enemy within reach at all: one sweep over the cells' groups says so.
    uint64_t near = 0;
    for (int32_t z = z0; z <= z1; ++z) {
        const uint64_t* row = _cellGroups.data() + static_cast<size_t>(z) * static_cast<size_t>(_cols);
        for (int32_t x = x0; x <= x1; ++x) near |= row[x];
    }
    if (!(near & enemies)) return nullptr;
    const float right = _minX + static_cast<float>(_cols) * _cellSize,
                top = _minZ + static_cast<float>(_rows) * _cellSize;
    const bool inside = position.x >= _minX && position.z >= _minZ && position.x < right && position.z < top;
    if (!inside || _cols == kMaxCellsPerAxis || _rows == kMaxCellsPerAxis) {
        // Off the grid, or a grid squeezed into its cell limit: every cell within reach.
        for (int32_t z = z0; z <= z1; ++z)
            for (int32_t x = x0; x <= x1; ++x) visit(x, z);
        return best ? best->piece : nullptr;
    }
    // Rings of cells outward from the searcher's own; a ring r cells out lies at least r - 1 cells away,
    // so once that is beyond the best found (with a hair to spare for rounding), no later one can win.
    const int32_t cx = CellX(position.x), cz = CellZ(position.z);
    const int32_t rings = std::max(std::max(cx - x0, x1 - cx), std::max(cz - z0, z1 - cz));
    for (int32_t r = 0; r <= rings; ++r) {
        if (best && static_cast<float>(r - 1) * _cellSize * 0.999f - 1e-4f > bestDistance) break;
        for (int32_t z = std::max(cz - r, z0); z <= std::min(cz + r, z1); ++z) {
            if (z == cz - r || z == cz + r) {
                for (int32_t x = std::max(cx - r, x0); x <= std::min(cx + r, x1); ++x) visit(x, z);
            } else {
                // Between its top and bottom rows a ring is its two side cells.
                if (cx - r >= x0) visit(cx - r, z);
                if (cx + r <= x1) visit(cx + r, z);
            }
        }
    }
    return best ? best->piece : nullptr;
}

}  // namespace PlayScene
