// The command line → the App: a windowed game, or a headless match that prints its report.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/HeadlessMatch.h"
#include "app/LoadReplay.h"
#include "control/ReplaySession.h"
#include "control/InputFactory.h"
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ResetEngine.h"
#include "engine/render/Screenshot.h"
#include "hud/PauseControl.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/Replay.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SettingsWindow.h"

namespace {

// What Parse makes of the command line. Where it matters whether an option was given, the field is
// optional, or -1 for the difficulty. Parse can then refuse it beside --replay, and each way of
// running picks its own default: without --difficulty a headless match plays at 1, while a
// windowed game leaves the static setting as it is.
struct Options {
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    bool headless = false;
    float seconds = 1800.0f;
    int difficulty = -1;
    std::optional<PlayScene::Alliance> color;
    bool autoplay = false;
    bool reportJson = false;
    bool timing = false;
    std::optional<std::string> screenshot;
    float screenshotAt = 3.0f;
    int width = 1280, height = 720;
    bool touch = false;
    float speed = 1.0f;
    std::optional<std::string> data;  // the authored data files, when not the build's own
    std::optional<std::string> palette;
    std::optional<int> uiScale;
    std::optional<std::string> replay;
    bool record = true;
};

// Nothing ties this text to the code, so a changed option, range or step has to be changed here
// too.
constexpr const char* kUsage =
    "usage: quillmoor [--scene NAME] [--seed N] [--headless] [--seconds S] [--difficulty 0|1|2]\n"
    "                 [--color Red|Blue|Green|Yellow|Purple|Turquoise] [--autoplay] [--report json [--timing]]\n"
    "                 [--screenshot FILE --at SECONDS] [--window WxH] [--touch] [--speed 0.5|1|2|4] [--data FOLDER]\n"
    "                 [--palette Normal|Deuteranopia|Protanopia|Tritanopia] [--ui-scale 75|100|...|200] [--help]\n"
    "                 [--replay FILE] [--no-replay]\n"
    "Without --seed every match draws its own seed; the match's settings show it.\n"
    "--palette and --ui-scale change the stored settings, as the settings window does.\n"
    "--speed is the game speed matches start at; a headless match reports the same at any of them.\n"
    "Every match keeps its replay in the replays folder beside the saved progress (the last ten);\n"
    "--replay FILE plays one again, in the window or with --headless to its report; --no-replay keeps none.\n";

// Exit code 2 sets a bad command line apart from a failed run, for which main returns 1. Being
// noreturn, it can end the parsers below without a value to return. std::exit does not unwind the
// stack, so destructors of the callers' locals do not run.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "quillmoor: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

// Compares with the names of the six alliance values, 0 to 5, and the match is exact, upper and
// lower case included.
PlayScene::Alliance ParseColor(const std::string& s) {
    for (int a = 0; a < 6; ++a)
        if (s == PlayScene::AllianceName(static_cast<PlayScene::Alliance>(a)))
            return static_cast<PlayScene::Alliance>(a);
    Usage("unknown colour " + s);
}

std::string ParsePalette(const std::string& s) {
    for (const std::string& name : scenes::SettingsWindow::PaletteNames())
        if (s == name) return s;
    Usage("unknown palette " + s);
}

// Compares the text and not the number, so "0100" is refused although 100 is a step.
int ParseUiScale(const std::string& s) {
    const auto& steps = Global::StaticInformation::UiScales;
    for (int32_t percent : steps)
        if (s == std::to_string(percent)) return percent;
    Usage("--ui-scale takes 75, 100, 125, 150, 175 or 200, not \"" + s + "\"");
}

// Longest a run may be asked to last: a day of game time, far inside the frame counter's range.
constexpr float kMaxSeconds = 86400.0f;

// Stream output keeps the limits short in the usage text: 86400.0f prints as 86400, where
// std::to_string would give 86400.000000.
template <class T>
std::string NumberText(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A number in [min, max]; text around it, a sign where none may be, inf, nan or a value out of range is a
// usage error.
template <class T>
T ParseNumber(const std::string& flag, const std::string& s, T min, T max) {
    T value{};
    const char* end = s.data() + s.size();
    // from_chars skips no leading space, takes no plus sign and ignores the locale. For an
    // unsigned type it takes no minus sign either, so a seed of "-1" is refused and does not wrap
    // to a huge number. It stops at the first character that does not fit: "12x" reads 12 but
    // leaves stop short of the end.
    const auto [stop, error] = std::from_chars(s.data(), end, value);
    bool ok = !s.empty() && error == std::errc() && stop == end;
    // from_chars accepts "inf" and "nan" for floats, and nan would pass the range test below
    // because both comparisons with it are false.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok || value < min || value > max)
        Usage(flag + " takes a number from " + NumberText(min) + " to " + NumberText(max) + ", not \"" + s + "\"");
    return value;
}

float ParseSpeed(const std::string& s) {
    float speed = 0.0f;
    const char* end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), end, speed);
    // PauseControl decides which speeds exist, so this is a set and not a range: 3 is a good
    // number but not on offer. The tests before it make sure that it is asked only about a fully
    // parsed value.
    if (s.empty() || error != std::errc() || stop != end || !PlayScene::PauseControl::Offered(speed))
        Usage("--speed takes 0.5, 1, 2 or 4, not \"" + s + "\"");
    return speed;
}

