/*
 * Tests UI drawing at two levels: UiGeometry's arithmetic against numbers worked out by hand, and
 * painted frames by reading their pixels back. The window tests share a fixture whose Paint
 * registers a scene, loads it and runs one frame; the afterRender hook then copies the framebuffer
 * into pixels, which At and Count read. Pixel checks therefore describe the last frame run, by
 * Paint or by a later app->Frame. A failed assertion inside Paint leaves only Paint, so most
 * window tests ask HasFatalFailure before they look at pixels.
 */
#include <gtest/gtest.h>

#include "support/Window.h"
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Sums the triangles that share points[0], each half the absolute cross product of its two edges,
// so winding does not matter. The unit square gives 0.5 + 0.5 = 1. Fewer than three points give 0,
// because the loop tests i + 1 against the size and never subtracts from it.
float FanArea(const UiFan& fan) {
    float a = 0.0f;
    for (size_t i = 1; i + 1 < fan.points.size(); ++i) {
        const vec2 u = fan.points[i] - fan.points[0], v = fan.points[i + 1] - fan.points[0];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// Takes the sign of the cross product at p for each edge; p is outside only when both signs occur.
// This works for either winding, and a point on an edge, where a value is 0, counts as inside.
bool InTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    auto side = [](vec2 o, vec2 x, vec2 y) { return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x); };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Tests the same triangles that FanArea sums, one by one, so it also holds for a fan whose outline
// is not convex.
bool FanCovers(const UiFan& fan, vec2 p) {
    for (size_t i = 1; i + 1 < fan.points.size(); ++i)
        if (InTriangle(p, fan.points[0], fan.points[i], fan.points[i + 1])) return true;
    return false;
}

}  // namespace

TEST(UiGeometryTest, TextBlockAndLinesSitWhereTheAnchorSays) {
    const Rect area(10.0f, 20.0f, 100.0f, 50.0f);  // top-left origin
    const vec2 box(30.0f, 10.0f);
    struct Case {
        TextAnchor anchor;
        vec2 topLeft;
    };
    // The spare room is 100 - 30 = 70 across and 50 - 10 = 40 down. Centre takes half of it, x =
    // 10 + 35 = 45 and y = 20 + 20 = 40; right and lower take it all, x = 80 and y = 60.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {10, 20}},  {TextAnchor::UpperCenter, {45, 20}},  {TextAnchor::UpperRight, {80, 20}},
        {TextAnchor::MiddleLeft, {10, 40}}, {TextAnchor::MiddleCenter, {45, 40}}, {TextAnchor::MiddleRight, {80, 40}},
        {TextAnchor::LowerLeft, {10, 60}},  {TextAnchor::LowerCenter, {45, 60}},  {TextAnchor::LowerRight, {80, 60}},
    };
    for (const Case& c : cases) {
        const vec2 got = UiGeometry::Align(area, box, c.anchor);
        EXPECT_FLOAT_EQ(got.x, c.topLeft.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(got.y, c.topLeft.y) << static_cast<int>(c.anchor);
    }
    // A block taller than its rectangle overflows evenly when centred.
    EXPECT_FLOAT_EQ(UiGeometry::Align(area, vec2(0.0f, 70.0f), TextAnchor::MiddleLeft).y, 10.0f);
}

