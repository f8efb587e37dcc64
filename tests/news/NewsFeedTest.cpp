// The news feed against a notes server on 127.0.0.1: what the panel shows, what the store holds and
// whether the unread marker shows, for every kind of reply; the once-a-day rule; and a start screen that
// keeps running while a fetch hangs.
#include "news/NewsFixture.h"

#include <atomic>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "notes_server/NotesReply.h"

namespace newstest {
namespace {

// The whole request target, compared as one string. The project must match the projectId that
// SettingsFor sets, and the key is the only query parameter.
const std::string kRequest = notes::NotesReply::RequestPath("quillmoor") + "?key=" + kKey;

std::string HostPort(const std::string& head) {
    const size_t host = head.find("Host: ");
    const size_t colon = head.find(':', host + 6);
    return head.substr(colon + 1, head.find("\r\n", colon) - colon - 1);
}

// Sends the head at once, then the body a byte every 100 ms.
NotesServer::Handler Trickle(const std::string& body) {
    // Data keeps arriving, so a limit on idle time alone would not end the transfer. The reply has
    // well over 100 bytes and needs more than 10 s at this pace, so a limit of 1 s on the whole
    // request runs out first.
    return [body](const NotesServer::Request&, NotesServer::Connection& c) {
        const std::string all = NotesServer::Response(200, body);
        const size_t head = all.find("\r\n\r\n") + 4;
        if (!c.Send(all.substr(0, head))) return;
        // A pause or send that reports false ends the handler, so it does not go on writing to a
        // connection that is finished.
        for (size_t i = head; i < all.size(); ++i)
            if (!c.Pause(100) || !c.Send(all.substr(i, 1))) return;
    };
}

// Sends the client on to this same server under another loopback name in plain HTTP, where a good
// reply waits: a client that followed would show it.
NotesServer::Handler RedirectToPlainLocalhost(const std::string& good) {
    return [good](const NotesServer::Request& r, NotesServer::Connection& c) {
        // One handler serves both steps: a client that followed the redirect would come back here
        // with this target and get the good notes, and the server would count a second request.
        if (r.target == "/followed") {
            c.Send(NotesServer::Response(200, good));
            return;
        }
        c.Send(NotesServer::Response(302, "", "Location: http://localhost:" + HostPort(r.head) + "/followed\r\n"));
    };
}

// A valid reply one byte over the client's cap.
std::string OverCap() {
    // The shell is the reply with an empty pad, so the letters added bring the whole to cap + 1
    // bytes. With a cap of 100 the 25 characters of the shell leave room for 76 letters, 101 bytes
    // in all. The JSON stays valid, so that only its size can make it fail.
    const std::string shell = R"({"documents":[],"pad":""})";
    const size_t cap = engine::HttpOptions{}.maxBodyBytes;
    return R"({"documents":[],"pad":")" + std::string(cap + 1 - shell.size(), 'a') + "\"}";
}

class NewsFeedTest : public NewsFixture {};

// Each case is a complete visit: yesterday's store, a server with one kind of reply, the first
// frame that sends the request, then frames until the answer is taken up. Only then are the
// request, the panel, the store and the log compared.
TEST_F(NewsFeedTest, EachKindOfReplyShowsStoresAndMarksAsItShould) {
    using Shown = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        NotesServer::Handler handler;
        std::string stored;  // the reply kept under "F" with today's date; empty: the store keeps the old day
        Shown rows;          // date and text, in the panel's order
        std::string status;
        bool marker;
        float timeoutSeconds = 0.0f;  // the fixture's when 0
    };
    const std::string normal = Reply({Note("n1", "2021-01-05T08:30:00Z", "Outposts heal their owners")});
    // The older note comes first, so the panel has to sort. The store is still expected to hold
    // the reply exactly as it came, in the server's order.
    const std::string outOfOrder =
        Reply({Note("dec", "2020-12-24T10:00:00Z", "December"), Note("jan", "2021-01-05T08:30:00Z", "January")});
    // Only the day counts in the sort: Morning and Evening share 5 January and keep the order of
    // the reply. A sort on the full stamp would put Evening first.
    const std::string sameDay =
        Reply({Note("morning", "2021-01-05T08:00:00Z", "Morning"), Note("older", "2021-01-04T12:00:00Z", "Older"),
               Note("evening", "2021-01-05T20:00:00Z", "Evening")});
    const std::string noDocuments = R"({"nextPageToken":"x"})";
    const std::string emptyArray = R"({"documents":[]})";
    // Filed under "News", the note has no "Notes/" in its name and so an empty id. It still gets a
    // row, but there is no id to compare with the one last read, and the marker stays off.
    const std::string noId = Reply({Note("x1", "2021-01-05T08:30:00Z", "Filed elsewhere", "News")});
    const std::string failed = Start::NewsManager::kFailureText;
    // The failing rows are built so that one thing is wrong at a time: 404 and 500 carry a good
    // body, and the redirect leads to one. The second row over the cap sends no Content-Length, so
    // the client can notice the size only while it reads.
    const std::vector<Case> cases = {
        {"normal", Json(200, normal), normal, {{"2021-01-05", "Outposts heal their owners"}}, "", true},
        {"two notes out of order",
         Json(200, outOfOrder),
         outOfOrder,
         {{"2021-01-05", "January"}, {"2020-12-24", "December"}},
         "",
         true},
        {"same-day notes keep their order",
         Json(200, sameDay),
         sameDay,
         {{"2021-01-05", "Morning"}, {"2021-01-05", "Evening"}, {"2021-01-04", "Older"}},
         "",
         true},
        {"no documents", Json(200, noDocuments), noDocuments, {}, Start::NewsManager::kEmptyText, false},
        {"empty array", Json(200, emptyArray), emptyArray, {}, Start::NewsManager::kEmptyText, false},
        {"a name without Notes/", Json(200, noId), noId, {{"2021-01-05", "Filed elsewhere"}}, "", false},
        {"invalid JSON", Json(200, R"({"documents":[)"), "", {}, failed, false},
        {"documents not an array", Json(200, R"({"documents":{"name":"x"}})"), "", {}, failed, false},
        {"a note without a date",
         Json(200, R"({"documents":[{"name":"Notes/a","fields":{"text":{"stringValue":"t"}}}]})"),
         "",
         {},
         failed,
         false},
        {"status 404", Json(404, normal), "", {}, failed, false},
        {"status 500", Json(500, normal), "", {}, failed, false},
        {"trickles past the time-out", Trickle(normal), "", {}, failed, false, 1.0f},
        {"over the size cap", Json(200, OverCap()), "", {}, failed, false},
        {"over the size cap, length unannounced",
         Answer("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + OverCap()),
         "",
         {},
         failed,
         false},
        {"redirect to plain HTTP on localhost", RedirectToPlainLocalhost(normal), "", {}, failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts yesterday's date back before each case. After a case that succeeded the store holds
        // today's date, and the next visit would send no request.
        StoreEarlierVisit();
        // The fixture's log grows over the whole test, so it is emptied here for the check for a
        // warning below to see this case alone.
        log.clear();
        NotesServer server(c.handler);
        Firestore::NewsSettings settings = SettingsFor(server);
        if (c.timeoutSeconds > 0.0f) settings.timeoutSeconds = c.timeoutSeconds;
        Visit(settings);
        // Visit has already run the frame that starts the request. Were nothing under way, Settle
        // would return at once and the checks below would look at an unanswered visit.
        EXPECT_TRUE(feed->fetching());
        ASSERT_TRUE(Settle());

        // Stops the case here on a wrong count, because the next lines read requests()[0].
        ASSERT_EQ(server.requestCount(), 1u) << "one request, no redirect followed";
        EXPECT_EQ(server.requests()[0].method, "GET");
        EXPECT_EQ(server.requests()[0].target, kRequest);

        const std::vector<Row> rows = Rows();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].date, c.rows[k].first) << k;
            EXPECT_EQ(rows[k].text, c.rows[k].second) << k;
            // Each row lies half a template height plus 5 below the one before: with a height of
            // 100, row 1 is 55 lower than row 0 and row 2 is 110 lower.
            EXPECT_FLOAT_EQ(rows[0].y - rows[k].y, (manager->height() * 0.5f + 5.0f) * static_cast<float>(k)) << k;
        }
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(MarkerShown(), c.marker);

