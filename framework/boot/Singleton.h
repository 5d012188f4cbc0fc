#pragma once
// The three kinds of single instances managers use.
//
// A concrete class T names itself with `static constexpr const char* FullTypeName`
// ("Marrowby.BuilderHelper"); the short name (after the last ".") names the persistent object
// that SceneSingleton creates.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace detail {
inline std::string ShortTypeName(std::string_view full) {
    size_t dot = full.rfind('.');
    return std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
}
inline void ReportDuplicate(std::string_view fullTypeName) {
    engine::Log::Error("instance exists, destroy this: " + std::string(fullTypeName));
}
}  // namespace detail

// A plain object created on first access and kept for the rest of the process.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T* instance = new T();  // never cleared, by design
        return *instance;
    }
    static T& Ins() { return Instance(); }
};

namespace detail {
// The part both component singletons share: the duplicate rule, Initialize/Terminate and the
// record `inst`. A self-recording component records itself when created; otherwise only the
// accessor records it, right after adding the component (so its Initialize runs first).
template <class T, bool SelfRecording>
class SingletonComponent : public engine::Component {
public:
    std::string TypeName() const override { return T::FullTypeName; }

    virtual void Initialize() {}
    virtual void Terminate() {}

protected:
    void Awake() override {
        if (inst && inst.Get() != this) {
            ReportDuplicate(T::FullTypeName);
            engine::Destroy(this);
            return;
        }
        if constexpr (SelfRecording) inst = static_cast<T*>(this);
        Initialize();
    }
    void OnDestroy() override {
        Terminate();
        if (inst.Get() == this) inst.Reset();
    }

    static inline engine::Handle<T> inst;
};
}  // namespace detail

// A scene component created on first access on a persistent object named after T.
template <class T>
class SceneSingleton : public detail::SingletonComponent<T, false> {
    using Base = detail::SingletonComponent<T, false>;

public:
    static T* Instance() {
        if (!Base::inst) {
            auto* object = engine::SceneObject::Create(detail::ShortTypeName(T::FullTypeName));
            engine::Scenes().DontDestroyOnLoad(object);
            Base::inst = object->template AddComponent<T>();
        }
        return Base::inst.Get();
    }
    static T* Ins() { return Instance(); }
    static T* GetInstance() { return Instance(); }
    // The recorded instance without creating one.
    static T* Existing() { return Base::inst.Get(); }
};

// A scene component placed in a scene that records itself when created; never created on access.
template <class T>
class ExistedSceneSinglton : public detail::SingletonComponent<T, true> {
public:
    static T* Instance() { return detail::SingletonComponent<T, true>::inst.Get(); }
};

}  // namespace Marrowby
