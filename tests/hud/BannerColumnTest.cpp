/*
 * Checks where a column places its banners when some rectangles must be kept clear. A table gives
 * the number of banners, the rectangles and the expected top of each banner, and one loop compares
 * every slot with it. The loop also checks rules that hold for any input: a slot ends by the
 * column's bottom and overlaps neither a kept-clear rectangle nor an earlier slot.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hud/BannerColumn.h"

using engine::Rect;

namespace {

// A column of 200 x 20 banners centred at x 400 from y 10 down to 200, 5 apart.
PlayScene::BannerColumn Column() {
    // A banner of 20 and a gap of 5 make a step of 25, so tops run 10, 35, 60 and so on. The
    // seventh is at 160; an eighth at 185 would end at 205, past the bottom of 200.
    PlayScene::BannerColumn column;
    column.centreX = 400.0f;
    column.top = 10.0f;
    column.bottom = 200.0f;
    column.gap = 5.0f;
    column.size = engine::vec2(200.0f, 20.0f);
    return column;
}

struct ColumnCase {
    std::string name;
    size_t banners;
    std::vector<Rect> keepClear;
    std::vector<std::optional<float>> tops;  // none: the banner waits
};

TEST(BannerColumnTest, BannersStackSlidePastWhatTheyMustKeepClearOfAndWaitWhenNoRoomIsLeft) {
    // A blocked banner moves to the blocker's lower edge plus the gap: a button from 30 to 60
    // pushes the banner due at 35 down to 65. The new place is tested again, so with blockers
    // ending at 20 and 40 a banner goes from 10 to 25 and then to 45.
    const std::vector<ColumnCase> cases = {
        {"one under the other", 3, {}, {10.0f, 35.0f, 60.0f}},
        {"below a button in the way", 2, {Rect(350.0f, 30.0f, 100.0f, 30.0f)}, {10.0f, 65.0f}},
        {"past a button that a slide lands on",
         1,
         {Rect(300.0f, 0.0f, 50.0f, 20.0f), Rect(300.0f, 20.0f, 50.0f, 20.0f)},
         {45.0f}},
        {"beside what is off to the side", 2, {Rect(0.0f, 0.0f, 290.0f, 190.0f)}, {10.0f, 35.0f}},
        {"the rest wait below a tall panel",
         3,
         {Rect(250.0f, 33.0f, 300.0f, 150.0f)},
         {10.0f, std::nullopt, std::nullopt}},
        {"none fits under a panel from the top", 2, {Rect(0.0f, 0.0f, 800.0f, 185.0f)}, {std::nullopt, std::nullopt}},
        {"the last slot is exactly full", 8, {}, {10.0f, 35.0f, 60.0f, 85.0f, 110.0f, 135.0f, 160.0f, std::nullopt}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slots = Column().Place(c.banners, c.keepClear);
        ASSERT_EQ(slots.size(), c.tops.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(slots[i].has_value(), c.tops[i].has_value());
            if (!slots[i]) continue;
            EXPECT_FLOAT_EQ(slots[i]->y, *c.tops[i]);
            // The centre 400 less half the width of 200.
            EXPECT_FLOAT_EQ(slots[i]->x, 300.0f);
            EXPECT_LE(slots[i]->yMax(), 200.0f);
            for (const Rect& other : c.keepClear) EXPECT_FALSE(slots[i]->Overlaps(other));
            for (size_t j = 0; j < i; ++j)
                if (slots[j]) EXPECT_FALSE(slots[i]->Overlaps(*slots[j]));
        }
    }
}

}  // namespace
