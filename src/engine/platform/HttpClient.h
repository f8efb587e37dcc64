#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace engine {

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // A transfer slower than this many bytes per second for lowSpeedSeconds is dropped.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 15;
    // Counted after decoding: a small compressed reply cannot unpack past it.
    size_t maxBodyBytes = size_t(1) << 20;
    // All header lines of the reply and of any redirects before it.
    size_t maxHeaderBytes = size_t(64) << 10;
    long maxRedirects = 5;
    std::string userAgent = "Quillmoor";
};

struct HttpResponse {
    enum class Error {
        None,
        BadUrl,          // not a URL curl can parse
        NotAllowed,      // not HTTPS (plain HTTP only to a loopback host), checked before connecting
        Timeout,         // connect, total or low-speed limit hit
        BodyTooLarge,    // more than maxBodyBytes
        HeaderTooLarge,  // more than maxHeaderBytes of headers, or one line longer than curl takes
        NotHttp,         // the reply does not begin with an HTTP status line
        BadFraming,      // an HTTP reply that is broken: bad length, bad chunks, cut short, bad gzip
        Network,         // anything else curl reports: DNS, TLS, certificate, reset
        Status,          // the server answered, but not with 2xx
    };
    Error error = Error::None;
    long status = 0;  // the final HTTP status, 0 when none arrived
    std::string body;
    std::string message;  // empty on success

    bool ok() const { return error == Error::None; }
};

// GET over libcurl. Each request has its own easy handle, so Get may run on any thread at once.
// Certificate and host checks stay on; the request and every redirect must be HTTPS.
// A gzip (or deflate, br, zstd) reply is decoded; the body handed out is always the decoded one.
// Messages name the URL without its query, which may carry a key.
class HttpClient {
public:
    // curl_global_init, once per process. Call it at start-up before any thread runs; Get also
    // calls it, so a missed call is still safe.
    static void GlobalInit();

    // Whether a URL may be fetched: https anywhere, http only to 127.0.0.1, ::1 or localhost.
    static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);

    explicit HttpClient(HttpOptions options = {}) : options(std::move(options)) {}

    HttpResponse Get(const std::string& url) const;

    HttpOptions options;
};

}  // namespace engine
