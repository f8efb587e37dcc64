/*
 * Runs a small HTTP server on a background thread that starts in the constructor and is joined in
 * the destructor. The thread accepts one connection, collects the request head, records the
 * request and passes it to the handler, which writes its answer through the connection object. The
 * next client waits until the handler returns. The mutex guards the request list, which other
 * threads may read, and also pairs with the condition variable that cuts pauses short at shutdown.
 */
#include "notes_server/NotesServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace notes {
namespace {

constexpr size_t kMaxHead = 64 * 1024;
constexpr int kHeadWaitMs = 5000;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

bool NotesServer::Connection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The kernel may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL
        // makes a closed peer an error return here instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool NotesServer::Connection::Pause(int ms) {
    std::unique_lock lock(_server._mutex);
    // wait_for returns the predicate's value, so the negation gives true when the full time passed
    // without a stop.
    return !_server._wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _server._stop.load(); });
}

NotesServer::NotesServer(Handler handler, uint16_t port) : _handler(std::move(handler)) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) throw std::runtime_error("notes server: cannot make a socket");
    const int yes = 1;
    setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only: nothing off this machine reaches it
    addr.sin_port = htons(port);
    socklen_t size = sizeof addr;
    if (bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_listener, 8) != 0 ||
        getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        close(_listener);
        throw std::runtime_error("notes server: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the system picks the port, and getsockname has written the real one into addr.
    _port = ntohs(addr.sin_port);
    // Started last, because Serve uses the listener at once.
    _thread = std::thread([this] { Serve(); });
}

NotesServer::~NotesServer() {
    {
        // Setting the flag under the mutex keeps Pause from missing the wake-up between testing
        // the flag and going to sleep.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
    // Closed only after the join, since Serve polls this descriptor until it ends.
    close(_listener);
}

std::string NotesServer::Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

size_t NotesServer::requestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

std::vector<NotesServer::Request> NotesServer::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::string NotesServer::Response(int status, std::string_view body, std::string_view extraHeaders,
                                  std::string_view contentType) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    out += "Content-Type: " + std::string(contentType) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += "Connection: close\r\n";
    // Each extra header must bring its own line ending, as the next append is the blank line that
    // ends the head.
    out += extraHeaders;
    out += "\r\n";
    out += body;
    return out;
}

bool NotesServer::ReadHead(int fd, std::string& head) {
    char buffer[4096];
    for (int waited = 0; head.find("\r\n\r\n") == std::string::npos;) {
        // Only polls that bring nothing add to the wait, so 5000 / 50 = 100 of them give up. Size
        // is tested before a read, so head can reach 65536 + 4096 bytes.
        if (_stop || waited >= kHeadWaitMs || head.size() > kMaxHead) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            waited += 50;
            continue;
        }
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void NotesServer::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        // The short timeout lets an idle server notice the stop flag.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept(_listener, nullptr, nullptr);
        if (fd < 0) continue;
        std::string head;
        if (ReadHead(fd, head)) {
            Request request;
            request.head = head;
            // "GET /path?query HTTP/1.1"
            const std::string line = head.substr(0, head.find("\r\n"));
            const size_t space = line.find(' ');
            if (space != std::string::npos) {
                request.method = line.substr(0, space);
                const size_t end = line.find(' ', space + 1);
                // For "GET /a HTTP/1.1", space is 3 and end is 6, so the target is the 6 - 3 - 1 =
                // 2 characters "/a".
                request.target = line.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
            }
            {
                // Recorded before the handler runs, so a client that has its answer is already
                // counted. The lock ends first because Pause takes the same mutex.
                std::lock_guard lock(_mutex);
                _requests.push_back(request);
            }
            Connection connection(*this, fd);
            _handler(request, connection);
        }
        // Also reached when no full head came; that client gets no answer and is not recorded.
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
}

}  // namespace notes
