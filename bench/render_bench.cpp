// What the GL renderer costs, as ratios measured in one run under a real window: draw calls and
// triangles of the Map0 match with 60 and with 250 pieces (instancing keeps the calls flat), a Map0
// frame against an empty frame under the same renderer, and the time from start to the first
// presented frame against a bare SDL window with a GL context. Skipped without a display.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/ResetEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kEmptyScene = "RenderBenchEmpty";

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Prepare() {
    static const bool once = [] {
        const auto folder = std::filesystem::temp_directory_path() / "quillmoor-bench";
        std::filesystem::create_directories(folder);
        ::setenv("QUILLMOOR_DATA_DIR", folder.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        return true;
    }();
    (void)once;
    engine::ResetEngine();
    Global::PlayerPrefsManager::Reset();
    Global::StaticInformation::Reset();
    engine::AppServices::SetVSyncCount(0);  // frames as fast as they render
    scenes::RegisterScenes();
    // Only a camera clearing the screen.
    engine::SceneManager::Register(kEmptyScene, [](engine::Scene& s) {
        auto* g = s.CreateGameObject("Main Camera");
        g->tag = engine::Camera::kMainCameraTag;
        g->AddComponent<engine::Camera>();
    });
}

std::unique_ptr<engine::App> OpenWindow() {
    engine::AppOptions options;
    options.headless = false;
    options.width = kWidth;
    options.height = kHeight;
    return std::make_unique<engine::App>(options);
}

// A windowed Map0 match, every colour played by its bots.
class WindowedMatch {
public:
    WindowedMatch() {
        Prepare();
        app = OpenWindow();
        app->loop().Reset();
        engine::Random::InitState(5);
        Global::StaticInformation::difficulty = 1;
        auto& scene = engine::SceneManager::LoadSceneImmediately("Map0");
        gm = scene.FindObjectOfType<PlayScene::GameManager>();
        Frame();
    }
    void Frame() { app->Frame(engine::App::kHeadlessFrame); }
    void FillTo(int pieces) {
        const int groups = static_cast<int>(gm->allianceGroups.size());
        const int perGroup = (pieces + groups - 1) / groups;
        for (auto* group : gm->allianceGroups)
            while (static_cast<int>(group->GetAllPieces().size()) < perGroup) group->SpawnPiece(-1.0f);
    }
    int pieces() const {
        int n = 0;
        for (auto* group : gm->allianceGroups) n += static_cast<int>(group->GetAllPieces().size());
        return n;
    }
    const engine::RenderStats& stats() const { return app->renderer()->stats(); }

    std::unique_ptr<engine::App> app;
    PlayScene::GameManager* gm = nullptr;
};

void BM_DrawCallsAgainstPieces(benchmark::State& state) {
    WindowedMatch match;
    auto sample = [&](int pieces, engine::RenderStats& out, int& counted) {
        match.FillTo(pieces);
        for (int i = 0; i < 3; ++i) match.Frame();
        out = match.stats();
        counted = match.pieces();
    };
    engine::RenderStats few, many;
    int fewPieces = 0, manyPieces = 0;
    sample(60, few, fewPieces);
    sample(250, many, manyPieces);
    for (auto _ : state) match.Frame();
    state.counters["pieces_60"] = fewPieces;
    state.counters["pieces_250"] = manyPieces;
    state.counters["draw_calls_60"] = few.drawCalls;
    state.counters["draw_calls_250"] = many.drawCalls;
    state.counters["triangles_60"] = few.triangles;
    state.counters["triangles_250"] = many.triangles;
    state.counters["draw_call_growth"] = static_cast<double>(many.drawCalls) / few.drawCalls;
    state.counters["triangle_growth"] = static_cast<double>(many.triangles) / few.triangles;
}
BENCHMARK(BM_DrawCallsAgainstPieces)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MatchFrameAgainstEmptyFrame(benchmark::State& state) {
    WindowedMatch match;
    match.FillTo(60);
    for (int i = 0; i < 30; ++i) match.Frame();
    // The renderer's own share of each frame.
    double renderSeconds = 0.0;
    auto render = match.app->loop().renderHook;
    match.app->loop().renderHook = [&] {
        const auto t0 = Clock::now();
        render();
        glFinish();
        renderSeconds += Seconds(t0);
    };
    double matchSeconds = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        match.Frame();
        glFinish();
        matchSeconds += Seconds(t0);
        ++frames;
    }
    const double matchRender = renderSeconds;

    engine::SceneManager::LoadSceneImmediately(kEmptyScene);
    for (int i = 0; i < 10; ++i) match.Frame();
    renderSeconds = 0.0;
    double emptySeconds = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        match.Frame();
        glFinish();
        emptySeconds += Seconds(t0);
    }
    state.counters["match_frame_ms"] = 1e3 * matchSeconds / frames;
    state.counters["empty_frame_ms"] = 1e3 * emptySeconds / frames;
    state.counters["frame_ratio"] = matchSeconds / emptySeconds;
    state.counters["render_ratio"] = matchRender / renderSeconds;
    state.counters["render_share"] = matchRender / matchSeconds;
}
BENCHMARK(BM_MatchFrameAgainstEmptyFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

// Start to first presented frame: the game (window, context, renderer, painter, Map0, one frame)
// against SDL alone (window, context, one cleared frame).
void BM_FirstFrameAgainstBareWindow(benchmark::State& state) {
    double gameSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        Prepare();
        auto t0 = Clock::now();
        {
            auto app = OpenWindow();
            engine::SceneManager::LoadSceneImmediately("Map0");
            app->Frame(engine::App::kHeadlessFrame);
            glFinish();
            gameSeconds += Seconds(t0);
        }
        engine::ResetEngine();

        t0 = Clock::now();
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                              SDL_WINDOW_OPENGL);
        SDL_GLContext context = SDL_GL_CreateContext(window);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        bareSeconds += Seconds(t0);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    state.counters["game_first_frame_ms"] = 1e3 * gameSeconds / static_cast<double>(state.iterations());
    state.counters["bare_first_frame_ms"] = 1e3 * bareSeconds / static_cast<double>(state.iterations());
    state.counters["first_frame_ratio"] = gameSeconds / bareSeconds;
}
BENCHMARK(BM_FirstFrameAgainstBareWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render_bench: no display (%s); skipped\n", SDL_GetError());
        return 0;
    }
    SDL_Quit();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
