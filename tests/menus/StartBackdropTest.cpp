// The match behind the start screen: bots on every colour, refilled for ever, and never a result: idling
// on the start screen earns nothing and changes nothing in the store.
#include "menus/StartScreen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "bots/BotController.h"
#include "engine/render/Camera.h"
#include "hud/GameOverCanvas.h"
#include "hud/MainCanvasController.h"
#include "match/IMatchListener.h"
#include "match/Piece.h"
#include "menus/StartScreenSpawning.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace start_test {
namespace {

using Global::PlayerPrefsManager;
using PlayScene::Alliance;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Some progress, and what a first visit of the start screen stores (the deselect setting, the quality, the
// default skin), so that the file holds everything a later visit could touch.
void SeedStore() {
    PlayerPrefsManager::UpdateCoins(777);
    PlayerPrefsManager::SetDeselectButton(0);
    PlayerPrefsManager::SetQuality(1);
    PlayerPrefsManager::UpdateSkinToBought("AA");
    Global::StaticInformation::difficulty = 1;
    PlayerPrefsManager::UpdateWinsPlusOne();
    PlayerPrefsManager::Save();
    Global::StaticInformation::Reset();
}

// Hears what the match tells; here it must never hear a result.
class Results : public engine::Component, public PlayScene::IMatchListener {
public:
    int decided = 0;
    int eliminations = 0;
    void OnMatchDecided(bool) override { ++decided; }
    void OnAllianceEliminated(PlayScene::AllianceGroup&) override { ++eliminations; }
};

class StartBackdropTest : public StartScreen {
protected:
    Results& Listen() {
        auto* results = h.scene().CreateGameObject("Results")->AddComponent<Results>();
        gm->events.Listen(*results);
        return *results;
    }
    static void Kill(PlayScene::AllianceGroup& group, size_t keep = 0) {
        std::vector<PlayScene::Piece*> pieces = group.GetAllPieces();
        for (size_t k = keep; k < pieces.size(); ++k) pieces[k]->TakeDamage(10000.0f, nullptr);
    }
    std::filesystem::path Store() const { return data.folder() / "prefs.dat"; }
};

TEST_F(StartBackdropTest, EveryColourIsPlayedByBotsThatDecideEachSecondSeenFromTheCorner) {
    Enter();
    EXPECT_EQ(gm->mainCamera->transform().position(), Start::GameMangerStart::kCameraPosition);
    EXPECT_EQ(gm->playerAlliance, Alliance::Red);
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Red);
    ASSERT_EQ(gm->allianceGroups.size(), 6u);
    for (PlayScene::AllianceGroup* group : gm->allianceGroups) {
        ASSERT_NE(dynamic_cast<Start::StartScreenSpawning*>(group), nullptr) << group->ToString();
        EXPECT_TRUE(group->BotControlled) << group->ToString();
        ASSERT_EQ(group->GetAllPieces().size(), 3u) << group->ToString();
        for (PlayScene::Piece* piece : group->GetAllPieces()) {
            auto* bot = piece->GetComponent<BotController::BotController>();
            ASSERT_NE(bot, nullptr) << group->ToString();
            EXPECT_EQ(bot->EvalCooldown(), 1.0f) << group->ToString();
        }
    }
    // Nothing on this screen shows a match's end or its overlays.
    EXPECT_TRUE(h.FindAllOfType<Global::GameOverCanvas>().empty());
    EXPECT_TRUE(h.FindAllOfType<PlayScene::MainCanvasController>().empty());

    // A later piece gets its bot as it comes: take Blue down to one piece.
    PlayScene::AllianceGroup& blue = *gm->GetGroup(Alliance::Blue);
    Kill(blue, 1);
    h.Step();
    ASSERT_EQ(blue.GetAllPieces().size(), 1u);
    // The next once-a-second look asks for a piece, the next frame makes it.
    ASSERT_TRUE(h.StepUntil([&] { return blue.GetAllPieces().size() == 2; }, 1.1f));
    auto* bot = blue.GetAllPieces().back()->GetComponent<BotController::BotController>();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->EvalCooldown(), 1.0f);
}

