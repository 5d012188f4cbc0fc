#pragma once
// Scene-singleton access for the network managers: Instance() creates, on first use, a scene
// object named after the class, marks it to survive scene changes and adds the component.
// A second component of the same class destroys itself with the usual error. This is the one
// place to switch to the shared SceneSingleton base once it exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

template <class T>
class NetSceneSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = inst().Get()) return t;
        engine::SceneObject* object = engine::SceneObject::Create(T::ShortTypeName());
        engine::Scenes().DontDestroyOnLoad(object);
        T* component = object->AddComponent<T>();
        inst() = engine::Handle<T>(component);
        return component;
    }
    static T* Ins() { return Instance(); }
    static T* GetInstance() { return Instance(); }

protected:
    virtual void Initialize() {}
    virtual void Terminate() {}

    void Awake() override {
        if (T* other = inst().Get(); other && other != this) {
            engine::Log::Error("instance exists, destroy this: " + TypeName());
            engine::Destroy(this);
            return;
        }
        Initialize();
    }
    void OnDestroy() override {
        Terminate();
        if (inst().Get() == this) inst().Reset();
    }

private:
    static engine::Handle<T>& inst() {
        static engine::Handle<T> handle;
        return handle;
    }
};

}  // namespace Marrowby
