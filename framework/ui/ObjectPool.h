#pragma once
// A last-in-first-out pool of reusable objects. Elements are references (shared_ptr by
// default): the pool keeps the idle ones on its free stack and never destroys anything; an
// element handed out belongs to its taker until it is released again.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Marrowby {

// How a pool makes and compares its elements. The Lua binding supplies its own (Lua values).
template <class T>
struct SharedElements {
    using Element = std::shared_ptr<T>;
    static Element Create() { return std::make_shared<T>(); }
    static bool Same(const Element& a, const Element& b) { return a == b; }
    static bool IsNone(const Element& e) { return !e; }
};

inline constexpr const char* POOL_DOUBLE_RELEASE_ERROR =
    "Internal error. Trying to destroy object that is already released to pool.";

template <class T, class Elements = SharedElements<T>>
class ObjectPool {
public:
    using Element = typename Elements::Element;
    using Action = std::function<void(const Element&)>;
    using Factory = std::function<Element()>;

    // Either action may be empty. `create` makes a new element when the stack is empty (the
    // element type's default otherwise).
    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {}, Factory create = {})
        : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)), create_(std::move(create)) {}

    Element Get() {
        Element element;
        if (_stack.empty()) {
            element = create_ ? create_() : Elements::Create();
            ++countAll_;
        } else {
            element = std::move(_stack.back());
            _stack.pop_back();
        }
        if (_actionOnGet) _actionOnGet(element);
        return element;
    }

    // Takes an element back. Releasing the element that is already on top of the free stack is
    // reported and otherwise ignored: the release action does not run again and the element is
    // not pushed twice, so it can never be handed to two takers. Only the top is compared.
    // Releasing none does nothing (it would later be handed out as an object).
    void Release(const Element& element) {
        if (Elements::IsNone(element)) return;
        if (!_stack.empty() && Elements::Same(_stack.back(), element)) {
            engine::Log::Error(POOL_DOUBLE_RELEASE_ERROR);
            return;
        }
        if (_actionOnRelease) _actionOnRelease(element);
        _stack.push_back(element);
    }

    // Objects this pool has ever created.
    int32_t CountAll() const { return countAll_; }
    // Objects handed out and not yet returned.
    int32_t CountActive() const { return countAll_ - CountInactive(); }
    // Objects on the free stack.
    int32_t CountInactive() const { return static_cast<int32_t>(_stack.size()); }

private:
    std::vector<Element> _stack;  // top = back
    Action _actionOnGet;
    Action _actionOnRelease;
    Factory create_;
    int32_t countAll_ = 0;
};

}  // namespace Marrowby
