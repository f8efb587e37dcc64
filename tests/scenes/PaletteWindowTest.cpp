// The alliance colours as a player with a colour-vision deficiency sees them on a rendered match, and the
// marks that tell the alliances apart without colour.
#include <gtest/gtest.h>

#include "support/GameData.h"
#include "support/Window.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/AllianceMarks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/MainCanvasController.h"
#include "hud/MinimapUIController.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/MatchAssets.h"
#include "scenes/SceneRegistry.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// CIE76: clearly different colours at a glance, not a just-noticeable difference (about 2.3).
constexpr double kApart = 25.0;

using Lab = std::array<double, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// An 8-bit sRGB colour as the given vision sees it, in CIE L*a*b* (D65).
Lab SeenAs(const std::array<uint8_t, 3>& srgb, const Matrix& m) {
    std::array<double, 3> lin{}, seen{};
    for (int i = 0; i < 3; ++i) lin[i] = Linear(srgb[i] / 255.0);
    for (int i = 0; i < 3; ++i) seen[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    const double x = 0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2];
    const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
    const double z = 0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2];
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE(const Lab& a, const Lab& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

constexpr int kWidth = 800;
constexpr int kHeight = 450;

class PaletteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(kWidth, kHeight, why);
        if (!_app) GTEST_SKIP() << why;
        _data.emplace("palette");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    std::array<uint8_t, 3> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;  // rows run bottom-up
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
    }
    // The pixel at the middle of a screen rectangle (top-left origin).
    std::array<uint8_t, 3> Middle(const engine::Rect& r) const {
        return At(static_cast<int>(r.center().x), static_cast<int>(r.center().y));
    }

    std::optional<support::GameData> _data;
    std::unique_ptr<engine::App> _app;
    std::vector<uint8_t> _pixels;
};

TEST_F(PaletteWindowTest, EveryPairOfAllianceColoursStaysApartForTheVisionItIsMadeFor) {
    const struct {
        const char* palette;
        const char* vision;
        const Matrix* matrix;
    } cases[] = {
        {"Normal", "normal vision", &kNormal},
        {"Deuteranopia", "deuteranopia", &kDeuteranopia},
        {"Protanopia", "protanopia", &kProtanopia},
        {"Tritanopia", "tritanopia", &kTritanopia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.palette) + " palette under " + c.vision);
        Global::StaticInformation::SetAlliancePalette(c.palette);
        engine::Scene& scene = engine::SceneManager::LoadSceneImmediately("Map0");
        _app->RunFrames(40);
        auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
        auto* minimap = scene.FindObjectOfType<PlayScene::MinimapUIController>();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(minimap, nullptr);
        ASSERT_EQ(gm->allianceGroups.size(), 6u);

        // Each alliance's colour as drawn: the middle of the minimap marker of its newest piece, which lies on
        // top of its group's others (every mark covers its middle).
        std::vector<Lab> seen;
        for (PlayScene::AllianceGroup* group : gm->allianceGroups) {
            ASSERT_FALSE(group->GetAllPieces().empty()) << group->ToString();
            engine::GameObject* marker = minimap->FindUICircle(group->GetAllPieces().back());
            ASSERT_NE(marker, nullptr) << group->ToString();
            seen.push_back(SeenAs(Middle(engine::RectTransform::Of(*marker)->GetScreenRect()), *c.matrix));
        }
        for (size_t a = 0; a < seen.size(); ++a)
            for (size_t b = a + 1; b < seen.size(); ++b)
                EXPECT_GE(DeltaE(seen[a], seen[b]), kApart)
                    << gm->allianceGroups[a]->ToString() << " and " << gm->allianceGroups[b]->ToString();
    }
}

