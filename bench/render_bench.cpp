// What the GL renderer costs under a real window (Xvfb's software GL in CI), side by side in one run:
//   - a Map0 frame at 1280x720 against a bare clear-and-swap frame in the same window, at quality 2 and 0
//     (rounds interleaved, the median of their ratios);
//   - start to the first presented frame, and the peak memory of a windowed match, against a bare SDL
//     window with a GL context: each a fresh process of this program, game and bare in turn;
//   - draw calls and triangles with 60 and with 250 pieces (instancing keeps the calls flat).
// Skipped without a display. `render_bench --profile QUALITY [FRAMES]` runs only the match's frames at one
// level against bare ones and prints where a frame's time goes, for a profiler to watch.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Display.h"
#include "Figures.h"
#include "engine/core/PhaseTimes.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ResetEngine.h"
#include "engine/render/GlRenderer.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMatchPieces = 60;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// CPU seconds this thread has run.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void UseBenchFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "quillmoor-bench";
    std::filesystem::create_directories(folder);
    ::setenv("QUILLMOOR_DATA_DIR", folder.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void Prepare() {
    engine::ResetEngine();
    Global::PlayerPrefsManager::Reset();
    Global::StaticInformation::Reset();
    scenes::RegisterScenes();
}

std::unique_ptr<engine::App> OpenWindow(std::function<void()> whileOpening = {}) {
    engine::AppOptions options;
    options.headless = false;
    options.width = kWidth;
    options.height = kHeight;
    options.whileOpening = std::move(whileOpening);
    // Xvfb's window never has the focus: noted, it would pause the match, and the frames measured would
    // be held ones.
    options.noteAway = false;
    return std::make_unique<engine::App>(options);
}

// A windowed Map0 match, every colour played by its bots.
class WindowedMatch {
public:
    explicit WindowedMatch(int quality) {
        Prepare();
        Global::StaticInformation::SetQuality(quality);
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

// The cheapest frame a window can show: clear, swap, wait for the GPU.
void BareFrame(SDL_Window* window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.12f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
}

// Peak resident memory of this process so far, in KiB.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// --- The child processes: one start each, timed by the parent up to the "presented" line. ---

constexpr int kChildFrames = 120;

int GameChild(int quality) {
    engine::HttpClient::GlobalInit();
    UseBenchFolder();
    Prepare();
    Global::StaticInformation::SetQuality(quality);
    // As the game starts: the scene is built while the window opens.
    auto app = OpenWindow([] {
        engine::Random::InitState(1);
        engine::SceneManager::LoadSceneImmediately("Map0");
    });
    app->Frame(engine::App::kHeadlessFrame);
    glFinish();
    std::printf("presented\n");
    std::fflush(stdout);
    for (int i = 1; i < kChildFrames; ++i) app->Frame(engine::App::kHeadlessFrame);
    std::printf("peak %ld\n", PeakKiB());
    return 0;
}

int BareChild() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_SetSwapInterval(0);
    BareFrame(window);
    std::printf("presented\n");
    std::fflush(stdout);
    for (int i = 1; i < kChildFrames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        BareFrame(window);
    }
    std::printf("peak %ld\n", PeakKiB());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct ChildRun {
    double firstFrameSeconds = 0.0;
    long peakKiB = 0;
};

// Runs this program again as a child and times it from the spawn to its first presented frame.
ChildRun Spawn(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildRun run;
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        return {};
    }
    FILE* in = fdopen(out[0], "r");
    char line[128];
    while (std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, "presented", 9) == 0)
            run.firstFrameSeconds = Seconds(t0);
        else if (std::strncmp(line, "peak ", 5) == 0)
            run.peakKiB = std::atol(line + 5);
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

void StartAndFootprint() {
    constexpr int kPairs = 3;
    for (int quality : {0, 2}) {
        std::vector<double> timeRatios, memoryRatios;
        double gameMs = 0.0, bareMs = 0.0, gameMiB = 0.0, bareMiB = 0.0;
        for (int i = 0; i < kPairs; ++i) {
            const ChildRun game = Spawn({"--child", "game", std::to_string(quality)});
            const ChildRun bare = Spawn({"--child", "bare"});
            if (game.firstFrameSeconds <= 0.0 || bare.firstFrameSeconds <= 0.0) {
                std::printf("render_bench: a start did not present a frame; skipped\n");
                return;
            }
            timeRatios.push_back(game.firstFrameSeconds / bare.firstFrameSeconds);
            memoryRatios.push_back(static_cast<double>(game.peakKiB) / static_cast<double>(bare.peakKiB));
            gameMs += 1e3 * game.firstFrameSeconds / kPairs;
            bareMs += 1e3 * bare.firstFrameSeconds / kPairs;
            gameMiB += game.peakKiB / 1024.0 / kPairs;
            bareMiB += bare.peakKiB / 1024.0 / kPairs;
        }
        std::printf("start at quality %d: first frame %.0f ms (bare %.0f ms), peak %.0f MiB (bare %.0f MiB)\n", quality,
                    gameMs, bareMs, gameMiB, bareMiB);
        const std::string q = "_q" + std::to_string(quality);
        bench::Figure("first_frame_vs_bare_window" + q, bench::Median(timeRatios), "<=", 1.5);
        bench::Figure("peak_memory_vs_bare_window" + q, bench::Median(memoryRatios), "<=", 1.5);
    }
}

// --- In this process: frames of a match against bare frames in the same window. ---

void FrameAgainstBare() {
    constexpr int kRounds = 7, kFrames = 8;
    struct Level {
        int quality;
        double goal;
        std::vector<double> ratios;
        double matchMs = 0.0;
    };
    std::vector<Level> levels{{2, 6.0, {}}, {0, 3.0, {}}};
    WindowedMatch match(2);
    double bareMs = 0.0;
    auto timeFrames = [&](const std::function<void()>& frame) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            frame();
            glFinish();
        }
        return Seconds(t0) / kFrames;
    };
    for (int round = 0; round < kRounds; ++round) {
        for (Level& level : levels) {
            Global::StaticInformation::SetQuality(level.quality);
            match.FillTo(kMatchPieces);
            for (int i = 0; i < 3; ++i) match.Frame();  // buffers remade for the level
            const double matchFrame = timeFrames([&] { match.Frame(); });
            const double bareFrame = timeFrames([&] { BareFrame(match.app->window()); });
            level.ratios.push_back(matchFrame / bareFrame);
            level.matchMs += 1e3 * matchFrame / kRounds;
            bareMs += 1e3 * bareFrame / (kRounds * levels.size());
        }
    }
    std::printf("Map0 frame with %d pieces at %dx%d: quality 2 %.1f ms, quality 0 %.1f ms, bare %.1f ms\n",
                match.pieces(), kWidth, kHeight, levels[0].matchMs, levels[1].matchMs, bareMs);
    for (Level& level : levels)
        bench::Figure("map0_frame_vs_bare_frame_q" + std::to_string(level.quality), bench::Median(level.ratios),
                      "<=", level.goal);
}

