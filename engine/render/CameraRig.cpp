/*
 * Moves the controller's object to the pose of the best enabled view once per late update. Views
 * add themselves to a shared list when enabled, and the controller picks from it afresh each time.
 * A change of view records the current pose as the start of a blend, and the pose is then mixed
 * towards the view's live pose.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<CameraRigView*>& Views() {
    static std::vector<CameraRigView*> views;
    // Registered once, on first use; an engine reset then empties the list so no pointers to old
    // views stay in it.
    static bool hooked = (Engine::AddResetHook([] { views.clear(); }), true);
    (void)hooked;
    return views;
}

CameraRigView* Best() {
    CameraRigView* best = nullptr;
    for (CameraRigView* v : Views())
        if (!v->IsDestroyPending() && (!best || v->priority > best->priority)) best = v;
    return best;
}
}  // namespace

const std::vector<CameraRigView*>& CameraRigView::Enabled() { return Views(); }

void CameraRigView::OnEnable() {
    auto& views = Views();
    if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
}

void CameraRigView::OnDisable() {
    auto& views = Views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

Quaternion BlendRotation(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so b is negated when the dot product is negative. From
    // (0,0,0,1) to (0,0,0,-1) the blend then stays put instead of passing through zero.
    float s = dot < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0) return b;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

void CameraRigController::LateUpdate() {
    SceneObject* self = GetSceneObject();
    CameraRigView* view = Best();
    if (!view) {
        // startedOnce_ stays set, so a view that appears later is blended to, not cut to.
        active_ = Handle<CameraRigView>();
        blending_ = false;
        return;
    }
    if (view != active_.Get()) {
        // The first view is taken at once; later changes blend from the camera's pose.
        bool first = !startedOnce_;
        active_ = view;
        startedOnce_ = true;
        // Taken from the object itself, so a change in the middle of a blend continues from the
        // half-way pose without a jump.
        fromPosition_ = self->GetPosition();
        fromRotation_ = self->GetRotation();
        blendElapsed_ = 0;
        blending_ = !first && std::isfinite(blendTime) && blendTime > 0;
    }
    SceneObject* target = view->GetSceneObject();
    Vector3 position = target->GetPosition();
    Quaternion rotation = target->GetRotation();
    if (blending_) {
        blendElapsed_ += static_cast<float>(Time::DeltaTime());
        // With blendTime 2 and 0.5 seconds elapsed, t is 0.25. At 1 the blend ends and this same
        // update already lands on the view's pose.
        float t = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
        if (t >= 1) blending_ = false;
        position = Vector3::Lerp(fromPosition_, position, t);
        rotation = BlendRotation(fromRotation_, rotation, t);
    }
    self->SetPosition(position);
    self->SetRotation(rotation);
}

}  // namespace engine
