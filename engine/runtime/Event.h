#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A static multicast event. Subscribers are keyed by their owner so they can remove themselves;
/// raising one with no subscriber does nothing; adding or removing during a raise is safe (one
/// removed during the raise is not called afterwards; one added is called from the next raise).
template <class... Args>
class Event {
public:
    void Add(const void* owner, std::function<void(Args...)> fn) {
        subscribers_.push_back(std::make_shared<Subscriber>(Subscriber{owner, std::move(fn), false}));
    }
    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Add(static_cast<const void*>(owner), [owner, method](Args... args) { (owner->*method)(args...); });
    }
    /// Removes the owner's last subscription, if any.
    void Remove(const void* owner) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            if ((*it)->owner == owner) {
                (*it)->removed = true;
                subscribers_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Invoke(Args... args) {
        auto snapshot = subscribers_;
        for (auto& s : snapshot)
            if (!s->removed) s->fn(args...);
    }
    void operator()(Args... args) { Invoke(args...); }
    int count() const { return static_cast<int>(subscribers_.size()); }
    void Clear() {
        for (auto& s : subscribers_) s->removed = true;
        subscribers_.clear();
    }

private:
    struct Subscriber {
        const void* owner;
        std::function<void(Args...)> fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

}  // namespace engine
