/*
 * Recycles list cells through a vector used as a queue: ReturnObject appends at the back and
 * GetObject takes from head_, cloning the template once no live cell waits. Slots before head_ are
 * already spent, so scans start there. The holder object is one per process, while each source
 * keeps its own queue.
 */
#include "framework/ui/LoopScrollPrefabSource.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace {
engine::Handle<engine::SceneObject> pool;
}

engine::SceneObject* LoopScrollPrefabSource::LoopScrollPool() {
    if (!pool) {
        engine::SceneObject* o = engine::SceneObject::Create(POOL_NAME);
        engine::Scenes().DontDestroyOnLoad(o);
        pool = o;
    }
    return pool.Get();
}

engine::SceneObject* LoopScrollPrefabSource::GetObject() {
    while (head_ < cachedObjs_.size()) {
        engine::SceneObject* o = cachedObjs_[head_].Get();
        cachedObjs_[head_].Reset();
        ++head_;
        if (head_ == cachedObjs_.size()) {
            cachedObjs_.clear();  // keeps its capacity
            head_ = 0;
        }
        // A cached cell may have been destroyed with its holder or by a script: skip it.
        if (o && !o->IsDestroyPending()) {
            o->SetActive(true);
            return o;
        }
    }
    engine::SceneObject* t = Template.Get();
    if (!t) return nullptr;
    engine::SceneObject* copy = t->Clone();
    copy->SetActive(true);
    return copy;
}

void LoopScrollPrefabSource::ReturnObject(engine::LoopScrollList* scrollRect, engine::SceneObject* trans) {
    if (!trans) return;
    // A cell queued twice could be handed out for two items at once. A repeated return skips only
    // the queueing; the parenting, deactivation and callback below still run.
    bool queued = false;
    for (size_t i = head_; i < cachedObjs_.size(); ++i)
        if (cachedObjs_[i].Get() == trans) queued = true;
    if (!queued) {
        // With capacity 4, four slots used and head_ at 3, the erase leaves one waiting cell at
        // index 0 and the new one goes to index 1.
        if (head_ > 0 && cachedObjs_.size() == cachedObjs_.capacity()) {
            // Moves the waiting cells to the front instead of growing.
            cachedObjs_.erase(cachedObjs_.begin(), cachedObjs_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        cachedObjs_.emplace_back(trans);
    }
    trans->SetParent(LoopScrollPool(), false);
    trans->SetActive(false);
    if (!scrollRect || !scrollRect->onReturnCell) return;
    const std::string& name = trans->GetName();
    int32_t index = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a number: "12" gives 12, while "12a" stops early and is refused. The
    // cell is already queued by then, so only the callback is skipped.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) {
        engine::Log::Warning("LoopScrollPrefabSource.ReturnObject: the cell name is no item index: " + name);
        return;
    }
    auto returned = scrollRect->onReturnCell;  // it may replace itself
    returned(index);
}

void LoopScrollPrefabSource::Clear() {
    // Cells handed out earlier are no longer in the queue and survive this.
    for (size_t i = head_; i < cachedObjs_.size(); ++i)
        if (engine::SceneObject* o = cachedObjs_[i].Get()) engine::Destroy(o);
    cachedObjs_.clear();
    head_ = 0;
}

}  // namespace Marrowby
