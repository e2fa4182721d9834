#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Sequence Blink::run() {
//       for (;;) {
//           toggle();
//           co_await engine::waitSeconds(0.5f);
//       }
//   }
//   ... startSequence(run());
//
// Waits: nextFrame(), waitFrames(n), waitSeconds(s) (game time), waitUntil(predicate),
// waitWhile(predicate). Keep coroutine parameters by value and hoist lambdas into named locals
// before a co_await (g++ 12 mishandles temporaries that live across a suspension).

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Sequence {
public:
    struct promise_type {
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

struct SequenceHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

namespace detail {
void waitForFrames(int frames);
void waitForSeconds(float seconds);
void waitForCondition(std::function<bool()> condition);
}  // namespace detail

struct FramesAwaiter {
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const { detail::waitForFrames(frames); }
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const { detail::waitForSeconds(seconds); }
    void await_resume() const noexcept {}
};

struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<>) { detail::waitForCondition(std::move(condition)); }
    void await_resume() const noexcept {}
};

inline FramesAwaiter nextFrame() { return {1}; }
inline FramesAwaiter waitFrames(int frames) { return {frames < 1 ? 1 : frames}; }
inline SecondsAwaiter waitSeconds(float seconds) { return {seconds}; }
inline ConditionAwaiter waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
inline ConditionAwaiter waitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
