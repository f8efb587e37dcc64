#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Components by creation order, each joining at its place: the few that wait for their Start, or that
// have routines and repeated calls to resume. A pass visits them in that order, also reaching one that
// joins during the pass at a place after the one it stands at, as a walk over every component would.
class OrderedQueue {
public:
    bool contains(uint64_t order) const {
        const auto at = Find(order);
        return at != _entries.end() && at->order == order && at->component;
    }
    void Insert(uint64_t order, Component* c) {
        const auto at = Find(order);
        if (at != _entries.end() && at->order == order) {
            if (!at->component) --_holes;
            at->component = c;
            return;
        }
        _entries.insert(at, Entry{order, c});
        ++_version;
    }
    void Remove(uint64_t order) {
        const auto at = Find(order);
        if (at == _entries.end() || at->order != order || !at->component) return;
        at->component = nullptr;
        ++_holes;
    }
    bool empty() const { return _entries.size() == _holes; }
    // Entries held, holes included.
    size_t capacityUsed() const { return _entries.size(); }

    // Visits the components of order below `limit`; `visit` returns whether the component leaves.
    template <class Visit>
    void ForEach(uint64_t limit, Visit&& visit) {
        uint64_t version = _version;
        uint64_t last = 0;
        for (size_t i = 0;; ++i) {
            if (version != _version) {
                version = _version;
                i = static_cast<size_t>(std::upper_bound(_entries.begin(), _entries.end(), last,
                                                         [](uint64_t o, const Entry& e) { return o < e.order; }) -
                                        _entries.begin());
            }
            if (i >= _entries.size() || _entries[i].order >= limit) break;
            last = _entries[i].order;
            Component* c = _entries[i].component;
            if (!c || !visit(c)) continue;
            // The visit may have moved the entries.
            Entry& e = version == _version ? _entries[i] : *Find(last);
            if (e.order == last && e.component == c) {
                e.component = nullptr;
                ++_holes;
            }
        }
    }

    // Closes the holes once they make up a quarter of the queue; never during a pass.
    void Compact() {
        if (_holes == 0 || _holes * 4 <= _entries.size()) return;
        std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
        _holes = 0;
        ++_version;
    }
    void clear() {
        _entries.clear();
        _holes = 0;
        ++_version;
    }

private:
    struct Entry {
        uint64_t order;
        Component* component;  // null once it left
    };
    std::vector<Entry>::iterator Find(uint64_t order) {
        return std::lower_bound(_entries.begin(), _entries.end(), order,
                                [](const Entry& e, uint64_t o) { return e.order < o; });
    }
    std::vector<Entry>::const_iterator Find(uint64_t order) const {
        return std::lower_bound(_entries.begin(), _entries.end(), order,
                                [](const Entry& e, uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> _entries;
    size_t _holes = 0;
    uint64_t _version = 0;  // changes when entries move
};

}  // namespace engine
