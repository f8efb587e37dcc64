/*
 * Checks the renderer by drawing tiny scenes and judging the pixels that come back, along with a
 * few tests of shader text and shadow-map fitting that need no window. A test hands the fixture a
 * builder that fills a scene with boxes, a sun and cameras, runs frames through the app, then
 * samples the picture with colour predicates or reads the renderer's statistics. Cameras with a
 * texture target are read back by Shoot; screen cameras are read in the app's afterRender hook.
 * The final test makes its own GLES context and drives a renderer without the app.
 */
#include <gtest/gtest.h>

#include "support/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Window and target are both this size, so pixel positions can be worked out from world units:
// with the top camera's default 2 units across, 96 / 2 gives 48 pixels a unit. The tests take
// halves and quarters of it, so it should stay divisible by 4.
constexpr int kSize = 96;
// Full blue with no red or green reads back as exactly (0, 0, 255), the value IsBackground
// demands.
const vec4 kBackground{0.0f, 0.0f, 1.0f, 1.0f};

// Channels run 0 to 255 but are held as int, so that differences such as before.r - 40 may go
// below zero.
struct Rgb {
    int r, g, b;
};

// A box with a normal per face; faces wind so that cross(b - a, c - a) points out, as the engine's
// meshes do.
std::shared_ptr<Mesh> BoxMesh(vec3 size = vec3(1.0f), vec4 color = vec4(1.0f)) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    // Corners are built on a cube from -1 to 1 and scaled by this half size per axis: for size 1
    // the corner (1, -1, -1) becomes (0.5, -0.5, -0.5).
    const vec3 h = size * 0.5f;
    // Each row is the normal n and two in-plane axes u and v, ordered so that cross(u, v) = n.
    // Swapping u and v in a row would turn that face inside out.
    const std::array<std::array<vec3, 3>, 6> faces = {{
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    }};
    for (const auto& [n, u, v] : faces) {
        // Corners are not shared between faces, since each face needs its own normal: base steps
        // 0, 4, 8 up to 20, giving 24 vertices and 36 indices.
        const auto base = static_cast<uint32_t>(m->positions.size());
        for (const vec2 c : {vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, 1)}) {
            m->positions.push_back((n + u * c.x + v * c.y) * h);
            m->normals.push_back(n);
            m->colors.push_back(color);
        }
        // The corners go round the quad, so the first triangle spans 2u and 2u + 2v from its first
        // corner; their cross product is 4n, which points outward. The second triangle reuses the
        // same diagonal and winds the same way.
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Has to follow the loop, as the bounds come from the finished positions; the size-on-screen
    // tests depend on them.
    m->RecalculateBounds();
    return m;
}

// Every call builds a fresh mesh, even for equal sizes, while the material is shared with whoever
// else holds it. The returned renderer lets a test change its material, layer or low detail mesh
// after the scene is built.
MeshRenderer* AddBox(Scene& s, const std::string& name, vec3 position, vec3 size, std::shared_ptr<Material> material,
                     vec4 vertexColor = vec4(1.0f)) {
    auto* g = s.CreateGameObject(name);
    g->transform().SetPosition(position);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = BoxMesh(size, vertexColor);
    r->sharedMaterial = std::move(material);
    return r;
}

std::shared_ptr<Material> Paint(vec4 color, ShaderKind kind = ShaderKind::Lit) {
    return std::make_shared<Material>("paint", kind, color);
}

// The angles alone aim the light. A pitch of 90 shines straight down; a pitch of 50 moves light
// towards +z by 1 / tan(50), about 0.84 units for each unit it falls, which the shadow tests use
// to place their casters.
Light* AddSun(Scene& s, vec3 euler, Light::Shadows shadows = Light::Shadows::Soft) {
    auto* g = s.CreateGameObject("Sun");
    g->transform().SetEulerAngles(euler);
    auto* l = g->AddComponent<Light>();
    l->shadows = shadows;
    return l;
}

// Looking straight down at the origin from above, 2 units of world across the picture.
Camera* AddTopCamera(Scene& s, std::shared_ptr<RenderTexture> target, float halfHeight = 1.0f) {
    // The pitch of 90 makes world x run to the right and world z run up the picture. The clip
    // planes cover heights from 9.9 down to -20. On the square target halfHeight fixes the scale:
    // 1 gives 48 pixels a unit, 2 gives 24 and 4 gives 12. A null target sends the picture to the
    // screen.
    auto* g = s.CreateGameObject("Main Camera");
    g->tag = Camera::kMainCameraTag;
    g->transform().SetPosition(vec3(0, 10, 0));
    g->transform().SetEulerAngles(vec3(90, 0, 0));
    auto* c = g->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = halfHeight;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 30.0f;
    c->backgroundColor = kBackground;
    c->targetTexture = std::move(target);
    return c;
}

