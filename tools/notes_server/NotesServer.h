#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace notes {

// A small HTTP/1.1 server on 127.0.0.1, never on another address, for development and tests. It takes
// one connection at a time, reads the request head, lets the handler write the answer (all at once or bit
// by bit), and closes the connection.
class NotesServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query, as sent
        std::string head;    // the whole request head
    };

    // The open connection, for the handler.
    class Connection {
    public:
        // False once the client has gone.
        bool Send(std::string_view bytes);
        // Waits `ms` milliseconds; false, at once, when the server is stopping.
        bool Pause(int ms);

    private:
        friend class NotesServer;
        Connection(NotesServer& server, int fd) : _server(server), _fd(fd) {}
        NotesServer& _server;
        int _fd;
    };

    using Handler = std::function<void(const Request&, Connection&)>;

    // Listens on 127.0.0.1:`port` (any free port for 0); throws std::runtime_error when it cannot.
    explicit NotesServer(Handler handler, uint16_t port = 0);
    ~NotesServer();
    NotesServer(const NotesServer&) = delete;
    NotesServer& operator=(const NotesServer&) = delete;

    uint16_t port() const { return _port; }
    // "http://127.0.0.1:<port>"
    std::string Url() const;
    size_t requestCount() const;
    std::vector<Request> requests() const;

    // A complete answer: status line, a length, the content type and any extra header lines ("Name: value\r\n").
    static std::string Response(int status, std::string_view body, std::string_view extraHeaders = {},
                                std::string_view contentType = "application/json; charset=UTF-8");

private:
    void Serve();
    bool ReadHead(int fd, std::string& head);

    Handler _handler;
    int _listener = -1;
    uint16_t _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Request> _requests;
    std::thread _thread;
};

}  // namespace notes
