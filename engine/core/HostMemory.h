#pragma once
// Host memory made on a script's behalf (clips, textures, text layouts a script asks for) is
// counted against one budget beside the interpreter's own memory cap, so that a script holding
// a few handles cannot hold gigabytes the Lua allocator never sees. A binding takes a charge
// before it allocates and keeps it with what it made; the charge gives its bytes back when it
// goes (with the asset or the layout it belongs to).
//
//   auto charge = HostMemoryCharge::Take(bytes);   // none: past the budget, allocate nothing
//   if (!charge) ...refuse...
//   asset->scriptCharge = std::move(*charge);
#include <cstddef>
#include <optional>

namespace engine {

namespace ScriptHostMemory {
// Half a gibibyte: a dozen full-screen textures and minutes of sound, well past what a page of
// the game makes, far below what would take a device down.
inline constexpr size_t DEFAULT_LIMIT = size_t(512) << 20;
// The budget in bytes (0: no budget) and what charges hold now.
void SetLimit(size_t bytes);
size_t Limit();
size_t Used();
}  // namespace ScriptHostMemory

class HostMemoryCharge {
public:
    HostMemoryCharge() = default;
    // A charge of `bytes`, or none when it would take the budget past its limit.
    static std::optional<HostMemoryCharge> Take(size_t bytes);
    HostMemoryCharge(HostMemoryCharge&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
    HostMemoryCharge& operator=(HostMemoryCharge&& other) noexcept;
    HostMemoryCharge(const HostMemoryCharge&) = delete;
    HostMemoryCharge& operator=(const HostMemoryCharge&) = delete;
    ~HostMemoryCharge() { Reset(); }
    // Gives the bytes back now.
    void Reset();
    size_t Bytes() const { return bytes_; }

private:
    explicit HostMemoryCharge(size_t bytes) : bytes_(bytes) {}
    size_t bytes_ = 0;
};

}  // namespace engine
