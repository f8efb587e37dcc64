/*
 * Runs one blocking GET on a detached thread and keeps the answer behind a mutex until the owner
 * polls for it. The lambda's own shared pointer keeps the object alive for Finish, even after the
 * owner has let go.
 */
#include "news/NewsFetch.h"

#include <system_error>
#include <thread>

namespace Firestore {

std::shared_ptr<NewsFetch> NewsFetch::Begin(std::string url, engine::HttpOptions options) {
    auto fetch = std::make_shared<NewsFetch>();
    try {
        std::thread([fetch, url = std::move(url), options = std::move(options)] {
            fetch->Finish(engine::HttpClient(options).Get(url));
        }).detach();
    } catch (const std::system_error& e) {
        engine::HttpResponse failed;
        failed.error = engine::HttpResponse::Error::Network;
        failed.message = std::string("cannot start the request: ") + e.what();
        fetch->Finish(std::move(failed));
    }
    return fetch;
}

void NewsFetch::Finish(engine::HttpResponse response) {
    std::lock_guard lock(_mutex);
    _response = std::move(response);
}

std::optional<engine::HttpResponse> NewsFetch::Collect() {
    std::lock_guard lock(_mutex);
    std::optional<engine::HttpResponse> out = std::move(_response);
    // A moved-from optional still holds a value, so without the reset a second call would return a
    // hollow response.
    _response.reset();
    return out;
}

}  // namespace Firestore
