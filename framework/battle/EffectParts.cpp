/*
 * Drives small timing and layout behaviours on effect objects from the engine's frame callbacks. A
 * Buff adds an Effectx to each object it is given and later activates it by index; the Effectx
 * then counts its own time down and hides its object. The particle group records base speeds once
 * in Awake and scales them in Update, the end timer restarts on enabling, and the sort area
 * rewrites child depths in LateUpdate.
 */
#include "framework/battle/EffectParts.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Marrowby {

using engine::Vector3;

void Effectx::Active(float _duration) {
    engine::SceneObject* o = GetSceneObject();
    if (!o) return;
    if (std::isnan(_duration)) {
        engine::Log::Error("Effectx.Active: the duration of " + o->GetName() + " is not a number");
        return;
    }
    engine::Log::Info("<color=#00ff00>" + o->GetName() + ", explow</color>");
    // Infinity stays infinity when frame time is subtracted, so LateUpdate never hides such an
    // effect.
    duration = _duration > 0 ? _duration : std::numeric_limits<float>::infinity();
    o->SetActive(true);
}

void Effectx::LateUpdate() {
    // A spent timer stops here, so the object is hidden once per activation and not again on later
    // frames.
    if (!(duration > 0)) return;
    duration -= static_cast<float>(engine::Time::DeltaTime());
    if (duration <= 0)
        if (engine::SceneObject* o = GetSceneObject()) o->SetActive(false);
}

void Buff::SetLocation(Vector3 location) {
    if (!std::isfinite(location.x) || !std::isfinite(location.y) || !std::isfinite(location.z)) {
        engine::Log::Error("Buff.SetLocation: the position must be finite");
        return;
    }
    if (engine::SceneObject* o = GetSceneObject()) o->SetPosition(location);
}

void Buff::SetParent(engine::SceneObject* target) {
    if (engine::SceneObject* o = GetSceneObject()) o->SetParent(target, true);
}

void Buff::SetChildren(int32_t index, engine::SceneObject* target) {
    if (!target || !GetSceneObject()) return;
    // An entry whose effect no longer exists counts as free and may be replaced.
    if (auto it = Children.find(index); it != Children.end() && it->second)
        throw std::invalid_argument("Buff.SetChildren: index " + std::to_string(index) + " is already taken");
    auto* child = target->AddComponent<Effectx>();
    target->SetParent(GetSceneObject(), true);
    target->localPosition = {0, 0, 0};
    Children[index] = child;
}

void Buff::Active(int32_t index, float duration) {
    auto it = Children.find(index);
    if (it == Children.end()) return;
    if (Effectx* child = it->second.Get()) child->Active(duration);
}

void Buff::Delete(float delay) {
    if (std::isnan(delay)) {
        engine::Log::Error("Buff.Delete: the delay is not a number");
        return;
    }
    engine::Handle<engine::SceneObject> self(GetSceneObject());
    // The handle goes in as a parameter, not a capture: parameters are copied into the coroutine,
    // while the lambda object is gone after this statement. The object may also be destroyed
    // during the wait, hence the test after it.
    StartTask([](engine::Handle<engine::SceneObject> self, double seconds) -> engine::Task {
        if (seconds > 0) co_await engine::WaitForSeconds{seconds};
        if (engine::SceneObject* o = self.Get(); o && !o->IsDestroyPending()) engine::Destroy(o);
    }(self, delay));
}

void Buff::Hide() {
    if (engine::SceneObject* o = GetSceneObject()) o->SetActive(false);
}

namespace {
void GatherParticles(engine::SceneObject& o, std::vector<engine::Handle<engine::ParticleSystem>>& out) {
    for (engine::ParticleSystem* p : o.GetComponents<engine::ParticleSystem>()) out.emplace_back(p);
    for (size_t i = 0; i < o.ChildCount(); ++i) GatherParticles(*o.GetChild(i), out);
}
}  // namespace

void ParticleGroup::Awake() {
    particles.clear();
    speeds.clear();
    if (engine::SceneObject* o = GetSceneObject()) GatherParticles(*o, particles);
    // Index i in `speeds` belongs to index i in `particles`; Update relies on the two staying
    // parallel.
    for (const auto& p : particles) speeds.push_back(p->simulationSpeed);
}

void ParticleGroup::Update() {
    // Scaling starts from the recorded speed, so it does not compound: base 2 at speedScale 0.5
    // stays 1 on each frame.
    for (size_t i = 0; i < particles.size(); ++i)
        if (engine::ParticleSystem* p = particles[i].Get()) p->simulationSpeed = speeds[i] * speedScale;
}

void ParticleGroup::Play() {
    for (const auto& p : particles)
        if (p) p->Play();
}

void ParticleGroup::Stop() {
    for (const auto& p : particles)
        if (p) p->Stop();
}

void EFFAnimEndCtrl::OnEnable() {
    timer = 0;
    start_listen = true;
}

void EFFAnimEndCtrl::OnDisable() { start_listen = false; }

void EFFAnimEndCtrl::Update() {
    if (!start_listen) return;
    timer += static_cast<float>(engine::Time::DeltaTime());
    if (time <= timer) {
        // Cleared before the call, so a callback that re-enables the object keeps the restarted
        // timer. The copy lets it replace EndAction while running.
        start_listen = false;
        if (EndAction) {
            auto action = EndAction;
            action();
        }
    }
}

void DisSortArea::Set(engine::SceneObject* target) {
    if (target && GetSceneObject()) target->SetParent(GetSceneObject(), true);
}

void DisSortArea::LateUpdate() {
    const engine::SceneObject* line = horizon.Get();
    engine::SceneObject* self = GetSceneObject();
    if (!line || !self) return;
    const float y0 = line->GetPosition().y;
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        engine::SceneObject* child = self->GetChild(i);
        const Vector3 p = child->GetPosition();
        // With the horizon at y 2 and scaler 0.5, a child at y 5 gets depth 1.5; one below the
        // line gets a negative depth.
        child->SetPosition({p.x, p.y, (p.y - y0) * scaler});
    }
}

}  // namespace Marrowby
