// The news panel from stored notes: where the rows go, when the unread marker shows, and what opening
// the panel stores.
#include "news/NewsFixture.h"

#include <atomic>

#include "engine/ui/Button.h"

namespace newstest {
namespace {

// Listed oldest first, so the order of the reply and that of the panel differ. The newest is
// "jan", the id that the tests expect to be marked as read.
const std::string kTwoNotes =
    Reply({Note("dec", "2020-12-24T10:00:00Z", "December"), Note("jan", "2021-01-05T08:30:00Z", "January")});

// Tests of the panel without a fetch. The settings point at a real server, and TearDown fails the
// test if even one request reached it, so a visit that fetched by mistake does not pass unseen. A
// test that needs an answer starts a server of its own.
class NewsManagerTest : public NewsFixture {
protected:
    // A visit on a day that was already fetched: the stored notes show, nothing is asked.
    void VisitWithStored(const std::string& body, const std::string& lastRead) {
        // Today's date is what keeps the visit from fetching. The body is stored as given, so it
        // may also be empty or broken.
        Preload([&](engine::PrefsFile& f) {
            f.SetString(PlayerPrefsManager::NewsContent, body);
            f.SetString(PlayerPrefsManager::NewsReceivedDate, kTodayText);
            f.SetString(PlayerPrefsManager::LastCheckedNewsName, lastRead);
        });
        Visit(SettingsFor(_server));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(feed->fetching());
    }

    void TearDown() override {
        EXPECT_EQ(_server.requestCount(), 0u);
        NewsFixture::TearDown();
    }

    NotesServer _server{Json(200, "{}")};
};

TEST_F(NewsManagerTest, TheNewestRowStaysWhereTheTemplatePutsItAndOlderOnesStackAbove) {
    VisitWithStored(kTwoNotes, "");
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "January");
    EXPECT_EQ(rows[0].date, "2021-01-05");
    EXPECT_EQ(rows[1].text, "December");
    EXPECT_EQ(manager->counter(), 2);

    // An unmoved copy of the template under the same parent gives the position and height to
    // compare with. Rows() has to be read before this, because it lists every child of the list
    // and would count the copy as a third row.
    engine::GameObject* fresh = engine::Instantiate(manager->contentTemplate, &manager->transform());
    const float templateY = engine::RectTransform::Of(*fresh)->anchoredPosition().y;
    const float height = engine::RectTransform::Of(*fresh)->rect().height;
    EXPECT_FLOAT_EQ(manager->height(), height);
    EXPECT_FLOAT_EQ(rows[0].y, templateY);
    // With a template height of 100 the second row's y is 55 less than the first's.
    EXPECT_FLOAT_EQ(rows[1].y, templateY - (height * 0.5f + 5.0f));
    // The list spans both rows as shown (at half scale), so it scrolls over them.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(manager->gameObject())->rect().height,
                    height * 0.5f + height * 0.5f + 5.0f);
}

TEST_F(NewsManagerTest, TheMarkerShowsWhileTheNewestNoteIsNotTheOneLastRead) {
    struct Case {
        const char* name;
        std::string body;
        std::string lastRead;
        bool marker;
        std::string status;
    };
    // With no notes the marker stays off even though an id was read earlier. An empty or broken
    // stored body shows the text for no news, not the one for a failed fetch.
    const std::vector<Case> cases = {
        {"never read", kTwoNotes, "", true, ""},
        {"the newest read", kTwoNotes, "jan", false, ""},
        {"an older one read", kTwoNotes, "dec", true, ""},
        {"no notes", R"({"documents":[]})", "jan", false, Start::NewsManager::kEmptyText},
        {"nothing stored", "", "", false, Start::NewsManager::kEmptyText},
        {"a broken stored body", "{not json", "", false, Start::NewsManager::kEmptyText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        VisitWithStored(c.body, c.lastRead);
        EXPECT_EQ(MarkerShown(), c.marker);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Stored(PlayerPrefsManager::NewsContent), c.body) << "what is stored stays as it was";
    }
    // The log is cleared at the start of each case, so what is left here comes from the last one,
    // the broken body: one line, whose first 13 characters are the prefix.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log.empty() ? "" : log[0].substr(0, 13), "stored news: ");
}

TEST_F(NewsManagerTest, OpeningThePanelMarksTheNewestAsReadUntilANewerNoteComes) {
    VisitWithStored(kTwoNotes, "");
    ASSERT_TRUE(MarkerShown());
    ASSERT_FALSE(parts.newsPanel->activeSelf());

    h().ClickOn(parts.newsButton->gameObject());
    EXPECT_TRUE(parts.newsPanel->activeSelf());
    EXPECT_FALSE(MarkerShown());
    // Stored reads the file on disk, so the id has to be saved by the click itself and not when
    // the program ends.
    EXPECT_EQ(Stored(PlayerPrefsManager::LastCheckedNewsName), "jan") << "written and saved at once";

    h().ClickOn(parts.newsButton->gameObject());
    EXPECT_FALSE(parts.newsPanel->activeSelf()) << "the button toggles the panel";
    EXPECT_FALSE(MarkerShown());
    h().ClickOn(parts.newsButton->gameObject());
    h().ClickOn(*h().Find("CloseNews"));
    EXPECT_FALSE(parts.newsPanel->activeSelf());

    // The next visit knows the note.
    Visit(SettingsFor(_server));
    // The body and the date in the store are unchanged; only the id saved by the click turns the
    // marker off.
    EXPECT_FALSE(MarkerShown());

    // A later note under another id is news again.
    VisitWithStored(
        Reply({Note("dec", "2020-12-24T10:00:00Z", "December"), Note("jan", "2021-01-05T08:30:00Z", "January"),
               Note("feb", "2021-02-01T08:30:00Z", "February")}),
        "jan");
    EXPECT_TRUE(MarkerShown());
    EXPECT_EQ(manager->newestNewsName, "feb");
}

TEST_F(NewsManagerTest, NotesThatArriveWhileThePanelIsOpenCountAsRead) {
    StoreEarlierVisit();
    // The handler refers to this flag from the server's thread, so it is atomic and declared
    // before the server, which is destroyed first.
    std::atomic<bool> release{false};
    NotesServer server([&](const NotesServer::Request&, NotesServer::Connection& c) {
        while (!release)
            if (!c.Pause(5)) return;
        c.Send(NotesServer::Response(200, kTwoNotes));
    });
    Visit(SettingsFor(server));
    ASSERT_TRUE(WaitForRequests(server, 1));

    h().ClickOn(parts.newsButton->gameObject());
    EXPECT_TRUE(parts.newsPanel->activeSelf());
    EXPECT_EQ(Status(), Start::NewsManager::kLoadingText);
    // Opening the panel before the answer must not overwrite the stored id, as there is no newest
    // note yet to put in its place.
    EXPECT_EQ(Stored(PlayerPrefsManager::LastCheckedNewsName), "old") << "nothing loaded yet, nothing to mark";

    release = true;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Rows().size(), 2u);
    // No click follows the answer: its arrival in an open panel is enough to store the newest id.
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(Stored(PlayerPrefsManager::LastCheckedNewsName), "jan");
}

}  // namespace
}  // namespace newstest
