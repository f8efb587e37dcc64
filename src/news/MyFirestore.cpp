/*
 * Feeds the news panel from the store or from the network. Start picks one of the two; for a
 * fetch, ReadDatabase begins it, Update asks for the answer each frame, and Apply or Fail ends it.
 * A set _fetch means a request is under way, and _notes holds the notes once they have been read
 * or received.
 */
#include "news/MyFirestore.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/platform/Calendar.h"
#include "news/NewsFetch.h"
#include "news/NewsManager.h"
#include "news/Wrapper.h"
#include "progress/PlayerPrefsManager.h"

namespace Firestore {

using Global::PlayerPrefsManager;

std::vector<FirestoreResponse> MyFirestore::WrapperFromJson(const std::string& json, const std::string& source) {
    return Wrapper::FromText(json, source).documents;
}

std::vector<FirestoreResponse> MyFirestore::GetContent() {
    if (!_notes) {
        const std::string stored = PlayerPrefsManager::GetNewsContent();
        // Filled before parsing, so an empty or unreadable store counts as read: later calls
        // return the empty list without parsing and warning again.
        _notes.emplace();
        if (!stored.empty()) {
            try {
                _notes = WrapperFromJson(stored, "stored news");
            } catch (const engine::Error& e) {
                engine::Log::Warn(std::string(e.what()) + "; no notes shown");
            }
        }
    }
    return *_notes;
}

bool MyFirestore::TimeToUpdateData() const {
    const auto stored = engine::Calendar::ParseDayMonthYear(PlayerPrefsManager::GetNewsReceivedDate());
    // The default is dereferenced unchecked, so it must stay a day the parser accepts.
    const auto received =
        stored ? *stored : *engine::Calendar::ParseDayMonthYear(PlayerPrefsManager::DefaultNewsReceivedDate);
    // A stored day after today means the clock was set back since; waiting for that day would hide the
    // news for as long, so any day but today is due.
    return received != engine::Calendar::Today();
}

std::string MyFirestore::RequestUrl() const {
    return baseUrl + "/v1beta1/projects/" + GameName + "/databases/(default)/documents/Notes?key=" + ApiKey;
}

void MyFirestore::ReadDatabase() {
    if (_fetch) return;
    if (newsManager) newsManager->ShowLoading();
    _fetch = NewsFetch::Begin(RequestUrl(), httpOptions);
}

void MyFirestore::Start() {
    if (serviceConfigured && TimeToUpdateData()) {
        ReadDatabase();
        return;
    }
    if (newsManager) newsManager->LoadContent(GetContent());
}

void MyFirestore::Update() {
    if (!_fetch) return;
    std::optional<engine::HttpResponse> answer = _fetch->Collect();
    if (!answer) return;
    // Dropped before the answer is applied, so the panel is updated with no fetch pending and a
    // new one can begin.
    _fetch.reset();
    Apply(std::move(*answer));
}

void MyFirestore::Apply(engine::HttpResponse response) {
    if (!response.ok()) return Fail(response.message);
    // Parsed into a local first: a malformed reply leaves the notes and the store as they were.
    std::vector<FirestoreResponse> notes;
    try {
        notes = WrapperFromJson(response.body);
    } catch (const engine::Error& e) {
        return Fail(e.what());
    }
    _notes = std::move(notes);
    // The body is stored only once it has parsed, and the date along with it, since today's date
    // is what holds back the next fetch.
    PlayerPrefsManager::SetNewsContent(response.body);
    PlayerPrefsManager::SetNewsReceivedDate(engine::Calendar::FormatDayMonthYear(engine::Calendar::Today()));
    PlayerPrefsManager::Save();
    if (newsManager) newsManager->LoadContent(*_notes);
}

void MyFirestore::Fail(const std::string& why) {
    // The reason could quote the request's address, which carries the key.
    engine::Log::Warn("news: the fetch failed, tried again on the next visit: " + Redacted(why));
    if (newsManager) newsManager->ShowFailure();
}

std::string MyFirestore::Redacted(std::string text) const {
    // An empty key would be found at every position, and the loop would insert text without end.
    if (ApiKey.empty()) return text;
    for (size_t at = text.find(ApiKey); at != std::string::npos; at = text.find(ApiKey, at))
        text.replace(at, ApiKey.size(), "<key>");
    return text;
}

}  // namespace Firestore
