// What the start screen costs: its whole frame (the backdrop match, the menu, the render) against a frame
// of a Map0 match in the same window, as a ratio measured in one run (skipped without a display); and the
// backdrop's fixed step at the piece count it keeps, headless, against a Map0 match's step at that count.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Display.h"
#include "Figures.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/ResetEngine.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A store of its own at the best quality, the scenes registered, and the scene loaded after `warmUp`
// simulated seconds of fixed-step frames.
class Screen {
public:
    Screen(const std::string& scene, bool windowed, float warmUp) {
        const auto folder =
            std::filesystem::temp_directory_path() / ("quillmoor-start-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("QUILLMOOR_DATA_DIR", folder.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::ResetEngine();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        Global::PlayerPrefsManager::SetQuality(2);
        Global::StaticInformation::SetQuality(2);
        scenes::RegisterScenes();
        engine::AppOptions options;
        options.headless = !windowed;
        options.width = kWidth;
        options.height = kHeight;
        // Xvfb's window never has the focus: noted, it would pause the match.
        options.noteAway = false;
        app = std::make_unique<engine::App>(options);
        app->loop().Reset();
        engine::Random::InitState(5);
        Global::StaticInformation::difficulty = 1;
        gm = engine::SceneManager::LoadSceneImmediately(scene).FindObjectOfType<PlayScene::GameManager>();
        for (int i = 0; i < static_cast<int>(warmUp / engine::Time::fixedDeltaTime); ++i) Step();
    }
    ~Screen() { engine::SceneManager::Reset(); }

    void Step() { app->Frame(engine::Time::fixedDeltaTime); }
    int pieces() const {
        int n = 0;
        for (auto* group : gm->allianceGroups) n += static_cast<int>(group->GetAllPieces().size());
        return n;
    }
    // Every group down to `perGroup` pieces, the fallen cleared away.
    void KeepPerGroup(size_t perGroup) {
        for (auto* group : gm->allianceGroups) {
            const auto pieces = group->GetAllPieces();
            for (size_t k = perGroup; k < pieces.size(); ++k) pieces[k]->TakeDamage(1e6f, nullptr);
        }
        for (int i = 0; i < 60; ++i) Step();
    }

    std::unique_ptr<engine::App> app;
    PlayScene::GameManager* gm = nullptr;
};

// The backdrop's fixed step once it has settled, next to a Map0 match's with as many pieces.
void BM_BackdropFixedStep(benchmark::State& state) {
    Screen backdrop("Start", false, 60.0f);
    double backdropSeconds = 0.0;
    int steps = 0, pieces = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        backdrop.Step();
        backdropSeconds += Seconds(t0);
        pieces += backdrop.pieces();
        ++steps;
    }
    const int meanPieces = pieces / steps;
    // Map0's six colours at two pieces each: the number the backdrop's refills keep it near.
    Screen match("Map0", false, 5.0f);
    match.KeepPerGroup(2);
    double matchSeconds = 0.0;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        match.Step();
        matchSeconds += Seconds(t0);
    }
    state.counters["backdrop_pieces"] = meanPieces;
    state.counters["backdrop_step_us"] = 1e6 * backdropSeconds / steps;
    state.counters["match_pieces"] = match.pieces();
    state.counters["match_step_us"] = 1e6 * matchSeconds / steps;
    bench::Figure("backdrop_fixed_step_vs_its_0.02s", backdropSeconds / steps / engine::Time::fixedDeltaTime,
                  "<=", 0.05);
    bench::Figure("backdrop_step_vs_map0_step_at_its_pieces", backdropSeconds / matchSeconds, "<=", 1.5);
}
BENCHMARK(BM_BackdropFixedStep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Whole windowed frames, rendered and finished, of the start screen and of a Map0 match ten seconds in.
void FrameAgainstMatch() {
    constexpr int kRounds = 7, kFrames = 10;
    auto timeFrames = [](Screen& s) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            s.app->Frame(engine::App::kHeadlessFrame);
            glFinish();
        }
        return Seconds(t0) / kFrames;
    };
    std::vector<double> ratios;
    double startMs = 0.0, matchMs = 0.0;
    int startPieces = 0, matchPieces = 0;
    for (int round = 0; round < kRounds; ++round) {
        double startFrame, matchFrame;
        {
            Screen start("Start", true, 10.0f);
            startFrame = timeFrames(start);
            startPieces = start.pieces();
        }
        {
            Screen match("Map0", true, 10.0f);
            matchFrame = timeFrames(match);
            matchPieces = match.pieces();
        }
        ratios.push_back(startFrame / matchFrame);
        startMs += 1e3 * startFrame / kRounds;
        matchMs += 1e3 * matchFrame / kRounds;
    }
    std::printf("frame at %dx%d, quality 2: start screen %.2f ms (%d pieces), Map0 match %.2f ms (%d pieces)\n", kWidth,
                kHeight, startMs, startPieces, matchMs, matchPieces);
    bench::Figure("start_frame_vs_map0_frame", bench::Median(ratios), "<=", 1.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::string why; !bench::HasDisplay(why)) {
        std::fprintf(stderr, "start_bench: no display (%s); the frame comparison is skipped\n", why.c_str());
        return 0;
    }
    FrameAgainstMatch();
    return 0;
}
