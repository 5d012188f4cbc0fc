#pragma once
// A last-in-first-out pool of reusable objects. Elements are references (shared_ptr by
// default): the pool keeps the idle ones on its free stack and never destroys anything; an
// element handed out belongs to its taker until it is released again. The pool knows the
// elements it made and which of them are idle, so an element is never handed to two takers
// and the counts stay true: a second release and a release of an element it did not make are
// refused with an error line.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Marrowby {

// How a pool makes and compares its elements. The Lua binding supplies its own (Lua values).
// Identity (`Key`) tells elements apart; an element without one can never be the pool's own. A
// `Tracker` remembers an element the pool made without keeping it alive: an element its taker
// let go of may leave its address to another object, which is then no element of the pool.
template <class T>
struct SharedElements {
    using Element = std::shared_ptr<T>;
    using Tracker = std::weak_ptr<T>;
    static Element Create() { return std::make_shared<T>(); }
    static bool IsNone(const Element& e) { return !e; }
    static const void* Key(const Element& e) { return e.get(); }
    static Tracker Track(const Element& e) { return e; }
    static bool Tracks(const Tracker& t, const Element& e) { return !t.owner_before(e) && !e.owner_before(t) && !t.expired(); }
};

inline constexpr const char* POOL_DOUBLE_RELEASE_ERROR =
    "Internal error. Trying to destroy object that is already released to pool.";
inline constexpr const char* POOL_FOREIGN_RELEASE_ERROR =
    "Internal error. Trying to release an object the pool did not create.";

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
            if (const void* key = Elements::Key(element)) made_.insert_or_assign(key, Elements::Track(element));
        } else {
            element = std::move(_stack.back());
            _stack.pop_back();
            idle_.erase(Elements::Key(element));
        }
        if (_actionOnGet) _actionOnGet(element);
        return element;
    }

    // Takes an element back. An element already idle in the pool, or one the pool did not make,
    // is reported and otherwise ignored: the release action does not run and nothing is pushed.
    // Releasing none does nothing (it would later be handed out as an object).
    void Release(const Element& element) {
        if (Elements::IsNone(element)) return;
        const void* key = Elements::Key(element);
        auto made = key ? made_.find(key) : made_.end();
        if (made == made_.end() || !Elements::Tracks(made->second, element)) {
            if (made != made_.end() && !idle_.contains(key)) made_.erase(made);  // the element made there is gone
            engine::Log::Error(POOL_FOREIGN_RELEASE_ERROR);
            return;
        }
        if (idle_.contains(key)) {
            engine::Log::Error(POOL_DOUBLE_RELEASE_ERROR);
            return;
        }
        if (_actionOnRelease) _actionOnRelease(element);
        // The action may have taken an element or released this one itself.
        if (idle_.contains(key)) return;
        _stack.push_back(element);
        idle_.insert(key);
    }

    // Objects this pool has ever created.
    int32_t CountAll() const { return countAll_; }
    // Objects handed out and not yet returned.
    int32_t CountActive() const { return countAll_ - CountInactive(); }
    // Objects on the free stack.
    int32_t CountInactive() const { return static_cast<int32_t>(_stack.size()); }

private:
    std::vector<Element> _stack;  // top = back
    // The elements made (by identity; an element its taker let go of keeps its entry) and
    // those of them on the stack.
    std::unordered_map<const void*, typename Elements::Tracker> made_;
    std::unordered_set<const void*> idle_;
    Action _actionOnGet;
    Action _actionOnRelease;
    Factory create_;
    int32_t countAll_ = 0;
};

}  // namespace Marrowby
