#pragma once
// A fixed-size ring for one producer thread and one consumer thread, without locks: the
// producer only writes `tail_`, the consumer only writes `head_`, and each publishes its index
// with release ordering after touching the slot. The main thread hands commands to the audio
// thread through one ring and the audio thread reports back through another.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SpscRing {
public:
    // `capacity` is rounded up to a power of two; the slots are made here, once.
    explicit SpscRing(size_t capacity) {
        size_t n = 2;
        while (n < capacity) n <<= 1;
        slots_.resize(n);
        mask_ = n - 1;
    }

    // Producer: false when the ring is full (`value` is then left as it was).
    bool Push(T&& value) {
        size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) > mask_) return false;
        slots_[tail & mask_] = std::move(value);
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Consumer: false when the ring is empty.
    bool Pop(T& out) {
        size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = std::move(slots_[head & mask_]);
        slots_[head & mask_] = T();  // what the slot owned is released by the consumer, now
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::vector<T> slots_;
    size_t mask_ = 0;
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace engine
