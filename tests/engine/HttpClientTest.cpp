/*
 * Drives HttpClient over real loopback sockets and checks the error kind, status, body and message
 * it gives back. A test hands canned bytes or a stalling responder to a LoopbackServer, calls Get
 * on the server's Url and compares the HttpResponse with what it expects; the test of refused URLs
 * needs no server. The server runs on its own thread, so the recorded request heads sit behind a
 * mutex and shutdown goes through an atomic flag. The helpers build plain or gzip replies byte by
 * byte, so that a case can also break the protocol on purpose.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpResponse;
using namespace std::string_literals;

namespace {

// A blocking HTTP server on 127.0.0.1 with an ephemeral port, one connection at a time.
// The responder gets the connected socket once the request head has been read.
class LoopbackServer {
public:
    using Responder = std::function<void(int fd, const std::atomic<bool>& stop)>;

    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back. The socket is already listening when the constructor returns, so a client may connect
    // at once and wait in the backlog.
    explicit LoopbackServer(Responder responder) : responder_(std::move(responder)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
            throw std::runtime_error("cannot start the loopback server");
        port_ = ntohs(addr.sin_port);
        // Started in the body, not in the initializer list: stop_, mutex_ and requests_ are
        // declared after thread_, and Serve uses them straight away.
        thread_ = std::thread([this] { Serve(); });
    }

    // The order matters: the flag ends the loops in Serve, the join waits for them, and only then
    // is the listener closed. Closing it earlier would let the thread poll a dead or reused
    // descriptor.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Hands out a copy made under the lock, since the server thread may append while the caller
    // still reads.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Responders.
    static Responder Reply(std::string bytes) {
        // The bytes are captured by value because the responder runs later on the server thread,
        // long after the argument is gone.
        return [bytes](int fd, const std::atomic<bool>&) { SendAll(fd, bytes); };
    }
    static Responder Silent() {
        // Reads and drops whatever arrives without ever answering. It ends when the peer closes,
        // when recv fails, or within about 50 ms of the server being stopped.
        return [](int fd, const std::atomic<bool>& stop) {
            char buffer[256];
            while (!stop) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) return;  // client gave up
            }
        };
    }

    // send may take only part of a large body, hence the loop. Returns false once the peer has
    // gone away.
    static bool SendAll(int fd, const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it
            // SIGPIPE would end the whole test process when a client hangs up in the middle of an
            // oversized body.
            ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    // Takes one connection through reading, recording, answering and closing before it accepts the
    // next.
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The short timeout is what lets the loop look at stop_ again; a plain accept would
            // block the destructor's join for good.
            if (poll(&p, 1, 50) <= 0) continue;
            int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string head;
            char buffer[1024];
            // The head can arrive in pieces, so the search covers everything gathered so far and
            // finds a blank line split between two reads, such as "\r\n\r" and then "\n".
            while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
                pollfd c{fd, POLLIN, 0};
                if (poll(&c, 1, 50) <= 0) continue;
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                // A client that hangs up early still has its partial head recorded and the
                // responder run.
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            {
                // Recorded before the responder runs, so a test that has its reply in hand finds
                // the request already listed.
                std::lock_guard lock(mutex_);
                requests_.push_back(head);
            }
            responder_(fd, stop_);
            // For a reply without a Content-Length this close is what marks the end of the body.
            close(fd);
        }
    }

    Responder responder_;
    int listener_ = -1;
    int port_ = 0;
    // Set by the destructor's thread and read by the server thread and the responders.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards requests_; the other members the thread uses are set before it starts or are atomic.
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Builds a well-formed reply. With announceLength false the length is left out and the body runs
// until the connection closes, so the client can't know its size beforehand.
std::string Response(const std::string& statusLine, const std::string& body, bool announceLength = true) {
    std::string head = "HTTP/1.1 " + statusLine + "\r\nConnection: close\r\n";
    if (announceLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

// Packs the data in a single deflate call.
std::string Gzip(const std::string& data) {
    z_stream z{};
    // 15 + 16: a gzip wrapper rather than a bare zlib one.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound depends on the parameters set by deflateInit2, so it comes after it. The buffer
    // is then large enough for Z_FINISH to complete in one go.
    std::string out(deflateBound(&z, data.size()), '\0');
    // The const_cast is there because next_in may be declared as a pointer to non-const; deflate
    // only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // Cuts off the unused part of the worst-case buffer; total_out has to be read before
    // deflateEnd releases the stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Content-Length counts the packed bytes. Three megabytes of one letter thus announce a small
// length, and the cap can only be noticed while unpacking.
std::string GzipResponse(const std::string& body) {
    const std::string packed = Gzip(body);
    return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(packed.size()) + "\r\n\r\n" + packed;
}

// Gives failures a readable name in place of a number. The switch has no default, so compilers can
// warn when an enumerator is added but not listed here.
const char* Name(HttpResponse::Error e) {
    switch (e) {
        case HttpResponse::Error::None:
            return "None";
        case HttpResponse::Error::BadUrl:
            return "BadUrl";
        case HttpResponse::Error::NotAllowed:
            return "NotAllowed";
        case HttpResponse::Error::Timeout:
            return "Timeout";
        case HttpResponse::Error::BodyTooLarge:
            return "BodyTooLarge";
        case HttpResponse::Error::HeaderTooLarge:
            return "HeaderTooLarge";
        case HttpResponse::Error::NotHttp:
            return "NotHttp";
        case HttpResponse::Error::BadFraming:
            return "BadFraming";
        case HttpResponse::Error::Network:
            return "Network";
        case HttpResponse::Error::Status:
            return "Status";
    }
    return "?";
}

class HttpClientTest : public testing::Test {
protected:
    // Runs once, ahead of the first test and so before any test starts threads that use the
    // client.
    static void SetUpTestSuite() { HttpClient::GlobalInit(); }
};

struct ServedCase {
    const char* name;
    std::string reply;
    HttpResponse::Error error;
    // Zero where no valid status line was read; a reply that breaks later keeps the status it
    // began with.
    long status;
    size_t bodySize;  // expected body size; the body itself is checked where it is short
    // Compared only when bodySize is under 100; the large cases leave it empty and rely on the
    // size.
    std::string body;
};

TEST_F(HttpClientTest, ReportsWhatTheServerSent) {
    // One mebibyte, 1048576 bytes, the limit expected of a client with default options: exactly
    // that many bytes pass and one more fails, whether announced, unannounced or unpacked from
    // gzip.
    const size_t cap = size_t(1) << 20;
    // A complete reply with an error status keeps its body, as the 404 with its 12 bytes does,
    // while a reply refused for size or framing gives an empty one. The case with the nul byte
    // needs the s suffix, or the string would end at that byte.
    const std::vector<ServedCase> cases = {
        {"ok", Response("200 OK", "hello"), HttpResponse::Error::None, 200, 5, "hello"},
        {"no content", Response("204 No Content", ""), HttpResponse::Error::None, 204, 0, ""},
        {"not found", Response("404 Not Found", "nothing here"), HttpResponse::Error::Status, 404, 12, "nothing here"},
        {"server error", Response("500 Internal Server Error", "oops"), HttpResponse::Error::Status, 500, 4, "oops"},
        {"redirect without a target", Response("302 Found", ""), HttpResponse::Error::Status, 302, 0, ""},
        {"exactly the cap, unannounced", Response("200 OK", std::string(cap, 'a'), false), HttpResponse::Error::None,
         200, cap, ""},
        {"over the cap, announced", Response("200 OK", std::string(cap + 1, 'a')), HttpResponse::Error::BodyTooLarge,
         200, 0, ""},
        {"over the cap, unannounced", Response("200 OK", std::string(cap + 1, 'a'), false),
         HttpResponse::Error::BodyTooLarge, 200, 0, ""},
        {"far over the cap, unannounced", Response("200 OK", std::string(3 * cap, 'a'), false),
         HttpResponse::Error::BodyTooLarge, 200, 0, ""},
        {"redirect to plain http",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/next\r\nContent-Length: 0\r\n\r\n",
         HttpResponse::Error::NotAllowed, 302, 0, ""},
        {"gzip", GzipResponse("hello"), HttpResponse::Error::None, 200, 5, "hello"},
        {"gzip unpacking to exactly the cap", GzipResponse(std::string(cap, 'a')), HttpResponse::Error::None, 200, cap,
         ""},
        {"gzip bomb", GzipResponse(std::string(3 * cap, 'a')), HttpResponse::Error::BodyTooLarge, 200, 0, ""},
        {"garbage said to be gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
         HttpResponse::Error::BadFraming, 200, 0, ""},
        {"an encoding nobody knows", "HTTP/1.1 200 OK\r\nContent-Encoding: rot13\r\nContent-Length: 5\r\n\r\nuryyb",
         HttpResponse::Error::BadFraming, 200, 0, ""},
        {"garbage", "hello there\r\n\r\n", HttpResponse::Error::NotHttp, 0, 0, ""},
        {"HTTP/0.9", "<html>hi</html>", HttpResponse::Error::NotHttp, 0, 0, ""},
        {"unknown version", "HTTP/7.5 200 OK\r\nContent-Length: 2\r\n\r\nhi", HttpResponse::Error::NotHttp, 0, 0, ""},
        {"status of four digits", "HTTP/1.1 2000 OK\r\nContent-Length: 2\r\n\r\nhi", HttpResponse::Error::NotHttp, 0, 0,
         ""},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nhi", HttpResponse::Error::BadFraming, 200,
         0, ""},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhi", HttpResponse::Error::BadFraming, 200, 0,
         ""},
        {"body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhi",
         HttpResponse::Error::BadFraming, 200, 0, ""},
        {"headers cut short", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", HttpResponse::Error::BadFraming, 200, 0, ""},
        {"nul byte in a header", "HTTP/1.1 200 OK\r\nX-A: a\0b\r\nContent-Length: 2\r\n\r\nhi"s,
         HttpResponse::Error::BadFraming, 200, 0, ""},
        {"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhi\r\n0\r\n\r\n",
         HttpResponse::Error::BadFraming, 200, 0, ""},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nhi",
         HttpResponse::Error::BadFraming, 200, 0, ""},
        {"one huge header line",
         "HTTP/1.1 200 OK\r\nX-Big: " + std::string(300000, 'a') + "\r\nContent-Length: 2\r\n\r\nhi",
         HttpResponse::Error::HeaderTooLarge, 200, 0, ""},
        {"a header line over our cap",
         "HTTP/1.1 200 OK\r\nX-Big: " + std::string(80000, 'a') + "\r\nContent-Length: 2\r\n\r\nhi",
         HttpResponse::Error::HeaderTooLarge, 200, 0, ""},
        {"many headers",
         [] {
             // No line here is longer than 110 bytes, but together they come to about 110000, so
             // the reply must be refused for its headers as a whole.
             std::string reply = "HTTP/1.1 200 OK\r\n";
             for (int i = 0; i < 1000; ++i) reply += "X-H" + std::to_string(i) + ": " + std::string(100, 'a') + "\r\n";
             return reply + "Content-Length: 2\r\n\r\nhi";
         }(),
         HttpResponse::Error::HeaderTooLarge, 200, 0, ""},
    };
    for (const ServedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, so that its request list holds this case's request alone.
        LoopbackServer server(LoopbackServer::Reply(c.reply));
        HttpResponse r = HttpClient().Get(server.Url("/news.json"));
        // One side is made a std::string because comparing two const char* values would compare
        // their addresses.
        EXPECT_EQ(Name(r.error), std::string(Name(c.error))) << r.message;
        EXPECT_EQ(r.ok(), c.error == HttpResponse::Error::None);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body.size(), c.bodySize);
        // Both sizes are tested so that a wrong large body is reported by its size above and not
        // printed in full.
        if (c.bodySize < 100 && r.body.size() < 100) {
            EXPECT_EQ(r.body, c.body);
        }
        // A message is present exactly when the request failed.
        EXPECT_EQ(r.ok(), r.message.empty()) << r.message;
        // None and Status have no entry, so for them the wording is not checked here.
        const std::map<HttpResponse::Error, std::string> says = {
            {HttpResponse::Error::BodyTooLarge, "body too large"},
            {HttpResponse::Error::HeaderTooLarge, "headers too large"},
            {HttpResponse::Error::NotHttp, "is not HTTP"},
            {HttpResponse::Error::BadFraming, "broken HTTP reply"},
            {HttpResponse::Error::NotAllowed, "redirect that is not HTTPS"},
        };
        if (says.count(c.error)) {
            EXPECT_NE(r.message.find(says.at(c.error)), std::string::npos) << r.message;
        }
        // Stops here if the count is off, since the next lines index the first entry. A count of
        // one also shows that the client did not retry.
        ASSERT_EQ(server.Requests().size(), 1u);
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        EXPECT_EQ(server.Requests()[0].rfind("GET /news.json HTTP/1.1\r\n", 0), 0u) << server.Requests()[0];
        EXPECT_NE(server.Requests()[0].find("\r\nAccept-Encoding: "), std::string::npos) << server.Requests()[0];
    }
}

// A query may carry a key, so the message may name the URL up to its path but nothing after the
// question mark.
TEST_F(HttpClientTest, MessagesLeaveOutTheQuery) {
    LoopbackServer server(LoopbackServer::Reply(Response("403 Forbidden", "")));
    HttpResponse r = HttpClient().Get(server.Url("/news.json?key=secret123"));
    EXPECT_EQ(Name(r.error), std::string("Status"));
    EXPECT_NE(r.message.find(server.Url("/news.json")), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find("secret123"), std::string::npos) << r.message;
}

TEST_F(HttpClientTest, GivesUpOnAServerThatNeverAnswers) {
    LoopbackServer server(LoopbackServer::Silent());
    HttpOptions options;
    options.totalTimeoutMs = 1000;
    HttpResponse r = HttpClient(options).Get(server.Url());
    EXPECT_EQ(Name(r.error), std::string("Timeout")) << r.message;
    EXPECT_FALSE(r.ok());
    // No status line ever arrived, so the status stays 0.
    EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, GivesUpOnAStalledBody) {
    // Sends 5 of the 100 announced bytes and then keeps the connection open. Closing it would give
    // BadFraming, as in the case of the body shorter than its length, and not a timeout.
    LoopbackServer server([](int fd, const std::atomic<bool>& stop) {
        LoopbackServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst");
        LoopbackServer::Silent()(fd, stop);
    });
    HttpOptions options;
    // After "first" nothing more comes, so the speed stays under 1000 bytes per second for the one
    // second allowed.
    options.lowSpeedBytesPerSecond = 1000;
    options.lowSpeedSeconds = 1;
    HttpResponse r = HttpClient(options).Get(server.Url());
    EXPECT_EQ(Name(r.error), std::string("Timeout")) << r.message;
    EXPECT_TRUE(r.body.empty()) << "a cut-off body is not handed out";
}

TEST_F(HttpClientTest, ReachesLoopbackByName) {
    LoopbackServer server(LoopbackServer::Reply(Response("200 OK", "hi")));
    HttpResponse r = HttpClient().Get("http://localhost:" + std::to_string(server.port()) + "/");
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.body, "hi");
}

// Each thread has its own client. The server answers one connection at a time while the others
// wait in its backlog of 8.
TEST_F(HttpClientTest, RequestsFromSeveralThreadsAtOnce) {
    LoopbackServer server(LoopbackServer::Reply(Response("200 OK", "shared")));
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            if (HttpClient().Get(server.Url()).body == "shared") ++good;
        });
    // The threads hold references to server and good, so they must finish before good is read and
    // the locals go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(good, 4);
}

TEST_F(HttpClientTest, RefusesAnythingButHttpsBeforeConnecting) {
    // Without a network, an attempted connection would come back as Network or Timeout, not as these.
    const std::vector<std::pair<std::string, HttpResponse::Error>> refused = {
        {"http://example.com/news.json", HttpResponse::Error::NotAllowed},
        {"HTTP://EXAMPLE.COM/", HttpResponse::Error::NotAllowed},
        {"http://10.0.0.1/", HttpResponse::Error::NotAllowed},
        {"http://127.0.0.2/", HttpResponse::Error::NotAllowed},
        {"http://localhost.example.com/", HttpResponse::Error::NotAllowed},
        {"http://127.0.0.1.nip.io/", HttpResponse::Error::NotAllowed},
        {"http://127.0.0.1@example.com/", HttpResponse::Error::NotAllowed},
        {"ftp://127.0.0.1/", HttpResponse::Error::NotAllowed},
        {"file:///etc/passwd", HttpResponse::Error::NotAllowed},
        {"ws://localhost/", HttpResponse::Error::NotAllowed},
        {"example.com/news.json", HttpResponse::Error::BadUrl},
        {"", HttpResponse::Error::BadUrl},
        {"https://", HttpResponse::Error::BadUrl},
    };
    for (const auto& [url, error] : refused) {
        SCOPED_TRACE(url);
        std::string why;
        // The check is asked directly first and then through Get, which must come to the same
        // refusal.
        EXPECT_FALSE(HttpClient::IsAllowedUrl(url, &why));
        EXPECT_FALSE(why.empty());
        HttpResponse r = HttpClient().Get(url);
        EXPECT_EQ(Name(r.error), std::string(Name(error))) << r.message;
        EXPECT_EQ(r.status, 0);
    }
    // These are only checked, never fetched. Scheme and host are matched without regard to case,
    // and a port or a bracketed IPv6 loopback address is accepted.
    for (const std::string url : {"https://example.com/news.json", "https://127.0.0.1/", "http://127.0.0.1:8080/x",
                                  "http://localhost/", "HTTP://LocalHost:9/", "http://[::1]:9/"}) {
        std::string why;
        EXPECT_TRUE(HttpClient::IsAllowedUrl(url, &why)) << url << ": " << why;
    }
}

}  // namespace
