/*
 * Lends out pooled effect instances by name and takes them back when their life ends. CacheEffect
 * wraps an emitter in a unit and points the emitter's onLifeTimeOver at that unit's Retrieve.
 * ShowEffect looks the unit up and moves it from WaitUse to Using, and Retrieve hides it and
 * returns it to WaitUse. That status keeps an instance from being lent twice, so a name must be
 * cached before it is shown and retrieved before it is shown again.
 */
#include "framework/battle/EffectDriver.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Marrowby {

using engine::Vector3;

void EffectUnit::Show(engine::SceneObject* parent, Vector3 position) {
    Emiter* e = EmiterMB.Get();
    // A refusal leaves the status untouched, which is how ShowEffect learns that nothing was lent.
    if (!e || !e->GetSceneObject() || useStatus_ != EffectUseStatus::WaitUse) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        engine::Log::Error("EffectUnit.Show: the position of " + EffectName + " must be finite");
        return;
    }
    useStatus_ = EffectUseStatus::Using;
    e->SetParent(parent);
    e->GetSceneObject()->SetActive(true);
    // Placed last because Emiter::SetParent zeroes the local position; the other order would lose
    // `position`.
    e->SetLocation(position);
}

void EffectUnit::SetLocation(float x, float y, float z) {
    if (Emiter* e = EmiterMB.Get()) e->SetLocation({x, y, z});
}

void EffectUnit::TriggerDestroing() {
    if (dynamicUseCnt_ <= 0) useStatus_ = EffectUseStatus::Destroing;
}

void EffectUnit::Retrieve() {
    Emiter* e = EmiterMB.Get();
    if (!e || !e->GetSceneObject()) return;
    EffectDriver* d = driver_.Get();
    // With the driver gone the emitter is moved to no parent instead.
    e->SetParent(d ? d->GetSceneObject() : nullptr);
    e->GetSceneObject()->SetActive(false);
    e->GetSceneObject()->SetPosition({0, 0, 0});
    useStatus_ = EffectUseStatus::WaitUse;
}

void EffectDriver::CacheEffect(const std::string& effect_name, Emiter* emiter) {
    if (!emiter || !emiter->GetSceneObject()) {
        engine::Log::Error("EffectDriver.CacheEffect: no emitter to cache under " + effect_name);
        return;
    }
    if (auto it = dicEffectCache.find(effect_name); it != dicEffectCache.end()) {
        if (it->second->EmiterMB) {
            engine::Log::Info("The Effect Repeat Cache! EFFECT_NAMExxxxx-->" + effect_name);
            return;
        }
        // The cached instance is gone: the name takes the new one.
        dicEffectCache.erase(it);
    }
    auto unit = std::make_shared<EffectUnit>();
    unit->dynamicUseResetCnt = 6;
    unit->EffectName = effect_name;
    unit->LifeTime = emiter->duration;
    unit->TrackTime = emiter->trackTime;
    unit->EmiterMB = emiter;
    unit->driver_ = this;
    emiter->GetSceneObject()->SetName(effect_name);
    // The emitter keeps this callback, so a strong pointer here would hold the unit alive after
    // its name was erased from the cache.
    std::weak_ptr<EffectUnit> weak = unit;
    emiter->onLifeTimeOver = [weak] {
        if (auto u = weak.lock()) u->Retrieve();
    };
    unit->useStatus_ = EffectUseStatus::WaitUse;
    unit->dynamicUseCnt_ = 6;
    dicEffectCache.emplace(effect_name, std::move(unit));
}

std::shared_ptr<EffectUnit> EffectDriver::ShowEffect(const std::string& effectName, engine::SceneObject* parent,
                                                     Vector3 position) {
    auto it = dicEffectCache.find(effectName);
    if (it == dicEffectCache.end()) {
        engine::Log::Error("Can not Find The Effect In CachePool! EFFECT_NAMExxxxx-->" + effectName);
        return nullptr;
    }
    const std::shared_ptr<EffectUnit>& unit = it->second;
    if (unit->UseStatus() != EffectUseStatus::WaitUse) return nullptr;
    if (!unit->EmiterMB) {
        engine::Log::Error("EffectDriver.ShowEffect: the instance of " + effectName + " was destroyed");
        return nullptr;
    }
    unit->Show(parent, position);
    if (unit->UseStatus() != EffectUseStatus::Using) return nullptr;  // refused (a bad position)
    return unit;
}

}  // namespace Marrowby
