#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// A scene object keeps its own transform; a RectTransform on it describes a rectangle in the
// object's local space and drives the object's localPosition from the parent's rectangle:
//
//   anchor points   = parent rect corner + anchorMin / anchorMax x parent size
//   size            = (anchorMax - anchorMin) x parent size + sizeDelta
//   localPosition   = lerp(anchor points, pivot) + anchoredPosition   (the pivot's place)
//   rect            = (-pivot x size, size)                           (around the pivot)
//
// Without a parent RectTransform the parent rectangle is an empty one at the origin, so size is
// sizeDelta and localPosition is anchoredPosition (a root canvas places itself this way).
//
// The object's localPosition stays the one truth of where it is: a tween moving localPosition
// moves anchoredPosition with it. When the parent's rectangle changes, Refresh() (run by the
// canvas each frame, and by every query below) moves localPosition so that anchoredPosition
// stays what it was. Moved under another parent, it keeps its anchored position, unless the move
// kept its world position (SetParent(parent, true) changed localPosition): then it keeps that.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "engine.RectTransform";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin);
        d.Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax);
        d.Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot);
        d.Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta);
        d.Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition);
    }

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 GetAnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 GetAnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 GetPivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 GetSizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // The pivot's position relative to the anchors' reference point.
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);

    // The rectangle in the object's local space (x, y = its bottom-left corner).
    Rect GetRect() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along `axis` to `size`, keeping the anchors (sizeDelta absorbs the rest).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` away from it, `size` across.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's RectTransform, or none.
    RectTransform* ParentRect() const;
    // Brings the cached parent rectangle (and this object's localPosition) up to date with the
    // parent chain. Costs nothing more than a look at the parent when nothing above changed:
    // a change of a rectangle marks the rectangles below it out of date (each one once until
    // it is refreshed again), and a refresh walks up only through those.
    void Refresh() const;
    // Refresh for walks that go parents first: `parent` is this object's parent's RectTransform
    // (or none), already refreshed, so it is neither looked up nor refreshed again.
    void RefreshWithParent(const RectTransform* parent) const;
    // The rectangle as of the last refresh, without refreshing.
    Rect LastRect() const;
    // While one lives, a rectangle refreshed once is not refreshed again: for read-only walks
    // over many rectangles (nothing may change them meanwhile), so a deep chain is walked once
    // instead of once per rectangle in it.
    class RefreshPass {
    public:
        RefreshPass();
        ~RefreshPass();
        RefreshPass(const RefreshPass&) = delete;
        RefreshPass& operator=(const RefreshPass&) = delete;

    private:
        uint64_t outer_;
    };
    // Grows whenever the rectangle or the anchored position changes through this component
    // (a changed parent rectangle included): layout and graphics compare it with what they saw.
    uint64_t ChangeCount() const { return changes_; }

    // A screen point (pixels, origin bottom-left) as a point on the rectangle's plane. `camera`
    // is the camera that draws the rectangle, with its target's size; none for a screen-overlay
    // canvas, whose world space is the screen's pixels. False when the ray from the screen point
    // misses the plane (it runs parallel to it, or the plane lies behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   int targetWidth, int targetHeight, Vector3* world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   int targetWidth, int targetHeight, Vector2* local);

    std::unique_ptr<Component> CloneComponent() const override;

protected:
    void OnEnable() override { Refresh(); }

private:
    // The parent rectangle and the anchors' reference point (in the parent's space).
    struct Placement {
        const RectTransform* parentRect = nullptr;
        Rect parent;
        Vector2 reference;
    };
    Placement ComputeFrom(const RectTransform* parentRect, const Rect& parent) const;
    void Apply(const Placement& now) const;
    void Changed() const;
    // Up to date without a look above: not marked out of date since its last refresh, and
    // nothing moved above it since (SceneObject::TreeEpoch).
    bool UpToDate() const;
    // Marks the rectangles below this one (their parents' rectangles hang from this one) out
    // of date; stops at those already marked, whose own subtrees are marked too.
    void MarkBelowOutOfDate() const;
    // Refreshes, applies `change` to the fields, then moves localPosition so the anchored
    // position is kept under the new reference point.
    template <class F>
    void Change(F change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // What Refresh last saw; mutable because queries bring it up to date.
    mutable Placement cached_{};
    mutable bool synced_ = false;
    // localPosition as of the last refresh: tells a move under a new parent that kept the world
    // position (localPosition changed with it) from one that kept the local values.
    mutable Vector2 lastLocal_;
    mutable uint64_t changes_ = 1;
    mutable uint64_t refreshedInPass_ = 0;
    // Out of date: a rectangle above changed since the last refresh. Marked ones form whole
    // subtrees (a marked rectangle's children are marked).
    mutable bool outOfDate_ = true;
    mutable uint64_t refreshedEpoch_ = 0;  // the TreeEpoch of the last refresh
};

}  // namespace engine
