#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"

namespace Firestore {

// One news request on a worker thread, so that the start screen keeps drawing while it runs. The worker
// shares only this object: a scene left before the answer came takes nothing with it that the worker
// still uses, and the late answer is simply never collected. The client's time-outs bound the worker.
class NewsFetch {
public:
    static std::shared_ptr<NewsFetch> Begin(std::string url, engine::HttpOptions options);

    // The answer, once, when the worker has finished; empty before.
    std::optional<engine::HttpResponse> Collect();

private:
    void Finish(engine::HttpResponse response);

    std::mutex _mutex;
    std::optional<engine::HttpResponse> _response;
};

}  // namespace Firestore
