// The figures drawn in a window (under Xvfb in CI): every style in every state, in its alliance colour.
#include <gtest/gtest.h>

#include "support/Window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "art/Figure.h"
#include "art/Palette.h"
#include "art/Shapes.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"

using engine::vec3;
using engine::vec4;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr float kColumn = 0.34f;  // between styles
constexpr float kRow = 0.42f;     // between states
// In the order of the rows 0 to 3, which lets a row number pick the state here and its name in a
// failure message.
const char* const kStates[] = {"Idle", "Walking", "Squatting", "Punching"};

// Six columns of styles, four rows of states and a row of selected and dissolving ones, seen like the
// match camera sees them, close up.
class FigureWindowTest : public ::testing::Test {
protected:
    // Opens the window, hooks the pixel capture into it and loads the scene, which is built by
    // Build. A skip here keeps the test body from running, but TearDown still runs and must cope
    // with an empty _app.
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(kWidth, kHeight, why);
        if (!_app) GTEST_SKIP() << why;
        // Copies the frame after every render, so _pixels holds the latest one once RunFrames
        // returns.
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        engine::SceneManager::Register("Figures", [this](engine::Scene& scene) { Build(scene); });
        engine::SceneManager::LoadSceneImmediately("Figures");
    }
    // The render hook and the registered scene builder both hold a pointer to this fixture, so
    // neither may be called after it is gone.
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
    }

    void Build(engine::Scene& scene) {
        auto* sun = scene.CreateGameObject("Sun");
        sun->transform().SetEulerAngles(vec3(55.0f, -35.0f, 0.0f));
        sun->AddComponent<engine::Light>();
        auto* ground = scene.CreateGameObject("Ground");
        auto* g = ground->AddComponent<engine::MeshRenderer>();
        g->mesh = art::Box(vec3(6.0f, 0.02f, 6.0f));
        g->sharedMaterial = std::make_shared<engine::Material>("board", engine::ShaderKind::Lit, art::palette::kBoard);
        ground->transform().SetPosition(vec3(0.0f, -0.01f, 0.0f));

        auto* camera = scene.CreateGameObject("Camera");
        // Ten units up, looking down at 45 degrees, the middle of the view meets the ground ten
        // units further on, at z = -0.05, among the figures.
        camera->transform().SetPosition(vec3(0.0f, 10.0f, -10.05f));
        camera->transform().SetEulerAngles(vec3(45.0f, 0.0f, 0.0f));
        auto* c = camera->AddComponent<engine::Camera>();
        c->orthographic = true;
        c->orthographicSize = orthographicSize;
        c->nearClipPlane = 0.1f;
        c->farClipPlane = 60.0f;
        c->backgroundColor = vec4(0.16f, 0.22f, 0.30f, 1.0f);
        _camera = c;

        _selected =
            std::make_shared<engine::Material>("selected", engine::ShaderKind::Selection, art::palette::kSelection);
        _dissolve =
            std::make_shared<engine::Material>("death", engine::ShaderKind::Dissolve, vec4(0.2f, 0.2f, 0.22f, 1.0f));
        _dissolve->SetFloat("_Dissolve", 0.45f);
        for (size_t s = 0; s < art::Figure::kStyles.size(); ++s) {
            // The column number serves as style index and as alliance, so the test can get the
            // style's name back from the key of _columns.
            const int alliance = static_cast<int>(s);
            auto colour =
                std::make_shared<engine::Material>("body", engine::ShaderKind::Lit, art::palette::Alliance(alliance));
            for (int row = 0; row < 5; ++row) {
                auto* root = scene.CreateGameObject("Figure");
                // Subtracting 2.5 centres six columns on zero: they run from x = -0.85 to 0.85.
                // Another number of styles would need another offset.
                const float x = (static_cast<float>(s) - 2.5f) * kColumn;
                // Row 0 lies furthest from the camera at z = 0.63 and row 4 nearest at z = -1.05.
                root->transform().SetPosition(vec3(x, 0.0f, (1.5f - static_cast<float>(row)) * kRow));
                // Turned a little towards the camera, and the walkers and fighters side-on.
                root->transform().SetEulerAngles(vec3(0.0f, row == 1 || row == 3 ? 230.0f : 200.0f, 0.0f));
                auto* animator = root->AddComponent<engine::Animator>();
                animator->SetBool(kStates[row == 4 ? 0 : row], true);
                auto parts = art::Figure::Build(scene, root->transform(), art::Figure::kStyles[s], colour);
                // Only the body is given the special material; the other parts take it over once
                // frames run. Even columns are selected, odd ones dissolve.
                if (row == 4) parts.body->SetMaterial(s % 2 == 0 ? _selected : _dissolve);
                // Added in row order, so that an index into a column's vector is the row.
                _columns[alliance].push_back(root);
            }
        }
    }

    // A rectangle of the frame, top-left origin.
    struct Box {
        // The right and bottom edges are not included: the counting loops stop before x1 and y1.
        int x0, y0, x1, y1;
    };
    // The rectangle a figure covers on screen, short of its neighbours'.
    Box Around(const engine::GameObject& figure) const {
        // Screen points count y upwards, while the box counts downwards, hence the subtraction
        // from kHeight. With feet at 200 and top at 260 the box runs from 540 - 260 - 4 = 276 to
        // 540 - 200 + 6 = 346. It is 52 pixels wide.
        const vec3 feet = _camera->WorldToScreenPoint(figure.transform().position());
        const vec3 top = _camera->WorldToScreenPoint(figure.transform().position() + vec3(0.0f, 0.32f, 0.0f));
        const int x = static_cast<int>(feet.x);
        return {x - 26, kHeight - static_cast<int>(top.y) - 4, x + 26, kHeight - static_cast<int>(feet.y) + 6};
    }
    // Pixels of an alliance's hue.
    int HueIn(int alliance, const Box& b) const {
        const int x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
        const vec4 want = art::palette::Alliance(alliance);
        int n = 0;
        // Clamped to the frame, so a box that sticks out over an edge never reads beyond the
        // pixels.
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
                // The rows are stored bottom first, so y = 0, the top of the picture, is row 539
                // of the buffer. Each pixel takes four bytes.
                const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                const vec3 c(_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f);
                // Both colours are divided by their brightest channel, so that light and shade
                // drop out and only the hue is compared. A wanted (0.2, 0.4, 0.8) and a shaded
                // pixel (0.1, 0.2, 0.4) both become (0.25, 0.5, 1).
                const vec3 w = vec3(want) / std::max({want.r, want.g, want.b});
                const float peak = std::max({c.r, c.g, c.b});
                // Very dark pixels say little about hue, and a black one would mean a division by
                // zero.
                if (peak < 0.2f) continue;
                const vec3 d = c / peak - w;
                // The limit is on the squared distance, so colours up to 0.2 apart count as the
                // same hue.
                n += glm::dot(d, d) < 0.04f;
            }
        return n;
    }
    int WhiteIn(const Box& b) const {
        const int x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
                const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                // All three channels must be bright; a strong single colour does not count as
                // white.
                n += _pixels[i] > 200 && _pixels[i + 1] > 200 && _pixels[i + 2] > 200;
            }
        return n;
    }

    const float orthographicSize = 1.15f;
    std::unique_ptr<engine::App> _app;
    engine::Camera* _camera = nullptr;
    std::shared_ptr<engine::Material> _selected, _dissolve;
    // By alliance, then by row. The objects belong to the scene, so the pointers hold only while
    // it is loaded.
    std::map<int, std::vector<engine::GameObject*>> _columns;
    std::vector<uint8_t> _pixels;
};

