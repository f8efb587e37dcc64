#pragma once
// The news corner of a start screen for the news tests: a canvas with the news button, the panel and the
// feed, fetching from a notes server that the test starts on 127.0.0.1, on a fresh preference store, with
// today fixed at 6 January 2021 and the log captured.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/platform/Calendar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "news/MyFirestore.h"
#include "news/NewsManager.h"
#include "news/NewsSettings.h"
#include "notes_server/NotesServer.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/PrefsFixture.h"
#include "scenes/NewsPanelBuilder.h"
#include "support/Headless.h"

namespace newstest {

using namespace std::chrono_literals;
using Global::PlayerPrefsManager;
using notes::NotesServer;

// 39 characters, like the service's keys.
inline const std::string kKey = "TestKey-0123456789abcdefghijklmnopqrstu";
inline constexpr engine::Calendar::Date kToday{std::chrono::year(2021), std::chrono::January, std::chrono::day(6)};
inline const std::string kTodayText = "06/01/2021";
inline const std::string kYesterdayText = "05/01/2021";

// One note as the service writes it.
inline nlohmann::json Note(const std::string& id, const std::string& timestamp, const std::string& text,
                           const std::string& collection = "Notes") {
    return {{"name", "projects/quillmoor/databases/(default)/documents/" + collection + "/" + id},
            {"fields", {{"text", {{"stringValue", text}}}, {"date", {{"timestampValue", timestamp}}}}},
            {"createTime", timestamp}};
}

inline std::string Reply(const std::vector<nlohmann::json>& notes) {
    return nlohmann::json{{"documents", notes}}.dump();
}

// What an earlier day's fetch left in the store.
inline const std::string kOldBody = Reply({Note("old", "2020-12-01T09:00:00Z", "An older note")});

// Handlers for the notes server.
inline NotesServer::Handler Answer(std::string bytes) {
    return [bytes](const NotesServer::Request&, NotesServer::Connection& c) { c.Send(bytes); };
}
inline NotesServer::Handler Json(int status, std::string body) { return Answer(NotesServer::Response(status, body)); }

class NewsFixture : public progress_test::PrefsFixture {
protected:
    struct Row {
        std::string date;
        std::string text;
        float y = 0.0f;  // anchored position
    };

    void SetUp() override {
        PrefsFixture::SetUp();
        _headless = std::make_unique<support::Headless>();
        engine::Calendar::SetToday(kToday);
        _previousSink =
            engine::Log::SetSink([this](engine::Log::Level, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        _headless.reset();
        engine::Log::SetSink(_previousSink);
        engine::Calendar::Reset();
        PrefsFixture::TearDown();
    }

    support::Headless& h() { return *_headless; }

    Firestore::NewsSettings SettingsFor(const NotesServer& server) const {
        Firestore::NewsSettings s;
        s.baseUrl = server.Url();
        s.projectId = "quillmoor";
        s.apiKey = kKey;
        // Generous, so that a busy machine never turns a good answer into a time-out.
        s.connectTimeoutSeconds = 10.0f;
        s.timeoutSeconds = 20.0f;
        return s;
    }

    // The store as an earlier day's visit left it: one old note, read, fetched yesterday.
    void StoreEarlierVisit(const std::string& receivedDate = kYesterdayText) {
        Preload([&](engine::PrefsFile& f) {
            f.SetString(PlayerPrefsManager::NewsContent, kOldBody);
            f.SetString(PlayerPrefsManager::NewsReceivedDate, receivedDate);
            f.SetString(PlayerPrefsManager::LastCheckedNewsName, "old");
        });
    }

    // Builds the news corner as the scene "Start" and runs its first frame, which decides on a fetch.
    void Visit(const Firestore::NewsSettings& settings) {
        h().Build(
            [this, settings](engine::Scene& s) {
                s.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
                auto* root = s.CreateGameObject("Menu");
                root->AddComponent<engine::Canvas>();
                root->AddComponent<engine::CanvasScaler>();
                engine::RectTransform::Of(*root);
                parts = scenes::NewsPanelBuilder::Build(s, &root->transform(), engine::vec2(0.0f, 1.0f),
                                                        engine::vec2(95.0f, -30.0f), settings);
                feed = parts.myFirestore;
                manager = parts.newsManager;
                marker = parts.newUpdateIndicator;
            },
            "Start");
        h().Step();
    }

    // Steps frames until the feed has taken up its answer; false when none came within 30 s.
    bool Settle() {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (feed && feed->fetching()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h().Step();
            std::this_thread::sleep_for(1ms);
        }
        h().Step();
        return true;
    }

    // Waits, in real time, until the server has seen `count` requests.
    static bool WaitForRequests(const NotesServer& server, size_t count) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (server.requestCount() < count)
            if (std::chrono::steady_clock::now() > until)
                return false;
            else
                std::this_thread::sleep_for(1ms);
        return true;
    }

    // The rows in the order they were placed: newest first.
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        if (!manager) return rows;
        engine::Transform& content = manager->transform();
        for (int i = 0; i < content.childCount(); ++i) {
            engine::GameObject& row = content.GetChild(i)->gameObject();
            Row r;
            for (engine::Text* label : row.GetComponentsInChildren<engine::Text>(true)) {
                if (label->gameObject().name == "Date") r.date = label->text;
                if (label->gameObject().name == "Text") r.text = label->text;
            }
            r.y = engine::RectTransform::Of(row)->anchoredPosition().y;
            rows.push_back(r);
        }
        return rows;
    }

    // The panel's status line when shown, else empty.
    std::string Status() {
        engine::Text* status = manager ? manager->statusText.get() : nullptr;
        return status && status->gameObject().activeSelf() ? status->text : "";
    }

    bool MarkerShown() { return marker && marker->activeSelf(); }

    // What a new run of the program finds in the store.
    std::string Stored(const std::string& key, const std::string& fallback = "<absent>") const {
        return OnDisk().GetString(key, fallback);
    }

    scenes::NewsPanelParts parts;
    engine::Ref<Firestore::MyFirestore> feed;
    engine::Ref<Start::NewsManager> manager;
    engine::Ref<engine::GameObject> marker;
    std::vector<std::string> log;

private:
    std::unique_ptr<support::Headless> _headless;
    engine::Log::Sink _previousSink;
};

}  // namespace newstest