TEST(UiGeometryTest, LinearFillsKeepTheSideTheyStartFrom) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect shown;  // unit coordinates, y up
    };
    // Origin 1 fills from the far side, so 0.3 starts at 1 - 0.3 = 0.7. The last case asks for 1.7
    // and must be held to the whole square.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f, Rect(0.0f, 0.0f, 0.3f, 1.0f)},
        {Image::FillMethod::Horizontal, 1, 0.3f, Rect(0.7f, 0.0f, 0.3f, 1.0f)},
        {Image::FillMethod::Vertical, 0, 0.25f, Rect(0.0f, 0.0f, 1.0f, 0.25f)},
        {Image::FillMethod::Vertical, 1, 0.25f, Rect(0.0f, 0.75f, 1.0f, 0.25f)},
        {Image::FillMethod::Horizontal, 0, 1.7f, Rect(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        const UiFan fan = UiGeometry::Fill(c.method, c.origin, c.amount, true);
        ASSERT_EQ(fan.points.size(), 4u);
        // The box starts inside out, low at 1 and high at 0, so that points within the unit square
        // can only pull it to their true extent.
        vec2 lo(1.0f), hi(0.0f);
        for (const vec2& p : fan.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_NEAR(lo.x, c.shown.xMin(), 1e-6f);
        EXPECT_NEAR(lo.y, c.shown.yMin(), 1e-6f);
        EXPECT_NEAR(hi.x, c.shown.xMax(), 1e-6f);
        EXPECT_NEAR(hi.y, c.shown.yMax(), 1e-6f);
    }
    // Nothing to show means no points at all, not a fan of zero area; a negative amount is treated
    // the same way.
    EXPECT_TRUE(UiGeometry::Fill(Image::FillMethod::Vertical, 0, 0.0f, true).points.empty());
    EXPECT_TRUE(UiGeometry::Fill(Image::FillMethod::Radial360, 0, -0.5f, true).points.empty());
}

TEST(UiGeometryTest, RadialFillSweepsFromItsOriginInItsDirection) {
    struct Case {
        int origin;  // bottom, right, top, left
        float amount;
        bool clockwise;
        vec2 inside, outside;
    };
    // Coordinates are in the unit square with y up. From the left edge, 0.625 counter-clockwise
    // passes the bottom at 0.25 and the right at 0.5 and ends at the top right corner, so (0.9,
    // 0.6) is covered and (0.1, 0.9) is not. An eighth from an edge's middle to a corner is a
    // triangle of 0.5 * 0.5 / 2 = 0.125, which is why area equals amount.
    const Case cases[] = {
        // Clockwise on screen from the bottom runs to the left first.
        {0, 0.25f, true, {0.2f, 0.2f}, {0.8f, 0.2f}},   {0, 0.25f, false, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {1, 0.5f, true, {0.5f, 0.1f}, {0.5f, 0.9f}},    {2, 0.75f, true, {0.8f, 0.8f}, {0.2f, 0.8f}},
        {3, 0.625f, false, {0.9f, 0.6f}, {0.1f, 0.9f}}, {2, 0.125f, true, {0.6f, 0.9f}, {0.4f, 0.9f}},
    };
    for (const Case& c : cases) {
        const UiFan fan = UiGeometry::Fill(Image::FillMethod::Radial360, c.origin, c.amount, c.clockwise);
        const std::string what = "origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount) +
                                 (c.clockwise ? " cw" : " ccw");
        // On the square, every eighth of a turn sweeps an eighth of the area.
        EXPECT_NEAR(FanArea(fan), c.amount, 1e-5f) << what;
        EXPECT_TRUE(FanCovers(fan, c.inside)) << what;
        EXPECT_FALSE(FanCovers(fan, c.outside)) << what;
        // Past half a turn the slice has an inward corner at the centre, so its outline stops
        // being convex; at exactly half that corner is a straight line.
        EXPECT_EQ(fan.convex, c.amount <= 0.5f) << what;
    }
    EXPECT_NEAR(FanArea(UiGeometry::Fill(Image::FillMethod::Radial360, 0, 1.0f, true)), 1.0f, 1e-6f);
}

TEST(UiGeometryTest, PreserveAspectCentresThePicture) {
    // Results are fractions of the rectangle. A square picture in 200 by 100 is 100 wide, so it
    // takes 0.5 of the width and starts at 0.25. In the second case a 2:1 picture in a square
    // takes half the height instead.
    const Rect wide = UiGeometry::PreserveAspect(vec2(200.0f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ(wide.x, 0.25f);
    EXPECT_FLOAT_EQ(wide.width, 0.5f);
    EXPECT_FLOAT_EQ(wide.height, 1.0f);
    const Rect tall = UiGeometry::PreserveAspect(vec2(100.0f, 100.0f), 2.0f);
    EXPECT_FLOAT_EQ(tall.y, 0.25f);
    EXPECT_FLOAT_EQ(tall.height, 0.5f);
    EXPECT_FLOAT_EQ(tall.width, 1.0f);
}

TEST(UiGeometryTest, GlyphWeightFadesToNothingAtMinusOne) {
    // One weight drives two effects: below 0 it lowers alpha, so -0.25 leaves 0.75, and above 0 it
    // becomes boldness. Alpha must stop at 0 for -2.5 and not turn negative.
    EXPECT_FLOAT_EQ(UiGeometry::Weight(-1.0f).alpha, 0.0f);
    EXPECT_FLOAT_EQ(UiGeometry::Weight(-2.5f).alpha, 0.0f);  // fades run past the end
    EXPECT_FLOAT_EQ(UiGeometry::Weight(-0.25f).alpha, 0.75f);
    EXPECT_FLOAT_EQ(UiGeometry::Weight(0.0f).alpha, 1.0f);
    EXPECT_FLOAT_EQ(UiGeometry::Weight(0.0f).boldness, 0.0f);
    EXPECT_FLOAT_EQ(UiGeometry::Weight(0.6f).boldness, 0.6f);
    // Zero width means no outline, so the one-pixel minimum checked next must not apply to it.
    EXPECT_EQ(UiGeometry::OutlineRadius(0.0f, 40.0f), 0.0f);
    EXPECT_GE(UiGeometry::OutlineRadius(0.01f, 10.0f), 1.0f);  // a thin outline still shows
    // The result is an index into the list. 20 goes up to 24 and not down to 16, and 90, larger
    // than every entry, takes the last one.
    EXPECT_EQ(UiGeometry::PickSize({16, 24, 36}, 20.0f), 1);
    EXPECT_EQ(UiGeometry::PickSize({16, 24, 36}, 24.0f), 1);
    EXPECT_EQ(UiGeometry::PickSize({16, 24, 36}, 90.0f), 2);
}

// The minimap's outpost markers are squares turned by 45 degrees: diamonds on screen.
TEST(UiGeometryTest, TurnedRectangleCornersOnScreen) {
    support::Headless h(vec2(1600.0f, 900.0f));
    RectTransform* marker = nullptr;
    h.Build([&](Scene& s) {
        GameObject* root = s.CreateGameObject("Canvas");
        RectTransform::Of(*root);
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        GameObject* m = s.CreateGameObject("Marker", &root->transform());
        marker = RectTransform::Of(*m);
        marker->sizeDelta = vec2(10.0f);
        // The canvas scale is 2, so from the screen's middle (800, 450) the offset adds 200 across
        // and, with y turned to point down, takes 100 off the height: (1000, 350).
        marker->SetAnchoredPosition(vec2(100.0f, 50.0f));
        m->transform().SetLocalEulerAngles(vec3(0.0f, 0.0f, 45.0f));
    });
    // Twice the reference width: 20 pixels a side, centred at (1000, 350) with y down.
    const UiQuad q = UiGeometry::ScreenQuad(marker->GetWorldCorners(), 900.0f);
    const vec2 centre = q.At(vec2(0.5f));
    EXPECT_NEAR(centre.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 350.0f, 1e-3f);
    // Half the diagonal of a square with a side of 20 pixels, about 14.14.
    const float r = 10.0f * std::sqrt(2.0f);
    for (const vec2& c : q.corners) {
        const vec2 d = c - centre;
        EXPECT_NEAR(glm::length(d), r, 1e-3f);
        // Turned by 45 degrees, each corner lies straight above, below or beside the centre, so
        // one of its offsets is 0. Unturned, both would be 10.
        EXPECT_NEAR(std::min(std::abs(d.x), std::abs(d.y)), 0.0f, 1e-3f) << "a corner off the axes";
    }
    // Neighbouring corners are a side apart, not a diagonal.
    EXPECT_NEAR(glm::length(q.corners[1] - q.corners[0]), 20.0f, 1e-3f);
}

namespace {

// Queues an overlay rectangle in the overlay pass.
class OverlayBox : public Component {
public:
    Rect rect;
    vec4 color{1.0f};
    // May stay null, as in the test below, which gives a plain box in the colour.
    std::shared_ptr<Texture> texture;
    void OnGUI() override { GUI::DrawTexture(rect, texture, color); }
};

struct Rgba {
    int r, g, b, a;
};

// A real window under the test display: paints a scene and reads the frame back before it is shown.
class UiPainterWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400, kHeight = 225;  // the canvas scale is 0.5

    void SetUp() override {
        std::string why;
        app = support::OpenWindow(kWidth, kHeight, why);
        // Without a window the test is skipped, not failed. TearDown still runs then, with app
        // null.
        if (!app) GTEST_SKIP() << why;
        app->afterRender = [this] {
            pixels.assign(static_cast<size_t>(app->width() * app->height() * 4), 0);
            // Rows must follow each other without padding, since At works out its index from the
            // width alone.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, app->width(), app->height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        };
    }
    void TearDown() override {
        app.reset();
        // Scene registrations and input state are static and outlive the fixture, so they are
        // cleared to keep one test from affecting the next.
        SceneManager::Reset();
        Input::Reset();
    }

    // Builds the scene under a scaled canvas and paints one frame.
    void Paint(const std::function<void(Scene&, Transform&)>& build) {
        // The builder is captured by value because the registration outlives this call, while the
        // reference passed in may not.
        SceneManager::Register("Paint", [build](Scene& s) {
            GameObject* root = s.CreateGameObject("Canvas");
            RectTransform::Of(*root);
            root->AddComponent<Canvas>();
            root->AddComponent<CanvasScaler>();
            build(s, root->transform());
        });
        SceneManager::LoadSceneImmediately("Paint");
        app->Frame(1.0f / 60.0f);
        // The tests use fixed pixel positions, so a window of another width would make their
        // results meaningless.
        ASSERT_EQ(app->width(), kWidth) << "the window came up at another size";
    }

    // A pixel with the origin at the top-left.
    Rgba At(int x, int y) const {
        // OpenGL's first row is the bottom one, so y is turned round: At(0, 0) in a 400 by 225
        // frame reads row 224, byte 224 * 400 * 4 = 358400. There is no range check, so x and y
        // must lie within the frame.
        const size_t i =
            (static_cast<size_t>(app->height() - 1 - y) * static_cast<size_t>(app->width()) + static_cast<size_t>(x)) *
            4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // x1 and y1 are excluded, so a full match gives (x1 - x0) * (y1 - y0), the product the callers
    // compare with.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }

    // With no size of its own and no offset, the rectangle is exactly the span between its
    // anchors. These are fractions with y up: (0.5, 0) to (1, 0.25) is the bottom of the right
    // half, although At counts y from the top.
    static RectTransform* Box(Scene& s, Transform& parent, const std::string& name, vec2 anchorMin, vec2 anchorMax) {
        GameObject* g = s.CreateGameObject(name, &parent);
        RectTransform* rt = RectTransform::Of(*g);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = vec2(0.0f);
        rt->SetAnchoredPosition(vec2(0.0f));
        return rt;
    }

    std::unique_ptr<App> app;
    std::vector<unsigned char> pixels;
};

// The limits allow for rounding and blending. Light takes anything brighter than half, for glyphs
// whose strokes are not fully white.
bool Red(Rgba p) { return p.r > 240 && p.g < 15 && p.b < 15; }
bool Green(Rgba p) { return p.g > 240 && p.r < 15 && p.b < 15; }
bool Yellow(Rgba p) { return p.r > 240 && p.g > 240 && p.b < 15; }
bool White(Rgba p) { return p.r > 230 && p.g > 230 && p.b > 230; }
bool Light(Rgba p) { return p.r > 128 && p.g > 128 && p.b > 128; }
bool Blue(Rgba p) { return p.b > 200 && p.r < 40 && p.g < 40; }
bool Magenta(Rgba p) { return p.r > 240 && p.b > 240 && p.g < 15; }

}  // namespace

TEST_F(UiPainterWindowTest, ImagesTextAndOverlayLandWhereTheirRectanglesAre) {
    Paint([](Scene& s, Transform& root) {
        // Left half: red. Right half, top: a white word ringed in blue. Bottom right: half a green bar.
        Box(s, root, "Red", vec2(0.0f), vec2(0.5f, 1.0f))->gameObject().AddComponent<Image>()->color = vec4(1, 0, 0, 1);
        auto* text = Box(s, root, "Word", vec2(0.5f, 0.5f), vec2(1.0f))->gameObject().AddComponent<Text>();
        text->text = "HH";
        text->fontSize = 120.0f;  // 60 pixels
        text->color = vec4(1.0f);
        text->outlineColor = vec4(0, 0, 1, 1);
        text->outlineWidth = 0.5f;
        auto* bar = Box(s, root, "Bar", vec2(0.5f, 0.0f), vec2(1.0f, 0.25f))->gameObject().AddComponent<Image>();
        bar->color = vec4(0, 1, 0, 1);
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        // The bar spans x from 200 to 400, so half of it ends at 300. The counts below stay 2
        // pixels away from that edge on both sides.
        bar->fillAmount = 0.5f;
        // The overlay pass draws on top, in pixels from the top-left.
        auto* box = s.CreateGameObject("Overlay")->AddComponent<OverlayBox>();
        // These are window pixels, not scaled by the canvas: at half scale the box would cover 5
        // to 15 and the magenta count below would fail.
        box->rect = Rect(10.0f, 10.0f, 20.0f, 20.0f);
        box->color = vec4(1, 0, 1, 1);
    });
    ASSERT_FALSE(HasFatalFailure());
    // The red half is red right up to its edge, except under the overlay box.
    EXPECT_EQ(Count(0, 40, 198, 225, Red), 198 * 185);
    EXPECT_EQ(Count(202, 0, 400, 225, Red), 0);
    EXPECT_EQ(Count(12, 12, 28, 28, Magenta), 16 * 16);
    // Just right of the overlay box, which ends at x = 30, the red image shows again.
    EXPECT_TRUE(Red(At(40, 20)));
    // The word: white glyphs with blue around them, centred in the top right quarter.
    const int white = Count(200, 0, 400, 112, White), blue = Count(200, 0, 400, 112, Blue);
    // Lower limits only, because the exact number of glyph pixels depends on the font.
    EXPECT_GT(white, 300);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(Count(200, 0, 230, 112, White), 0) << "centred text keeps off the quarter's left edge";
    // The bar fills its left half only.
    EXPECT_GT(Count(202, 172, 298, 223, Green), 95 * 50);
    EXPECT_EQ(Count(302, 172, 400, 225, Green), 0);
}

TEST_F(UiPainterWindowTest, ACanvasGroupFadesEverythingInIt) {
    Paint([](Scene& s, Transform& root) {
        // Left half: a red image in a group at half alpha; the right quarter: the same at full.
        RectTransform* faded = Box(s, root, "Faded", vec2(0.0f), vec2(0.5f, 1.0f));
        // The alpha is set on the parent and the image sits on a child, so the fade has to pass
        // down the hierarchy.
        faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
        Box(s, faded->transform(), "Red", vec2(0.0f), vec2(1.0f))->gameObject().AddComponent<Image>()->color =
            vec4(1, 0, 0, 1);
        Box(s, root, "Full", vec2(0.75f, 0.0f), vec2(1.0f))->gameObject().AddComponent<Image>()->color =
            vec4(1, 0, 0, 1);
    });
    ASSERT_FALSE(HasFatalFailure());
    // At half alpha each channel is the mean of image and background. The image has no green, so
    // half the background's green is left. x = 250 lies between the two images and gives the bare
    // background.
    const Rgba half = At(100, 112), full = At(350, 112), ground = At(250, 112);
    EXPECT_NEAR(half.r, (full.r + ground.r) / 2, 3);
    EXPECT_NEAR(half.g, ground.g / 2, 3);
    // Without this, a frame with no image painted would pass the red comparison, since all three
    // samples would be equal.
    EXPECT_GT(full.r, 250);
}

TEST_F(UiPainterWindowTest, TurnedImagesErodedTextAndWindowSize) {
    Paint([](Scene& s, Transform& root) {
        GameObject* d = s.CreateGameObject("Diamond", &root);
        auto* rt = RectTransform::Of(*d);
        rt->sizeDelta = vec2(100.0f);  // 50 pixels a side
        // The canvas halves the offset, so the centre is 100 pixels left of the middle, at x =
        // 100.
        rt->SetAnchoredPosition(vec2(-200.0f, 0.0f));
        d->transform().SetLocalEulerAngles(vec3(0.0f, 0.0f, 45.0f));
        d->AddComponent<Image>()->color = vec4(1, 1, 0, 1);
        auto* gone = Box(s, root, "Gone", vec2(0.5f, 0.0f), vec2(1.0f))->gameObject().AddComponent<Text>();
        gone->text = "HH";
        gone->fontSize = 120.0f;
        gone->dilation = -1.0f;
    });
    ASSERT_FALSE(HasFatalFailure());
    // The diamond is centred at (100, 112): its middle and its tips on the axes are yellow, the
    // corners of its unturned square are not.
    EXPECT_TRUE(Yellow(At(100, 112)));
    // Half the diagonal is about 35 pixels, so a point 32 out along an axis is inside. The points
    // at (23, 23) below would be inside the unturned square, whose half side is 25, but lie
    // outside the diamond.
    EXPECT_TRUE(Yellow(At(100, 112 - 32)));
    EXPECT_TRUE(Yellow(At(100 + 32, 112)));
    EXPECT_FALSE(Yellow(At(100 - 23, 112 - 23)));
    EXPECT_FALSE(Yellow(At(100 + 23, 112 + 23)));
    EXPECT_EQ(Count(200, 0, 400, 225, White), 0) << "a weight of -1 erodes the glyphs away";
}

TEST_F(UiPainterWindowTest, FontAtlasHoldsOneChannelOfTheSizesAskedForAndNoCopyOnTheCpu) {
    Paint([](Scene& s, Transform& root) {
        auto* text = Box(s, root, "Word", vec2(0.0f), vec2(1.0f))->gameObject().AddComponent<Text>();
        text->text = "HH";
        text->fontSize = 120.0f;  // 60 pixels
        text->color = vec4(1.0f);
    });
    ASSERT_FALSE(HasFatalFailure());
    // The first frame already draws the text from the size it asked for: the next one is no different.
    const std::vector<unsigned char> first = pixels;
    EXPECT_GT(Count(0, 0, 400, 225, White), 300);
    // This frame overwrites pixels through the afterRender hook, which is why the first one was
    // copied.
    app->Frame(1.0f / 60.0f);
    EXPECT_EQ(pixels, first);

    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    EXPECT_EQ(atlas.Fonts.Size, 1) << "one size asked for, one size rasterised";
    EXPECT_EQ(atlas.TexPixelsAlpha8, nullptr);
    EXPECT_EQ(atlas.TexPixelsRGBA32, nullptr);
    EXPECT_EQ(atlas.ConfigData.Size, 0) << "the faces' bytes ImGui copied in are dropped once rasterised";
    // ImGui keeps the texture as an opaque id; here it holds the OpenGL name, so it is cast back.
    const auto texture = static_cast<GLuint>(reinterpret_cast<uintptr_t>(atlas.TexID));
    ASSERT_TRUE(glIsTexture(texture));
    // The level queries read whichever texture is bound, so the atlas is bound for them and
    // released afterwards.
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint red = 0, green = 0, alpha = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &red);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_GREEN_SIZE, &green);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Eight bits of red and nothing else mean one byte per texel, a quarter of what RGBA would
    // take.
    EXPECT_EQ(red, 8);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(alpha, 0);
}

TEST_F(UiPainterWindowTest, MissingFontsFallBackToTheBuiltInOneWithALogLine) {
    std::vector<std::string> lines;
    Log::SetSink([&](Log::Level, const std::string& line) { lines.push_back(line); });
    auto painter = std::make_unique<UiPainter>("/nonexistent/Sans.ttf", "/nonexistent/Sans-Bold.ttf");
    // The sink writes to a local vector, so it is removed before that goes out of scope and before
    // later log lines could join the count.
    Log::SetSink({});
    EXPECT_TRUE(painter->ready());
    EXPECT_FALSE(painter->systemFonts());
    // Both paths are missing, yet one line is expected. The assertion is fatal because lines[0] is
    // read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/Sans.ttf"), std::string::npos) << lines[0];
    // Hands the GUI's draw list to this painter, so that the frame below shows the fallback font.
    app->loop().overlayHook = [&] { painter->Paint(GUI::drawList()); };
    Paint([](Scene& s, Transform& root) {
        auto* text = Box(s, root, "Word", vec2(0.0f), vec2(1.0f))->gameObject().AddComponent<Text>();
        text->text = "HH";
        text->fontSize = 80.0f;
        text->color = vec4(1.0f);
    });
    // The hook refers to the local painter, while app lives on until TearDown, so it must be
    // cleared before the test returns.
    app->loop().overlayHook = {};
    // The built-in face is small and drawn enlarged, so its strokes are soft.
    EXPECT_GT(Count(0, 0, 400, 225, Light), 200);
}

TEST_F(UiPainterWindowTest, PixelTexturesAreUploadedAndFollowTheirChanges) {
    if (!app->painter()->textureHandle) GTEST_SKIP() << "no texture store in this build";
    // Too big for the painter's sheet of small pictures: a texture of its own.
    auto tex = std::make_shared<Texture>(128, 128, "check");
    const size_t bytes = 128 * 128 * 4;
    tex->pixels.assign(bytes, 255);  // white
    Paint([&](Scene& s, Transform& root) {
        auto* image = Box(s, root, "Sprite", vec2(0.0f), vec2(0.5f, 1.0f))->gameObject().AddComponent<Image>();
        image->sprite = tex;
        // White pixels times a green tint give green, so the check below covers the upload and the
        // tint together.
        image->color = vec4(0, 1, 0, 1);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(tex->nativeHandle, 0u);
    EXPECT_TRUE(Green(At(100, 112)));
    // Pixels turned blue take effect on the next frame.
    for (size_t i = 0; i < bytes; i += 4) tex->pixels[i] = tex->pixels[i + 1] = 0;
    // Called after the bytes are changed and before the next frame, which has to show them.
    tex->MarkChanged();
    app->Frame(1.0f / 60.0f);
    EXPECT_FALSE(Green(At(100, 112)));
    // Blue pixels times the green tint leave every channel at 0, so the image turns black, not
    // blue.
    EXPECT_EQ(At(100, 112).g, 0);
}

TEST_F(UiPainterWindowTest, SmallPicturesAndTheShapesBetweenThemPaintAsOneDrawAndFollowTheirChanges) {
    if (!app->painter()->textureHandle) GTEST_SKIP() << "no texture store in this build";
    auto picture = [](int size, std::array<uint8_t, 4> rgba) {
        auto t = std::make_shared<Texture>(size, size, "small");
        for (int i = 0; i < size * size; ++i) t->pixels.insert(t->pixels.end(), rgba.begin(), rgba.end());
        return t;
    };
    // Two sizes, so the shared sheet has to place pictures of different dimensions.
    auto red = picture(2, {255, 0, 0, 255});
    auto blue = picture(3, {0, 0, 255, 255});
    Paint([&](Scene& s, Transform& root) {
        Box(s, root, "Red", vec2(0.0f), vec2(0.25f, 1.0f))->gameObject().AddComponent<Image>()->sprite = red;
        // A plain colour between pictures, with no sprite, is where a change of texture would
        // split the draw.
        Box(s, root, "Yellow", vec2(0.25f, 0.0f), vec2(0.5f, 1.0f))->gameObject().AddComponent<Image>()->color =
            vec4(1, 1, 0, 1);
        Box(s, root, "Blue", vec2(0.5f, 0.0f), vec2(0.75f, 1.0f))->gameObject().AddComponent<Image>()->sprite = blue;
        Box(s, root, "Red again", vec2(0.75f, 0.0f), vec2(1.0f))->gameObject().AddComponent<Image>()->sprite = red;
    });
    ASSERT_FALSE(HasFatalFailure());
    // Every pixel of each quarter its own colour, up to the edges: no neighbour in the sheet bleeds in.
    EXPECT_EQ(Count(2, 2, 98, 223, Red), 96 * 221);
    EXPECT_EQ(Count(102, 2, 198, 223, Yellow), 96 * 221);
    EXPECT_EQ(Count(202, 2, 298, 223, Blue), 96 * 221);
    EXPECT_EQ(Count(302, 2, 398, 223, Red), 96 * 221);
    EXPECT_EQ(red->nativeHandle, 0u) << "drawn from the sheet, not a texture of its own";
    // ImGui's draw data stays valid until the next frame starts, so it is read before app->Frame
    // runs again.
    const ImDrawData* drawn = ImGui::GetDrawData();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->CmdListsCount, 1);
    // ImGui starts a new command when the texture or clip rectangle changes, so a single one shows
    // that all four images shared both.
    EXPECT_EQ(drawn->CmdLists[0]->CmdBuffer.Size, 1) << "pictures and shapes in one draw";
    // Pixels turned green take effect on the next frame, in both places the picture shows.
    for (size_t i = 0; i < red->pixels.size(); i += 4) red->pixels[i] = 0, red->pixels[i + 1] = 255;
    red->MarkChanged();
    app->Frame(1.0f / 60.0f);
    EXPECT_TRUE(Green(At(50, 112)));
    EXPECT_TRUE(Green(At(350, 112)));
    // The other picture keeps its colour, so the update did not spill over onto it.
    EXPECT_TRUE(Blue(At(250, 112)));
}
