/*
 * Builds small matches with MatchFixture and checks what the game manager answers and does once
 * they stand: look-ups of groups and materials, player colour, layers, camera placement, skins and
 * the win or loss verdict. A test fills in the global settings and an Options first, calls Match,
 * then questions the manager it gets back. The verdict tests go on by stepping one frame,
 * attaching a game-over screen to the manager's events and reporting eliminations by hand. The
 * domain tests build a bare scene without a manager.
 */
#include "match/GameManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "hud/GameOverCanvas.h"
#include "match/DifficultyBasedDomain.h"
#include "match/MatchFixture.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/ShopDatabase.h"

using namespace match_test;
using Global::PlayerPrefsManager;
using PlayScene::AllianceGroup;
using PlayScene::GameManager;

namespace {

class GameManagerTest : public MatchFixture {
protected:
    // A game-over screen whose title tells which verdict was shown last.
    engine::Text* AddGameOverCanvas() {
        // The title is an object of its own, not a child of the screen, so hiding the screen
        // leaves the text object active.
        engine::GameObject* title = scene().CreateGameObject("Title");
        auto* text = title->AddComponent<engine::Text>();
        engine::GameObject* screen = scene().CreateGameObject("GameOver");
        auto* canvas = screen->AddComponent<Global::GameOverCanvas>();
        canvas->gameOverText = text;
        // Starting hidden makes activeSelf a record of whether a verdict opened the screen. Match
        // must have run before this helper, since the next line needs its manager.
        screen->SetActive(false);
        _gm->events.Listen(*canvas);
        _gameOver = canvas;
        return text;
    }
    Global::GameOverCanvas* _gameOver = nullptr;
};

TEST_F(GameManagerTest, GetGroupAnswersTheLastGroupOfTheAllianceAndRefusesNeutral) {
    Options o;
    // Red stands at indices 0 and 2, so a search that stopped at the first hit would answer index
    // 0 and fail the check.
    o.alliances = {Alliance::Red, Alliance::Blue, Alliance::Red};
    GameManager* gm = Match(o);
    EXPECT_EQ(gm->GetGroup(Alliance::Red), gm->allianceGroups[2]);
    EXPECT_EQ(gm->GetGroup(Alliance::Blue), gm->allianceGroups[1]);
    EXPECT_EQ(gm->GetGroup(Alliance::Green), nullptr);
    // Caught by hand instead of with EXPECT_THROW, because the message is compared too.
    try {
        gm->GetGroup(Alliance::Neutral);
        FAIL() << "no error for Neutral";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "There is no neutral AllianceGroup!");
    }
}

TEST_F(GameManagerTest, MaterialLookUpsAnswerNeutralWithoutAGroup) {
    GameManager* gm = Match({});
    EXPECT_EQ(gm->GetBaseMaterial(Alliance::Neutral), gm->grayMaterial);
    EXPECT_EQ(gm->GetOutpostMaterial(Alliance::Neutral), gm->neutralOutpostMaterial);
    EXPECT_EQ(gm->GetBaseMaterial(Alliance::Blue), Group(Alliance::Blue)->baseMaterial);
    EXPECT_EQ(gm->GetOutpostMaterial(Alliance::Red), Group(Alliance::Red)->outpostMaterial);
    // The default match holds Red and Blue only. For such an absent alliance GetGroup answers
    // null, while the material look-up is expected to throw.
    EXPECT_THROW(gm->GetBaseMaterial(Alliance::Purple), engine::Error);
}

TEST_F(GameManagerTest, SetUpReadsThePlayerColourAndTheLayers) {
    // SetUp has just reset the static information and the match is set up from it, so the colour
    // has to be set between the two.
    Global::StaticInformation::playerColor = Alliance::Blue;
    Options o;
    o.alliances = {Alliance::Red, Alliance::Blue, Alliance::Green};
    GameManager* gm = Match(o);
    EXPECT_EQ(gm->playerAlliance, Alliance::Blue);
    EXPECT_EQ(gm->GetPlayerPieces(), Group(Alliance::Blue));
    EXPECT_EQ(gm->GetGameBoardLayer(), 8);
    EXPECT_EQ(gm->GetOutpostLayer(), 9);
    EXPECT_EQ(gm->GetPlayerLayer(), 10);
    EXPECT_EQ(gm->GetEnemyLayer(), 11);
}