// A real window under the test display; scenes render into render textures (read back exactly) or
// the screen (read from the renderer's resolved picture).
class GlRendererTest : public ::testing::Test {
protected:
    // Without a window the test is skipped, not failed, and its body does not run. TearDown still
    // runs then, with app null, so it may not use the app without a check.
    void SetUp() override {
        std::string why;
        app = support::OpenWindow(kSize, kSize, why);
        if (!app) GTEST_SKIP() << why;
        ASSERT_NE(app->renderer(), nullptr);
        app->renderer()->settings.msaaSamples = 0;  // exact pixels
        target = std::make_shared<RenderTexture>(kSize, kSize, "test target");
    }
    // The app goes first, taking its renderer and window along, before the scene and input state
    // is reset. That state is reached through static calls and would otherwise carry over into the
    // next test.
    void TearDown() override {
        app.reset();
        SceneManager::Reset();
        Input::Reset();
    }

    // Valid only while app lives; SetUp has already asserted that the renderer exists.
    GlRenderer& renderer() { return *app->renderer(); }

    // The builder has run by the time this returns, so pointers it stores through captured
    // references can be used at once. Tests that loop call this again under the same name and
    // count on the newest builder being the one loaded; pointers into the previous scene should
    // not be used after that.
    Scene& Build(const std::function<void(Scene&)>& build) {
        SceneManager::Register("Render", build);
        return SceneManager::LoadSceneImmediately("Render");
    }
    // A fixed step keeps anything timed repeatable: 30 frames advance the scene by half a second.
    void Frame() { app->Frame(1.0f / 60.0f); }
    // A red box seen by the screen's camera, under a look that takes all colour away.
    void BuildGreyedRedBoxOnScreen() {
        // The box is plainly red ungraded and grey at saturation -100, so one look at the centre
        // pixel tells whether the grading pass ran. The null target matters: it puts the picture
        // on the screen, so it must be read through ReadScreen and not Shoot.
        Build([&](Scene& s) {
            AddSun(s, vec3(70, 20, 0));
            AddTopCamera(s, nullptr);
            AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
            auto profile = std::make_shared<PostProcessProfile>();
            profile->colorGrading.enabled = true;
            profile->colorGrading.saturation = -100.0f;
            s.CreateGameObject("Look")->AddComponent<PostProcessVolume>()->profile = profile;
        });
    }
    // Renders a frame and reads the target back.
    void Shoot() {
        // Each call advances the scene by one frame as well as reading it, which matters to tests
        // that count frames. The size check protects the indexing in At, but a failed assertion
        // here leaves only this helper; the calling test goes on.
        Frame();
        pixels = renderer().textures().ReadPixels(target);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4));
    }
    // Origin at the bottom-left, as GL reads.
    Rgb At(int x, int y) const {
        // Rows are packed without padding, four bytes a pixel: At(2, 2) starts at byte (2 * 96 +
        // 2) * 4 = 776. Alpha is dropped. Nothing checks the range, so x and y must lie in 0 to 95
        // and pixels must have been filled.
        const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb Centre() const { return At(kSize / 2, kSize / 2); }
    int Count(const std::function<bool(Rgb)>& match) const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }

    // Null when no window could be opened.
    std::unique_ptr<App> app;
    std::shared_ptr<RenderTexture> target;
    // The latest picture as RGBA bytes, overwritten by each read; a test that compares two
    // pictures must copy the first.
    std::vector<uint8_t> pixels;
};

// An exact match on purpose: a pixel with even a trace of another colour mixed in is not
// background. This holds for ungraded pictures.
bool IsBackground(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 255; }
// The limits leave room for lighting yet keep red and green apart: no pixel passes both this and
// Greenish, and an even mix of the two passes neither.
bool Reddish(Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; }
bool Greenish(Rgb c) { return c.g > 120 && c.r < 60 && c.b < 60; }

TEST(ShadersTest, OneBodyComposesForDesktopAndGles) {
    const std::string body = "void main() {}\n";
    const std::string desktop =
        Shaders::Compose(GlslDialect::Desktop330, Shaders::Stage::Fragment, body, {"SHADE_LIT"});
    const std::string es = Shaders::Compose(GlslDialect::Es300, Shaders::Stage::Fragment, body, {"SHADE_LIT"});
    // Searching backwards from position 0 can match only at the start, so 0 means the text begins
    // with the version line. GLSL lets nothing but comments and white space come before it.
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    // GLES fragment shaders must give floats and both sampler kinds a precision; desktop GL has none.
    for (const char* p : {"precision highp float;", "precision highp sampler2D;", "precision highp sampler2DShadow;"}) {
        EXPECT_NE(es.find(p), std::string::npos) << p;
        EXPECT_EQ(desktop.find(p), std::string::npos) << p;
    }
    EXPECT_EQ(Shaders::Header(GlslDialect::Es300, Shaders::Stage::Vertex).find("sampler2DShadow"), std::string::npos);
    for (const std::string* s : {&desktop, &es}) {
        EXPECT_NE(s->find("#define SHADE_LIT\n"), std::string::npos);
        // Compares the last 15 characters, the length of the body: it must close the text
        // unchanged, after the header and the defines.
        EXPECT_EQ(s->substr(s->size() - body.size()), body);
    }
}

