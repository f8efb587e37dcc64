#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>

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

// One part of a parsed URL as written; empty when the URL has no such part.
std::string RawUrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    std::string out = RawUrlPart(url, part);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The URL as messages show it: never the query, which may carry a key, nor a user name.
std::string ShownUrl(CURLU* url) {
    const std::string port = RawUrlPart(url, CURLUPART_PORT);
    return RawUrlPart(url, CURLUPART_SCHEME) + "://" + RawUrlPart(url, CURLUPART_HOST) +
           (port.empty() ? "" : ":" + port) + RawUrlPart(url, CURLUPART_PATH);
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
    why = "refused " + ShownUrl(parsed.get()) + ": only HTTPS is allowed (plain HTTP only to a loopback address)";
    return Verdict::NotAllowed;
}

struct BodySink {
    std::string* body;
    size_t cap;
    bool overflow = false;
};

// Counts header bytes and tells whether the headers of the last reply are complete.
struct HeaderSink {
    size_t cap;
    size_t bytes = 0;
    bool overflow = false;
    bool complete = false;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<HeaderSink*>(user);
    const size_t bytes = size * count;
    sink->bytes += bytes;
    if (sink->bytes > sink->cap) {
        sink->overflow = true;
        return 0;
    }
    // A status line opens a reply (a redirect or an interim reply is followed by another); the
    // empty line closes its headers.
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) sink->complete = false;
    if (line == "\r\n" || line == "\n") sink->complete = true;
    return bytes;
}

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

// curl refuses one header line over CURL_MAX_HTTP_HEADER before the header callback sees it; while
// the headers are still coming, that error means the line was too long.
bool HeaderLineRefused(CURLcode rc) {
#if LIBCURL_VERSION_NUM >= 0x080600  // 8.6.0 gave it its own code
    if (rc == CURLE_TOO_LARGE) return true;
#endif
    return rc == CURLE_OUT_OF_MEMORY;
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
    HeaderSink headers{options.maxHeaderBytes};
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
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &headers);
    // Offers every encoding curl decodes; the write callback then sees decoded bytes, so the body
    // cap holds against a compressed bomb.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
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
    const std::string shown = ShownUrl(parsed.get());

    if (rc == CURLE_OK) {
        if (response.status < 200 || response.status > 299) {
            response.error = HttpResponse::Error::Status;
            response.message = "HTTP status " + std::to_string(response.status) + " from " + shown;
        }
        return response;
    }

    response.body.clear();
    const std::string reason = std::string(curl_easy_strerror(rc)) + (detail[0] ? std::string(": ") + detail : "");
    const bool redirected = response.status >= 300 && response.status <= 399;
    auto fail = [&](HttpResponse::Error error, std::string message) {
        response.error = error;
        response.message = std::move(message);
    };
    if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
        fail(HttpResponse::Error::BodyTooLarge,
             "body too large (over " + std::to_string(options.maxBodyBytes) + " bytes) from " + shown);
    } else if (headers.overflow || (!headers.complete && HeaderLineRefused(rc))) {
        fail(HttpResponse::Error::HeaderTooLarge, "headers too large (over " + std::to_string(options.maxHeaderBytes) +
                                                      " bytes, or one line over " +
                                                      std::to_string(CURL_MAX_HTTP_HEADER) + ") from " + shown);
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        fail(HttpResponse::Error::Timeout, "timed out: " + reason);
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && redirected) {
        fail(HttpResponse::Error::NotAllowed, "refused a redirect that is not HTTPS from " + shown + ": " + reason);
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        // Also how curl answers a reply without a status line (taken as HTTP/0.9, which is off).
        fail(HttpResponse::Error::NotHttp, "the reply from " + shown + " is not HTTP: " + reason);
    } else if (rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_PARTIAL_FILE || rc == CURLE_BAD_CONTENT_ENCODING ||
               (rc == CURLE_RECV_ERROR && std::strstr(detail, "chunk"))) {
        fail(HttpResponse::Error::BadFraming, "broken HTTP reply from " + shown + ": " + reason);
    } else {
        fail(HttpResponse::Error::Network, reason);
    }
    return response;
}

}  // namespace engine
