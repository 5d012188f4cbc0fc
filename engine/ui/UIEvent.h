#pragma once
// Multi-listener events of the UI controls (a button's click, a toggle's or slider's new value).
//
// Listeners run in the order they were added. Invoke calls the listeners as they were when it
// started: one added or removed by a listener takes effect from the next Invoke. An event is
// held by shared_ptr, so several controls (two buttons) can share one event object.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    // The same function added twice is called twice.
    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    // Removes every listener for which `same(listener)` holds (scripts remove by the function
    // they added: the binding compares the Lua values). Returns whether any was removed.
    template <class Pred>
    bool RemoveListenerIf(Pred same) {
        auto before = listeners_.size();
        std::erase_if(listeners_, same);
        return listeners_.size() != before;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) const {
        // A listener may change this event or destroy the control holding it: call a copy.
        auto keep = listeners_;
        for (auto& l : keep) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

using UIEventVoid = UIEvent<>;
using UIEventBool = UIEvent<bool>;
using UIEventFloat = UIEvent<float>;
using UIEventIntInt = UIEvent<int32_t, int32_t>;

}  // namespace engine
