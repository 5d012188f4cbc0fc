/*
 * Keeps one process-wide atomic count of charged bytes: Take adds to it by compare and exchange,
 * and Reset, which the destructor and move assignment also run, subtracts the same amount.
 */
#include "engine/core/HostMemory.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<size_t> limit{ScriptHostMemory::DEFAULT_LIMIT};
std::atomic<size_t> used{0};
}  // namespace

namespace ScriptHostMemory {
void SetLimit(size_t bytes) { limit.store(bytes); }
size_t Limit() { return limit.load(); }
size_t Used() { return used.load(); }
}  // namespace ScriptHostMemory

std::optional<HostMemoryCharge> HostMemoryCharge::Take(size_t bytes) {
    size_t cap = limit.load();
    size_t now = used.load();
    do {
        // Subtracting from cap avoids an overflow in now + bytes: with cap 100 and now 80, a
        // request for 30 is refused because 80 > 70. A failed exchange reloads now, so the check
        // runs again.
        if (cap > 0 && (bytes > cap || now > cap - bytes)) return std::nullopt;
    } while (!used.compare_exchange_weak(now, now + bytes));
    return HostMemoryCharge(bytes);
}

HostMemoryCharge& HostMemoryCharge::operator=(HostMemoryCharge&& other) noexcept {
    if (this != &other) {
        Reset();
        bytes_ = other.bytes_;
        other.bytes_ = 0;
    }
    return *this;
}

void HostMemoryCharge::Reset() {
    if (bytes_) used.fetch_sub(bytes_);
    bytes_ = 0;
}

}  // namespace engine