// Colour is never the only cue: every alliance's base, minimap markers and health bars carry its own mark.
TEST_F(PaletteWindowTest, EveryAllianceWearsItsOwnMarkOnItsBaseMarkersAndBars) {
    engine::Scene& scene = engine::SceneManager::LoadSceneImmediately("Map0");
    _app->RunFrames(40);
    auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
    auto* minimap = scene.FindObjectOfType<PlayScene::MinimapUIController>();
    auto* hud = scene.FindObjectOfType<PlayScene::MainCanvasController>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(hud, nullptr);
    const auto& marks = scenes::MatchAssets::Get().markPicture;

    // The six pictures are six shapes: any two differ over a good part of the picture.
    for (size_t a = 0; a < marks.size(); ++a)
        for (size_t b = a + 1; b < marks.size(); ++b) {
            int differ = 0;
            for (size_t i = 3; i < marks[a]->pixels.size(); i += 4)
                differ += std::abs(int(marks[a]->pixels[i]) - int(marks[b]->pixels[i])) > 128;
            EXPECT_GT(differ, 64 * 64 / 10) << marks[a]->name << " and " << marks[b]->name;
        }

    for (PlayScene::AllianceGroup* group : gm->allianceGroups) {
        SCOPED_TRACE(group->ToString());
        const size_t k = static_cast<size_t>(group->alliance);
        engine::Transform* baseMark = group->GetBase()->transform().Find("Pad/Mark");
        ASSERT_NE(baseMark, nullptr);
        auto* plate = baseMark->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->sharedMaterial, group->GetBaseMaterial());
        EXPECT_GT(plate->mesh->positions.size(), 0u);

        PlayScene::Piece* piece = group->GetAllPieces().front();
        auto* marker = minimap->FindUICircle(piece)->GetComponentInChildren<engine::Image>(true);
        EXPECT_EQ(marker->sprite, marks[k]);
        const auto* bar = hud->FindHealthBar(piece);
        ASSERT_NE(bar, nullptr);
        engine::Transform* barMark = bar->Rect->transform().Find("AllianceMark");
        ASSERT_NE(barMark, nullptr);
        auto* barImage = barMark->gameObject().GetComponent<engine::Image>();
        EXPECT_EQ(barImage->sprite, marks[k]);
        EXPECT_EQ(barImage->color, group->GetBaseMaterial()->color);

        // On the frame the marker shows its mark: the fill and, round it, the dark rim.
        const engine::Rect r = engine::RectTransform::Of(*minimap->FindUICircle(piece))->GetScreenRect();
        int rim = 0;
        for (int y = std::max(0, int(r.yMin())); y < std::min(kHeight, int(std::ceil(r.yMax()))); ++y)
            for (int x = std::max(0, int(r.xMin())); x < std::min(kWidth, int(std::ceil(r.xMax()))); ++x) {
                const auto px = At(x, y);
                rim += px[0] + px[1] + px[2] < 60;  // darker than the minimap's own ground
            }
        EXPECT_GT(rim, 0);
    }

    // An outpost wears its owner's mark on its pad, and none while neutral.
    auto* outpost = scene.FindObjectOfType<PlayScene::Outpost>();
    ASSERT_NE(outpost, nullptr);
    engine::Transform* ownerMark = outpost->transform().Find("Owner mark");
    ASSERT_NE(ownerMark, nullptr);
    auto* plate = ownerMark->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(plate->enabled());
    for (PlayScene::AllianceGroup* group : gm->allianceGroups) {
        outpost->outpostAlliance = group->alliance;
        _app->RunFrames(1);
        EXPECT_TRUE(plate->enabled()) << group->ToString();
        EXPECT_EQ(plate->mesh->name, std::string(art::AllianceMarkName(static_cast<int>(group->alliance))) + " mark");
        EXPECT_EQ(plate->sharedMaterial, group->GetBaseMaterial());
    }
    outpost->outpostAlliance = PlayScene::Alliance::Neutral;
    _app->RunFrames(1);
    EXPECT_FALSE(plate->enabled());
}

}  // namespace
