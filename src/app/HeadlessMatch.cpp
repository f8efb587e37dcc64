/*
 * Runs one match without a window, frame by frame, and turns the state it ends in into a JSON
 * report. RunHeadlessMatch settles the options first, then the process-wide settings (random
 * seeds, player colour, difficulty, speed, replay mode), and only then loads the scene, so that
 * the scene is built under them. A recorder component listens to the match manager and tells the
 * frame loop when to stop; Report then reads the same manager, recorder and tally. Small guard
 * objects put several of those settings back on every way out, exceptions included.
 */
#include "app/HeadlessMatch.h"

#include "bots/Autoplay.h"
#include "app/MatchRecorder.h"
#include "control/MatchReplay.h"
#include "control/ReplaySession.h"
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MatchTally.h"
#include "match/Outpost.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/Replay.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace app {
namespace {

const char* ResultName(MatchRecorder::Result r) {
    switch (r) {
        case MatchRecorder::Result::Win:
            return "win";
        case MatchRecorder::Result::Loss:
            return "loss";
        // Undecided is what remains when the frames ran out before the manager decided the match.
        default:
            return "undecided";
    }
}

// Follows the recorder's references into the live scene, so it has to run while that scene still
// exists.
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
    for (const auto alliance : recorder.colours()) {
        const auto* group = gm.GetGroup(alliance);
        const auto& figures = recorder.tally->Of(alliance);
        int owned = 0;
        for (const auto* outpost : gm.allOutposts)
            if (outpost->outpostAlliance == alliance) ++owned;
        nlohmann::json entry;
        entry["alliance"] = PlayScene::AllianceName(alliance);
        // A colour without a group counts 0 pieces, where following the null pointer would crash.
        entry["pieces"] = group ? group->GetAllPieces().size() : 0;
        entry["spawned"] = figures.spawned;
        entry["outposts"] = owned;
        // An empty eliminatedAt becomes an explicit null, so each entry has the same keys.
        entry["eliminatedAt"] = figures.eliminatedAt ? nlohmann::json(*figures.eliminatedAt) : nlohmann::json(nullptr);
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
    // Read at construction, so the guard must exist before matchSpeed takes the option's value.
    const float matchSpeed = Global::StaticInformation::matchSpeed;
    ~PaceReset() {
        engine::SimulationPace::Reset();
        Global::StaticInformation::matchSpeed = matchSpeed;
    }
};

// Nobody watches for the length of the match.
struct Unwatched {
    // Member initialisers run before the constructor's body, so this still sees the flag as it was
    // before SetUnwatched.
    const bool before = engine::AppServices::unwatched();
    explicit Unwatched(bool unwatched) { engine::AppServices::SetUnwatched(unwatched); }
    ~Unwatched() { engine::AppServices::SetUnwatched(before); }
};

// The options a replay plays with: its own match, handled as it was.
HeadlessMatchOptions Effective(HeadlessMatchOptions options) {
    if (const auto& r = options.replay) {
        options.scene = r->scene;
        options.seed = r->seed;
        options.difficulty = r->difficulty;
        options.color = r->color;
        options.autoplay = r->autoplay;
        options.looks = r->watched;
        options.record = false;
        // Dropped before the test below, which would otherwise switch looks on for a replay that
        // was recorded unwatched.
        options.input = {};
    }
    if (options.input) options.looks = true;
    return options;
}

// The player's own store and settings back once a replay's match is over, however it ends.
struct Watching {
    const bool on;
    ~Watching() {
        if (on) Controller::ReplaySession::End();
    }
};

// Matches record their replays for the length of one.
struct Recording {
    const bool before = Controller::ReplaySession::recordMatches;
    explicit Recording(bool on) { Controller::ReplaySession::recordMatches = on; }
    ~Recording() { Controller::ReplaySession::recordMatches = before; }
};

}  // namespace

