// The start screen's frames while the news fetch hangs, against the same screen with nothing to fetch:
// mean and worst frame, measured in one run. The notes server on 127.0.0.1 holds its answer back for as
// long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "news/MyFirestore.h"
#include "notes_server/NotesServer.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh store, so that a fetch is due, and the "Start" scene loaded with or without a notes server.
class StartScreen {
public:
    explicit StartScreen(const notes::NotesServer* server) {
        const auto folder =
            std::filesystem::temp_directory_path() / ("quillmoor-news-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("QUILLMOOR_DATA_DIR", folder.c_str(), 1);
        if (server)
            ::setenv("QUILLMOOR_NEWS_URL", server->Url().c_str(), 1);
        else
            ::unsetenv("QUILLMOOR_NEWS_URL");
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
        _app = std::make_unique<engine::App>(engine::AppOptions{});
        _app->loop().Reset();
        _scene = &engine::SceneManager::LoadSceneImmediately("Start");
        Frame();
    }
    ~StartScreen() { engine::SceneManager::Reset(); }

    // One frame's wall time in microseconds.
    double Frame() {
        const auto t0 = Clock::now();
        _app->RunFrames(1);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    bool fetching() const {
        auto* feed = _scene->FindObjectOfType<Firestore::MyFirestore>();
        return feed && feed->fetching();
    }

private:
    std::unique_ptr<engine::App> _app;
    engine::Scene* _scene = nullptr;
};

struct Frames {
    double total = 0.0, worst = 0.0;
    int count = 0;
    void Add(double us) {
        total += us;
        worst = std::max(worst, us);
        ++count;
    }
    double mean() const { return count ? total / count : 0.0; }
};

void BM_StartFramesWhileTheNewsFetchHangs(benchmark::State& state) {
    notes::NotesServer server([](const notes::NotesServer::Request&, notes::NotesServer::Connection& c) {
        while (c.Pause(10)) {}
    });
    const int block = 200;
    Frames idle, hanging;
    int pendingFrames = 0;
    for (auto _ : state) {
        {
            StartScreen screen(nullptr);
            for (int i = 0; i < block; ++i) idle.Add(screen.Frame());
        }
        StartScreen screen(&server);
        // The request is out and held (or queued behind the one held before): every frame below runs
        // while it hangs.
        while (server.requestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!screen.fetching()) state.SkipWithError("the fetch did not start");
        for (int i = 0; i < block; ++i) {
            hanging.Add(screen.Frame());
            pendingFrames += screen.fetching();
        }
    }
    state.counters["idle_mean_us"] = idle.mean();
    state.counters["idle_worst_us"] = idle.worst;
    state.counters["hanging_mean_us"] = hanging.mean();
    state.counters["hanging_worst_us"] = hanging.worst;
    state.counters["mean_ratio"] = hanging.mean() / idle.mean();
    state.counters["frames_while_pending"] = pendingFrames;
}
BENCHMARK(BM_StartFramesWhileTheNewsFetchHangs)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