TEST_F(FigureWindowTest, EveryStyleAndStateShowsItsAllianceColour) {
    // The other parts appear and take the body's material only as frames run, and the poses need
    // time to blend in.
    _app->RunFrames(40);
    // Stops the test here if no full frame was captured, since the counts below index _pixels
    // without checking its size.
    ASSERT_EQ(_pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
    // With this variable set, the frame is also written to that path, for a person to look at.
    if (const char* out = std::getenv("QUILLMOOR_FIGURE_PNG"))
        engine::Screenshot::WritePng(out, kWidth, kHeight, _pixels);
    for (const auto& [alliance, figures] : _columns)
        for (size_t row = 0; row < 4; ++row) {
            const Box b = Around(*figures[row]);
            EXPECT_GT(HueIn(alliance, b), 800)
                << art::Figure::StyleName(art::Figure::kStyles[static_cast<size_t>(alliance)]) << " " << kStates[row];
        }
    // The selected ones light up whole; the dissolving ones lose much of their colour.
    for (const auto& [alliance, figures] : _columns) {
        const Box b = Around(*figures[4]);
        // Less than half of the 800 pixels asked of the plain rows, so the change has to cover
        // most of the figure and not just its body.
        EXPECT_LT(HueIn(alliance, b), 400) << alliance;
        if (alliance % 2 == 0) EXPECT_GT(WhiteIn(b), 150) << alliance;
    }
}

}  // namespace
