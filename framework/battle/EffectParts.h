#pragma once
// The small components effect templates carry:
//   Effectx         a buff's child effect, visible for a time once activated (positive
//                   infinity: until something else hides it);
//   Buff            keeps indexed child effects and activates them by index;
//   ParticleGroup   scales the playback speed of every particle system beneath it;
//   EFFAnimEndCtrl  calls EndAction a fixed time after the effect is enabled (once per enabling);
//   DisSortArea     gives each child a depth that grows with its height above a horizon line.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Marrowby {

class Effectx : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Effectx";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("duration", &Effectx::duration);
    }
    float duration = 0;  // remaining visible time

    // Shows the child for `_duration` seconds (0 or less: until hidden by something else).
    void Active(float _duration);

protected:
    void LateUpdate() override;
};

class Buff : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Buff";
    std::string TypeName() const override { return kTypeName; }
    std::map<int32_t, engine::Handle<Effectx>> Children;

    void SetLocation(engine::Vector3 location);
    // Reparents the buff under `target`, keeping its world pose.
    void SetParent(engine::SceneObject* target);
    // Makes `target` the child effect `index` (under the buff, at its origin). An index already
    // present throws std::invalid_argument before anything changes.
    void SetChildren(int32_t index, engine::SceneObject* target);
    void Active(int32_t index, float duration);
    // Destroys the buff's object after `delay` seconds of game time.
    void Delete(float delay);
    void Hide();
};

class ParticleGroup : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.ParticleGroup";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("speedScale", &ParticleGroup::speedScale);
    }
    float speedScale = 1;
    std::vector<engine::Handle<engine::ParticleSystem>> particles;  // gathered when created
    std::vector<float> speeds;  // their simulation speeds at that moment

    void Play();
    void Stop();

protected:
    void Awake() override;
    void Update() override;
};

class EFFAnimEndCtrl : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.EFFAnimEndCtrl";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("time", &EFFAnimEndCtrl::time);
        d.Field("timer", &EFFAnimEndCtrl::timer);
        d.Field("start_listen", &EFFAnimEndCtrl::start_listen);
    }
    float time = 0;
    float timer = 0;
    bool start_listen = false;
    std::function<void()> EndAction;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

class DisSortArea : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.DisSortArea";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("horizon", &DisSortArea::horizon);
        d.Field("scaler", &DisSortArea::scaler);
    }
    engine::Handle<engine::SceneObject> horizon;
    float scaler = 1;

    // Reparents `target` under the area, keeping its world pose.
    void Set(engine::SceneObject* target);

protected:
    void LateUpdate() override;
};

}  // namespace Marrowby
