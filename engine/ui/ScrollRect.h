#pragma once
// A scroll view: content moved inside a viewport by dragging, with inertia after the finger
// lets go and an elastic or clamped edge.
//
// Content bounds are the content rectangle as the viewport sees it, widened around the
// content's pivot to the viewport's size when smaller. While dragged the content follows the
// touch; past an edge, Elastic gives only a rubber share of the movement, Clamped stops at the
// edge. Each LateUpdate (unscaled time): when not dragged, an Elastic content beyond an edge eases
// back (a spring that takes about `elasticity` seconds); otherwise, with inertia, it keeps its velocity, slowed by
// decelerationRate per second, until the speed falls under 1 unit per second. onValueChanged
// gets normalizedPosition whenever the content moved in the frame.
//
// The mouse wheel over it moves the content scrollSensitivity units per step (a step away
// from the user shows what lies above; a view that only scrolls sideways takes the wheel's
// vertical steps sideways); Clamped stops at the edge, Elastic springs back. Its scroll bars
// (optional) show the view's share and place of the content after each LateUpdate; dragging a
// bar moves the content there in the next LateUpdate.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
template <>
struct EnumFieldNames<MovementType> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};
    }
};

using UIEventVector2 = UIEvent<Vector2>;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    static constexpr const char* kTypeName = "engine.ScrollRect";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("content", &ScrollRect::content);
        d.Field("viewport", &ScrollRect::viewport);
        d.Field("horizontal", &ScrollRect::horizontal);
        d.Field("vertical", &ScrollRect::vertical);
        d.Field("movementType", &ScrollRect::movementType);
        d.Field("elasticity", &ScrollRect::elasticity);
        d.Field("inertia", &ScrollRect::inertia);
        d.Field("decelerationRate", &ScrollRect::decelerationRate);
        d.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        d.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
        d.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    }
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    float scrollSensitivity = 20;     // content units per wheel step
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;

    std::shared_ptr<UIEventVector2> onValueChanged = std::make_shared<UIEventVector2>();

    // Content units per second.
    Vector2 GetVelocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    // 0 to 1 per axis: where the viewport lies within the content (0: left / bottom edge).
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    RectTransform* View() const;
    Rect ViewRect() const;
    Bounds ContentBounds() const;
    // How far the content must move to get back within the view after moving it by `delta`.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    bool LocalPoint(const PointerEventData& e, Vector2* out) const;
    void SetAxis(float value, int axis);
    Scrollbar* Bar(int axis) const;
    // A bar dragged since the last LateUpdate moves the content; then the bars show the view.
    void FollowBars();
    void UpdateBars();

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previous_;
    bool hasPrevious_ = false;
    // The values the bars were last given (a different value means a touch moved the bar).
    float barValue_[2] = {-1, -1};
};

}  // namespace engine
