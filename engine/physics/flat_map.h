#pragma once
// Internal: a small open-addressing hash map for integer and pointer keys (0 / null is never a
// key). The contact tracker updates thousands of entries per step; node-based maps spend that
// time in the allocator. Inserting may move entries: do not keep pointers across insertions or
// erasures.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

template <class K, class V>
class FlatMap {
public:
    V* find(K key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = home(key);; i = next(i)) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == K{}) return nullptr;
        }
    }
    // The entry for `key`, made with a default value when missing.
    V& operator[](K key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        for (; slots_[i].key != K{}; i = next(i))
            if (slots_[i].key == key) return slots_[i].value;
        slots_[i].key = key;
        ++count_;
        return slots_[i].value;
    }
    void erase(K key) {
        if (slots_.empty()) return;
        size_t hole = home(key);
        while (slots_[hole].key != key) {
            if (slots_[hole].key == K{}) return;
            hole = next(hole);
        }
        // Backward-shift deletion keeps every probe chain unbroken.
        for (size_t j = next(hole); slots_[j].key != K{}; j = next(j)) {
            const size_t h = home(slots_[j].key);
            const bool stays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
            if (stays) continue;
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
        slots_[hole] = Slot{};
        --count_;
    }
    size_t size() const { return count_; }
    void clear() {
        slots_.clear();
        count_ = 0;
        shift_ = 64;
    }

private:
    struct Slot {
        K key{};
        V value{};
    };
    static uint64_t bits(K key) {
        if constexpr (std::is_pointer_v<K>) return uint64_t(reinterpret_cast<uintptr_t>(key));
        else return uint64_t(key);
    }
    size_t home(K key) const { return size_t((bits(key) * 0x9E3779B97F4A7C15ull) >> shift_); }
    size_t next(size_t i) const { return (i + 1) & (slots_.size() - 1); }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        size_t capacity = std::max<size_t>(64, old.size() * 2);
        while (capacity < (count_ + 1) * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        shift_ = 64 - unsigned(std::countr_zero(capacity));
        for (Slot& slot : old) {
            if (slot.key == K{}) continue;
            size_t i = home(slot.key);
            while (slots_[i].key != K{}) i = next(i);
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    unsigned shift_ = 64;
};

}  // namespace engine::detail