        // The body and its date change together or not at all. A new date beside the old body
        // would hold back the next fetch for a day.
        const bool stored = !c.stored.empty();
        EXPECT_EQ(Stored(PlayerPrefsManager::NewsContent), stored ? c.stored : kOldBody);
        EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), stored ? kTodayText : kYesterdayText);
        EXPECT_EQ(Stored(PlayerPrefsManager::LastCheckedNewsName), "old") << "only opening the panel marks as read";

        bool warned = false;
        // The request target holds the key, so a warning that quoted the address would give it
        // away. A line that starts with "news: " must appear exactly when the reply was refused.
        for (const std::string& line : log) {
            EXPECT_EQ(line.find(kKey), std::string::npos) << "the key reached the log: " << line;
            warned |= line.rfind("news: ", 0) == 0;
        }
        EXPECT_EQ(warned, !stored);
    }
}

TEST_F(NewsFeedTest, FetchesAtMostOnceADayAndAgainAfterAFailure) {
    struct Case {
        const char* name;
        std::string receivedDate;  // "G" as stored; "<absent>" for a fresh installation
        bool fetches;
    };
    // Only a stored date equal to today's holds back the fetch. Tomorrow's date fetches too, so a
    // test for "older than today" would not do: a clock set back would then keep the feed quiet
    // until that day had passed.
    const std::vector<Case> cases = {
        {"fresh installation", "<absent>", true},
        {"the default day", "22/11/2020", true},
        {"unparseable", "yesterday", true},
        {"not a real day", "30/02/2021", true},
        {"single digits", "5/1/2021", true},
        {"yesterday", kYesterdayText, true},
        {"today", kTodayText, false},
        {"tomorrow: the clock was set back", "07/01/2021", true},
    };
    const std::string body = Reply({Note("n1", "2021-01-05T08:30:00Z", "New")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old body is stored in every case, so a visit that does not fetch still has one row
        // to show, and its text tells the two outcomes apart.
        Preload([&](engine::PrefsFile& f) {
            f.SetString(PlayerPrefsManager::NewsContent, kOldBody);
            if (c.receivedDate == "<absent>")
                f.DeleteKey(PlayerPrefsManager::NewsReceivedDate);
            else
                f.SetString(PlayerPrefsManager::NewsReceivedDate, c.receivedDate);
        });
        NotesServer server(Json(200, body));
        Visit(SettingsFor(server));
        EXPECT_EQ(feed->fetching(), c.fetches);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(server.requestCount(), c.fetches ? 1u : 0u);
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Rows()[0].text, c.fetches ? "New" : "An older note") << "without a fetch the stored notes show";
        EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate, "<absent>"), c.fetches ? kTodayText : c.receivedDate);

        // Coming back the same day asks nothing more.
        Visit(SettingsFor(server));
        // After a fetch the first visit stored today's date and the new body, so this visit shows
        // "New" from the store while the count stays at 1.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(server.requestCount(), c.fetches ? 1u : 0u);
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Rows()[0].text, c.fetches ? "New" : "An older note");
    }

    // A failed fetch leaves the day as it was, so the next visit asks again; the next day asks again too.
    StoreEarlierVisit();
    {
        NotesServer failing(Json(500, "{}"));
        Visit(SettingsFor(failing));
        ASSERT_TRUE(Settle());
        Visit(SettingsFor(failing));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(failing.requestCount(), 2u);
        EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), kYesterdayText);
    }
    NotesServer server(Json(200, body));
    Visit(SettingsFor(server));
    ASSERT_TRUE(Settle());
    // Moves today on to 7 January, so the 06/01/2021 stored by the visit before no longer matches
    // and a second request goes out. TearDown resets the calendar for the next test.
    engine::Calendar::SetToday(
        engine::Calendar::Date{std::chrono::year(2021), std::chrono::January, std::chrono::day(7)});
    Visit(SettingsFor(server));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), "07/01/2021");
}