TEST_F(GameManagerTest, TheAuthoredCameraPositionIsAnOffsetFromThePlayersBase) {
    Options o;
    // The player's colour is left at its default, and the expected numbers hold only if that is
    // Red: base (4, 0, 4) plus authored (0, 10, -10) gives (4, 10, -6).
    o.bases[Alliance::Red] = vec3(4, 0, 4);
    o.extra = [this](engine::Scene& s) {
        engine::GameObject* go = s.CreateGameObject("Camera");
        go->transform().SetPosition(vec3(0, 10, -10));
        _gm->mainCamera = go->AddComponent<engine::Camera>();
    };
    GameManager* gm = Match(o);
    const vec3 p = gm->mainCamera->transform().position();
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_FLOAT_EQ(p.z, -6.0f);
}

// One elimination: which alliance, and whether the player's group still holds a piece at that moment.
struct Elimination {
    Alliance alliance;
    bool playerHasPieces;
};
struct VerdictCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::vector<Alliance> alliances;
    std::vector<Elimination> eliminations;
    const char* title;  // what the screen shows at the end; "" when it never opened
    bool won;
};

class GameManagerVerdictTest : public GameManagerTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(GameManagerVerdictTest, WinOnTheLastOtherEliminationLossOnThePlayers) {
    const VerdictCase& c = GetParam();
    // Overrides the fixture's 3. Together with the scene name below, it decides which payout and
    // which win counters the last checks look at.
    Global::StaticInformation::difficulty = 1;
    Options o;
    o.alliances = c.alliances;
    o.sceneName = "Map1";
    GameManager* gm = Match(o);
    h.Step();  // first frame: the groups spawn
    engine::Text* title = AddGameOverCanvas();
    AllianceGroup* player = gm->GetPlayerPieces();
    // A copy, because the loop overwrites the group's own list and the original is needed again
    // afterwards.
    const auto pieces = player->_allPieces;
    const int coins = PlayerPrefsManager::GetCoins();
    for (const Elimination& e : c.eliminations) {
        // Emptying the list stands in for losing the player's pieces without killing one, so the
        // eliminations come from the direct calls here.
        player->_allPieces = e.playerHasPieces ? pieces : std::vector<PlayScene::Piece*>{};
        gm->GameOver(e.alliance);
    }
    player->_allPieces = pieces;
    // Eliminations go on counting after the player is out: PlayerOutFirstNeverWins ends at 3.
    EXPECT_EQ(gm->_lostAllianceCounter, static_cast<int>(c.eliminations.size()));
    EXPECT_EQ(title->text, c.title);
    EXPECT_EQ(_gameOver->gameObject().activeSelf(), std::string(c.title) != "");
    // Map 1 at medium pays 55; the win is counted and saved only on a win.
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), coins + (c.won ? 55 : 0));
    EXPECT_EQ(PlayerPrefsManager::GetDifficultyWinCount(1), c.won ? 1 : 0);
    EXPECT_EQ(PlayerPrefsManager::GetMapWinCount(1), c.won ? 1 : 0);
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
}

const Alliance R = Alliance::Red, B = Alliance::Blue, G = Alliance::Green, Y = Alliance::Yellow;

