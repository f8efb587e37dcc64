// The shop rendered in a window (under Xvfb in CI): every card shows its own figure in its picture.
#include <gtest/gtest.h>

#include "support/GameData.h"
#include "support/Window.h"

#include <set>

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "menus/ShopItemValues.h"
#include "menus/ShopManager.h"

namespace {

// Judges the shop by its pixels. After each render the frame is copied to _pixels, and At reads
// colours from that copy, so a frame must have run before At is called.
class ShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(800, 450, why);
        // A skip here leaves out the test body, but TearDown still runs, so it has to cope with
        // both pointers being empty.
        if (!_app) GTEST_SKIP() << why;
        // The data folder has to be in place before the scene loads, since the shop reads its
        // store from there.
        _data = std::make_unique<support::GameData>("shopwindow");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        engine::SceneManager::LoadSceneImmediately("Shop");
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        // The folder goes last, after the scene that used it.
        _data.reset();
    }
    // The pixel at (x, y) from the top-left of the last frame.
    engine::vec3 At(int x, int y) const {
        // Rows are stored from the bottom up with four bytes to a pixel. In an 800 by 450 frame,
        // At(0, 0) reads row 449, which starts at byte 449 * 800 * 4 = 1436800.
        const size_t i = (static_cast<size_t>(_app->height() - 1 - y) * _app->width() + x) * 4;
        return engine::vec3(_pixels[i], _pixels[i + 1], _pixels[i + 2]) / 255.0f;
    }

    std::unique_ptr<support::GameData> _data;
    std::unique_ptr<engine::App> _app;
    std::vector<uint8_t> _pixels;
};

TEST_F(ShopWindowTest, EachVisibleCardShowsItsOwnFigureOverTheBackdrop) {
    _app->RunFrames(20);
    auto* manager = engine::SceneManager::GetActiveScene()->FindObjectOfType<Shop::ShopManager>();
    ASSERT_NE(manager, nullptr);
    std::set<std::vector<bool>> silhouettes;
    // The first four cards lie whole in the list's window.
    for (size_t k = 0; k < 4; ++k) {
        const auto& [code, row] = manager->rows()[k];
        SCOPED_TRACE(code);
        const engine::Rect r = engine::RectTransform::Of(row->image->gameObject())->GetScreenRect();
        int figure = 0, backdrop = 0;
        std::vector<bool> shape;
        // Takes every second pixel and stays 2 pixels inside the picture's edges. At counts from
        // the top as the rect does, so y needs no flip.
        for (int y = static_cast<int>(r.yMin()) + 2; y < static_cast<int>(r.yMax()) - 2; y += 2)
            for (int x = static_cast<int>(r.xMin()) + 2; x < static_cast<int>(r.xMax()) - 2; x += 2) {
                const engine::vec3 c = At(x, y);
                // Red must lead both other channels by 0.25: (0.6, 0.3, 0.2) counts as figure,
                // while a pale (0.9, 0.9, 0.9) counts as backdrop only.
                const bool body = c.r > 0.45f && c.r > c.g + 0.25f && c.r > c.b + 0.25f;  // the figure's red
                const bool pale = c.r > 0.7f && c.g > 0.75f && c.b > 0.82f;               // the backdrop
                figure += body;
                backdrop += pale;
                shape.push_back(body);
            }
        const int all = static_cast<int>(shape.size());
        // Of 1200 samples, more than 100 must be figure and more than 400 backdrop, so neither an
        // empty picture nor one filled by the figure passes.
        EXPECT_GT(figure, all / 12) << "the figure";
        EXPECT_GT(backdrop, all / 3) << "the backdrop around it";
        silhouettes.insert(shape);
        // The card's button below it: gold to buy, or the worn skin's greyed one.
        const engine::Rect b = engine::RectTransform::Of(row->activeButton() ? row->activeButton()->gameObject()
                                                                             : row->equipButton->gameObject())
                                   ->GetScreenRect();
        // Red minus blue tells the two apart: a grey of equal channels gives 0, a gold such as
        // (0.9, 0.7, 0.2) gives 0.7.
        const engine::vec3 mid = At(static_cast<int>(b.xMin() + 6), static_cast<int>(b.yMin() + b.height / 2));
        if (code == "AA")
            EXPECT_LT(mid.r - mid.b, 0.2f);
        else
            EXPECT_GT(mid.r - mid.b, 0.5f) << "gold";
    }
    // The set drops equal shapes, so four entries mean that no two cards match.
    EXPECT_EQ(silhouettes.size(), 4u) << "every style looks different";
}

}  // namespace