TEST(ShadowMapTest, FitCoversWhatTheCameraSeesAndNoMore) {
    const vec3 down = glm::normalize(vec3(0.3f, -1.0f, 0.4f));
    const Bounds board = Bounds::MinMax(vec3(-8, -0.5f, -8), vec3(8, 0.5f, 8));
    // A top-down view of the square from x, z in [x0, x1] x [z0, z1].
    auto frustum = [](float x0, float x1, float z0, float z1) {
        // Four corners at height 10, then the same four at height -10, both going round in the
        // same order.
        return std::array<vec3, 8>{vec3(x0, 10, z0),  vec3(x1, 10, z0),  vec3(x1, 10, z1),  vec3(x0, 10, z1),
                                   vec3(x0, -10, z0), vec3(x1, -10, z0), vec3(x1, -10, z1), vec3(x0, -10, z1)};
    };
    // The light's projection is taken as orthographic, so w stays 1 and the clip coordinates can
    // be held against the -1 to 1 cube without dividing.
    auto inside = [](const ShadowMap::Fit& fit, vec3 p) {
        const vec4 c = fit.viewProj * vec4(p, 1.0f);
        return std::abs(c.x) <= 1.0f && std::abs(c.y) <= 1.0f && std::abs(c.z) <= 1.0f;
    };
    // The first view is far wider than the board, so the board limits the fit; the second sees a 4
    // by 4 patch of it, so the view does. Both get the same map size, which makes their texel
    // sizes comparable.
    const ShadowMap::Fit whole = ShadowMap::FitLight(down, frustum(-20, 20, -20, 20), board, 1024);
    const ShadowMap::Fit corner = ShadowMap::FitLight(down, frustum(2, 6, 2, 6), board, 1024);
    for (const vec3 p : {vec3(-8, 0.5f, -8), vec3(8, -0.5f, 8), vec3(-8, 0.5f, 8), vec3(0, 0, 0)})
        EXPECT_TRUE(inside(whole, p)) << p.x << " " << p.z;
    for (const vec3 p : {vec3(2, 0.5f, 2), vec3(6, -0.5f, 6), vec3(4, 0, 4)}) EXPECT_TRUE(inside(corner, p));
    // This point is on the board but well outside the small view; a fit that took in the whole
    // board would contain it.
    EXPECT_FALSE(inside(corner, vec3(-6, 0, -6)));
    // A closer view gets finer shadows.
    EXPECT_LT(corner.texelWorld, whole.texelWorld * 0.5f);
}

TEST_F(GlRendererTest, LitBoxShowsItsColourOverTheBackground) {
    struct Case {
        vec4 material, vertex;
        std::function<bool(Rgb)> looks;
        const char* what;
    };
    // The third case can pass only if both colours count: the material alone is cyan and the
    // vertex colour alone yellow, while (0.2, 1, 1) times (1, 1, 0.2) is (0.2, 1, 0.2), a clear
    // green.
    const Case cases[] = {
        {{0.9f, 0.1f, 0.1f, 1}, vec4(1.0f), Reddish, "material colour"},
        {{1, 1, 1, 1}, {0.1f, 0.8f, 0.1f, 1}, [](Rgb c) { return c.g > 120 && c.r < 60 && c.b < 60; }, "vertex colour"},
        {{0.2f, 1, 1, 1},
         {1, 1, 0.2f, 1},
         [](Rgb c) { return c.g > 120 && c.r * 3 < c.g && c.b * 3 < c.g; },
         "their product"},
    };
    for (const Case& c : cases) {
        Build([&](Scene& s) {
            AddSun(s, vec3(70, 20, 0));
            AddTopCamera(s, target);
            AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(c.material), c.vertex);
        });
        Shoot();
        EXPECT_TRUE(c.looks(Centre())) << c.what << ": " << Centre().r << " " << Centre().g << " " << Centre().b;
        // The box covers pixels 24 to 72 each way, so the corner shows what the camera cleared to.
        EXPECT_TRUE(IsBackground(At(2, 2))) << c.what;
        // The top face: lit by the sun, a good deal brighter than the ambient light alone.
        const Rgb top = Centre();
        // The strongest channel is red in one case and green in the others, hence the maximum of
        // the three.
        EXPECT_GT(std::max({top.r, top.g, top.b}), 170) << c.what;
    }
}