// With four alliances two eliminations leave the screen closed and the third wins. With three, a
// second elimination would be enough to win, but both PlayerOut cases reach that count with the
// player gone and must still show the loss.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerVerdictTest,
    testing::Values(
        VerdictCase{"TwoAlliancesWin", {R, B}, {{B, true}}, "YOU WIN!", true},
        VerdictCase{"TwoAlliancesPlayerOut", {R, B}, {{R, false}}, "YOU LOSE!", false},
        VerdictCase{"FourAlliancesNotYet", {R, B, G, Y}, {{B, true}, {G, true}}, "", false},
        VerdictCase{"FourAlliancesThirdElimination", {R, B, G, Y}, {{B, true}, {G, true}, {Y, true}}, "YOU WIN!", true},
        VerdictCase{"PlayerOutFirstNeverWins", {R, B, G}, {{R, false}, {B, false}, {G, false}}, "YOU LOSE!", false},
        VerdictCase{"PlayerOutSecond", {R, B, G}, {{B, true}, {R, false}}, "YOU LOSE!", false}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, PlayerWearsTheEquippedSkinOthersARandomOwnedOne) {
    auto shop = std::make_shared<Shop::ShopDatabase>();
    for (const char* code : {"AA", "BB", "CC"}) {
        Shop::ShopItem item;
        item.code = code;
        item.name = code;
        shop->items.push_back(item);
    }
    // The prefab is named after the item's code, so the skin a group was given can be read from
    // its template's name.
    shop->SetTemplateFactory([this](const Shop::ShopItem& item) {
        engine::Prefab p = PieceTemplate();
        p.name = item.code;
        return p;
    });
    shop->items[0].SetIsPurchased(true);
    shop->items[1].SetIsPurchased(true);
    Options o;
    o.alliances = {Alliance::Red,    Alliance::Blue,   Alliance::Green,
                   Alliance::Yellow, Alliance::Purple, Alliance::Turquoise};
    // The shop is handed over inside the build because the manager doesn't exist before it.
    o.extra = [&](engine::Scene&) { _gm->shopDatabase = shop; };
    GameManager* gm = Match(o);
    EXPECT_EQ(Group(Alliance::Red)->PieceTemplate().name, "AA");
    // The pick is random, so the test checks only that each name is an owned one; CC, which was
    // not bought, must not turn up among the five other groups.
    std::set<std::string> worn;
    for (AllianceGroup* g : gm->allianceGroups)
        if (g->alliance != Alliance::Red) worn.insert(g->PieceTemplate().name);
    for (const std::string& name : worn) EXPECT_TRUE(name == "AA" || name == "BB") << name;
}

TEST_F(GameManagerTest, NoOwnedSkinFailsTheSetUp) {
    auto shop = std::make_shared<Shop::ShopDatabase>();
    Shop::ShopItem item;
    item.code = "AA";
    shop->items.push_back(item);
    std::vector<std::string> errors;
    // The failure is expected in the log, not as an exception out of Match, so error lines are
    // collected through a temporary sink.
    auto old = engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Error) errors.push_back(line);
    });
    Options o;
    o.extra = [&](engine::Scene&) { _gm->shopDatabase = shop; };
    Match(o);
    // Put back before the assertions: ASSERT_FALSE can leave the test early, and the temporary
    // sink refers to the local list of errors.
    engine::Log::SetSink(old);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("No owned skin"), std::string::npos) << errors.front();
}

struct DomainCase {
    int difficulty;
    const char* expected;
};
class DifficultyBasedDomainTest : public GameManagerTest, public testing::WithParamInterface<DomainCase> {};

TEST_P(DifficultyBasedDomainTest, TheDifficultyPicksTheMaterial) {
    Global::StaticInformation::difficulty = GetParam().difficulty;
    engine::MeshRenderer* renderer = nullptr;
    h.Build([&](engine::Scene& s) {
        engine::GameObject* go = s.CreateGameObject("Domain");
        renderer = go->AddComponent<engine::MeshRenderer>();
        // A starting material with its own name shows the difference between a component that
        // chose nothing and one that chose wrongly.
        renderer->sharedMaterial = MaterialFor("Authored");
        auto* domain = go->AddComponent<PlayScene::DifficultyBasedDomain>();
        domain->domainEasy = MaterialFor("Easy");
        domain->domainMedium = MaterialFor("Medium");
        domain->domainHard = MaterialFor("Hard");
    });
    h.Step();
    EXPECT_EQ(renderer->sharedMaterial->name, GetParam().expected);
}

// 0, 1 and 2 each pick a material; 3 and -1 lie just outside that range and must leave the
// authored one in place.
INSTANTIATE_TEST_SUITE_P(Cases, DifficultyBasedDomainTest,
                         testing::Values(DomainCase{0, "Easy"}, DomainCase{1, "Medium"}, DomainCase{2, "Hard"},
                                         DomainCase{3, "Authored"}, DomainCase{-1, "Authored"}));

}  // namespace
