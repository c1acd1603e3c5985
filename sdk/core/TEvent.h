#pragma once
// An SDK event: handlers taking (sender, arguments), added and removed by the
// token Add returns. Raising calls a copy of the list, so a handler may add or
// remove handlers; an empty handler is skipped.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

struct TEventArgs {};

class TEvent {
public:
    using Handler = std::function<void(const void* sender, const TEventArgs& args)>;

    int Add(Handler handler) {
        std::lock_guard lock(_mutex);
        _handlers.emplace_back(++_next, std::move(handler));
        return _next;
    }
    void Remove(int token) {
        std::lock_guard lock(_mutex);
        std::erase_if(_handlers, [token](const auto& h) { return h.first == token; });
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }
    void Raise(const void* sender = nullptr, const TEventArgs& args = {}) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(_mutex);
            copy = _handlers;
        }
        for (auto& [token, handler] : copy)
            if (handler) handler(sender, args);
    }
    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<int, Handler>> _handlers;
    int _next = 0;
};
