#pragma once
// A typed signal: listeners added once each, called in add order by dispatch. Listeners are compared by
// a handle, since std::function has no equality.
#include <algorithm>
#include <functional>
#include <vector>

template <typename... Args> class FlxSignal {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = int;

    Handle add(Listener fn) {
        listeners_.push_back({next_, std::move(fn), false});
        return next_++;
    }
    // Called at the next dispatch only.
    Handle addOnce(Listener fn) {
        listeners_.push_back({next_, std::move(fn), true});
        return next_++;
    }
    void remove(Handle h) {
        std::erase_if(listeners_, [h](const Entry& e) { return e.handle == h; });
    }
    void removeAll() { listeners_.clear(); }
    bool has(Handle h) const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [h](const Entry& e) { return e.handle == h; });
    }
    int size() const { return static_cast<int>(listeners_.size()); }

    // Listeners may add or remove listeners while it runs; it calls those present when it began.
    void dispatch(Args... args) {
        auto snapshot = listeners_;
        std::erase_if(listeners_, [](const Entry& e) { return e.once; });
        for (auto& e : snapshot)
            if (e.once || has(e.handle)) e.fn(args...);
    }

private:
    struct Entry {
        Handle handle;
        Listener fn;
        bool once;
    };
    std::vector<Entry> listeners_;
    Handle next_ = 1;
};
