// The game's own cost next to the navigation it stands on: one fixed step of a full Map0 match (every
// colour played by its bots, every piece walking and fighting) against a bare crowd walking the same agents,
// measured side by side in one run; and how fast whole headless matches play.
//
// The bare crowd is a mirror of the match's: every few steps it takes on the match's agents as they stand
// (positions, velocities, paths, targets, settings, as many crowd slots, on the mesh of the same board), then
// both walk that many steps, the match with its game on top. In those steps the mirror replays, step for
// step, the move requests the match's agents made of their crowd (new targets, resets, dragged path ends,
// for the same agents, to the same points and polygons), so that both sides do the same path searches;
// only the crowd's own arrivals are left to each. So both sides carry the same density, neighbours and
// requests, which the output shows beside the piece counts. The game's part of a step is the match step
// less its own crowd update, requests made from the game's calls included.
//
//   match_bench              every figure, each on a line `figure <name> <value> goal <op> <goal> met|MISSED`
//   match_bench --steps N    only N match steps at each size in --sizes (for a profiler), no figures;
//                            valgrind --tool=callgrind --instr-atstart=no counts just those steps
//   match_bench --sizes 250,1000
//   match_bench --steps N --state   also a digest of every agent's position and velocity after the steps:
//                            a change meant only for speed must leave it as it was
//   match_bench --headless   only the whole headless matches, each seed's time inside and outside its frames
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <valgrind/callgrind.h>

#include "Figures.h"
#include "MirroredCrowd.h"
#include "bots/Autoplay.h"
#include "app/HeadlessMatch.h"
#include "engine/core/Error.h"
#include "engine/core/PhaseTimes.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/ResetEngine.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "mapgen/MapCatalog.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/BoardModel.h"
#include "scenes/SceneRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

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

// A headless Map0 match held at `pieces`, every colour on autoplay; frames of one fixed step each. The
// fallen are replaced between measured steps, so that the crowd stays the size it is compared at: each
// replacement on a free spot near the group's base or one of its outposts in turn, searched further out
// while those are crowded (a base alone holds far fewer than the sizes measured).
class FullMatch {
public:
    explicit FullMatch(int pieces) {
        Prepare();
        // Played for its numbers like a headless match: nobody watches.
        engine::AppServices::SetUnwatched(true);
        engine::AppOptions options;
        _app = std::make_unique<engine::App>(options);
        _app->loop().Reset();
        engine::Random::InitState(5);
        Global::StaticInformation::difficulty = 1;
        auto& scene = engine::SceneManager::LoadSceneImmediately("Map0");
        _gm = scene.FindObjectOfType<PlayScene::GameManager>();
        scene.CreateGameObject("Autoplay")->AddComponent<BotController::Autoplay>()->gM = _gm;
        Frame();
        _perGroup = pieces / static_cast<int>(_gm->allianceGroups.size());
        Refill();
        // Let the bots send everyone off before measuring.
        for (int i = 0; i < 200; ++i) {
            Frame();
            Refill();
        }
    }
    void Frame() { _app->Frame(engine::Time::fixedDeltaTime); }
    void Refill() {
        for (auto* group : _gm->allianceGroups)
            while (static_cast<int>(group->GetAllPieces().size()) < _perGroup)
                group->SpawnPieceAt(FreeSpot(*group), -1.0f);
    }
    const engine::NavWorld& world() const { return _gm->scene().System<engine::NavWorld>(); }
    void LogRequests(std::vector<engine::CrowdRequest>* log) {
        _gm->scene().System<engine::NavWorld>().LogRequests(log);
    }
    const engine::PhaseTimes& times() const { return _app->loop().totalTimes(); }
    int pieces() const {
        int n = 0;
        for (auto* group : _gm->allianceGroups) n += static_cast<int>(group->GetAllPieces().size());
        return n;
    }

private:
    engine::vec3 FreeSpot(const PlayScene::AllianceGroup& group) {
        std::vector<engine::vec3> centres{group.GetBase()->transform().position()};
        for (const PlayScene::Outpost* outpost : _gm->allOutposts)
            if (outpost->outpostAlliance == group.alliance) centres.push_back(outpost->GetPosition());
        const engine::vec3 centre = centres[_nextCentre++ % centres.size()];
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int tries = 0; tries < 4000; ++tries) {
            const float reach = kBaseReach + kReachStep * static_cast<float>(tries / kTriesPerReach);
            const float a = 2.0f * engine::math::kPi * unit(_spots);
            const float d = reach * std::sqrt(unit(_spots));
            const engine::vec3 spot = centre + engine::vec3(d * std::cos(a), 0.0f, d * std::sin(a));
            const auto onMesh = world().SamplePosition(spot, 0.05f);
            if (!onMesh || std::hypot(onMesh->x - spot.x, onMesh->z - spot.z) > 1e-3f) continue;
            if (!group.ClearOfOutposts(spot)) continue;
            bool clear = true;
            for (const auto* other : _gm->allianceGroups) clear = clear && other->ClearOfPieces(spot);
            if (clear) return spot;
        }
        throw engine::Error("match_bench: no room left on the board for another piece");
    }

    static constexpr float kBaseReach = 0.75f;  // the base's own radius
    static constexpr float kReachStep = 0.25f;
    static constexpr int kTriesPerReach = 40;
    std::unique_ptr<engine::App> _app;
    PlayScene::GameManager* _gm = nullptr;
    int _perGroup = 0;
    size_t _nextCentre = 0;
    std::minstd_rand _spots{7};
};

