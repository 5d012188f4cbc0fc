#pragma once
// The cell recycler of the looping list: cells come from a queue of returned cells (oldest
// first) or as copies of `Template`; returned cells wait, inactive, under one holder object
// "LoopScrollPool" shared by every source and kept across scene changes. A returned cell tells
// the list which item it showed through onReturnCell, with its name read as a decimal index
// (the list names its cells so).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/LoopScrollList.h"

namespace Marrowby {

class LoopScrollPrefabSource : public engine::LoopScrollCellSource {
public:
    static constexpr const char* kTypeName = "Marrowby.LoopScrollPrefabSource";
    static constexpr const char* POOL_NAME = "LoopScrollPool";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("Template", &LoopScrollPrefabSource::Template);
    }
    engine::Handle<engine::SceneObject> Template;

    // The oldest cached cell still alive, made active; else an active copy of Template (none
    // without one).
    engine::SceneObject* GetObject() override;
    // Queues the cell (once, however often it comes back) under the pool holder, inactive; then
    // tells `scrollRect`'s onReturnCell the cell's index.
    void ReturnObject(engine::LoopScrollList* scrollRect, engine::SceneObject* trans) override;
    // Destroys every cached cell.
    void Clear();

    size_t CachedCount() const { return cachedObjs_.size() - head_; }
    // The holder of returned cells (made on first use).
    static engine::SceneObject* LoopScrollPool();

private:
    // A first-in first-out queue without a heap allocation per step once it has grown.
    std::vector<engine::Handle<engine::SceneObject>> cachedObjs_;
    size_t head_ = 0;
};

}  // namespace Marrowby
