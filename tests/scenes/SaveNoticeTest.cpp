// The save notice as the player meets it in the real scenes: a save that fails shows it with the reason
// and a retry, the next good save takes it away; damage found at start-up is told once, naming the kept
// copies.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/platform/PrefsFile.h"
#include "engine/ui/Text.h"
#include "hud/SaveNoticePanel.h"
#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;
using Global::PlayerPrefsManager;

// A way the disk refuses a save, and how to end it. `arrange` returns false where it cannot be made here.
struct Refusal {
    const char* name;
    std::function<bool(const fs::path& folder)> arrange;
    std::function<void(const fs::path& folder)> end;
    const char* reason;  // what the notice says
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

std::vector<Refusal> Refusals() {
    return {
        {"a folder where the new file goes",
         [](const fs::path& folder) {
             fs::create_directories(folder / "prefs.dat.tmp" / "in-the-way");
             return true;
         },
         [](const fs::path& folder) { fs::remove_all(folder / "prefs.dat.tmp"); },
         "something else stands where the save file goes"},
        {"a read-only folder",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             // Root writes through the permission bits; then this cause cannot happen.
             return ::access(folder.c_str(), W_OK) != 0;
         },
         [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); },
         "the game may not write to its save folder"},
        {"no room for the file",
         [](const fs::path&) {
             // The file size limit makes every write fail as a full disk would.
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 16;
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         [](const fs::path&) {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
             signal(SIGXFSZ, SIG_DFL);
         },
         "the system will not let the save file grow this large"},
    };
}

class SaveNoticeTest : public ::testing::Test {
protected:
    // The notice's words when it is up, "" when it is not.
    std::string Notice() {
        auto* panel = h.FindOfType<Global::SaveNoticePanel>();
        EXPECT_NE(panel, nullptr) << "no notice in " << engine::SceneManager::activeSceneName();
        if (!panel || !panel->window->activeInHierarchy()) return "";
        // What the painter draws: the text of the window's label.
        EXPECT_EQ(panel->message->transform().parent(), &panel->window->transform());
        return panel->message->text;
    }
    std::string ButtonLabel() { return h.Find("SaveNoticeButton")->GetComponentInChildren<engine::Text>()->text; }
    void PressTheButton() {
        h.ClickOn(*h.Find("SaveNoticeButton"));
        h.Step();
    }
    int32_t CoinsOnDisk() {
        engine::PrefsFile file(data.folder() / "prefs.dat");
        file.Load();
        return file.GetInt(PlayerPrefsManager::Coins, -1);
    }

    support::Headless h;
    support::GameData data{"notice"};
};

// Each scene with one of its own save points.
struct Place {
    const char* scene;
    std::function<void()> savePoint;
};

class SaveRefusedTest : public SaveNoticeTest, public testing::WithParamInterface<Refusal> {};

TEST_P(SaveRefusedTest, AFailedSaveIsShownWithItsReasonUntilASaveSucceeds) {
    const Refusal& refusal = GetParam();
    const std::vector<Place> places = {
        {"Start", [] { PlayerPrefsManager::UpdateCoins(PlayerPrefsManager::GetCoins() + 1); }},
        // A won match: counted and paid in one save.
        {"Map0", [] { PlayScene::GameManager::CountAndPayWin(); }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.scene);
        h.Load(place.scene);
        h.Step();
        ASSERT_EQ(Notice(), "");

        if (!refusal.arrange(data.folder())) {
            refusal.end(data.folder());
            GTEST_SKIP() << "cannot refuse a save by " << refusal.name << " here";
        }
        place.savePoint();
        const int32_t coins = PlayerPrefsManager::GetCoins();
        h.Step();
        const std::string notice = Notice();
        EXPECT_NE(notice.find("could not be saved"), std::string::npos) << notice;
        EXPECT_NE(notice.find(refusal.reason), std::string::npos) << notice;
        EXPECT_EQ(ButtonLabel(), "Try again");
        EXPECT_TRUE(PlayerPrefsManager::HasUnsavedChanges());

        // Retrying while the disk still refuses keeps the notice up; the game goes on.
        PressTheButton();
        EXPECT_NE(Notice(), "");
        h.Step(30);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), place.scene);

        // Once the disk takes it again, the retry saves and the notice goes.
        refusal.end(data.folder());
        PressTheButton();
        EXPECT_EQ(Notice(), "");
        EXPECT_EQ(CoinsOnDisk(), coins);
        EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());

        // Without a retry, the next save point does the same.
        ASSERT_TRUE(refusal.arrange(data.folder()));
        place.savePoint();
        h.Step();
        EXPECT_NE(Notice(), "");
        refusal.end(data.folder());
        place.savePoint();
        h.Step();
        EXPECT_EQ(Notice(), "");
        EXPECT_EQ(CoinsOnDisk(), PlayerPrefsManager::GetCoins());
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveRefusedTest, testing::ValuesIn(Refusals()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(SaveNoticeTest, TheNoticeFollowsThePlayerIntoTheNextScene) {
    h.Load("Start");
    h.Step();
    Refusals()[0].arrange(data.folder());
    PlayerPrefsManager::UpdateCoins(77);
    h.Load("Map1");
    h.Step();
    EXPECT_NE(Notice(), "");
    h.Load("StageSelect");
    h.Step();
    EXPECT_NE(Notice(), "");
    h.Load("Shop");
    h.Step();
    EXPECT_NE(Notice(), "");
    Refusals()[0].end(data.folder());
    PressTheButton();
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(CoinsOnDisk(), 77);
}

struct Damage {
    const char* name;
    bool backupGood;
    const char* says;
    size_t kept;
    int32_t coins;  // what the player has after start-up
};

TEST_F(SaveNoticeTest, DamageFoundAtStartUpIsToldOnceNamingTheKeptCopies) {
    const std::vector<Damage> cases = {
        {"both copies damaged", false, "starts afresh", 2, PlayerPrefsManager::DefaultCoins},
        {"the file damaged, the backup good", true, "restored from the backup", 1, 40},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = data.folder() / "prefs.dat";
        PlayerPrefsManager::Open(file);
        PlayerPrefsManager::UpdateCoins(40);
        PlayerPrefsManager::UpdateCoins(50);  // the file holding 40 becomes the backup
        std::ofstream(file, std::ios::trunc) << "damaged";
        if (!c.backupGood) std::ofstream(file.string() + ".bak", std::ios::trunc) << "damaged too";

        // A new run of the program.
        PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        h.Load("Start");
        h.Step();
        EXPECT_EQ(PlayerPrefsManager::GetCoins(), c.coins);
        const std::string notice = Notice();
        EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
        const auto& kept = PlayerPrefsManager::lastLoad().kept;
        ASSERT_EQ(kept.size(), c.kept);
        for (const fs::path& copy : kept) {
            EXPECT_NE(notice.find(copy.string()), std::string::npos) << "the notice names " << copy;
            EXPECT_TRUE(fs::exists(copy));
        }
        EXPECT_EQ(ButtonLabel(), "OK");

        PressTheButton();
        EXPECT_EQ(Notice(), "");
        h.Load("Map0");
        h.Step();
        EXPECT_EQ(Notice(), "") << "told once";
        for (const fs::path& copy : kept) fs::remove(copy);
        fs::remove(file.string() + ".bak");
    }
}

}  // namespace
