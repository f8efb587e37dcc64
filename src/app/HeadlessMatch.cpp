#include "app/HeadlessMatch.h"

#include "app/Autoplay.h"
#include "app/MatchRecorder.h"
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace app {
namespace {

const char* ResultName(MatchRecorder::Result r) {
    switch (r) {
        case MatchRecorder::Result::Win:
            return "win";
        case MatchRecorder::Result::Loss:
            return "loss";
        default:
            return "undecided";
    }
}

nlohmann::json Report(const HeadlessMatchOptions& options, const MatchRecorder& recorder) {
    const auto& gm = *recorder.gM;
    nlohmann::json report;
    report["scene"] = options.scene;
    report["seed"] = options.seed;
    report["difficulty"] = options.difficulty;
    report["player"] = PlayScene::AllianceName(gm.playerAlliance);
    report["seconds"] = engine::Time::time();
    report["result"] = ResultName(recorder.result());
    report["coins"] = Global::PlayerPrefsManager::GetCoins();
    auto& alliances = report["alliances"] = nlohmann::json::array();
    for (const auto& colour : recorder.colours()) {
        const auto* group = gm.GetGroup(colour.alliance);
        int owned = 0;
        for (const auto* outpost : gm.allOutposts)
            if (outpost->outpostAlliance == colour.alliance) ++owned;
        nlohmann::json entry;
        entry["alliance"] = PlayScene::AllianceName(colour.alliance);
        entry["pieces"] = group ? group->GetAllPieces().size() : 0;
        entry["spawned"] = colour.spawned;
        entry["outposts"] = owned;
        entry["eliminatedAt"] = colour.eliminatedAt ? nlohmann::json(*colour.eliminatedAt) : nlohmann::json(nullptr);
        alliances.push_back(entry);
    }
    auto& outposts = report["outposts"] = nlohmann::json::array();
    for (const auto* outpost : gm.allOutposts) {
        const auto p = outpost->transform().position();
        outposts.push_back({{"x", p.x}, {"z", p.z}, {"owner", PlayScene::AllianceName(outpost->outpostAlliance)}});
    }
    return report;
}

// The engine back at x1 and running when the match is over, whatever it was left at, and the run's
// starting speed as it was.
struct PaceReset {
    const float matchSpeed = Global::StaticInformation::matchSpeed;
    ~PaceReset() {
        engine::SimulationPace::Reset();
        Global::StaticInformation::matchSpeed = matchSpeed;
    }
};

// Nobody watches for the length of the match.
struct Unwatched {
    const bool before = engine::AppServices::unwatched();
    explicit Unwatched(bool unwatched) { engine::AppServices::SetUnwatched(unwatched); }
    ~Unwatched() { engine::AppServices::SetUnwatched(before); }
};

}  // namespace

nlohmann::json RunHeadlessMatch(const HeadlessMatchOptions& options) {
    const Unwatched unwatched(!options.looks);
    const PaceReset paceReset;
    engine::AppOptions appOptions;
    appOptions.headless = true;
    engine::App app(appOptions);
    app.loop().Reset();
    engine::SeedRandomSources(options.seed);
    Global::StaticInformation::playerColor = options.color;
    Global::StaticInformation::difficulty = options.difficulty;
    Global::StaticInformation::matchSpeed = options.speed;
    engine::SimulationPace::Reset();
    engine::SimulationPace::SetSpeed(options.speed);

    engine::Scene& scene = engine::SceneManager::LoadSceneImmediately(options.scene);
    auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
    if (!gm) throw engine::Error("scene " + options.scene + " holds no match");
    auto* watcher = scene.CreateGameObject("Match recorder");
    if (options.autoplay) watcher->AddComponent<Autoplay>()->gM = gm;
    auto* recorder = watcher->AddComponent<MatchRecorder>();
    recorder->gM = gm;
    gm->events.Listen(*recorder);

    const int64_t frames = static_cast<int64_t>(options.seconds / engine::App::kHeadlessFrame + 0.5f);
    const auto over = [&] {
        return recorder->result() != MatchRecorder::Result::Undecided || app.loop().simulatedFrames() >= frames;
    };
    while (!over()) {
        if (options.beforeFrame) options.beforeFrame(app.loop().simulatedFrames());
        app.Frame(engine::App::kHeadlessFrame, over);
        if (over()) break;
        if (engine::SceneManager::GetActiveScene() != &scene) throw engine::Error("the match left its scene");
    }
    nlohmann::json report = Report(options, *recorder);
    if (options.timing) report["timing"] = app.loop().totalTimes().ToJson();
    return report;
}

}  // namespace app
