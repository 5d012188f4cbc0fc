#pragma once
// The persistent runner of per-frame tasks; tasks started on it survive scene changes.
#include <memory>

#include "engine/core/Task.h"
#include "framework/boot/Singleton.h"

namespace Marrowby {

class COROUTINE : public SceneSingleton<COROUTINE> {
public:
    static constexpr const char* FullTypeName = "Marrowby.COROUTINE";
    // Starts `routine` on the runner object.
    engine::TaskId Active(engine::Task routine);
};

// An empty component: the persistent object "Coroutine_Runner" carries it and scripts run their
// own per-frame tasks on it.
class Coroutine_Runner : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.Coroutine_Runner";
    std::string TypeName() const override { return kTypeName; }
};

// Hands a per-frame task object to the script binding as one typed value.
struct IEnumeratorHolder {
    explicit IEnumeratorHolder(engine::Task task) : i(std::make_shared<engine::Task>(std::move(task))) {}
    std::shared_ptr<engine::Task> i;
};

}  // namespace Marrowby