void BM_DrawCallsAgainstPieces(benchmark::State& state) {
    WindowedMatch match(2);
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

// Only frames of the match at one level, in blocks against bare frames, for a profiler: the median ratio,
// a frame's wall time (the GPU's wait included), how much of it this thread ran, and its phases.
int ProfileFrames(int quality, int frames) {
    UseBenchFolder();
    WindowedMatch match(quality);
    match.FillTo(kMatchPieces);
    for (int i = 0; i < 3; ++i) match.Frame();
    constexpr int kBlock = 10;
    engine::PhaseTimes sum;
    double matchSeconds = 0.0, busySeconds = 0.0;
    std::vector<double> ratios;
    for (int done = 0; done < frames; done += kBlock) {
        const auto t0 = Clock::now();
        const double busy0 = ThreadSeconds();
        for (int i = 0; i < kBlock; ++i) {
            match.Frame();
            glFinish();
            sum += match.app->loop().lastFrameTimes();
        }
        busySeconds += ThreadSeconds() - busy0;
        const double matchBlock = Seconds(t0);
        matchSeconds += matchBlock;
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) BareFrame(match.app->window());
        ratios.push_back(matchBlock / Seconds(t1));
    }
    const double n = static_cast<double>(ratios.size() * kBlock);
    const engine::RenderStats& stats = match.stats();
    std::printf(
        "quality %d, %d pieces, %d draw calls, %d triangles: %.3f bare frames; frame %.2f ms, this thread busy "
        "%.2f ms;",
        quality, match.pieces(), stats.drawCalls, stats.triangles, bench::Median(ratios), 1e3 * matchSeconds / n,
        1e3 * busySeconds / n);
    for (const auto& [name, field] : engine::PhaseTimes::Phases())
        if (sum.*field > 0.0) std::printf(" %s %.2f", name, 1e3 * sum.*field / n);
    std::printf(" (ms a frame)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "bare") == 0) return BareChild();
        return GameChild(argc >= 4 ? std::atoi(argv[3]) : 2);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--profile") == 0)
        return ProfileFrames(std::atoi(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 300);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (std::string why; !bench::HasDisplay(why)) {
        std::fprintf(stderr, "render_bench: no display (%s); skipped\n", why.c_str());
        return 0;
    }
    UseBenchFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FrameAgainstBare();
    StartAndFootprint();
    return 0;
}
