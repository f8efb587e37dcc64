// The game's own cost next to the navigation it stands on: one fixed step of a full Map0 match (every
// colour played by its bots, every piece walking and fighting) against a bare crowd of the same number of
// agents, as a ratio measured in one run; and how fast a whole headless match plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "NavScenario.h"
#include "app/Autoplay.h"
#include "app/HeadlessMatch.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/ResetEngine.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

void Prepare() {
    static const bool once = [] {
        const auto folder = std::filesystem::temp_directory_path() / "quillmoor-bench";
        std::filesystem::create_directories(folder);
        ::setenv("QUILLMOOR_DATA_DIR", folder.c_str(), 1);
        return true;
    }();
    (void)once;
    engine::ResetEngine();
    Global::PlayerPrefsManager::Reset();
    Global::StaticInformation::Reset();
    scenes::RegisterScenes();
}

// A Map0 match filled up to `pieces`, every colour on autoplay; frames of one fixed step each.
class FullMatch {
public:
    explicit FullMatch(int pieces) {
        Prepare();
        engine::AppOptions options;
        _app = std::make_unique<engine::App>(options);
        _app->loop().Reset();
        engine::Random::InitState(5);
        Global::StaticInformation::difficulty = 1;
        auto& scene = engine::SceneManager::LoadSceneImmediately("Map0");
        _gm = scene.FindObjectOfType<PlayScene::GameManager>();
        scene.CreateGameObject("Autoplay")->AddComponent<app::Autoplay>()->gM = _gm;
        Frame();
        const int perGroup = pieces / static_cast<int>(_gm->allianceGroups.size());
        for (auto* group : _gm->allianceGroups)
            while (static_cast<int>(group->GetAllPieces().size()) < perGroup) group->SpawnPiece(-1.0f);
        // Let the bots send everyone off before measuring.
        for (int i = 0; i < 200; ++i) Frame();
    }
    void Frame() { _app->Frame(engine::Time::fixedDeltaTime); }
    double navSeconds() const { return _gm->scene().System<engine::NavWorld>().stepSeconds(); }
    const engine::PhaseTimes& times() const { return _app->loop().totalTimes(); }
    int pieces() const {
        int n = 0;
        for (auto* group : _gm->allianceGroups) n += static_cast<int>(group->GetAllPieces().size());
        return n;
    }

private:
    std::unique_ptr<engine::App> _app;
    PlayScene::GameManager* _gm = nullptr;
};

void BM_MatchStepAgainstNavigation(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    FullMatch match(agents);
    bench::NavScenario crowd(agents);
    double matchSeconds = 0.0, navSeconds = 0.0;
    const double matchNavBefore = match.navSeconds();
    const engine::PhaseTimes timesBefore = match.times();
    int minPieces = agents, steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        match.Frame();
        auto t1 = Clock::now();
        crowd.Step();
        auto t2 = Clock::now();
        matchSeconds += std::chrono::duration<double>(t1 - t0).count();
        navSeconds += std::chrono::duration<double>(t2 - t1).count();
        minPieces = std::min(minPieces, match.pieces());
        ++steps;
    }
    // The match's crowd fights in clusters, so its own navigation costs more than the even bare crowd's;
    // the game's logic is what the match step spends beyond its own navigation.
    const double matchNav = match.navSeconds() - matchNavBefore;
    state.counters["match_us"] = 1e6 * matchSeconds / steps;
    state.counters["nav_us"] = 1e6 * navSeconds / steps;
    state.counters["match_nav_us"] = 1e6 * matchNav / steps;
    state.counters["ratio"] = matchSeconds / navSeconds;
    state.counters["logic_per_own_nav"] = (matchSeconds - matchNav) / matchNav;
    state.counters["pieces_min"] = minPieces;
    // Where the match step's time goes, phase by phase.
    engine::PhaseTimes spent = match.times();
    spent -= timesBefore;
    for (const auto& [name, seconds] : engine::PhaseTimes::Phases())
        state.counters[std::string("phase_") + name + "_us"] = 1e6 * spent.*seconds / steps;
}
BENCHMARK(BM_MatchStepAgainstNavigation)->Arg(250)->Arg(1000)->Iterations(1500)->Unit(benchmark::kMicrosecond);

void BM_WholeHeadlessMatch(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        Prepare();
        app::HeadlessMatchOptions options;
        options.seed = 1;
        options.difficulty = static_cast<int>(state.range(0));
        options.autoplay = true;
        const auto t0 = Clock::now();
        const auto report = app::RunHeadlessMatch(options);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        simulated += report["seconds"].get<double>();
    }
    state.counters["sim_seconds_per_wall_second"] = simulated / wall;
}
BENCHMARK(BM_WholeHeadlessMatch)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
