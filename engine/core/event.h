#pragma once
// Events with two ordered listener lists: connections made in scene files (target object,
// component type, operation, optional constant argument) run first, then listeners added by
// code in order of addition. removeAllListeners() removes only the code listeners.

#include "engine/core/ref.h"
#include "engine/core/value.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;

struct PersistentCall {
    Ref<SceneObject> target;
    std::string componentType;
    std::string operation;
    std::optional<Value> argument;  // a constant; absent passes the event's own argument
};

namespace detail {
// Calls a bound operation by name on the first component of that type on the target.
void invokePersistentCall(const PersistentCall& call, const Value& eventArgument);
}

class EventBase {
public:
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void addPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    virtual ~EventBase() = default;

protected:
    std::vector<PersistentCall> persistent_;
};

template <class... Args>
class Event : public EventBase {
    static_assert(sizeof...(Args) <= 1, "events carry at most one argument");

public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // Copies carry the scene connections only; code listeners belong to the original.
    Event(const Event& other) : EventBase(other) {}
    Event& operator=(const Event& other) {
        persistent_ = other.persistent_;
        return *this;
    }

    int addListener(Listener listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) {
        Value argument = toValue(args...);
        auto calls = persistent_;
        for (const auto& call : calls) detail::invokePersistentCall(call, argument);
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) listener(args...);
    }

private:
    static Value toValue() { return {}; }
    template <class A>
    static Value toValue(const A& a) {
        if constexpr (std::is_constructible_v<Value, A>) return Value(a);
        else return {};
    }

    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