TEST_F(GlRendererTest, ShadowsDarkenTheGroundBehindACasterAndLeaveLitFacesClean) {
    // Kept so that the shadows can be switched off in the same scene, leaving everything else
    // equal between the two pictures.
    Light* sun = nullptr;
    Build([&](Scene& s) {
        // The sun travels down and towards +z: the box's shadow falls on the +z side.
        sun = AddSun(s, vec3(50, 0, 0));
        AddTopCamera(s, target, 2.0f);
        AddBox(s, "Ground", vec3(0, -0.05f, 0), vec3(6, 0.1f, 6), Paint(vec4(0.8f, 0.8f, 0.8f, 1)));
        AddBox(s, "Block", vec3(0, 0.6f, -0.8f), vec3(0.6f, 1.2f, 0.6f), Paint(vec4(0.9f, 0.2f, 0.2f, 1)));
    });
    Shoot();
    // A copy, because the second Shoot overwrites pixels.
    const std::vector<uint8_t> shadowed = pixels;
    // Top-down, z runs up the picture: the ground behind the block (z about +0.3) against in front (z -1.8).
    const int x = kSize / 2;
    // Turns world z into a pixel row for a half height of 2, and must change along with it: z 0.3
    // gives 0.575 * 96, row 55, and z -1.8 gives 0.05 * 96, row 4. The block is 1.2 high with its
    // back at z -0.5, so its shadow reaches about -0.5 + 1.2 * 0.84 = 0.5 and covers the first of
    // these.
    auto row = [](float z) { return static_cast<int>((z / 2.0f * 0.5f + 0.5f) * kSize); };
    const Rgb behind = At(x, row(0.3f)), before = At(x, row(-1.8f));
    EXPECT_LT(behind.r, before.r - 40) << behind.r << " vs " << before.r;

    // Without shadows the same faces light the same wherever no shadow falls: no acne.
    sun->shadows = Light::Shadows::None;
    Shoot();
    int differing = 0;
    // This strip lies in front of the block, which starts at z -1.1, and the shadow falls the
    // other way. Self-shadowing would show here as red values more than 3 apart between the
    // pictures.
    for (float z = -1.9f; z < -1.3f; z += 0.1f)
        for (int px = 10; px < kSize - 10; ++px) {
            const size_t i = (static_cast<size_t>(row(z)) * kSize + static_cast<size_t>(px)) * 4;
            differing += std::abs(pixels[i] - shadowed[i]) > 3 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    // The block's own top faces the sun and has nothing above it, so it too must look the same
    // with shadows on or off.
    const size_t topOfBlock = (static_cast<size_t>(row(-0.8f)) * kSize + static_cast<size_t>(x)) * 4;
    EXPECT_NEAR(pixels[topOfBlock], shadowed[topOfBlock], 3);
}

TEST_F(GlRendererTest, ACasterOutsideTheViewStillShadowsWhatIsInIt) {
    Light* sun = nullptr;
    Build([&](Scene& s) {
        // The view spans z -1..1; the tower stands beyond it, and its shadow falls towards +z past the middle.
        sun = AddSun(s, vec3(50, 0, 0));
        AddTopCamera(s, target, 1.0f);
        AddBox(s, "Ground", vec3(0, -0.05f, 0), vec3(12, 0.1f, 12), Paint(vec4(0.8f, 0.8f, 0.8f, 1)));
        // Light reaching the centre of the picture crosses the tower's z range of -2.8 to -2.2 at
        // heights of about 3.3 down to 2.6, inside its 4 units. If casters were dropped by the
        // camera's view, the centre would stay lit.
        AddBox(s, "Tower", vec3(0, 2.0f, -2.5f), vec3(0.6f, 4.0f, 0.6f), Paint(vec4(0.9f, 0.2f, 0.2f, 1)));
    });
    Shoot();
    // Taken by value before the next Shoot replaces the pixels.
    const Rgb shadowed = Centre();
    sun->shadows = Light::Shadows::None;
    Shoot();
    EXPECT_LT(shadowed.r, Centre().r - 40) << shadowed.r << " vs " << Centre().r;
}

TEST_F(GlRendererTest, CullingMaskHidesALayer) {
    Camera* camera = nullptr;
    Build([&](Scene& s) {
        AddSun(s, vec3(70, 20, 0));
        camera = AddTopCamera(s, target);
        AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)))->gameObject().layer = 5;
    });
    Shoot();
    EXPECT_TRUE(Reddish(Centre()));
    // Every layer bit set but number 5. The first picture showed the box with the mask untouched,
    // so its absence now is due to the mask.
    camera->cullingMask = ~(1 << 5);
    Shoot();
    EXPECT_TRUE(IsBackground(Centre()));
}

