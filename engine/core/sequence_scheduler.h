#pragma once
// Runs the timed sequences and delayed calls of all components, once per frame.

#include "engine/core/sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Time;

class SequenceScheduler {
public:
    explicit SequenceScheduler(const Time& time);
    ~SequenceScheduler();

    SequenceHandle start(Component& owner, Sequence sequence);
    SequenceHandle invoke(Component& owner, std::function<void()> call, float seconds);
    void stop(SequenceHandle handle);
    void stopAll(Component& owner, bool delayedCallsToo);
    void cancelInvokes(Component& owner);
    bool isRunning(SequenceHandle handle) const;
    // Resumes every sequence whose wait is over and runs due delayed calls.
    void resumeDue();
    void clear();
    size_t runningCount() const;

    struct Entry;

private:
    void drop(Entry& entry);
    void runStep(Entry& entry);
    bool isDue(const Entry& entry) const;
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> added_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
    bool needsCompaction_ = false;
};

}  // namespace engine
