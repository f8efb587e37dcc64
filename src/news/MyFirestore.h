#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/HttpClient.h"
#include "news/FirestoreResponse.h"

namespace Start {
class NewsManager;
}

namespace Firestore {

class NewsFetch;

// The start screen's news feed: at most one fetch of the notes a calendar day, the whole reply kept in
// the preference store, and the notes handed to the panel. The fetch runs on a worker thread; its answer
// is taken up on the main thread, in the first frame after it has come.
//
// A failed fetch (no connection, an error status, a time-out, too large, not JSON, not of the reply's
// shape) stores nothing: the received date stays, so the next visit tries again, and the panel says so.
class MyFirestore : public engine::Component {
public:
    // Authored.
    std::string ApiKey;    // sent in the query, never logged
    std::string GameName;  // the document database's project id
    std::string baseUrl;   // the document service's REST host, "https://firestore.googleapis.com"
    engine::HttpOptions httpOptions;
    bool serviceConfigured = true;  // false: no key and no local server, so nothing is fetched
    engine::Ref<Start::NewsManager> newsManager;

    // The notes of this visit, read from the store the first time.
    std::vector<FirestoreResponse> GetContent();
    // The `documents` of a reply; a reply that is not JSON or not of the reply's shape throws engine::Error.
    static std::vector<FirestoreResponse> WrapperFromJson(const std::string& json,
                                                          const std::string& source = "news reply");
    // Whether a fetch is due: the stored received date (22/11/2020 when it does not parse) is not today.
    bool TimeToUpdateData() const;
    // Sends the request; the answer is taken up by a later frame.
    void ReadDatabase();

    // The request's address, key included: never for a log.
    std::string RequestUrl() const;
    bool fetching() const { return _fetch != nullptr; }

    void Start() override;
    void Update() override;

private:
    void Apply(engine::HttpResponse response);
    void Fail(const std::string& why);
    // The text with every occurrence of the key blotted out.
    std::string Redacted(std::string text) const;

    std::optional<std::vector<FirestoreResponse>> _notes;
    std::shared_ptr<NewsFetch> _fetch;
};

}  // namespace Firestore
