/*
 * Drives coroutines and delayed calls from a list of entries, each holding what it waits for.
 * runStep publishes the entry through a thread-local pointer, the coroutine runs to its next
 * co_await, and the awaiter writes the new wait into that entry. resumeDue is the frame pass: it
 * takes in the newly added entries, steps those that are due and then compacts. Stopping only
 * marks and empties an entry, so the lists keep their shape while they are being walked.
 */
#include "engine/core/sequence_scheduler.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

struct SequenceScheduler::Entry {
    enum class Wait { None, Frames, Seconds, Condition };
    uint64_t id = 0;
    // Plain pointer that drop() writes through, so entries must be dropped before their component
    // is freed. Null once dropped.
    Component* owner = nullptr;
    Sequence::Handle handle;
    std::function<void()> call;  // a delayed call instead of a sequence
    Wait wait = Wait::None;
    int64_t resumeFrame = 0;
    // Lets isDue insist on a later frame even when the delay is zero.
    int64_t waitStartFrame = 0;
    double deadline = 0;
    std::function<bool()> condition;
    bool dead = false;
    // Its step is on the call stack, so the coroutine frame must not be destroyed yet.
    bool running = false;
};

namespace {
// The entry being stepped; awaiters record their wait on it.
thread_local SequenceScheduler::Entry* current = nullptr;
thread_local const Time* currentTime = nullptr;
}  // namespace

namespace detail {
// At frame 10, a wait of 3 sets resumeFrame to 13, and the first pass at frame 13 or later resumes
// it.
void waitForFrames(int frames) {
    assert(current && "co_await on an engine wait outside a running sequence");
    current->wait = SequenceScheduler::Entry::Wait::Frames;
    current->resumeFrame = currentTime->frameCount() + frames;
}
void waitForSeconds(float seconds) {
    assert(current && "co_await on an engine wait outside a running sequence");
    current->wait = SequenceScheduler::Entry::Wait::Seconds;
    current->deadline = currentTime->time() + double(seconds);
    current->waitStartFrame = currentTime->frameCount();
}
void waitForCondition(std::function<bool()> condition) {
    assert(current && "co_await on an engine wait outside a running sequence");
    current->wait = SequenceScheduler::Entry::Wait::Condition;
    current->condition = std::move(condition);
}
}  // namespace detail

// Returning normally lets the coroutine go on to its final suspend, so runStep sees done() and
// drops the entry. The exception does not reach the frame loop.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("Exception in a timed sequence: ") + e.what());
    } catch (...) {
        log::error("Unknown exception in a timed sequence");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

SequenceScheduler::SequenceScheduler(const Time& time) : time_(time) {}
SequenceScheduler::~SequenceScheduler() { clear(); }

void SequenceScheduler::clear() {
    auto destroyAll = [](std::vector<std::unique_ptr<Entry>>& list) {
        for (auto& e : list) {
            if (e->handle && !e->running) e->handle.destroy();
            e->handle = nullptr;
        }
        list.clear();
    };
    destroyAll(entries_);
    destroyAll(added_);
}

void SequenceScheduler::runStep(Entry& entry) {
    // Steps can nest when a running sequence starts another, so the outer entry is saved and put
    // back afterwards.
    Entry* previous = current;
    const Time* previousTime = currentTime;
    current = &entry;
    currentTime = &time_;
    // Cleared first so that an old wait cannot linger. A coroutine that suspends without an engine
    // wait stays at None and is due again in the next pass.
    entry.wait = Entry::Wait::None;
    entry.running = true;
    if (entry.call) {
        auto call = std::move(entry.call);
        entry.call = nullptr;
        try {
            call();
        } catch (const std::exception& e) {
            log::error(std::string("Exception in a delayed call: ") + e.what());
        }
        entry.dead = true;
    } else {
        entry.handle.resume();
        // The final suspend keeps the finished frame alive, so done() can be asked here and drop()
        // has to destroy it.
        if (entry.handle.done()) entry.dead = true;
    }
    entry.running = false;
    current = previous;
    currentTime = previousTime;
    // Also finishes a stop made from inside the step, which drop() had put off.
    if (entry.dead) drop(entry);
}

void SequenceScheduler::drop(Entry& entry) {
    entry.dead = true;
    needsCompaction_ = true;
    if (entry.running) return;  // destroyed when its step returns
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = nullptr;
    }
    entry.call = nullptr;
    entry.condition = nullptr;
    // Clearing the owner ensures sequenceCount_ goes down once per entry, even if drop() runs
    // again.
    if (entry.owner) {
        --entry.owner->sequenceCount_;
        entry.owner = nullptr;
    }
}

