#pragma once
// An event that several handlers subscribe to, the way the outside SDKs
// publish theirs: Subscribe answers a token, Unsubscribe takes it back, and
// Raise calls every handler subscribed when the raise began, in the order
// they subscribed. A handler may unsubscribe itself or others while it runs;
// one unsubscribed during a raise is not called any more in that raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // 0 (and nothing subscribed) for an empty handler.
    Token Subscribe(Handler handler) {
        if (!handler) return 0;
        const Token token = ++_lastToken;
        _entries.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
        return token;
    }
    void Unsubscribe(Token token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if ((*it)->token == token) {
                (*it)->live = false;
                _entries.erase(it);
                return;
            }
    }
    void Raise(Args... args) const {
        const auto snapshot = _entries;
        for (const auto& entry : snapshot)
            if (entry->live) entry->handler(args...);
    }
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    Token _lastToken = 0;
};

}  // namespace engine
