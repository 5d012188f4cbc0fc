#pragma once
// A carousel: items on a ring, the current one in front, the others to its sides.
//
// CarouselView takes the CarouselItem components of its object's direct children, in child
// order, and places each along three curves of the item's place on the ring, p in [0, 1) (0.5:
// the current item, half a turn away: 0 or 1): local x = (positionCurve(p) - 0.5) * width, local
// scale = scaleCurve(p), and depthCurve(p), which the item is told with the item count
// (SetDepth) so it can order itself. MoveTo(index), or a tap on an item, turns the ring the
// shorter way round so that item comes to the front over moveDuration seconds of unscaled time
// (eased in and out); a duration of 0 or less turns it at once. onMoved(index) is told when a
// turn ends.
//
// Items have overridable OnInit (once, when a view first takes the item), OnClick (a tap: the
// view moves to the item) and SetDepth (the base only keeps the value).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class CarouselView;

class CarouselItem : public Component, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "engine.CarouselItem";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D&) {}

    // The view that placed it last, its index there, and the depth value it was last told.
    CarouselView* GetView() const;
    int GetIndex() const { return index_; }
    float GetDepth() const { return depth_; }

    virtual void OnInit() {}
    virtual void OnClick();
    // `depth`: depthCurve at the item's place; `count`: the number of items.
    virtual void SetDepth(float depth, int count) {
        (void)count;
        depth_ = depth;
    }
    void OnPointerClick(PointerEventData&) override { OnClick(); }

protected:
    float depth_ = 0;

private:
    friend class CarouselView;
    Handle<Component> view_;
    int index_ = -1;
    bool inited_ = false;
};

class CarouselView : public Component {
public:
    static constexpr const char* kTypeName = "engine.CarouselView";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("positionCurve", &CarouselView::positionCurve);
        d.Field("scaleCurve", &CarouselView::scaleCurve);
        d.Field("depthCurve", &CarouselView::depthCurve);
        d.Field("width", &CarouselView::width);
        d.Field("moveDuration", &CarouselView::moveDuration);
        d.Field("startIndex", &CarouselView::startIndex);
    }
    AnimationCurve positionCurve = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve scaleCurve{{{0, 0.6f, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.6f, 0, 0}}};
    AnimationCurve depthCurve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
    float width = 800;          // local units from the ring's far left to its far right
    float moveDuration = 0.2f;  // seconds of unscaled time
    int startIndex = 0;
    std::function<void(int index)> onMoved;

    // Takes the items again (children added or removed) and places them.
    void Refresh();
    // Turns the ring so item `index` comes to the front; an index outside the items does nothing.
    void MoveTo(int index);
    // The item in front (or the one a turn goes to).
    int GetCurrentIndex() const { return target_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    CarouselItem* GetItem(int index) const;
    bool IsMoving() const { return moving_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Place();
    std::vector<Handle<CarouselItem>> items_;
    float position_ = 0;  // the ring's turn, in items (the item at the front when whole)
    float from_ = 0, to_ = 0, elapsed_ = 0;
    int target_ = 0;
    bool moving_ = false;
};

}  // namespace engine