TEST_F(GlRendererTest, MinimumPixelSizeLeavesOutSpecksButNotWhatIsBigger) {
    Camera* camera = nullptr;
    Build([&](Scene& s) {
        AddSun(s, vec3(70, 20, 0));
        camera = AddTopCamera(s, target);
        AddBox(s, "Speck", vec3(-0.5f, 0, 0), vec3(0.08f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
        AddBox(s, "Block", vec3(0.5f, 0, 0), vec3(0.4f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
    });
    // The boxes stand at x -0.5 and 0.5, which is 24 pixels either side of the middle column 48:
    // columns 24 and 72.
    const int speck = kSize / 4, block = 3 * kSize / 4;
    Shoot();
    EXPECT_TRUE(Reddish(At(speck, kSize / 2)));
    // A world unit is 48 pixels here: the speck's bounds span about 7 of them across, the block's 33.
    const float perUnit = camera->PixelsPerUnit(10.0f);
    EXPECT_NEAR(perUnit, kSize / 2.0f, 0.01f);
    // 0.2 units is 9.6 pixels, between the speck's 7 and the block's 33, so exactly one of the two
    // drops out.
    camera->minimumPixelSize = 0.2f * perUnit;
    Shoot();
    EXPECT_TRUE(IsBackground(At(speck, kSize / 2)));
    EXPECT_TRUE(Reddish(At(block, kSize / 2)));
}

// The low detail here is green where the mesh is red: which one drew shows in the picture.
TEST_F(GlRendererTest, LowDetailMeshDrawsOnlyWhereTheRendererIsSmallOnTheCamera) {
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    Build([&](Scene& s) {
        AddSun(s, vec3(90, 0, 0));
        camera = AddTopCamera(s, target);
        // With a white material the vertex colour alone decides what is seen, so the two meshes
        // can share a material and still be told apart.
        box = AddBox(s, "Box", vec3(0, 0.5f, 0), vec3(0.5f), Paint(vec4(1.0f)), vec4(0.9f, 0.1f, 0.1f, 1));
        box->lowDetailMesh = BoxMesh(vec3(0.5f), vec4(0.1f, 0.9f, 0.1f, 1));
        AddBox(s, "Ground", vec3(0), vec3(4.0f, 0.1f, 4.0f), Paint(vec4(0.8f)));
    });
    // The box's bounds span about 42 pixels here (48 a unit, 0.87 units across the corners).
    const float span = 2.0f * glm::length(box->bounds().extents) * camera->PixelsPerUnit(9.5f);
    struct Case {
        float below;
        bool low;
    };
    for (const Case& c : {Case{0.0f, false}, Case{span - 4.0f, false}, Case{span + 4.0f, true}}) {
        box->lowDetailBelow = c.below;
        Shoot();
        // Both colours are checked so that a box drawn by neither mesh, or by a mix of them, fails
        // too.
        EXPECT_EQ(Greenish(Centre()), c.low) << "below " << c.below;
        EXPECT_EQ(Reddish(Centre()), !c.low) << "below " << c.below;
    }
}

TEST_F(GlRendererTest, ATextureCameraRenderingEveryFewFramesKeepsItsPictureBetween) {
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    Build([&](Scene& s) {
        AddSun(s, vec3(70, 20, 0));
        camera = AddTopCamera(s, target);
        camera->renderEvery = 3;
        box = AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
    });
    // The first frame draws at once; the box turns green after it, which shows on the fourth frame only.
    Shoot();
    EXPECT_TRUE(Reddish(Centre()));
    box->sharedMaterial = Paint(vec4(0.1f, 0.9f, 0.1f, 1));
    // With renderEvery at 3 the camera draws on frames 1 and 4. Frames 2 and 3 must still show the
    // old red box, which also proves the target is not cleared in between.
    for (int frame = 2; frame <= 4; ++frame) {
        Shoot();
        EXPECT_EQ(Greenish(Centre()), frame == 4) << "frame " << frame;
    }
    // Every frame again when asked.
    camera->renderEvery = 1;
    box->sharedMaterial = Paint(vec4(0.9f, 0.1f, 0.1f, 1));
    Shoot();
    EXPECT_TRUE(Reddish(Centre()));
}

TEST_F(GlRendererTest, ClearFlagsOfALaterCamera) {
    struct Case {
        Camera::ClearFlags flags;
        bool boxStays;
        bool backgroundIsGreen;
    };
    const Case cases[] = {
        {Camera::ClearFlags::SolidColor, false, true},
        {Camera::ClearFlags::Depth, true, false},
        {Camera::ClearFlags::Nothing, true, false},
    };
    for (const Case& c : cases) {
        Build([&](Scene& s) {
            AddSun(s, vec3(70, 20, 0));
            AddTopCamera(s, target);
            AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
            // A second camera over the same texture that sees nothing.
            Camera* later = AddTopCamera(s, target);
            // The tag goes so that the first camera stays the only main one. The greater depth
            // puts this camera after it, and the empty culling mask means its clear is the one
            // thing it can change in the picture.
            later->gameObject().tag.clear();
            later->depth = 1.0f;
            later->cullingMask = 0;
            later->clearFlags = c.flags;
            later->backgroundColor = vec4(0, 1, 0, 1);
        });
        Shoot();
        EXPECT_EQ(Reddish(Centre()), c.boxStays) << static_cast<int>(c.flags);
        // Full green can come only from the second camera's clear, as the first clears to blue,
        // whose green is 0.
        EXPECT_EQ(At(2, 2).g == 255, c.backgroundIsGreen) << static_cast<int>(c.flags);
    }
}

TEST_F(GlRendererTest, PixelsLandWhereTheCameraProjectsThem) {
    for (const bool orthographic : {true, false}) {
        Camera* camera = nullptr;
        // Off centre in both directions, so that a flipped axis would move the marker away from
        // where it is looked for.
        const vec3 spot(1.3f, 0.0f, 0.6f);
        Build([&](Scene& s) {
            AddSun(s, vec3(70, 20, 0));
            auto* g = s.CreateGameObject("Main Camera");
            g->transform().SetPosition(vec3(0, 6, -6));
            g->transform().SetEulerAngles(vec3(40, 10, 0));
            camera = g->AddComponent<Camera>();
            camera->orthographic = orthographic;
            camera->orthographicSize = 3.0f;
            camera->fieldOfView = 40.0f;
            camera->backgroundColor = kBackground;
            camera->targetTexture = target;
            AddBox(s, "Marker", spot, vec3(0.25f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
        });
        Shoot();
        const vec3 p = camera->WorldToScreenPoint(spot);
        ASSERT_GT(p.x, 5.0f);
        ASSERT_LT(p.x, kSize - 5.0f);
        // The marker is small, 0.25 units at 16 pixels a unit or about 4 pixels in the
        // orthographic case, so projection and drawing have to agree within a couple of pixels.
        // Screen points and read-back rows both count from the bottom.
        EXPECT_TRUE(Reddish(At(static_cast<int>(p.x), static_cast<int>(p.y))))
            << (orthographic ? "ortho" : "perspective");
        // The point opposite through the middle: a picture turned by half a circle would show the
        // marker here.
        EXPECT_TRUE(IsBackground(At(static_cast<int>(kSize - 1 - p.x), static_cast<int>(kSize - 1 - p.y))));
    }
}

TEST_F(GlRendererTest, IdenticalRenderersShareOneInstancedDraw) {
    // Returns the statistics by value, so the first result survives the second scene being
    // rendered.
    auto drawn = [&](int count) {
        Build([&](Scene& s) {
            AddSun(s, vec3(60, 30, 0));
            AddTopCamera(s, target, 4.0f);
            auto shared = Paint(vec4(0.2f, 0.5f, 0.9f, 1));
            // Fifteen to a row, half a unit apart: x runs from -3.5 to 3.5 and 200 pieces fill 14
            // rows up to z 3, all inside the view's 4 units each way, so none is left out of the
            // counts.
            for (int i = 0; i < count; ++i) {
                // Each with its own mesh built alike, and its own material copy, as clones are.
                auto* r = AddBox(
                    s, "Piece",
                    vec3(-3.5f + 0.5f * static_cast<float>(i % 15), 0.0f, -3.5f + 0.5f * static_cast<float>(i / 15)),
                    vec3(0.2f), shared);
                // The colour differs for every piece, from 0.1 to about 0.9 in red, so sharing a
                // draw cannot rest on equal colours.
                r->material()->color = vec4(0.1f + 0.004f * static_cast<float>(i), 0.5f, 0.9f, 1);
            }
        });
        Shoot();
        return renderer().stats();
    };
    const RenderStats few = drawn(10), many = drawn(200);
    // The number of draws must not grow with the number of pieces; only instances and triangles
    // do, the latter by 200 / 10 = 20.
    EXPECT_EQ(few.drawCalls, many.drawCalls);
    EXPECT_GT(few.shadowDrawCalls, 0);
    EXPECT_EQ(many.instances, 200);
    EXPECT_EQ(many.triangles, few.triangles * 20);
}

TEST_F(GlRendererTest, DissolveCutsAwayFragmentsUpToAll) {
    struct Case {
        float dissolve;
        int minBox, maxBox;  // box-coloured pixels of the 32 x 32 the box covers
    };
    // A half height of 1.5 gives 32 pixels a unit, so the whole box is 1024 pixels. Half dissolved
    // gets a wide range because the exact share cut away is not the point, only that some goes and
    // some stays.
    const Case cases[] = {{0.0f, 1000, 1100}, {0.5f, 100, 900}, {1.0f, 0, 0}};
    for (const Case& c : cases) {
        Build([&](Scene& s) {
            AddSun(s, vec3(70, 20, 0));
            AddTopCamera(s, target, 1.5f);
            auto* r = AddBox(s, "Dying", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1), ShaderKind::Dissolve));
            r->material()->SetFloat("_Dissolve", c.dissolve);
        });
        Shoot();
        const int box = Count([](Rgb p) { return !IsBackground(p); });
        EXPECT_GE(box, c.minBox) << c.dissolve;
        EXPECT_LE(box, c.maxBox) << c.dissolve;
    }
    // The statistics are those of the last case, dissolve 1: the box must not be submitted at all,
    // rather than drawn with every fragment thrown away.
    EXPECT_EQ(renderer().stats().instances, 0);
}

TEST_F(GlRendererTest, TransparentBlendsOverWhatIsBehind) {
    Build([&](Scene& s) {
        AddSun(s, vec3(70, 20, 0));
        AddTopCamera(s, target);
        AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
        // Glass 3 units wide covers the whole 2 unit view, so the sides show it over the
        // background and the middle shows it over the box. At alpha 0.5, white over blue gives red
        // 0.5 * 255, about 128, and leaves blue at 255.
        AddBox(s, "Glass", vec3(0, 1, 0), vec3(3, 0.1f, 3), Paint(vec4(1, 1, 1, 0.5f), ShaderKind::Transparent));
    });
    Shoot();
    const Rgb centre = Centre(), side = At(4, 4);
    EXPECT_GT(centre.r, 200);  // red lightened
    EXPECT_NEAR(centre.g, 128, 40);
    EXPECT_NEAR(side.r, 128, 3);  // half white over blue
    EXPECT_NEAR(side.b, 255, 3);
}

TEST_F(GlRendererTest, TrailRibbonFollowsAMovingObjectAndFades) {
    TrailRenderer* trail = nullptr;
    Build([&](Scene& s) {
        AddTopCamera(s, target);
        auto* g = s.CreateGameObject("Runner");
        g->transform().SetPosition(vec3(-0.9f, 0, 0));
        trail = g->AddComponent<TrailRenderer>();
        trail->time = 1.0f;
        // Width and colour are the same at both ends, so a difference in brightness along the
        // ribbon comes from fading and not from a gradient.
        trail->startWidth = trail->endWidth = 0.2f;
        trail->startColor = trail->endColor = vec4(1, 1, 0, 1);
        trail->sharedMaterial = Paint(vec4(1), ShaderKind::Transparent);
    });
    // Moves the object from x -0.9 to 0.6 in half a second, less than the trail's one second, so
    // the oldest part has faded but not yet gone.
    for (int i = 0; i < 30; ++i) {
        trail->transform().Translate(vec3(0.05f, 0, 0));
        Frame();
    }
    Shoot();
    // Along the path (y = 0 is the middle row), yellow over blue; brighter towards the object.
    const Rgb nearHead = At(kSize / 2 + 20, kSize / 2), nearTail = At(kSize / 2 - 20, kSize / 2);
    EXPECT_GT(nearHead.g, 150);
    EXPECT_GT(nearHead.g, nearTail.g);
    // The ribbon is 0.2 units or nearly 10 pixels wide, so 20 rows above its middle is clear of
    // it.
    EXPECT_TRUE(IsBackground(At(kSize / 2, kSize / 2 + 20)));
}

TEST_F(GlRendererTest, PostProcessingGradesTheMainCameraOnScreen) {
    BuildGreyedRedBoxOnScreen();
    // The screen has no render texture to read back, so the picture is fetched from the renderer
    // in this hook, within the frame.
    app->afterRender = [&] { pixels = renderer().ReadScreen(); };
    Frame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4));
    const Rgb grey = Centre();
    // Rules out a black picture, whose channels would be equal as well.
    EXPECT_GT(grey.r, 30);
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
}

// A flat red square turned on blue: multisampled, the screen's picture blends the colours along the
// slanted edges, straight into the window or through the post-processing pass; without samples it
// does not.
TEST_F(GlRendererTest, MultisampledScreenSmoothsSlantedEdges) {
    struct Case {
        int samples;
        bool graded;
    };
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE("samples " + std::to_string(c.samples) + (c.graded ? ", graded" : ""));
        renderer().settings.msaaSamples = c.samples;
        Build([&](Scene& s) {
            AddTopCamera(s, nullptr);
            // Unlit, so the square has one flat colour and any third colour in the picture must
            // come from its edges. The turn of 30 degrees keeps those edges off the pixel grid.
            AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1), ShaderKind::Unlit))
                ->transform()
                .SetEulerAngles(vec3(0, 30, 0));
            if (c.graded) {
                auto profile = std::make_shared<PostProcessProfile>();
                profile->colorGrading.enabled = true;
                // Only half the colour is taken away, so square and background remain distinct
                // enough to measure a blend between them.
                profile->colorGrading.saturation = -50.0f;
                s.CreateGameObject("Look")->AddComponent<PostProcessVolume>()->profile = profile;
            }
        });
        app->afterRender = [&] { pixels = renderer().ReadScreen(); };
        Frame();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4));
        // The two reference colours are sampled from the picture itself, since grading may shift
        // both; the fixed colour predicates would not fit every case.
        const Rgb inside = Centre(), outside = At(2, 2);
        EXPECT_GT(inside.r, 100);  // drawn, not black
        EXPECT_GT(outside.b, 100);
        auto near = [](Rgb a, Rgb b) {
            return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
        };
        // Whether a channel lies between the two references, in either order, with 3 levels of
        // slack for rounding.
        auto within = [](int v, int a, int b) { return v >= std::min(a, b) - 3 && v <= std::max(a, b) + 3; };
        // An edge pixel counts as blended when it differs from both flat colours yet lies between
        // them on every channel.
        const int blended = Count([&](Rgb p) {
            return !near(p, inside) && !near(p, outside) && within(p.r, inside.r, outside.r) &&
                   within(p.g, inside.g, outside.g) && within(p.b, inside.b, outside.b);
        });
        // A resolve or grading step that brought in something else, such as black along the edges,
        // would push a channel out of range.
        const int foreign = Count([&](Rgb p) {
            return !within(p.r, inside.r, outside.r) || !within(p.g, inside.g, outside.g) ||
                   !within(p.b, inside.b, outside.b);
        });
        EXPECT_EQ(foreign, 0);
        // The square's edges run about 190 pixels; most of those a multisampled picture blends.
        if (c.samples == 0)
            EXPECT_EQ(blended, 0);
        else
            EXPECT_GT(blended, 100);
    }
}

