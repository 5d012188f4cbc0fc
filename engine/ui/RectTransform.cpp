#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The RefreshPass in force (0: none) and the last one handed out.
uint64_t g_refreshPass = 0;
uint64_t g_lastRefreshPass = 0;

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void RectTransform::Changed() const {
    ++changes_;
    Canvas::NoteRectChange(GetSceneObject());
}

bool RectTransform::UpToDate() const {
    return (!outOfDate_ && refreshedEpoch_ == SceneObject::TreeEpoch()) ||
           (g_refreshPass && refreshedInPass_ == g_refreshPass);
}

void RectTransform::MarkBelowOutOfDate() const {
    // Nothing here calls out, so one stack kept between calls serves them all.
    static std::vector<const SceneObject*>& stack = *new std::vector<const SceneObject*>();
    SceneObject* owner = GetSceneObject();
    if (!owner) return;
    stack.clear();
    stack.push_back(owner);
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < o->ChildCount(); ++i) {
            const SceneObject* child = o->GetChild(i);
            // A child without a rectangle is a break: the rectangles below it hang from none.
            auto* r = child->GetComponent<RectTransform>();
            if (!r || r->outOfDate_) continue;
            r->outOfDate_ = true;
            stack.push_back(child);
        }
    }
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* owner = GetSceneObject();
    SceneObject* parent = owner ? owner->GetParent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Placement RectTransform::ComputeFrom(const RectTransform* parentRt, const Rect& parentRect) const {
    Placement p;
    p.parentRect = parentRt;
    p.parent = parentRect;
    Vector2 size{p.parent.width, p.parent.height};
    Vector2 origin{p.parent.x, p.parent.y};
    Vector2 lo{origin.x + anchorMin_.x * size.x, origin.y + anchorMin_.y * size.y};
    Vector2 hi{origin.x + anchorMax_.x * size.x, origin.y + anchorMax_.y * size.y};
    // For a parent rectangle of {-100, -50, 200, 100}, both anchors at (1, 1) give the corner
    // (100, 50) whatever the pivot; anchors (0, 0) and (1, 1) with a pivot of (0.5, 0.5) give (0,
    // 0).
    p.reference = {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
    return p;
}

RectTransform::RefreshPass::RefreshPass() : outer_(g_refreshPass) { g_refreshPass = ++g_lastRefreshPass; }
RectTransform::RefreshPass::~RefreshPass() { g_refreshPass = outer_; }

void RectTransform::Refresh() const {
    // A childless object moved elsewhere leaves the tree's epoch alone: its own parent is
    // compared instead.
    const RectTransform* parent = ParentRect();
    if (UpToDate() && parent == cached_.parentRect) return;
    // The out-of-date part of the parent chain first, from the top down and without
    // recursion: a chain thousands deep would otherwise overflow the stack. Nothing in Apply
    // refreshes again, so one buffer serves.
    static std::vector<const RectTransform*>& chain = *new std::vector<const RectTransform*>();
    chain.clear();
    for (const RectTransform* r = parent; r && !r->UpToDate(); r = r->ParentRect()) chain.push_back(r);
    for (size_t i = chain.size(); i-- > 0;) chain[i]->RefreshWithParent(chain[i]->ParentRect());
    RefreshWithParent(parent);
}

void RectTransform::RefreshWithParent(const RectTransform* parent) const {
    Apply(ComputeFrom(parent, parent ? parent->LastRect() : Rect{}));
    outOfDate_ = false;
    refreshedEpoch_ = SceneObject::TreeEpoch();
    refreshedInPass_ = g_refreshPass;
}

void RectTransform::Apply(const Placement& now) const {
    if (!synced_) {
        // First look: the object's place so far is taken as its anchored position, so a new
        // element sits at its anchors' reference point.
        if (SceneObject* owner = GetSceneObject()) {
            owner->localPosition.x += now.reference.x;
            owner->localPosition.y += now.reference.y;
            lastLocal_ = {owner->localPosition.x, owner->localPosition.y};
        }
        cached_ = now;
        synced_ = true;
        MarkBelowOutOfDate();
        Changed();
        return;
    }
    if (now.parentRect == cached_.parentRect && now.parent == cached_.parent && now.reference == cached_.reference)
        return;
    // The rectangle follows the parent's size; the children follow the rectangle.
    if (now.parent.width != cached_.parent.width || now.parent.height != cached_.parent.height) MarkBelowOutOfDate();
    if (SceneObject* owner = GetSceneObject()) {
        Vector2 local{owner->localPosition.x, owner->localPosition.y};
        bool keptWorld = now.parentRect != cached_.parentRect && local != lastLocal_;
        if (!keptWorld) {
            owner->localPosition.x += now.reference.x - cached_.reference.x;
            owner->localPosition.y += now.reference.y - cached_.reference.y;
        }
        lastLocal_ = {owner->localPosition.x, owner->localPosition.y};
    }
    cached_ = now;
    Changed();
}

template <class F>
void RectTransform::Change(F change) {
    Refresh();
    change();
    // The parent is up to date from the refresh above; the rectangle below it has changed.
    RefreshWithParent(ParentRect());
    MarkBelowOutOfDate();
    Changed();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Change([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::GetAnchoredPosition() const {
    Refresh();
    SceneObject* owner = GetSceneObject();
    Vector2 local = owner ? Vector2{owner->localPosition.x, owner->localPosition.y} : Vector2{};
    return local - cached_.reference;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Refresh();
    if (SceneObject* owner = GetSceneObject()) {
        owner->localPosition.x = cached_.reference.x + v.x;
        owner->localPosition.y = cached_.reference.y + v.y;
        // Recorded so that a later change of parent does not take this value for one written from
        // outside.
        lastLocal_ = v + cached_.reference;
    }
    Changed();
}

Rect RectTransform::GetRect() const {
    Refresh();
    return LastRect();
}

Rect RectTransform::LastRect() const {
    // With anchors 0 and 1 over a parent width of 200 and a size delta of -20, the width is 180
    // and, for a pivot of 0.5, x is -90. The pivot is the origin, and a negative size is not
    // clamped.
    float w = (anchorMax_.x - anchorMin_.x) * cached_.parent.width + sizeDelta_.x;
    float h = (anchorMax_.y - anchorMin_.y) * cached_.parent.height + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
            Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    if (SceneObject* owner = GetSceneObject())
        for (auto& c : corners) c = owner->TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Change([&] {
        int a = static_cast<int>(axis);
        float parentSize = a == 0 ? cached_.parent.width : cached_.parent.height;
        // LastRect solved for the size delta: a size of 100 with anchors 0.25 and 0.75 in a parent
        // of 300 gives 100 - 150 = -50. cached_ is current here because Change refreshes first.
        At(sizeDelta_, a) = size - parentSize * (At(anchorMax_, a) - At(anchorMin_, a));
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    float anchor = fromEnd ? 1.0f : 0.0f;
    Change([&] {
        At(anchorMin_, a) = anchor;
        At(anchorMax_, a) = anchor;
        At(sizeDelta_, a) = size;
    });
    Vector2 pos = GetAnchoredPosition();
    float p = At(pivot_, a);
    // An inset of 10 and a size of 40 with a pivot of 0.5 give 30 from the left and -30 from the
    // right. The other axis keeps its value.
    At(pos, a) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
    SetAnchoredPosition(pos);
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, int targetWidth, int targetHeight,
                                                       Vector3* world) {
    SceneObject* owner = rect.GetSceneObject();
    if (!owner) return false;
    rect.Refresh();
    Vector3 planePoint = owner->GetPosition();
    Vector3 normal = (owner->GetRotation() * Vector3{0, 0, 1}).Normalized();
    Vector3 origin, direction;
    if (camera) {
        // Two points of the pixel's ray, one on the camera plane and one a unit in front.
        origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}, targetWidth, targetHeight);
        direction = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1}, targetWidth, targetHeight) - origin;
    } else {
        origin = {screenPoint.x, screenPoint.y, 0};
        direction = {0, 0, 1};
    }
    float denom = Vector3::Dot(direction, normal);
    // The ray runs along the plane, or nearly so, and has no usable meeting point.
    if (!std::isfinite(denom) || std::fabs(denom) < 1e-6f) return false;
    float t = Vector3::Dot(planePoint - origin, normal) / denom;
    // A screen-overlay canvas has no eye: the line meets the plane on either side.
    if (!std::isfinite(t) || (camera && t < 0)) return false;
    if (world) *world = origin + direction * t;
    // The plane has been hit, but the point may lie outside the rectangle.
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, int targetWidth, int targetHeight,
                                                       Vector2* local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, targetWidth, targetHeight, &world)) return false;
    Vector3 p = rect.GetSceneObject()->InverseTransformPoint(world);
    if (local) *local = {p.x, p.y};
    return true;
}

std::unique_ptr<Component> RectTransform::CloneComponent() const {
    // Copies the cached placement too: the copied object's localPosition was computed with it.
    auto c = std::make_unique<RectTransform>();
    c->anchorMin_ = anchorMin_;
    c->anchorMax_ = anchorMax_;
    c->pivot_ = pivot_;
    c->sizeDelta_ = sizeDelta_;
    // Without it the copy's first refresh would add the reference to localPosition a second time.
    c->cached_ = cached_;
    c->synced_ = synced_;
    c->lastLocal_ = lastLocal_;
    return c;
}

}  // namespace engine