TEST_F(NewsFeedTest, WithoutAKeyOrALocalServerNothingIsFetched) {
    StoreEarlierVisit();
    NotesServer server(Json(200, Reply({Note("n1", "2021-01-05T08:30:00Z", "New")})));
    Firestore::NewsSettings settings = SettingsFor(server);
    // Only the key is taken away: the stored date is yesterday's and the server is running, so a
    // request would be due and would be counted. The fixture assigns baseUrl directly; going
    // through OverrideUrl would enable fetching without a key.
    settings.apiKey.clear();
    Visit(settings);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].text, "An older note");
    EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), kYesterdayText);
}

// Holds the answer back until released; the server's stop also ends the wait.
struct Stall {
    // Both flags are shared between the test's thread and the one that runs the handler, hence
    // atomic.
    std::atomic<bool> release{false};
    std::atomic<bool> answered{false};
    // The handler keeps a pointer to this Stall, so declare the Stall before the server: the
    // server is then destroyed first.
    NotesServer::Handler Then(std::string bytes) {
        return [this, bytes](const NotesServer::Request&, NotesServer::Connection& c) {
            while (!release)
                if (!c.Pause(5)) return;
            c.Send(bytes);
            // Set only after the send, so true means that the bytes were handed over. It stays
            // false when the wait was cut short.
            answered = true;
        };
    }
};