TEST_F(StartBackdropTest, EliminationsCountNoWinPayNothingSaveNothingAndTheColoursComeBack) {
    SeedStore();
    const std::string before = Bytes(Store());
    Enter();
    Results& results = Listen();

    // Every colour but Red falls at once: in a match that is Red's win.
    for (PlayScene::AllianceGroup* group : gm->allianceGroups)
        if (group->alliance != Alliance::Red) Kill(*group);
    h.Step(2);
    EXPECT_EQ(results.eliminations, 5);
    // Then Red falls too: in a match, the player's loss.
    Kill(*gm->GetGroup(Alliance::Red));
    h.Step(2);
    EXPECT_EQ(results.eliminations, 6);
    EXPECT_EQ(results.decided, 0);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 777);
    EXPECT_EQ(PlayerPrefsManager::GetDifficultyWinCount(1), 1);
    EXPECT_EQ(PlayerPrefsManager::GetMapWinCount(0), 0);
    EXPECT_EQ(Bytes(Store()), before);

    // Each colour is back within the once-a-second look and a frame.
    EXPECT_TRUE(h.StepUntil(
        [&] {
            for (PlayScene::AllianceGroup* group : gm->allianceGroups)
                if (group->GetAllPieces().empty()) return false;
            return true;
        },
        1.1f));
    // Saving now, as quitting does, writes the same file.
    PlayerPrefsManager::Save();
    EXPECT_EQ(Bytes(Store()), before);
}

// Half an hour of backdrop (five minutes unless QUILLMOOR_SOAK is set): no colour stays gone for longer than
// a once-a-second look and a frame, and nothing is ever decided or earned.
TEST_F(StartBackdropTest, TheBackdropGoesOnForEverAndEarnsNothing) {
    const float seconds = std::getenv("QUILLMOOR_SOAK") ? 1800.0f : 300.0f;
    SeedStore();
    const std::string before = Bytes(Store());
    Enter();
    Results& results = Listen();
    std::map<Alliance, float> goneSince, longestGone;
    const int frames = static_cast<int>(seconds / engine::App::kHeadlessFrame);
    for (int i = 0; i < frames; ++i) {
        h.Step();
        const float now = engine::Time::time();
        for (PlayScene::AllianceGroup* group : gm->allianceGroups) {
            const Alliance a = group->alliance;
            if (!group->GetAllPieces().empty()) {
                goneSince.erase(a);
                continue;
            }
            goneSince.try_emplace(a, now);
            longestGone[a] = std::max(longestGone[a], now - goneSince[a]);
        }
    }
    EXPECT_GT(results.eliminations, 0) << "the backdrop should see fights to the last piece";
    for (const auto& [alliance, gone] : longestGone) EXPECT_LE(gone, 1.05f) << PlayScene::AllianceName(alliance);
    EXPECT_EQ(results.decided, 0);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 777);
    PlayerPrefsManager::Save();
    EXPECT_EQ(Bytes(Store()), before);
}

// The program itself, headless on the start screen: the report has no result and the coins it started
// with, and the store's file is the same afterwards, byte for byte.
TEST_F(StartBackdropTest, TheProgramIdlingHeadlessOnTheStartScreenLeavesTheStoreAsItWas) {
    const int seconds = std::getenv("QUILLMOOR_SOAK") ? 1800 : 300;
    SeedStore();
    PlayerPrefsManager::Reset();
    const std::string before = Bytes(Store());
    const std::string command = "QUILLMOOR_DATA_DIR='" + data.folder().string() +
                                "' SDL_AUDIODRIVER=dummy '" QUILLMOOR_BINARY "' --headless --scene Start --seconds " +
                                std::to_string(seconds) + " --report json";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0) << command;
    const auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["scene"], "Start");
    EXPECT_EQ(report["result"], "undecided");
    EXPECT_NEAR(report["seconds"].get<float>(), static_cast<float>(seconds), 0.05f);
    EXPECT_EQ(report["coins"], 777);
    ASSERT_EQ(report["alliances"].size(), 6u);
    for (const auto& a : report["alliances"]) EXPECT_GT(a["spawned"].get<int>(), 3) << a["alliance"];
    EXPECT_EQ(Bytes(Store()), before);
}

}  // namespace
}  // namespace start_test
