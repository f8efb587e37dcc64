/*
 * Records matches, plays the recordings again and checks that the second playing ends as the first
 * did, whether by report text or by the exact place of each piece. Matches are driven by Player, a
 * scripted mouse and keyboard that makes one input frame at a time, fed to RunHeadlessMatch
 * through its input hook or queued into a support::Headless before each step. Replays go through
 * the data folder, so the tests look there for the file, load it and start it headless, from the
 * game-over screen or through ReplaySession. Replay state is static, so Reset comes between
 * recording and replaying, except where the test watches from inside the running game.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "app/LoadReplay.h"
#include "bots/Autoplay.h"
#include "control/InputController.h"
#include "control/MatchReplay.h"
#include "control/ReplaySession.h"
#include "engine/core/Error.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/TapeDeck.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "hud/GameOverCanvas.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/Replay.h"
#include "progress/ReplayFolder.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/GameData.h"
#include "support/Headless.h"
#include "support/Window.h"

namespace {

namespace fs = std::filesystem;
using engine::Input;
using engine::vec2;
using engine::vec3;

// Read as binary, so the bytes compare exactly. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MatchReplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The data folder has to be in place before Reset, which goes through _data.
        _data.emplace("replay-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        Reset();
    }
    void TearDown() override {
        // Reset still needs _data, so the folder is given up only after it.
        Reset();
        _data.reset();
    }
    // A fresh start of the program that keeps the saved store and replays.
    void Reset() {
        Controller::ReplaySession::Reset();
        engine::SceneManager::Reset();
        _data->Restart();
    }
    const fs::path& folder() const { return _data->folder(); }
    // Optional because it is built in SetUp, where the running test's name is known, and destroyed
    // in TearDown.
    std::optional<support::GameData> _data;
};

// Null when no scene is active or the active one holds no match. Player checks for that; PixelOf
// and Positions do not, and need a match scene loaded.
PlayScene::GameManager* Manager() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->FindObjectOfType<PlayScene::GameManager>() : nullptr;
}

// The pixel of a board point in the match camera.
vec2 PixelOf(const vec3& world) { return vec2(Manager()->mainCamera->WorldToScreenPoint(world)); }

// A player at the mouse every few seconds: a click on one of their pieces, a click on an outpost to send
// the selection there, a turn of the wheel and the camera panned by a held arrow key.
struct Player {
    int selections = 0;  // clicks that left something selected
    // Kept from frame to frame, so the mouse rests where it last clicked and does not jump back.
    vec2 pointer{400.0f, 300.0f};
    vec2 target{0.0f};

    // One cycle lasts 150 frames: press on a piece at beat 0 and release at 1, the same on an
    // outpost at 20 and 21, wheel at 60, arrow key from 80 to 99. Nothing happens before frame 30,
    // so the first cycle has no clicks and the first press on a piece comes at frame 150. A run
    // shorter than that selects nothing.
    Input::Frame operator()(int frame) {
        Input::Frame f;
        PlayScene::GameManager* gm = Manager();
        const int beat = frame % 150;
        if (gm && frame >= 30) {
            auto* group = gm->GetPlayerPieces();
            const auto& pieces = group->GetAllPieces();
            if (beat == 0 && !pieces.empty()) {
                // The cycle number picks the piece: frame 150 takes index 1 and frame 300 index 2,
                // wrapping round when there are fewer pieces. The pixel is worked out at the
                // moment of the click, because the wheel and the arrow key have moved the camera
                // since the last one.
                pointer = PixelOf(pieces[static_cast<size_t>(frame / 150) % pieces.size()]->GetPosition() +
                                  vec3(0.0f, 0.15f, 0.0f));
                f.buttonDown = f.button = true;
            } else if (beat == 1) {
                f.buttonUp = true;
            } else if (beat == 2 && !group->GetAllSelected().empty()) {
                // Looked at one frame after the release, when the click has been through a whole
                // frame.
                ++selections;
            } else if (beat == 20 && !gm->allOutposts.empty()) {
                const auto* outpost = gm->allOutposts[static_cast<size_t>(frame / 150) % gm->allOutposts.size()];
                pointer = PixelOf(outpost->transform().position());
                f.buttonDown = f.button = true;
            } else if (beat == 21) {
                f.buttonUp = true;
            } else if (beat == 60) {
                // The direction alternates: frame 60 turns one way, 210 the other, 360 the first
                // way again, so the zoom does not run off to one end.
                f.wheel = frame % 300 == 60 ? 1.0f : -1.0f;
            } else if (beat >= 80 && beat < 100) {
                (beat == 80 ? f.keysDown : f.keys).push_back(SDLK_LEFT);
            }
        }
        f.mouse = pointer;
        return f;
    }
};

// A match with the player at the controls and their bot beside them, recorded; then its replay played
// headless, on three boards with five seeds each: the same report, byte for byte.
TEST_F(MatchReplayTest, ARecordedMatchPlaysAgainToTheSameReport) {
    // Summed over all fifteen matches; a single match may pass without a selection.
    int selections = 0;
    for (const char* map : {"Map0", "Map1", "Map2"}) {
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(testing::Message() << map << " seed " << seed);
            Reset();
            Player player;
            app::HeadlessMatchOptions o;
            o.scene = map;
            o.seed = seed;
            o.difficulty = static_cast<int>(seed % 3);
            o.seconds = 150.0f;
            o.autoplay = true;
            o.record = true;
            // Captured by reference, so that the selection count can be read from player after the
            // run.
            o.input = [&player](int frame) { return player(frame); };
            const std::string recorded = app::RunHeadlessMatch(o).dump();
            selections += player.selections;
            const auto files = Global::ReplayFolder::Files();
            ASSERT_FALSE(files.empty());
            // Taken after the recorded match has saved and before the replay starts, so that a
            // write by the replay shows.
            const std::string prefs = ReadAll(Global::PlayerPrefsManager::path());

            Reset();
            // Only the replay and the speed are set: scene, seed, difficulty, length and bot must
            // all come out of the recording. The folder is not emptied between matches, so the
            // last file listed has to be the newest.
            app::HeadlessMatchOptions again;
            again.replay = app::LoadReplay(files.back());
            // At another game speed: the same frames, more or fewer of them to a presented one.
            again.speed = seed % 2 == 1 ? 4.0f : 0.5f;
            EXPECT_EQ(app::RunHeadlessMatch(again).dump(), recorded);
            EXPECT_EQ(Global::ReplayFolder::Files(), files) << "a replay records no replay";
            EXPECT_EQ(ReadAll(Global::PlayerPrefsManager::path()), prefs) << "a replay pays and saves nothing";
        }
    }
    EXPECT_GT(selections, 0) << "the scripted player never had a piece selected";
}

std::string RunProgram(const std::string& arguments, const fs::path& data, int& code) {
    // The order of the redirections matters: stderr is sent to the pipe first and stdout is
    // dropped afterwards. The other way round, both would be dropped.
    const std::string command =
        "QUILLMOOR_DATA_DIR='" + data.string() + "' '" QUILLMOOR_BINARY "' " + arguments + " 2>&1 >/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        // This is the raw wait status and not the exit code, so it is good only for comparing with
        // 0. If the shell cannot be started, code keeps the value it had.
        code = ::pclose(pipe);
    }
    return out;
}

// Everything in the data folder, names and bytes.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    // Folders are listed too, with empty contents, so a newly made empty folder also counts as a
    // change.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files.emplace_back(e.path().lexically_relative(folder).string(), e.is_regular_file() ? ReadAll(e.path()) : "");
    // A directory is walked in no set order, so two snapshots compare equal only once sorted.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(MatchReplayTest, TheProgramRefusesAReplayItCannotPlayAndTouchesNothing) {
    int code = -1;
    // The program itself makes the good recording, in the folder this test reads, and each bad
    // file but the copied store is derived from it.
    RunProgram("--headless --autoplay --scene Map1 --seed 4 --seconds 5", folder(), code);
    ASSERT_EQ(code, 0);
    const auto files = Global::ReplayFolder::Files();
    ASSERT_EQ(files.size(), 1u);
    const std::string good = ReadAll(files[0]);

    Global::Replay other = Global::Replay::Parse(good, "good");
    other.gameVersion = "0.0.1";
    std::string flipped = good;
    // One flipped bit in the middle leaves the length as it was, so the file must be called
    // damaged and not cut short.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    Global::Replay noMap = other;
    // noMap is copied from the recording with the false version, so the real one is put back;
    // otherwise the version could be refused before the map is looked at.
    noMap.gameVersion = Global::Replay::GameVersion();
    noMap.scene = "Shop";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"truncated.qmr", good.substr(0, good.size() - 20), "is cut short"},
        {"flipped.qmr", flipped, "is damaged"},
        {"other-version.qmr", other.Serialize(), "was recorded by Quillmoor 0.0.1"},
        {"prefs-copy.qmr", ReadAll(Global::PlayerPrefsManager::path()), "is not a replay file"},
        {"not-a-map.qmr", noMap.Serialize(), "none of this build's maps"},
    };
    // The bad files lie outside the data folder, where they cannot show up in its snapshot.
    const fs::path elsewhere = fs::temp_directory_path() / ("quillmoor-bad-replays-" + std::to_string(::getpid()));
    fs::create_directories(elsewhere);
    const auto before = Snapshot(folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = elsewhere / c.name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the program opens it.
        std::ofstream(file, std::ios::binary) << c.bytes;
        // The empty mode is the ordinary start with a window, which has to refuse the file with
        // the same words.
        for (const char* mode : {"--headless --report json", ""}) {
            const std::string message =
                RunProgram(std::string(mode) + " --replay '" + file.string() + "'", folder(), code);
            EXPECT_NE(code, 0) << mode;
            EXPECT_NE(message.find(file.string() + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
        EXPECT_EQ(Snapshot(folder()), before) << "the store and the replays are as they were";
        // A file that is no whole replay of this version is refused before the data folder is even opened.
        if (std::string(c.says) == "none of this build's maps") continue;
        // The folder is shared by the cases, and it stays usable because each one must leave it
        // empty.
        const fs::path fresh = elsewhere / "fresh";
        fs::create_directories(fresh);
        RunProgram("--headless --replay '" + file.string() + "'", fresh, code);
        EXPECT_NE(code, 0);
        EXPECT_TRUE(fs::is_empty(fresh));
    }
    fs::remove_all(elsewhere);
}

// Where every piece stands, colour by colour.
std::vector<float> Positions() {
    // Two floats for each piece, x then z, with the height left out. The tests compare these lists
    // exactly, so a piece missing, out of order or off by the last bit fails.
    std::vector<float> at;
    for (auto* group : Manager()->allianceGroups)
        for (auto* piece : group->GetAllPieces()) {
            at.push_back(piece->GetPosition().x);
            at.push_back(piece->GetPosition().z);
        }
    return at;
}

// With the player alone at the controls, and with their bot beside them.
TEST_F(MatchReplayTest, WatchReplayPlaysTheFinishedMatchAgainWhereNobodyCommands) {
    for (bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay ? "autoplay" : "the player alone");
        Reset();
        // The first pass leaves a replay behind, and the second expects to find exactly one file.
        fs::remove_all(folder());
        Controller::ReplaySession::recordMatches = true;
        Global::StaticInformation::matchSeed = 6;
        support::Headless h;
        scenes::RegisterScenes();
        const int32_t coins = Global::PlayerPrefsManager::GetCoins();
        Global::PlayerPrefsManager::SetMusicVolume(0.25f);
        Global::StaticInformation::SetUiScale(150);
        h.Step(3);  // the clocks of a game that has run a while before the match
        h.Load("Map0");
        if (autoplay) {
            // As the headless run mode puts the bot in place.
            h.Find("Replay")->AddComponent<BotController::Autoplay>()->gM = Manager();
            // The bot is added by hand here, so the recording must also be told of it, or the
            // replay would play without it.
            h.FindOfType<Controller::MatchReplay>()->description.autoplay = true;
        }
        Player player;
        // 400 frames take in two full rounds of clicks: pieces at 150 and 300, outposts at 170 and
        // 320.
        for (int frame = 0; frame < 400; ++frame) {
            h.Queue(player(frame));
            h.Step();
        }
        ASSERT_GT(player.selections, 0);
        // Read before the match is decided, at the point where the tape's last frame must arrive.
        const std::vector<float> recordedEnd = Positions();
        const vec3 cameraEnd = Manager()->mainCamera->transform().position();
        // Reports the match as lost without playing it out. A loss pays nothing, so the coins can
        // be compared with the starting sum at the end.
        Manager()->events.MatchDecided(false);
        ASSERT_EQ(Global::ReplayFolder::Files().size(), 1u);
        auto* over = h.FindOfType<Global::GameOverCanvas>();
        ASSERT_NE(over, nullptr);
        ASSERT_TRUE(over->gameObject().activeInHierarchy());
        engine::GameObject* watch = h.Find("WatchReplay");
        ASSERT_NE(watch, nullptr);

        Global::StaticInformation::SetUiScale(75);  // the player's choice since
        h.ClickOn(*watch);
        h.Step();  // the scene is built at the end of the click's frame
        ASSERT_TRUE(Controller::ReplaySession::watching());
        ASSERT_TRUE(engine::TapeDeck::playing());
        engine::GameObject* label = h.Find("ReplayLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->activeSelf());
        // While watching, the volume stays the player's own, but the interface scale is the
        // recorded 150 percent and not the 75 chosen since: a recorded click hits the same button
        // only in the same layout.
        EXPECT_FLOAT_EQ(Global::PlayerPrefsManager::GetMusicVolume(), 0.25f) << "the player's own sound level";
        EXPECT_EQ(engine::CanvasScaler::uiScale, 1.5f) << "the layout the recorded pointer met";
        // The tape's first frame was the one just run; the rest follow, whatever the live input says.
        h.Step(399);
        // The click's own step ran no tape frame; the one after it ran the first, and 399 more
        // make up the 400 recorded.
        EXPECT_FALSE(engine::TapeDeck::playing());
        EXPECT_EQ(Positions(), recordedEnd);
        EXPECT_EQ(Manager()->GetPlayerPieces()->BotControlled, autoplay) << "the player's bot plays again";
        EXPECT_EQ(Manager()->mainCamera->transform().position(), cameraEnd);
        // One step past the end of the tape: with no recorded input left, the controllers must be
        // off, or the live mouse could command the pieces.
        h.Step();
        for (auto* controller : h.FindAllOfType<Controller::InputController>()) EXPECT_FALSE(controller->enabled());

        // Leaving the replay gives the player their own match settings and store back.
        engine::SceneManager::LoadScene("Start");
        // The scene changes during this step and not in the call above, so the session is checked
        // only after it.
        h.Step();
        EXPECT_FALSE(Controller::ReplaySession::watching());
        EXPECT_FALSE(Global::PlayerPrefsManager::scratch());
        EXPECT_EQ(Global::PlayerPrefsManager::GetCoins(), coins);
        EXPECT_EQ(engine::CanvasScaler::uiScale, 0.75f);
        EXPECT_EQ(Global::ReplayFolder::Files().size(), 1u);
    }
}

TEST_F(MatchReplayTest, WatchReplayAnswersTheMouseATouchAndTheRKeyAndEscapeStopsIt) {
    using Gesture = void (*)(support::Headless&);
    // The lambdas capture nothing, so they convert to plain function pointers. The tap begins and
    // ends at the middle of the button without moving, and the R key needs no position at all.
    const std::pair<const char*, Gesture> gestures[] = {
        {"a click", [](support::Headless& h) { h.ClickOn(*h.Find("WatchReplay")); }},
        {"a tap",
         [](support::Headless& h) {
             const vec2 at = support::Headless::Middle(*h.Find("WatchReplay"));
             h.Touches({engine::Touch{1, engine::TouchPhase::Began, at, vec2(0.0f)}});
             h.Touches({engine::Touch{1, engine::TouchPhase::Ended, at, vec2(0.0f)}});
             h.Flush();
         }},
        {"the R key",
         [](support::Headless& h) {
             h.Key(SDLK_r);
             h.Flush();
         }},
    };
    for (const auto& [what, gesture] : gestures) {
        SCOPED_TRACE(what);
        Reset();
        Controller::ReplaySession::recordMatches = true;
        Global::StaticInformation::matchSeed = 2;
        support::Headless h;
        scenes::RegisterScenes();
        h.Load("Map1");
        h.Step(30);
        Manager()->events.MatchDecided(false);
        h.Step();
        // Makes sure that the gesture, and not the end of the match, starts the replay.
        ASSERT_FALSE(Controller::ReplaySession::watching());
        gesture(h);
        h.Step();
        EXPECT_TRUE(Controller::ReplaySession::watching());
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "Map1");
        ASSERT_TRUE(engine::TapeDeck::playing());

        // The live Escape stops the tape early; the pieces still take no orders.
        h.Step(5);
        // Only a few of the thirty or more recorded frames have run, so the tape is still playing
        // when Escape arrives.
        h.Key(SDLK_ESCAPE);
        h.Flush();
        h.Step();
        // The tape is taken out but the session stays open: watching ends on leaving the scene,
        // not with the tape.
        EXPECT_FALSE(engine::TapeDeck::loaded());
        EXPECT_TRUE(Controller::ReplaySession::watching());
        for (auto* controller : h.FindAllOfType<Controller::InputController>()) EXPECT_FALSE(controller->enabled());
    }
}

TEST_F(MatchReplayTest, AMatchThatKeepsNoReplayOffersNoneToWatch) {
    for (bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "not recording");
        Reset();
        Controller::ReplaySession::recordMatches = record;
        Global::StaticInformation::matchSeed = 3;
        support::Headless h;
        scenes::RegisterScenes();
        h.Load("Map0");
        h.Step(10);
        Manager()->events.MatchDecided(false);
        h.Step();
        auto* over = h.FindOfType<Global::GameOverCanvas>();
        ASSERT_NE(over, nullptr);
        // The button is there in both cases; only whether it is shown depends on the recording.
        ASSERT_TRUE(over->watchReplayButton);
        EXPECT_EQ(over->watchReplayButton->gameObject().activeInHierarchy(), record);
        // The key has to follow the same rule as the button: with no replay kept, R must do
        // nothing.
        h.Key(SDLK_r);
        h.Flush();
        h.Step();
        EXPECT_EQ(Controller::ReplaySession::watching(), record);
    }
}

// The player left before the end: the replay ends where the match was left, in the window and headless.
TEST_F(MatchReplayTest, AMatchLeftBeforeItsEndPlaysAgainToWhereItWasLeft) {
    Controller::ReplaySession::recordMatches = true;
    Global::StaticInformation::matchSeed = 4;
    std::vector<float> leftAt;
    double secondsLeft = 0.0;
    {
        support::Headless h;
        scenes::RegisterScenes();
        h.Load("Map1");
        Player player;
        for (int frame = 0; frame < 200; ++frame) {
            h.Queue(player(frame));
            h.Step();
        }
        leftAt = Positions();
        // Both the positions and the clock are read before the step that leaves the match, since
        // that step is not part of the recording.
        secondsLeft = engine::Time::timeAsDouble();
        engine::SceneManager::LoadScene("StageSelect");
        h.Step();
    }
    const auto files = Global::ReplayFolder::Files();
    ASSERT_EQ(files.size(), 1u);
    const auto replay = app::LoadReplay(files[0]);
    // 201 steps were run, but the last one changed the scene and is not on the tape.
    EXPECT_EQ(replay->tape.frames.size(), 200u);

    Reset();
    app::HeadlessMatchOptions o;
    o.replay = replay;
    const auto report = app::RunHeadlessMatch(o);
    EXPECT_EQ(report["result"], "undecided");
    // The report is read as a float, so the clock is narrowed the same way before the exact
    // comparison.
    EXPECT_EQ(report["seconds"].get<float>(), static_cast<float>(secondsLeft));

    Reset();
    support::Headless h;
    scenes::RegisterScenes();
    // The session is begun before the scene is loaded, and the scene's name comes from the replay
    // itself.
    Controller::ReplaySession::Begin(replay, scenes::Skins());
    h.Load(replay->scene);
    h.Step(200);
    EXPECT_EQ(Positions(), leftAt);
    // The recorded player went on to another scene, but that change is not played again.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Map1") << "the replay stays in the match";
}

// A match played in a real window, with its pictures drawn every frame, is the same match when its replay
// plays where nothing is drawn.
TEST_F(MatchReplayTest, AWindowedMatchPlaysAgainTheSameWithoutTheWindow) {
    std::string why;
    auto window = support::OpenWindow(800, 450, why);
    if (!window) GTEST_SKIP() << why;
    std::vector<float> windowedEnd;
    {
        Controller::ReplaySession::recordMatches = true;
        Global::StaticInformation::matchSeed = 12;
        // The window is handed over to h and goes with it at the end of the block, so the replay
        // below runs without one.
        support::Headless h(std::move(window));
        scenes::RegisterScenes();
        h.Load("Map2");
        Player player;
        // 240 frames are enough for one press on a piece, at 150, and one on an outpost, at 170.
        for (int frame = 0; frame < 240; ++frame) {
            h.Queue(player(frame));
            h.Step();
        }
        EXPECT_GT(player.selections, 0);
        windowedEnd = Positions();
        engine::SceneManager::LoadScene("Start");
        h.Step();
    }
    const auto files = Global::ReplayFolder::Files();
    ASSERT_EQ(files.size(), 1u);
    const auto replay = app::LoadReplay(files[0]);
    // The frame that asked for the other scene is left out.
    EXPECT_EQ(replay->tape.frames.size(), 240u);

    Reset();
    // The recorded mouse positions are pixels, so the screen must have the recorded size: at
    // another size the same pixel would point at another place on the board.
    support::Headless h(vec2(static_cast<float>(replay->width), static_cast<float>(replay->height)));
    scenes::RegisterScenes();
    Controller::ReplaySession::Begin(replay, scenes::Skins());
    h.Load(replay->scene);
    h.Step(240);
    EXPECT_EQ(Positions(), windowedEnd);
}

}  // namespace
