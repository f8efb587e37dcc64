#include <gtest/gtest.h>

#include <vector>

#include "control/BoardFraming.h"

namespace {

using Controller::BoardFraming;
using engine::vec2;

// A view of half width w and half depth d around its middle.
BoardFraming::Shape View(float w, float d) { return {vec2(-w, -d), vec2(w, -d), vec2(w, d), vec2(-w, d)}; }

// A 10 x 10 board from (0, 0) to (10, 10), in either winding.
const std::vector<vec2> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<vec2> kSquareClockwise{{0, 0}, {0, 10}, {10, 10}, {10, 0}};

TEST(BoardFramingTest, TheShareOfAViewOverTheBoard) {
    struct Case {
        const char* what;
        BoardFraming::Shape view;
        vec2 centre;
        float share;
    };
    const Case cases[] = {
        {"inside", View(2, 2), {5, 5}, 1.0f},
        {"half over the left edge", View(2, 2), {0, 5}, 0.5f},
        {"a quarter over a corner", View(2, 2), {0, 0}, 0.25f},
        {"off the board", View(2, 2), {20, 5}, 0.0f},
        {"larger than the board", View(10, 10), {5, 5}, 0.25f},
        {"wider than the board, over its depth", View(10, 2), {5, 5}, 0.5f},
    };
    for (const auto& outline : {kSquare, kSquareClockwise}) {
        const BoardFraming board(outline, 0.25f);
        for (const Case& c : cases) EXPECT_NEAR(board.Share(c.view, c.centre), c.share, 1e-4f) << c.what;
    }
}

TEST(BoardFramingTest, AViewFitsWhileAtMostTheAllowedSharePassesTheEdge) {
    struct Case {
        float beyond;
        BoardFraming::Shape unit;
        float largest;  // the largest factor up to 10 that still fits
    };
    const Case cases[] = {
        {0.0f, View(1, 1), 5.0f},            // the view of 10 x 10 is the board
        {0.25f, View(2, 1), 10.0f / 3.0f},   // wider than the board: 10 x 2k over 4k x 2k keeps 2.5 / k
        {0.5f, View(2, 1), 5.0f},            // 20 x 10 is half over the board
        {0.25f, View(0.01f, 0.01f), 10.0f},  // small enough even at the top of the range
    };
    for (const Case& c : cases) {
        const BoardFraming board(kSquare, c.beyond);
        EXPECT_NEAR(board.LargestFit(c.unit, 0.1f, 10.0f), c.largest, 0.02f) << c.beyond;
    }
    const BoardFraming board(kSquare, 0.25f);
    EXPECT_FLOAT_EQ(board.LargestFit(View(100, 100), 1.0f, 10.0f), 1.0f) << "none fits: the lower end";
}

TEST(BoardFramingTest, TheRegionHoldsTheViewsThatKeepOverTheBoard) {
    const BoardFraming board(kSquare, 0.25f);
    const BoardFraming::Shape view = View(2, 2);
    const std::vector<vec2> region = board.Region(view);
    // A 4 x 4 view may stand a quarter of its width past an edge: centres from 1 to 9 on either axis.
    struct Case {
        vec2 wanted;
        vec2 nearest;
    };
    const Case cases[] = {
        {{5, 5}, {5, 5}},   // inside stays
        {{-5, 5}, {1, 5}},  // slides onto the left edge, keeping its depth
        {{5, 20}, {5, 9}},  // onto the far edge
        {{12, 5}, {9, 5}},
    };
    for (const Case& c : cases) {
        const vec2 got = BoardFraming::Closest(region, c.wanted);
        EXPECT_NEAR(got.x, c.nearest.x, 0.05f) << c.wanted.x << ", " << c.wanted.y;
        EXPECT_NEAR(got.y, c.nearest.y, 0.05f) << c.wanted.x << ", " << c.wanted.y;
        if (c.wanted == c.nearest)
            EXPECT_EQ(got, c.wanted);
        else
            EXPECT_NEAR(board.Share(view, got), 0.75f, 0.01f) << "on the edge of the region";
    }
    for (const vec2& p : region) EXPECT_GE(board.Share(view, p), 0.75f - 1e-3f);

    // A view that fits nowhere has its best place alone.
    const std::vector<vec2> none = board.Region(View(30, 30));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NEAR(none[0].x, 5.0f, 0.05f);
    EXPECT_NEAR(none[0].y, 5.0f, 0.05f);
}

}  // namespace