TEST_F(GlRendererTest, QualityLevelSetsMultisamplingShadowMapAndPostProcessing) {
    renderer().settings.msaaSamples = -1;  // from the level
    // Built once for all three levels, so the test also shows that a change of level acts on a
    // scene already running.
    BuildGreyedRedBoxOnScreen();
    // The screen's picture as the window shows it, before the buffers swap.
    app->afterRender = [&] { pixels = renderer().ReadScreen(); };
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    struct Case {
        int level, samples, shadowMapSize;
        bool graded;
    };
    // The sun's soft shadows come from a map half the level's size.
    for (const Case& c : {Case{0, 0, 0, false}, Case{1, 2, 512, true}, Case{2, 4, 1024, true}}) {
        AppServices::SetQualityLevel(c.level);
        Frame();
        const RenderStats& stats = renderer().stats();
        // The driver may offer fewer samples than the level asks for, hence the cap at its limit.
        EXPECT_EQ(stats.samples, std::min(c.samples, static_cast<int>(maxSamples))) << "level " << c.level;
        EXPECT_EQ(stats.shadowMapSize, c.shadowMapSize) << "level " << c.level;
        EXPECT_EQ(stats.postPasses, c.graded ? 1 : 0) << "level " << c.level;
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4));
        const Rgb centre = Centre();
        if (c.graded) {
            EXPECT_NEAR(centre.r, centre.g, 2) << "level " << c.level;
        } else {
            // Ungraded, the box must still be red, which shows the pass was left out and not
            // merely left uncounted.
            EXPECT_TRUE(Reddish(centre)) << "level " << c.level << ": " << centre.r << " " << centre.g << " "
                                         << centre.b;
        }
    }
}

