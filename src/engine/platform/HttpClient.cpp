#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

struct EasyFree {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
using EasyHandle = std::unique_ptr<CURL, EasyFree>;

// One part of a parsed URL, lower-cased; empty when the URL has no such part.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

enum class Verdict { Https, LoopbackHttp, BadUrl, NotAllowed };

// Parses with curl's own parser, and the request is then made from that same parse, so the host
// checked here is the host connected to.
Verdict Check(const std::string& url, UrlHandle& parsed, std::string& why) {
    parsed.reset(curl_url());
    if (!parsed) {
        why = "out of memory";
        return Verdict::BadUrl;
    }
    CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0);
    if (rc == CURLUE_UNSUPPORTED_SCHEME) {
        why = "refused " + url + ": only HTTPS is allowed";
        return Verdict::NotAllowed;
    }
    if (rc != CURLUE_OK) {
        why = "bad URL " + url + ": " + curl_url_strerror(rc);
        return Verdict::BadUrl;
    }
    const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
    const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
    if (scheme == "https" && !host.empty()) return Verdict::Https;
    if (scheme == "http" && (host == "127.0.0.1" || host == "[::1]" || host == "localhost"))
        return Verdict::LoopbackHttp;
    why = "refused " + url + ": only HTTPS is allowed (plain HTTP only to a loopback address)";
    return Verdict::NotAllowed;
}

struct BodySink {
    std::string* body;
    size_t cap;
    bool overflow = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (bytes > sink->cap - sink->body->size()) {
        sink->overflow = true;
        return 0;  // anything short of `bytes` makes curl abort the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

}  // namespace

void HttpClient::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
            Log::Error(std::string("curl_global_init failed: ") + curl_easy_strerror(rc));
    });
}

bool HttpClient::IsAllowedUrl(const std::string& url, std::string* why) {
    UrlHandle parsed;
    std::string reason;
    Verdict verdict = Check(url, parsed, reason);
    if (why) *why = reason;
    return verdict == Verdict::Https || verdict == Verdict::LoopbackHttp;
}

HttpResponse HttpClient::Get(const std::string& url) const {
    GlobalInit();
    HttpResponse response;
    UrlHandle parsed;
    const Verdict verdict = Check(url, parsed, response.message);
    if (verdict == Verdict::BadUrl || verdict == Verdict::NotAllowed) {
        response.error = verdict == Verdict::BadUrl ? HttpResponse::Error::BadUrl : HttpResponse::Error::NotAllowed;
        return response;
    }

    EasyHandle easy(curl_easy_init());
    if (!easy) {
        response.error = HttpResponse::Error::Network;
        response.message = "cannot create a curl handle";
        return response;
    }
    CURL* e = easy.get();
    BodySink sink{&response.body, options.maxBodyBytes};
    char detail[CURL_ERROR_SIZE] = {};
    const bool loopback = verdict == Verdict::LoopbackHttp;

    curl_easy_setopt(e, CURLOPT_CURLU, parsed.get());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Time-outs must not use signals: requests run on worker threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    // Refuses up front when the server announces the size; the write callback counts the rest.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, loopback ? CURLPROTO_HTTP : CURLPROTO_HTTPS);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTPS);
#endif
    // A proxy from the environment would carry the plain-HTTP request off this machine.
    if (loopback) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");

    const CURLcode rc = curl_easy_perform(e);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);

    if (rc == CURLE_OK) {
        if (response.status < 200 || response.status > 299) {
            response.error = HttpResponse::Error::Status;
            response.message = "HTTP status " + std::to_string(response.status) + " from " + url;
        }
        return response;
    }

    response.body.clear();
    const std::string reason = std::string(curl_easy_strerror(rc)) + (detail[0] ? std::string(": ") + detail : "");
    if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpResponse::Error::BodyTooLarge;
        response.message = "body too large (over " + std::to_string(options.maxBodyBytes) + " bytes) from " + url;
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        response.error = HttpResponse::Error::Timeout;
        response.message = "timed out: " + reason;
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        response.error = HttpResponse::Error::NotAllowed;
        response.message = "refused a redirect that is not HTTPS: " + reason;
    } else {
        response.error = HttpResponse::Error::Network;
        response.message = reason;
    }
    return response;
}

}  // namespace engine