struct StepFigures {
    int size = 0;
    double matchSeconds = 0.0;  // per step, median over rounds
    double crowdSeconds = 0.0;
    double ownNavSeconds = 0.0;  // the match's own crowd update within its step
    double ratio = 0.0;          // median over rounds of the rounds' ratios to the bare crowd
    double ownRatio = 0.0;       // the same, to the match's own crowd update
    double matchPieces = 0.0;    // mean over the measured steps, as each step starts
    double crowdAgents = 0.0;
    double matchNeighbours = 0.0;  // per agent, as each crowd update found them; mean over the measured steps
    double crowdNeighbours = 0.0;
    double matchRequests = 0.0;  // move requests per step, made by the match's agents and replayed by the mirror
    double crowdRequests = 0.0;
    double targets = 0.0, resets = 0.0, drags = 0.0;  // the match's, per step, by kind
    double replaySeconds = 0.0;                       // per step, the mirror's replays within its steps
    engine::PhaseTimes phases;                        // summed over the measured steps
    double gameSeconds = 0.0;  // per step, everything but the match's own crowd update; median over rounds
    int steps = 0;
};

// The walkable triangles the Map0 board gives its navigation, built as the match builds them.
bench::MirroredCrowd Map0Crowd() {
    for (const PlayScene::MapInfo& map : scenes::Maps()) {
        if (map.scene != "Map0") continue;
        const auto cut = art::CutBoard(scenes::BoardModel::Outline(map), map.bases, scenes::BoardModel::kBaseClearance);
        const std::vector<int> indices(cut.whole->indices.begin(), cut.whole->indices.end());
        return bench::MirroredCrowd(cut.whole->positions, indices);
    }
    throw engine::Error("match_bench: no Map0 in the map catalogue");
}

