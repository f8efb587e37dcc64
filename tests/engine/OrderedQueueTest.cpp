#include <gtest/gtest.h>

#include <vector>

#include "engine/core/OrderedQueue.h"

using namespace engine;

namespace {

// Stand-ins: the queue only keeps and hands back the pointers.
Component* Fake(int n) { return reinterpret_cast<Component*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }

std::vector<Component*> Visit(OrderedQueue& q, uint64_t limit, bool leave) {
    std::vector<Component*> seen;
    q.ForEach(limit, [&](Component* c) {
        seen.push_back(c);
        return leave;
    });
    return seen;
}

// Visits in order whatever the order of joining, reaches one that joins later in the order during the
// pass but not one that joins earlier, and stays small however often entries join twice and leave.
TEST(OrderedQueueTest, OrderJoiningDuringAPassAndHoles) {
    OrderedQueue q;
    q.Insert(5, Fake(5));
    q.Insert(2, Fake(2));
    q.Insert(9, Fake(9));
    EXPECT_EQ(Visit(q, 100, false), (std::vector<Component*>{Fake(2), Fake(5), Fake(9)}));
    EXPECT_EQ(Visit(q, 6, false), (std::vector<Component*>{Fake(2), Fake(5)}));

    std::vector<Component*> seen;
    q.ForEach(100, [&](Component* c) {
        seen.push_back(c);
        if (c == Fake(5)) {
            q.Insert(7, Fake(7));  // after: reached in this pass
            q.Insert(1, Fake(1));  // before: waits
        }
        return false;
    });
    EXPECT_EQ(seen, (std::vector<Component*>{Fake(2), Fake(5), Fake(7), Fake(9)}));

    for (int round = 0; round < 200; ++round) {
        for (int k = 0; k < 20; ++k) {
            q.Insert(1000 + static_cast<uint64_t>(round * 20 + k), Fake(k));
            q.Insert(1000 + static_cast<uint64_t>(round * 20 + k), Fake(k));  // joining twice is once
        }
        Visit(q, ~uint64_t{0}, true);
        q.Compact();
        EXPECT_TRUE(q.empty());
    }
    EXPECT_LT(q.capacityUsed(), 40u);
}

}  // namespace
