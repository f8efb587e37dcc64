#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// A list of listeners that widgets call (a button's click, a slider's value). Listeners run in the
// order they were added; one that throws is logged and the others still run.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a handle for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(int handle) {
        std::erase_if(_listeners, [&](const Entry& e) { return e.id == handle; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        // A listener may add or remove listeners; this call runs the ones there were when it began.
        const auto listeners = _listeners;
        for (const Entry& e : listeners) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("event listener: ") + ex.what());
            } catch (...) {
                Log::Error("event listener: unknown error");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

}  // namespace engine
