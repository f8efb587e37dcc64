#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace PlayScene {

class AllianceGroup;
class Piece;

// The pieces of every group bucketed by board cell and group, so that a piece's enemy search looks at the
// enemies of its neighbourhood instead of every piece. Built from the groups' lists as they stand; the answer is the
// one the plain scan over the enemy list gives (nearest within reach, the later one on equal distances).
class PieceGrid {
public:
    struct Entry {
        engine::vec3 position;
        Piece* piece;
        int32_t slot;   // the group's index in the match's group list
        int32_t index;  // the piece's index in its group's list
    };

    // Buckets the pieces of the groups, in list order; cells are at most `cellSize` wide in x and z,
    // smaller where the pieces crowd.
    void Build(const std::vector<AllianceGroup*>& groups, float cellSize);
    // The nearest piece within `radius` of `position` among the groups whose slot has a rank >= 0 in
    // `rankOfSlot`; on equal distances the one with the higher (rank, index) wins. Null when none
    // is within reach.
    Piece* Nearest(const engine::vec3& position, float radius, const std::vector<int32_t>& rankOfSlot) const;

    size_t size() const { return _entries.size(); }

private:
    // Groups past the 63rd share the last bit: their cells are always looked into.
    static uint64_t GroupBit(int32_t slot) { return uint64_t{1} << std::min(slot, 63); }
    int32_t CellX(float x) const;
    int32_t CellZ(float z) const;

    std::vector<Entry> _entries;  // sorted by cell, then group, list order within each
    std::vector<Entry> _listed;   // scratch of Build, kept to spare allocations
    std::vector<uint32_t> _cellOf, _fill;
    std::vector<uint32_t> _cellStart;   // _cols * _rows * _slots + 1 offsets into _entries
    std::vector<uint64_t> _cellGroups;  // per cell, a bit for each group with pieces there
    float _cellSize = 1.0f;
    float _minX = 0.0f, _minZ = 0.0f;
    int32_t _cols = 0, _rows = 0;
    int32_t _slots = 1;  // groups, each with its own run of entries in a cell
};

}  // namespace PlayScene
