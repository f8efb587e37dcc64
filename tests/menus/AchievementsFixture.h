#pragma once
// The achievements list as a menu screen builds it (button, badge, window), on a fresh store, with a list
// and a skin catalogue given as JSON. Scripted mouse, touch and keys go through the real event system.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/AchievementItemValues.h"
#include "menus/AchievementsManager.h"
#include "menus/AchievementsPanel.h"
#include "progress/AchievementsDatabase.h"
#include "progress/DataFile.h"
#include "progress/PrefsFixture.h"
#include "progress/ShopDatabase.h"
#include "scenes/AchievementsPanelBuilder.h"
#include "support/Headless.h"

namespace achievements_test {

inline const char* const kSkins = R"({"items": [
    {"code": "AA", "name": "Classic", "price": 0, "figureStyle": "classic", "maxHealth": 100, "attackDamage": 20},
    {"code": "AB", "name": "Knight", "price": 40, "figureStyle": "knight", "maxHealth": 100, "attackDamage": 20},
    {"code": "AC", "name": "Robot", "price": 80, "figureStyle": "robot", "maxHealth": 100, "attackDamage": 20}
]})";

// One goal of a list: the title is the code in capitals, so that rows are told apart by their titles.
inline std::string Goal(const std::string& code, const std::string& kind, int target, int reward = 10,
                        const std::string& extra = "") {
    std::string title = code;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return R"({"code": ")" + code + R"(", "title": ")" + title + R"(", "reward": )" + std::to_string(reward) +
           R"(, "conditionCode": ")" + kind + R"(", "conditionValue": )" + std::to_string(target) + extra + "}";
}

inline std::string List(const std::vector<std::string>& goals) {
    std::string out = R"({"items": [)";
    for (size_t i = 0; i < goals.size(); ++i) out += (i ? "," : "") + goals[i];
    return out + "]}";
}

class Fixture : public progress_test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        _headless = std::make_unique<support::Headless>();
    }
    void TearDown() override {
        _headless.reset();
        PrefsFixture::TearDown();
    }

    support::Headless& h() { return *_headless; }

    // Writes counters and flags as earlier runs would have left them.
    void Store(const std::map<std::string, int32_t>& values) {
        for (const char* suffix : {"", ".bak"}) std::filesystem::remove(prefsPath().string() + suffix);
        Preload([&](engine::PrefsFile& f) {
            for (const auto& [key, value] : values) f.SetInt(key, value);
        });
    }

    // A menu screen with the achievements on it, after its first frame.
    void Enter(const std::string& list) {
        skins = std::make_shared<Shop::ShopDatabase>(
            Shop::ShopDatabase::FromJson(Global::DataFile::Parse(kSkins, "skins.json").root()));
        skins->OnEnable();
        database = std::make_shared<const Start::AchievementsDatabase>(Start::AchievementsDatabase::FromJson(
            Global::DataFile::Parse(list, "achievements.json").root(), {{"AA", "AB", "AC"}, 5}));
        h().Build([this](engine::Scene& s) {
            s.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
            auto* menu = s.CreateGameObject("Menu");
            menu->AddComponent<engine::Canvas>();
            menu->AddComponent<engine::CanvasScaler>();
            engine::RectTransform::Of(*menu);
            scenes::AchievementsPanelBuilder::Options o;
            o.database = database;
            o.skins = skins;
            o.mapCount = 5;
            parts = scenes::AchievementsPanelBuilder::Build(s, &menu->transform(), o);
        });
        h().Step();
    }

    // A new run of the program: the store read again from disk, the screen built anew.
    void Restart(const std::string& list) {
        Global::PlayerPrefsManager::Open(prefsPath());
        Enter(list);
    }

    Start::AchievementsManager& manager() { return *parts.manager; }
    Start::AchievementsPanel& panel() { return *parts.panel; }
    bool notifierShown() { return parts.notifier->activeInHierarchy(); }

    std::vector<Start::AchievementItemValues*> Rows() { return manager().Rows(); }
    // Rows anywhere in the scene, shown or not, removed ones excepted.
    int RowObjects() {
        int n = 0;
        for (engine::GameObject* g : h().scene().objects()) n += g->name == "AchievementRow";
        return n;
    }
    Start::AchievementItemValues* Row(const std::string& title) {
        for (auto* row : Rows())
            if (row->title->text == title) return row;
        ADD_FAILURE() << "no row " << title;
        return nullptr;
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (auto* row : Rows()) titles.push_back(row->title->text);
        return titles;
    }
    static std::string State(Start::AchievementItemValues& row) {
        const std::string label = row.claimButton->GetComponentInChildren<engine::Text>(true)->text;
        if (row.claimButton->interactable) return "claimable (" + label + ")";
        return label == Start::AchievementItemValues::kClaimedLabel ? "claimed" : "locked (" + label + ")";
    }
    // The pop-ups showing now, by their text.
    std::vector<std::string> PopUps() {
        std::vector<std::string> texts;
        for (engine::Transform* child : manager().rewardUiContainer->children())
            if (child->gameObject().activeInHierarchy())
                if (auto* t = child->gameObject().GetComponentInChildren<engine::Text>()) texts.push_back(t->text);
        return texts;
    }

    // The centre of a widget in screen pixels (origin at the bottom-left).
    static engine::vec2 Centre(engine::Component& widget) {
        const engine::Rect r = engine::RectTransform::Of(widget.gameObject())->GetScreenRect();
        return {r.x + r.width / 2, engine::Input::screenSize().y - (r.y + r.height / 2)};
    }
    void Click(engine::Component& widget) {
        h().Click(Centre(widget));
        h().Flush();
    }
    void Tap(engine::Component& widget) {
        const engine::vec2 at = Centre(widget);
        h().Touches({{1, engine::TouchPhase::Began, at, engine::vec2(0.0f)}});
        h().Touches({{1, engine::TouchPhase::Ended, at, engine::vec2(0.0f)}});
        h().Touches({});
        h().Flush();
    }
    void PressKey(int key) {
        h().Key(key);
        h().Flush();
    }

    std::shared_ptr<Shop::ShopDatabase> skins;
    std::shared_ptr<const Start::AchievementsDatabase> database;
    scenes::AchievementsPanelBuilder::Parts parts;

private:
    std::unique_ptr<support::Headless> _headless;
};

}  // namespace achievements_test
