#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FrameCap.h"

namespace {

using engine::FrameCap;

TEST(FrameCapTest, AScreenAtRestKeepsItsRateAndInputLiftsItForAMoment) {
    struct Case {
        int idleFrameRate;
        double sinceInput;
        double interval;
    };
    const std::vector<Case> cases = {
        {30, 10.0, 1.0 / 30.0},                    // left alone: a frame every 1/30 s at most
        {30, FrameCap::kLiftSeconds, 1.0 / 30.0},  // just settled again
        {30, 0.0, 0.0},                            // being touched: as fast as it goes
        {30, FrameCap::kLiftSeconds - 0.01, 0.0},
        {0, 10.0, 0.0},  // the match asks for no cap
        {-5, 10.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FrameCap::Interval(c.idleFrameRate, c.sinceInput), c.interval)
            << c.idleFrameRate << " fps, " << c.sinceInput << " s since input";
}

}  // namespace
