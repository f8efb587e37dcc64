/*
 * Turns the JSON settings file into checked values and then into the options of an HTTP client.
 * Load parses the file and FromJson reads it field by field, throwing at the first fault, so no
 * half-read settings come back. OverrideUrl works on the result and puts its address through the
 * same slash trimming and URL check as the file's.
 */
#include "news/NewsSettings.h"

#include <cmath>

#include "engine/core/Error.h"
#include "progress/DataFile.h"
#include "progress/JsonField.h"

#ifndef QUILLMOOR_DATA
#define QUILLMOOR_DATA "data"
#endif

namespace Firestore {
namespace {

bool AllOf(const std::string& text, bool (*allowed)(char)) {
    // Empty text passes, so a caller that needs content must test for it separately, as the
    // project id does with NonEmptyString.
    for (char c : text)
        if (!allowed(c)) return false;
    return true;
}

bool ProjectChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }
bool KeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Rounds to the nearest millisecond, where a cast would cut off the fraction: 2.5 seconds give
// 2500.
long Milliseconds(float seconds) { return std::lround(seconds * 1000.0f); }

}  // namespace

std::filesystem::path NewsSettings::DefaultPath() { return std::filesystem::path(QUILLMOOR_DATA) / "news.json"; }

NewsSettings NewsSettings::Load(const std::filesystem::path& path, const std::string& source) {
    // The fields point into this document, so it has to live until FromJson has copied everything
    // out.
    const Global::DataFile file = Global::DataFile::Read(path, source);
    return FromJson(file.root());
}

std::string NewsSettings::CheckBaseUrl(const std::string& url) {
    if (url.find_first_of("?#") != std::string::npos) return "must not hold a query or a fragment";
    std::string why;
    if (!engine::HttpClient::IsAllowedUrl(url, &why)) return why;
    return {};
}

NewsSettings NewsSettings::FromJson(const Global::JsonField& root) {
    root.Only({"url", "projectId", "apiKey", "connectTimeoutSeconds", "timeoutSeconds"});
    NewsSettings s;
    const Global::JsonField url = root["url"];
    s.baseUrl = WithoutTrailingSlash(url.NonEmptyString(256));
    if (const std::string why = CheckBaseUrl(s.baseUrl); !why.empty()) url.Fail(why);

    const Global::JsonField project = root["projectId"];
    s.projectId = project.NonEmptyString(30);
    if (!AllOf(s.projectId, ProjectChar)) project.Fail("must hold only lower-case letters, digits and hyphens");

    // The key itself is never repeated in a message.
    const Global::JsonField key = root["apiKey"];
    s.apiKey = key.String();
    // An empty key is accepted; enabled() then stays false unless the address is overridden.
    if (!s.apiKey.empty() && (s.apiKey.size() != kApiKeyLength || !AllOf(s.apiKey, KeyChar)))
        key.Fail("must be empty or " + std::to_string(kApiKeyLength) + " letters, digits, hyphens and underscores");

    // A time-out missing from the file keeps the member's default, passed here as the fallback.
    s.connectTimeoutSeconds = root.Float("connectTimeoutSeconds", s.connectTimeoutSeconds, 0.1f, 120.0f);
    s.timeoutSeconds = root.Float("timeoutSeconds", s.timeoutSeconds, 0.1f, 300.0f);
    return s;
}

void NewsSettings::OverrideUrl(const char* value) {
    // Unset and empty both leave the file's address in place.
    if (!value || !*value) return;
    const std::string url = WithoutTrailingSlash(value);
    if (const std::string why = CheckBaseUrl(url); !why.empty()) throw engine::Error(kUrlVariable + ": " + why);
    // Assigned only after the check, so a refused address leaves the settings as they were.
    baseUrl = url;
    urlOverridden = true;
}

engine::HttpOptions NewsSettings::httpOptions() const {
    engine::HttpOptions options;
    options.connectTimeoutMs = Milliseconds(connectTimeoutSeconds);
    options.totalTimeoutMs = Milliseconds(timeoutSeconds);
    return options;
}

}  // namespace Firestore
