#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/HttpClient.h"

namespace Global {
class JsonField;
}

namespace Firestore {

// Where the news notes come from: the document service's address, the project and its API key, and how
// long a fetch may take. Authored in data/news.json; the address can be pointed at a local notes server
// with QUILLMOOR_NEWS_URL. The key is a setting, never written to the log.
struct NewsSettings {
    static inline const std::string kUrlVariable = "QUILLMOOR_NEWS_URL";
    static constexpr size_t kApiKeyLength = 39;

    std::string baseUrl;    // https, or plain http to a loopback address; no trailing slash
    std::string projectId;  // the document database's project, "quillmoor"
    std::string apiKey;     // empty: no key has been given, so the real service is not asked
    float connectTimeoutSeconds = 5.0f;
    float timeoutSeconds = 15.0f;
    bool urlOverridden = false;

    // data/news.json of the build.
    static std::filesystem::path DefaultPath();
    // Reads and checks the file; a fault throws engine::Error naming the file and the field.
    static NewsSettings Load(const std::filesystem::path& path, const std::string& source = "data/news.json");
    static NewsSettings FromJson(const Global::JsonField& root);

    // The address from QUILLMOOR_NEWS_URL when it is set (`value`, null when unset); a refused address
    // throws engine::Error naming the variable.
    void OverrideUrl(const char* value);

    // Whether a fetch can be made at all: a key is set, or a local server stands in for the service.
    bool enabled() const { return !apiKey.empty() || urlOverridden; }
    engine::HttpOptions httpOptions() const;

    // Why `url` cannot be the service's address (empty when it can): HTTPS or loopback HTTP, no query.
    static std::string CheckBaseUrl(const std::string& url);
};

}  // namespace Firestore