TEST_F(GlRendererTest, RenderTextureCarriesItsGlNameForTheUi) {
    Build([&](Scene& s) { AddTopCamera(s, target); });
    // The handle stays 0 until the texture has been rendered, so it has to be read after a frame,
    // not when the texture is made.
    EXPECT_EQ(target->nativeHandle, 0u);
    Frame();
    EXPECT_NE(target->nativeHandle, 0u);
    EXPECT_EQ(renderer().textures().Handle(target), target->nativeHandle);
    // Asks GL itself, which needs the app's context to be current and the name to belong to a real
    // texture.
    EXPECT_TRUE(glIsTexture(target->nativeHandle));
}

TEST_F(GlRendererTest, TheUiDrawsACopyOfTheCameraPictureThatFollowsIt) {
    MeshRenderer* box = nullptr;
    Build([&](Scene& s) {
        AddSun(s, vec3(70, 20, 0));
        AddTopCamera(s, target);
        box = AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1)));
    });
    // What the UI would draw: the texture the handle names, read back through a framebuffer of its own.
    auto shown = [&] {
        GLuint fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->nativeHandle, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // Zeroed first, so a read that fails leaves black and not the previous picture, which
        // might pass the check.
        pixels.assign(static_cast<size_t>(kSize * kSize * 4), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Back to the window's framebuffer before the temporary one is deleted, so that the next
        // frame starts from the usual binding.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fb);
        return Centre();
    };
    Frame();
    ASSERT_NE(target->nativeHandle, 0u);
    EXPECT_TRUE(Reddish(shown()));
    // Looks at the pixels that shown() has just stored, so it must come after that call.
    EXPECT_TRUE(IsBackground(At(2, 2)));
    box->sharedMaterial = Paint(vec4(0.1f, 0.9f, 0.1f, 1));
    // Read again through the handle after one more frame: a copy made once and never refreshed
    // would still be red.
    Frame();
    EXPECT_TRUE(Greenish(shown()));
}