// Goes through the arguments once from left to right: the last of a repeated option wins, and
// --help ends the program before later arguments are looked at. Combinations are checked after the
// loop, so the order of the options does not matter to them.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on, so the loop does not read the value as an option. Whatever follows is taken,
        // even if it starts with dashes.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) Usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--scene")
            o.scene = next();
        else if (a == "--seed")
            o.seed = ParseNumber<uint64_t>(a, next(), 0, UINT64_MAX);
        else if (a == "--headless")
            o.headless = true;
        // At least one frame.
        else if (a == "--seconds")
            o.seconds = ParseNumber<float>(a, next(), engine::App::kHeadlessFrame, kMaxSeconds);
        else if (a == "--difficulty")
            o.difficulty = ParseNumber<int>(a, next(), 0, 2);
        else if (a == "--color")
            o.color = ParseColor(next());
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--report") {
            if (next() != "json") Usage("--report takes json");
            o.reportJson = true;
        } else if (a == "--timing")
            o.timing = true;
        else if (a == "--screenshot")
            o.screenshot = next();
        else if (a == "--at")
            o.screenshotAt = ParseNumber<float>(a, next(), 0.0f, kMaxSeconds);
        else if (a == "--window") {
            const std::string v = next();
            // Splits at the first x: 1280x720 gives 1280 and 720. In 800x600x2 the height part is
            // "600x2", which ParseNumber refuses, as it does an empty side.
            const size_t x = v.find('x');
            if (x == std::string::npos) Usage("--window takes WxH, not \"" + v + "\"");
            o.width = ParseNumber<int>("--window's width", v.substr(0, x), 320, 16384);
            o.height = ParseNumber<int>("--window's height", v.substr(x + 1), 200, 16384);
        } else if (a == "--touch")
            o.touch = true;
        else if (a == "--speed")
            o.speed = ParseSpeed(next());
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--data")
            o.data = next();
        else if (a == "--palette")
            o.palette = ParsePalette(next());
        else if (a == "--ui-scale")
            o.uiScale = ParseUiScale(next());
        else if (a == "--replay")
            o.replay = next();
        else if (a == "--no-replay")
            o.record = false;
        else
            Usage("unknown option " + a);
    }
    // The phase times are a key of the headless JSON report, so without both options nothing would
    // show them.
    if (o.timing && !(o.headless && o.reportJson)) Usage("--timing goes with --headless --report json");
    // A replay is its own match.
    if (o.replay && (o.scene || o.seed || o.difficulty >= 0 || o.color || o.autoplay || o.touch))
        Usage(
            "--replay plays the recorded match; it takes none of --scene, --seed, --difficulty, --color, "
            "--autoplay, --touch");
    return o;
}

// With a replay, RunHeadlessMatch puts the recorded scene, seed, difficulty, colour and autoplay
// over the ones set here, so these defaults count only for a fresh match.
int RunHeadless(const Options& o, std::shared_ptr<const Global::Replay> replay) {
    app::HeadlessMatchOptions m;
    m.scene = o.scene.value_or("Map0");
    // A drawn seed also appears in the report, so a run without --seed can be repeated by passing
    // that number.
    m.seed = o.seed.value_or(engine::Random::FreshSeed());
    m.seconds = o.seconds;
    m.difficulty = o.difficulty >= 0 ? o.difficulty : 1;
    m.color = o.color.value_or(PlayScene::Alliance::Red);
    m.autoplay = o.autoplay;
    m.timing = o.timing;
    m.speed = o.speed;
    m.record = o.record;
    m.replay = replay;
    const auto report = app::RunHeadlessMatch(m);
    if (o.reportJson) std::printf("%s\n", report.dump().c_str());
    // A loss or an undecided match returns 0 too: the code says that the run worked, not how the
    // match ended.
    return 0;
}