TEST_F(NewsFeedTest, TheScreenKeepsRunningWhileAFetchHangsAndSaysItIsLoading) {
    StoreEarlierVisit();
    Stall stall;
    NotesServer server(stall.Then(NotesServer::Response(200, Reply({Note("n1", "2021-01-05T08:30:00Z", "New")}))));
    Visit(SettingsFor(server));
    // Makes sure that the request has reached the server, so that the frames below run against a
    // held answer and not a connection still being made.
    ASSERT_TRUE(WaitForRequests(server, 1));

    const int64_t before = engine::Time::frameCount();
    // The answer is released only after these frames, so a fetch that blocked the frame loop would
    // hold them up until its time-out.
    h().Step(120);
    EXPECT_EQ(engine::Time::frameCount() - before, 120) << "frames went on while the server held its answer";
    EXPECT_TRUE(feed->fetching());
    EXPECT_EQ(Status(), Start::NewsManager::kLoadingText);
    // The old note is in the store, but while a fetch is under way the panel shows the loading
    // line in its place.
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), kYesterdayText);

    stall.release = true;
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(MarkerShown());
    EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), kTodayText);
}

TEST_F(NewsFeedTest, AnAnswerThatComesAfterTheScreenWasLeftIsDropped) {
    StoreEarlierVisit();
    Stall stall;
    NotesServer server(stall.Then(NotesServer::Response(200, Reply({Note("n1", "2021-01-05T08:30:00Z", "New")}))));
    Visit(SettingsFor(server));
    ASSERT_TRUE(WaitForRequests(server, 1));
    // Replaces the scene "Start" while the request is still open, which destroys the feed that
    // asked.
    h().Build([](engine::Scene& s) { s.CreateGameObject("Elsewhere"); }, "Elsewhere");
    h().Step();
    EXPECT_FALSE(feed) << "the feed went with its scene";

    stall.release = true;
    // Settle cannot wait here: it watches the feed, which is gone, and would return at once. The
    // server's side tells when the answer went out.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!stall.answered && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(stall.answered);
    std::this_thread::sleep_for(50ms);  // the worker reads the answer and hands it to no one
    // Gives a late answer ten frames in which to do harm before the store and the scene are
    // checked.
    h().Step(10);
    EXPECT_EQ(Stored(PlayerPrefsManager::NewsContent), kOldBody);
    EXPECT_EQ(Stored(PlayerPrefsManager::NewsReceivedDate), kYesterdayText);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Elsewhere");
}

}  // namespace
}  // namespace newstest