// The same renderer in a GLES 3 context: the shaders' other dialect compiles, links and draws.
TEST(GlRendererEsTest, DrawsALitBoxUnderGles3) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    // Attributes last until they are reset, so those set for an earlier desktop context would
    // otherwise mix with the GLES request.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("gles", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GLES 3 context: " << SDL_GetError();
    }
    SDL_GL_MakeCurrent(window, context);
    // No app does the setting up here, so the test clears old scenes and gives the screen size
    // itself.
    SceneManager::Reset();
    Input::SetScreenSize(vec2(kSize));
    auto target = std::make_shared<RenderTexture>(kSize, kSize);
    SceneManager::Register("Es", [&](Scene& s) {
        AddSun(s, vec3(70, 20, 0));
        AddTopCamera(s, target);
        AddBox(s, "Box", vec3(0), vec3(1.0f), Paint(vec4(0.9f, 0.1f, 0.1f, 1), ShaderKind::Selection));
    });
    SceneManager::LoadSceneImmediately("Es");
    std::vector<uint8_t> px;
    {
        // The inner block ends the renderer's life while its context is still current, as freeing
        // GL objects requires. The pixels are copied out before that.
        GlRenderer renderer;
        EXPECT_EQ(renderer.dialect(), GlslDialect::Es300);
        renderer.settings.msaaSamples = 4;
        renderer.Render(kSize, kSize);
        px = renderer.textures().ReadPixels(target);
    }
    // Cleanup comes before the assertion on the size, which returns from the test when it fails
    // and would otherwise leave the window, context and registered scene behind for later tests.
    SceneManager::Reset();
    Input::Reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_GL_ResetAttributes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_EQ(px.size(), static_cast<size_t>(kSize * kSize * 4));
    const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    // The shader kind here is not the plain lit one, so a centre with very strong red passes too,
    // whatever its other channels hold.
    EXPECT_TRUE(Reddish({px[centre], px[centre + 1], px[centre + 2]}) || px[centre] > 200)
        << int(px[centre]) << " " << int(px[centre + 1]) << " " << int(px[centre + 2]);
    // The first pixel is the bottom-left corner, outside the box; even with 4 samples requested it
    // must be pure background.
    EXPECT_TRUE(IsBackground({px[0], px[1], px[2]}));
}

}  // namespace