// Runs the sequence at once up to its first wait, so the returned handle may belong to one that
// has already finished. An empty Sequence gives an invalid handle.
SequenceHandle SequenceScheduler::start(Component& owner, Sequence sequence) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->handle = sequence.release();
    if (!entry->handle) return {};
    ++owner.sequenceCount_;
    // The entry lives on the heap, so this reference survives growth of added_ when the step
    // starts more sequences.
    Entry& ref = *entry;
    added_.push_back(std::move(entry));
    SequenceHandle handle{ref.id};
    runStep(ref);
    return handle;
}

// Never calls inline: even with 0 seconds the call waits for a pass in a later frame.
SequenceHandle SequenceScheduler::invoke(Component& owner, std::function<void()> call, float seconds) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->call = std::move(call);
    entry->wait = Entry::Wait::Seconds;
    entry->deadline = time_.time() + double(seconds);
    entry->waitStartFrame = time_.frameCount();
    ++owner.sequenceCount_;
    SequenceHandle handle{entry->id};
    added_.push_back(std::move(entry));
    return handle;
}

void SequenceScheduler::stop(SequenceHandle handle) {
    if (!handle.valid()) return;
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->id == handle.id && !e->dead) return drop(*e);
}

void SequenceScheduler::stopAll(Component& owner, bool delayedCallsToo) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->owner == &owner && !e->dead && (delayedCallsToo || !e->call)) drop(*e);
}

void SequenceScheduler::cancelInvokes(Component& owner) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->owner == &owner && !e->dead && e->call) drop(*e);
}

// An id that is no longer listed counts as finished, so old handles are fine to ask about.
bool SequenceScheduler::isRunning(SequenceHandle handle) const {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->id == handle.id) return !e->dead;
    return false;
}

size_t SequenceScheduler::runningCount() const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list) n += e->dead ? 0 : 1;
    return n;
}

// A wait of 0.5 s begun at time 2.0 has its deadline at 2.5. A frame at 2.4999995 is accepted,
// since the slack lifts it to 2.5000005.
bool SequenceScheduler::isDue(const Entry& e) const {
    switch (e.wait) {
        case Entry::Wait::None: return true;
        case Entry::Wait::Frames: return time_.frameCount() >= e.resumeFrame;
        // A microsecond of slack absorbs the rounding of summed float frame times.
        case Entry::Wait::Seconds: return time_.frameCount() > e.waitStartFrame && time_.time() + 1e-6 >= e.deadline;
        case Entry::Wait::Condition: return e.condition();
    }
    return true;
}

void SequenceScheduler::resumeDue() {
    // Sequences started during this phase wait for the next frame.
    if (!added_.empty()) {
        for (auto& e : added_) entries_.push_back(std::move(e));
        added_.clear();
    }
    resuming_ = true;
    // New entries go to added_, so entries_ keeps its size and indices during the loop.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // An entry stepped earlier in this pass may have stopped this one.
        if (e.dead) continue;
        bool due = false;
        try {
            due = isDue(e);
        } catch (const std::exception& ex) {
            log::error(std::string("Exception in a sequence's wait condition: ") + ex.what());
            // A condition that throws ends its sequence; otherwise it would be tested again every
            // frame.
            drop(e);
            continue;
        }
        if (due) runStep(e);
    }
    resuming_ = false;
    compact();
}

void SequenceScheduler::compact() {
    if (!needsCompaction_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; });
    needsCompaction_ = false;
}

}  // namespace engine
