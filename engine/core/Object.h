#pragma once
// Objects with identity numbers and weak handles that report destruction.
//
// Every engine object (scene object, component, asset) has exactly one owner, which holds it
// by unique_ptr. Everything else holds a Handle: a weak reference that becomes empty the moment
// the object is deleted, so nothing can dangle.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and its handles; the object clears `object` in its destructor.
struct ObjectLife {
    Object* object;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int64_t GetInstanceID() const { return id_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True once Destroy() was called; the object is deleted at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    // Full type name used in messages ("Marrowby.BuilderHelper"); set by the concrete class.
    virtual std::string TypeName() const { return "engine.Object"; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    friend void Destroy(Object* object);
    friend void DestroyImmediate(Object* object);
    friend class Engine;
    // Deletes this object through its owner. Called at the end of the frame after Destroy().
    virtual void ReleaseFromOwner() = 0;

private:
    int64_t id_;
    std::string name_;
    std::shared_ptr<ObjectLife> life_;
    bool destroyPending_ = false;
};

// Marks an object for destruction at the end of the current frame (nothing happens to none).
void Destroy(Object* object);
// Deletes an object now (with its life events), the way the end of the frame would. From inside
// a life event of the object's own components (or of components below it) it waits for the end
// of the frame instead, like Destroy: that event's code is still running.
void DestroyImmediate(Object* object);

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : life_(object ? object->Life() : nullptr) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& other) : life_(other.Life()) {}

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when this handle once pointed at an object that has been deleted since.
    bool WasDestroyed() const { return life_ && !life_->object; }
    void Reset() { life_.reset(); }

    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(static_cast<Object*>(Get())));
    }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