// Rounds of match steps and crowd steps in turn, so that both sides see the same machine; within a round,
// blocks of steps from one mirrored state.
StepFigures MeasureSteps(int size, int rounds) {
    constexpr int kBlock = 10;
    FullMatch match(size);
    bench::MirroredCrowd crowd = Map0Crowd();
    const engine::NavMesh& ours = *match.world().navMesh();
    const engine::NavMesh& theirs = *crowd.world().navMesh();
    if (ours.polygonCount() != theirs.polygonCount() || ours.boundsMin() != theirs.boundsMin() ||
        ours.boundsMax() != theirs.boundsMax())
        throw engine::Error("match_bench: the mirrored crowd's mesh is not the match's");
    const int steps = std::max(30, 40000 / size) / kBlock * kBlock;
    std::vector<double> matchRounds, crowdRounds, navRounds, gameRounds, ratios, ownRatios;
    double piecesSum = 0.0, agentsSum = 0.0, matchNeis = 0.0, crowdNeis = 0.0, matchAsked = 0.0, crowdAsked = 0.0;
    // The requests of each step of a block; a refill's count with the step before the one that takes them up.
    std::vector<std::vector<engine::CrowdRequest>> asked(kBlock);
    StepFigures f;
    for (int r = 0; r < rounds; ++r) {
        double m = 0.0, n = 0.0;
        const engine::PhaseTimes before = match.times();
        for (int done = 0; done < steps; done += kBlock) {
            crowd.Mirror(match.world());
            for (int i = 0; i < kBlock; ++i) {
                piecesSum += match.pieces();
                asked[i].clear();
                match.LogRequests(&asked[i]);
                const auto t0 = Clock::now();
                match.Frame();
                m += Since(t0);
                matchNeis += bench::MeanNeighbours(match.world());
                match.Refill();
                match.LogRequests(nullptr);
                matchAsked += static_cast<double>(asked[i].size());
                for (const engine::CrowdRequest& q : asked[i])
                    (q.kind == engine::CrowdRequest::Kind::Target  ? f.targets
                     : q.kind == engine::CrowdRequest::Kind::Reset ? f.resets
                                                                   : f.drags) += 1.0;
            }
            for (int i = 0; i < kBlock; ++i) {
                agentsSum += static_cast<double>(crowd.world().agents().size());
                const auto t0 = Clock::now();
                crowdAsked += crowd.Replay(asked[i]);
                f.replaySeconds += Since(t0);
                crowd.Step();
                n += Since(t0);
                crowdNeis += bench::MeanNeighbours(crowd.world());
            }
        }
        engine::PhaseTimes spent = match.times();
        spent -= before;
        f.phases += spent;
        matchRounds.push_back(m / steps);
        crowdRounds.push_back(n / steps);
        navRounds.push_back(spent.navigation / steps);
        gameRounds.push_back((m - spent.navigation) / steps);
        ratios.push_back(m / n);
        ownRatios.push_back(m / spent.navigation);
    }
    f.size = size;
    f.steps = steps * rounds;
    f.matchSeconds = bench::Median(matchRounds);
    f.crowdSeconds = bench::Median(crowdRounds);
    f.ownNavSeconds = bench::Median(navRounds);
    f.gameSeconds = bench::Median(gameRounds);
    f.ratio = bench::Median(ratios);
    f.ownRatio = bench::Median(ownRatios);
    f.matchPieces = piecesSum / f.steps;
    f.crowdAgents = agentsSum / f.steps;
    f.matchNeighbours = matchNeis / f.steps;
    f.crowdNeighbours = crowdNeis / f.steps;
    f.matchRequests = matchAsked / f.steps;
    f.crowdRequests = crowdAsked / f.steps;
    f.targets /= f.steps;
    f.resets /= f.steps;
    f.drags /= f.steps;
    f.replaySeconds /= f.steps;
    return f;
}

void PrintPhases(const StepFigures& f) {
    std::printf("  per fixed step at %d, by phase:", f.size);
    for (const auto& [name, seconds] : engine::PhaseTimes::Phases())
        if (f.phases.*seconds > 0.0) std::printf(" %s %.1f us", name, 1e6 * (f.phases.*seconds) / f.steps);
    std::printf("\n");
}

// Simulated seconds per wall second of whole autoplayed Map0 matches, one per seed; `detail` also prints
// where each match's time went. All in one process, unlike `quillmoor --headless`: what a program makes
// once and keeps (the match's shared pictures and materials, a board's walkable mesh, the hulls of
// colliders) only the first seed pays for, and none pays for starting the program.
std::vector<double> HeadlessSpeeds(int seeds, bool detail) {
    std::vector<double> speeds;
    for (int seed = 1; seed <= seeds; ++seed) {
        Prepare();
        app::HeadlessMatchOptions options;
        options.seed = static_cast<uint64_t>(seed);
        options.autoplay = true;
        options.timing = detail;
        const auto t0 = Clock::now();
        const auto report = app::RunHeadlessMatch(options);
        const double wall = Since(t0);
        speeds.push_back(report["seconds"].get<double>() / wall);
        if (detail) {
            const auto& timing = report["timing"];
            const double frames = timing["seconds"]["total"].get<double>();
            std::printf("seed %d: %.1f s simulated in %.3f s, %.0fx; frames %.3f s, outside them %.3f s;", seed,
                        report["seconds"].get<double>(), wall, speeds.back(), frames, wall - frames);
            for (const auto& [name, seconds] : timing["seconds"].items())
                if (name != "total") std::printf(" %s %.3f", name.c_str(), seconds.get<double>());
            std::printf("\n");
        }
    }
    return speeds;
}

// FNV-1a over the bits of every agent's position and velocity, in joining order.
uint64_t StateDigest(const engine::NavWorld& world) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (const engine::NavAgent* a : world.agents()) {
        const engine::vec3 p = a->transform().position();
        const engine::vec3 v = a->velocity();
        for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) mix(f);
    }
    return h;
}

