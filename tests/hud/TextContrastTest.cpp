#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/Palette.h"
#include "hud/MainCanvasController.h"
#include "hud/TextContrast.h"

using engine::vec4;

namespace {

TEST(TextContrastTest, RatioRunsFromOneForEqualColoursToTwentyOneForBlackOnWhite) {
    EXPECT_NEAR(PlayScene::ContrastRatio(vec4(1.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f)), 21.0f, 1e-3f);
    EXPECT_NEAR(PlayScene::ContrastRatio(vec4(0.3f, 0.5f, 0.2f, 1.0f), vec4(0.3f, 0.5f, 0.2f, 1.0f)), 1.0f, 1e-6f);
    const vec4 a(0.9f, 0.1f, 0.1f, 1.0f), b(0.1f, 0.1f, 0.4f, 1.0f);
    EXPECT_FLOAT_EQ(PlayScene::ContrastRatio(a, b), PlayScene::ContrastRatio(b, a));
}

// Every team colour, in the game's palette, reads on the banner's plate; a colour that already does keeps
// its shade, and one made readable keeps its alpha and its leaning.
TEST(TextContrastTest, EveryTeamColourReadsOnTheBannerPlate) {
    using PlayScene::MainCanvasController;
    const std::vector<std::string> names = {"Red", "Blue", "Green", "Yellow", "Purple", "Turquoise", "Neutral"};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(names[k]);
        const vec4 team = art::palette::Alliance(k);
        const vec4 shown =
            PlayScene::ReadableOn(team, MainCanvasController::kBannerPlate, MainCanvasController::kBannerContrast);
        EXPECT_GE(PlayScene::ContrastRatio(shown, MainCanvasController::kBannerPlate),
                  MainCanvasController::kBannerContrast);
        if (PlayScene::ContrastRatio(team, MainCanvasController::kBannerPlate) >= MainCanvasController::kBannerContrast)
            EXPECT_EQ(shown, team);
        EXPECT_EQ(shown.a, team.a);
    }
    // On a light background a pale colour is darkened instead.
    const vec4 pale(1.0f, 0.95f, 0.6f, 1.0f), sand(0.86f, 0.83f, 0.74f, 1.0f);
    const vec4 shown = PlayScene::ReadableOn(pale, sand, 4.5f);
    EXPECT_GE(PlayScene::ContrastRatio(shown, sand), 4.5f);
    EXPECT_LT(shown.r, pale.r);
}

}  // namespace