int RunWindowed(const Options& o, std::shared_ptr<const Global::Replay> replay) {
    // The player's graphics quality from the very first frame: shadows, multisampling, frame cap.
    Global::StaticInformation::SetQuality(Global::PlayerPrefsManager::GetQuality());
    if (o.palette) Global::StaticInformation::SetAlliancePalette(*o.palette);
    if (o.uiScale) Global::StaticInformation::SetUiScale(*o.uiScale);
    // Comes after the option above, so that a scale given on the command line is the one applied.
    Global::StaticInformation::ApplyUiScale();
    engine::AppOptions options;
    options.headless = false;
    // A replay's screen, within what --window allows.
    options.width = replay ? std::clamp(replay->width, 320, 16384) : o.width;
    // The limits repeat those of --window in Parse and have to change with them. A replay recorded
    // at 240 by 160 opens at 320 by 200.
    options.height = replay ? std::clamp(replay->height, 200, 16384) : o.height;
    // A screenshot's fixed frames look the same every run, even when the window loses the focus meanwhile.
    options.noteAway = !o.screenshot;
    Controller::ReplaySession::recordMatches = o.record;
    if (o.touch) Controller::InputFactory::UseTouchOnDesktop();
    // A given seed replays every match of the run; without one each match draws its own.
    if (o.seed) {
        Global::StaticInformation::matchSeed = *o.seed;
        engine::SeedRandomSources(*o.seed);
    } else {
        Global::StaticInformation::freshSeedPerMatch = true;
        engine::SeedRandomSources(engine::Random::FreshSeed());
    }
    if (o.color) Global::StaticInformation::playerColor = *o.color;
    if (o.difficulty >= 0) Global::StaticInformation::difficulty = o.difficulty;
    Global::StaticInformation::matchSpeed = o.speed;
    // The first scene is built while the window opens.
    options.whileOpening = [&] {
        if (replay) {
            // The match plays on its tape; the game goes on from its end.
            Controller::ReplaySession::Begin(replay, scenes::Skins());
            engine::SceneManager::LoadSceneImmediately(replay->scene);
        } else {
            // front() needs a list that is not empty, so the scenes must be registered before
            // RunWindowed is called.
            engine::SceneManager::LoadSceneImmediately(o.scene.value_or(engine::SceneManager::sceneList().front()));
        }
    };
    engine::App app(options);
    if (o.screenshot) {
        // Fixed frames of 1/60 s, so that the picture after a given game time is the same every run.
        const int frames = std::max(1, static_cast<int>(std::lround(o.screenshotAt / engine::App::kHeadlessFrame)));
        // With --at 3 the line above gives 180 frames; --at 0 rounds to 0 and is raised to 1,
        // since a picture needs a rendered frame.
        int frame = 0;
        bool written = false;
        app.afterRender = [&] {
            // Counts rendered frames and lets only the last one through to the capture, the 180th
            // with --at 3.
            if (++frame != frames) return;
            engine::Screenshot::Capture(*o.screenshot, app.width(), app.height());
            written = true;
        };
        app.RunFrames(frames);
        // RunFrames can come back early when the game quits; no picture was captured then, and the
        // error makes the exit code 1.
        if (!written) throw engine::Error("the game quit before the screenshot was taken");
        return 0;
    }
    app.Run();
    return 0;
}

}  // namespace

// Reading a replay and checking it are separate steps here: the file is read before the engine is
// set up, but the check needs the map list and the skins, which are there only after
// RegisterScenes. Parse stands outside the try because it reports bad options through Usage, which
// exits and does not throw.
int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    try {
        // A replay file that cannot be played stops here, before anything is opened or written.
        std::shared_ptr<const Global::Replay> replay;
        if (options.replay) replay = std::make_shared<const Global::Replay>(Global::Replay::Load(*options.replay));
        engine::ResetEngine();
        engine::HttpClient::GlobalInit();
        if (options.data)
            scenes::RegisterScenes(*options.data);
        else
            scenes::RegisterScenes();
        // Only the registered scenes can tell whether the name exists, so this check cannot be
        // made in Parse; it still ends as a usage error with code 2.
        if (options.scene && !engine::SceneManager::HasScene(*options.scene)) Usage("no scene " + *options.scene);
        if (replay) app::CheckReplay(*replay, *options.replay);
        const int code = options.headless ? RunHeadless(options, replay) : RunWindowed(options, replay);
        // The store also saves on a normal exit; a headless replay has nothing of the player's to save.
        if (!(replay && options.headless)) Global::PlayerPrefsManager::Save();
        return code;
    } catch (const std::exception& e) {
        // An exception from the run jumps past the explicit Save above.
        std::fprintf(stderr, "quillmoor: %s\n", e.what());
        return 1;
    }
}
