#pragma once
// Per-frame action relay for scripts.
#include <functional>

#include "engine/core/Component.h"

namespace QEN {

class TID : public engine::Component {
public:
    static constexpr const char* kTypeName = "QEN.TID";
    std::string TypeName() const override { return kTypeName; }
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    std::function<void()> onFixedUpdate;

protected:
    void Update() override {
        if (auto action = onUpdate) action();  // a copy: the action may replace itself
    }
    void LateUpdate() override {
        if (auto action = onLateUpdate) action();  // a copy: the action may replace itself
    }
    void FixedUpdate() override {
        if (auto action = onFixedUpdate) action();  // a copy: the action may replace itself
    }
    void OnDestroy() override {
        onUpdate = nullptr;
        onLateUpdate = nullptr;
        onFixedUpdate = nullptr;
    }
};

}  // namespace QEN