std::vector<int> ParseSizes(const std::string& list) {
    std::vector<int> sizes;
    size_t at = 0;
    while (at < list.size()) {
        const size_t comma = std::min(list.find(',', at), list.size());
        sizes.push_back(std::stoi(list.substr(at, comma - at)));
        at = comma + 1;
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes{250, 1000, 2000};
    int profileSteps = 0;
    bool state = false;
    bool headlessOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sizes" && i + 1 < argc)
            sizes = ParseSizes(argv[++i]);
        else if (a == "--steps" && i + 1 < argc)
            profileSteps = std::atoi(argv[++i]);
        else if (a == "--state")
            state = true;
        else if (a == "--headless")
            headlessOnly = true;
    }
    if (profileSteps > 0) {
        for (int size : sizes) {
            FullMatch match(size);
            const auto t0 = Clock::now();
            // Under callgrind (--instr-atstart=no), only these steps are counted, their refills not.
            CALLGRIND_START_INSTRUMENTATION;
            for (int i = 0; i < profileSteps; ++i) {
                match.Frame();
                CALLGRIND_TOGGLE_COLLECT;
                match.Refill();
                CALLGRIND_TOGGLE_COLLECT;
            }
            CALLGRIND_STOP_INSTRUMENTATION;
            std::printf("%d pieces: %d steps in %.3f s\n", size, profileSteps, Since(t0));
            if (state)
                std::printf("  state after the steps: %016llx over %zu agents\n",
                            static_cast<unsigned long long>(StateDigest(match.world())), match.world().agents().size());
        }
        return 0;
    }

    std::vector<StepFigures> all;
    for (int size : headlessOnly ? std::vector<int>{} : sizes) {
        const StepFigures f = MeasureSteps(size, 7);
        all.push_back(f);
        std::printf(
            "match step at %d: %.1f us for %.1f pieces (%.2f neighbours each), its own crowd update %.1f us; "
            "mirrored crowd %.1f us for %.1f agents (%.2f neighbours each)\n",
            size, 1e6 * f.matchSeconds, f.matchPieces, f.matchNeighbours, 1e6 * f.ownNavSeconds, 1e6 * f.crowdSeconds,
            f.crowdAgents, f.crowdNeighbours);
        std::printf(
            "  the mirror replays the match's move requests: per step %.1f by the match's agents (%.1f new targets, "
            "%.1f resets, %.1f dragged path ends), %.1f replayed by the mirror%s, in %.1f us of its step\n",
            f.matchRequests, f.targets, f.resets, f.drags, f.crowdRequests,
            f.matchRequests == f.crowdRequests ? "" : " (the rest for pieces that joined after its copy)",
            1e6 * f.replaySeconds);
        PrintPhases(f);
        bench::Figure("match_step_vs_crowd_" + std::to_string(size), f.ratio, "<=", 1.25);
        // The match's own crowd update walks the same agents as the mirror: the two should agree, and a
        // gap between them is the measurement's, not the game's.
        std::printf("  match step against its own crowd update: %.3f\n", f.ownRatio);
    }
    // The game's part of the step (all but its own crowd update) against the crowd size: 1 is linear.
    if (all.size() >= 2) {
        const StepFigures& a = all[all.size() - 2];
        const StepFigures& b = all.back();
        const double slope = std::log(std::max(b.gameSeconds, 1e-9) / std::max(a.gameSeconds, 1e-9)) /
                             std::log(b.matchPieces / a.matchPieces);
        // Its agents' requests (dragged path ends above all) run in the game's calls, only the searches they
        // start in the crowd update: what the mirror's replays of them cost is shown, not taken off.
        std::printf(
            "game's part of the step: %.1f us at %d, %.1f us at %d (its agents' move requests in it, as the "
            "mirror's replays cost: %.1f us, %.1f us)\n",
            1e6 * a.gameSeconds, a.size, 1e6 * b.gameSeconds, b.size, 1e6 * a.replaySeconds, 1e6 * b.replaySeconds);
        bench::Figure("match_game_part_slope_" + std::to_string(a.size) + "_" + std::to_string(b.size), slope,
                      "<=", 1.15);
    }

    const std::vector<double> speeds = HeadlessSpeeds(8, headlessOnly);
    std::printf("headless autoplay, Map0 seeds 1-8: %.0f to %.0f times real time\n",
                *std::min_element(speeds.begin(), speeds.end()), *std::max_element(speeds.begin(), speeds.end()));
    bench::Figure("headless_autoplay_speed", bench::Median(speeds), ">=", 800.0);
    return 0;
}
