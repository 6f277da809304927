/*
 * Links a Promise, which sets the outcome, to the copies of its Future through one shared State. A
 * State starts pending and goes once to done or failed, never both; listeners wait in it until
 * then. A callback runs at most once, and one whose outcome did not happen is dropped.
 */
#pragma once
// A value that may arrive later, and the promise that delivers it. Everything completes on the main thread:
// listeners run inside complete()/error(), or at once when added to a future that has already finished.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

template <typename T> class Promise;

template <typename T> class Future {
public:
    static Future withValue(T value) {
        Future f;
        f.state_->value = std::move(value);
        f.state_->done = true;
        return f;
    }
    static Future withError(std::string message) {
        Future f;
        f.state_->error = std::move(message);
        f.state_->failed = true;
        return f;
    }

    bool isComplete() const { return state_->done; }
    bool isError() const { return state_->failed; }
    const std::optional<T>& value() const { return state_->value; }
    const std::string& error() const { return state_->error; }

    // Const because it changes the shared State, not this handle. On a failed future fn is
    // dropped.
    const Future& onComplete(std::function<void(const T&)> fn) const {
        if (state_->done)
            fn(*state_->value);
        else if (!state_->failed)
            state_->completeListeners.push_back(std::move(fn));
        return *this;
    }
    const Future& onError(std::function<void(const std::string&)> fn) const {
        if (state_->failed)
            fn(state_->error);
        else if (!state_->done)
            state_->errorListeners.push_back(std::move(fn));
        return *this;
    }

private:
    friend class Promise<T>;
    struct State {
        bool done = false;
        bool failed = false;
        // Filled before done is set; onComplete() reads it on the strength of done alone.
        std::optional<T> value;
        std::string error;
        std::vector<std::function<void(const T&)>> completeListeners;
        std::vector<std::function<void(const std::string&)>> errorListeners;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <typename T> class Promise {
public:
    Future<T> future;

    // Only the first outcome counts.
    void complete(T value) {
        // The local handle keeps the State alive if a listener destroys the promise.
        auto s = future.state_;
        if (s->done || s->failed) return;
        s->value = std::move(value);
        s->done = true;
        // Moved out with done already set: a listener that adds another has it run at once,
        // without touching the list being walked. The error listeners can no longer run, so they
        // are released with what they captured.
        auto listeners = std::move(s->completeListeners);
        s->errorListeners.clear();
        for (auto& fn : listeners)
            fn(*s->value);
    }
    void error(std::string message) {
        auto s = future.state_;
        if (s->done || s->failed) return;
        s->error = std::move(message);
        s->failed = true;
        auto listeners = std::move(s->errorListeners);
        s->completeListeners.clear();
        for (auto& fn : listeners)
            fn(s->error);
    }
};