nlohmann::json RunHeadlessMatch(const HeadlessMatchOptions& given) {
    const HeadlessMatchOptions options = Effective(given);
    // This guard and the next are declared ahead of the App and so destroyed after it: their
    // settings return only once the App is gone.
    const Unwatched unwatched(!options.looks);
    const PaceReset paceReset;
    engine::AppOptions appOptions;
    appOptions.headless = true;
    if (options.replay) {
        appOptions.width = options.replay->width;
        appOptions.height = options.replay->height;
    }
    engine::App app(appOptions);
    app.loop().Reset();
    // A run that prints no phase times reads no clock for them.
    app.loop().measurePhases = options.timing;
    if (options.input)
        app.loop().inputHook = [&] { engine::Input::Apply(options.input(app.loop().simulatedFrames())); };
    engine::SeedRandomSources(options.seed);
    Global::StaticInformation::playerColor = options.color;
    Global::StaticInformation::difficulty = options.difficulty;
    Global::StaticInformation::matchSpeed = options.speed;
    // Reset puts the pace back to x1, so it has to come before SetSpeed or it would undo the
    // chosen speed.
    engine::SimulationPace::Reset();
    engine::SimulationPace::SetSpeed(options.speed);
    if (options.replay) Controller::ReplaySession::Begin(options.replay, scenes::Skins());
    // Declared after the App, so the replay session ends while the App still exists.
    const Watching watching{options.replay != nullptr};

    // Set before the scene loads and held until the function returns, past the replay's Finish.
    const Recording recording(options.record);
    engine::Scene& scene = engine::SceneManager::LoadSceneImmediately(options.scene);
    auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
    if (!gm) throw engine::Error("scene " + options.scene + " holds no match");
    auto* replay = scene.FindObjectOfType<Controller::MatchReplay>();
    // A scene may have no MatchReplay; then nothing is described here or finished at the end.
    if (replay) {
        replay->description.seed = options.seed;
        replay->description.autoplay = options.autoplay;
    }
    // A match screen keeps its tally; the start screen's backdrop shows none, so the report brings its own.
    auto* tally = scene.FindObjectOfType<PlayScene::MatchTally>();
    if (!tally) {
        tally = gm->gameObject().AddComponent<PlayScene::MatchTally>();
        gm->events.Listen(*tally);
    }
    auto* watcher = scene.CreateGameObject("Match recorder");
    // A replay's scene puts the player's bot in place itself, as a watched replay's does.
    if (options.autoplay && !options.replay) watcher->AddComponent<BotController::Autoplay>()->gM = gm;
    auto* recorder = watcher->AddComponent<MatchRecorder>();
    recorder->gM = gm;
    recorder->tally = tally;
    // Registered before the first frame, so that a decision in any frame of the loop below reaches
    // the recorder.
    gm->events.Listen(*recorder);

    // A replay lasts as many simulated frames as its tape holds. Otherwise the seconds are rounded
    // to the nearest frame, since the cast alone cuts the fraction off: at 1/60 s a quotient of
    // 119.99 becomes 120.49 and then 120.
    const int64_t frames = options.replay ? static_cast<int64_t>(options.replay->tape.frames.size())
                                          : static_cast<int64_t>(options.seconds / engine::App::kHeadlessFrame + 0.5f);
    // Handed to app.Frame as well as tested here: at speed 4 one presented frame covers several
    // simulated ones, so the end can fall inside it.
    const auto over = [&] {
        return recorder->result() != MatchRecorder::Result::Undecided || app.loop().simulatedFrames() >= frames;
    };
    while (!over()) {
        // Paused frames do not raise the count, so a callback that pauses the match must also
        // resume it for the loop to end.
        if (options.beforeFrame) options.beforeFrame(app.loop().simulatedFrames());
        app.Frame(engine::App::kHeadlessFrame, over);
        if (over()) break;
        // The recorder, manager and replay belong to the scene loaded above, so the loop cannot go
        // on once another one is active.
        if (engine::SceneManager::GetActiveScene() != &scene) throw engine::Error("the match left its scene");
    }
    if (replay) replay->Finish();
    nlohmann::json report = Report(options, *recorder);
    if (options.timing) report["timing"] = app.loop().totalTimes().ToJson();
    return report;
}

}  // namespace app
