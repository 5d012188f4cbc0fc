#pragma once
// The battle's effect pool: exactly one live instance per effect name, lent out with
// ShowEffect and handed back when its emitter's life ends. An effect is instanced once (by the
// scripts) and from then on reused by reparenting and activation; one that must appear several
// times at once is cached under several names.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "framework/battle/Emiter.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

enum class EffectUseStatus : int32_t { WaitUse = 0, Using = 1, Destroing = 2 };

class EffectDriver;

// One cached effect name and its pooled instance. The unit does not own the engine object and
// checks that it still exists before each use.
class EffectUnit : public std::enable_shared_from_this<EffectUnit> {
public:
    int32_t dynamicUseResetCnt = 6;
    std::string EffectName;
    engine::Handle<Emiter> EmiterMB;
    float LifeTime = 0;   // the emitter's duration when cached
    float TrackTime = 0;  // the emitter's trackTime when cached

    int32_t DynamicUseCnt() const { return dynamicUseCnt_; }
    EffectUseStatus UseStatus() const { return useStatus_; }

    // Lends the effect out under `parent` at world `position` (only from WaitUse).
    void Show(engine::SceneObject* parent, engine::Vector3 position);
    void SetLocation(float x, float y, float z);
    // To Destroing once the dynamic use count is used up.
    void TriggerDestroing();
    void ResetDynamicUseCnt() { dynamicUseCnt_ = dynamicUseResetCnt; }
    // Back under the driver, hidden, at world (0,0,0), WaitUse (from any status).
    void Retrieve();

private:
    friend class EffectDriver;
    int32_t dynamicUseCnt_ = 6;  // nothing here lowers it
    EffectUseStatus useStatus_ = EffectUseStatus::WaitUse;
    engine::Handle<EffectDriver> driver_;
};

class EffectDriver : public ExistedSceneSinglton<EffectDriver> {
public:
    static constexpr const char* FullTypeName = "Marrowby.EffectDriver";
    static constexpr const char* kTypeName = FullTypeName;
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("checkTimeSpacing", &EffectDriver::checkTimeSpacing);
    }

    float checkTimeSpacing = 4;  // for the scripts; not read here
    float CheckTimeSapcing() const { return checkTimeSpacing; }
    void SetCheckTimeSapcing(float v) { checkTimeSpacing = v; }

    // Registers `emiter` under the name. A name already cached keeps its first registration
    // (info log) unless that unit's emitter was destroyed: then the new emitter replaces it.
    void CacheEffect(const std::string& effect_name, Emiter* emiter);
    // The unit lent out, or none: an unknown name (error log), a unit in use or being
    // destroyed (no log), a unit whose emitter is gone (error log).
    std::shared_ptr<EffectUnit> ShowEffect(const std::string& effectName, engine::SceneObject* parent,
                                           engine::Vector3 position);
    bool IsInCache(const std::string& effectName) const { return dicEffectCache.count(effectName) > 0; }

    void Initialize() override {}
    void Terminate() override {}

    std::map<std::string, std::shared_ptr<EffectUnit>> dicEffectCache;
};

}  // namespace Marrowby

template <>
struct engine::EnumFieldNames<Marrowby::EffectUseStatus> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"WaitUse", 0}, {"Using", 1}, {"Destroing", 2}};
    }
};
