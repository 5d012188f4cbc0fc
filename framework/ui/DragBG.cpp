/*
 * Moves a picture inside its parent's rectangle by drag, direct placement or tween, and clamps it
 * after each step. Awake records the unscaled size and the starting scale, UpdateRange turns them
 * and the frame's current size into bounds, and DragRangeLimit applies those to the local
 * position. Drags work in world space: the press fixes an offset that each drag event adds to the
 * pointer's point. Both kinds of tween share one slot, so a new move stops the previous one. Code
 * that changes the axis flags or the scale fields has to call UpdateRange before the next clamp.
 */
#include "framework/ui/DragBG.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace Marrowby {

namespace {
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Below the lower bound: the lower bound; else above the upper: the upper; else the value.
float Limit(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

bool PointerOnPlane(const engine::RectTransform& rect, engine::Vector2 screen, engine::Vector3* world) {
    const engine::Canvas* canvas = nullptr;
    // The search starts at the rectangle's own object and stops at the nearest enabled canvas; the
    // camera is then taken from that canvas's root, not from the nested canvas itself.
    for (engine::SceneObject* o = rect.GetSceneObject(); o && !canvas; o = o->GetParent())
        if (auto* c = o->GetComponent<engine::Canvas>(); c && c->IsEnabled()) canvas = c->RootCanvas();
    engine::CameraComponent* cam = canvas ? canvas->EffectiveCamera() : nullptr;
    if (cam) {
        engine::Camera view = cam->ToCamera();
        return engine::RectTransform::ScreenPointToWorldPointInRectangle(rect, screen, &view, cam->TargetWidth(),
                                                                         cam->TargetHeight(), world);
    }
    // Without a canvas or a camera the screen's size replaces the camera target's size, and the
    // null camera is passed on.
    return engine::RectTransform::ScreenPointToWorldPointInRectangle(rect, screen, nullptr, engine::Screen::Width(),
                                                                     engine::Screen::Height(), world);
}

void DragBG::Awake() {
    engine::SceneObject* o = GetSceneObject();
    if (auto* image = o->GetComponent<engine::Image>()) graphic = image;
    else if (auto* raw = o->GetComponent<engine::RawImage>()) graphic = raw;
    rt = o->GetComponent<engine::RectTransform>();
    if (o->GetParent()) rtParent = o->GetParent()->GetComponent<engine::RectTransform>();
    // The size is taken once, here, and UpdateRange multiplies it by the scale. A later resize of
    // the rectangle does not reach the bounds.
    if (engine::RectTransform* r = rt.Get()) {
        engine::Rect own = r->GetRect();
        originWidth = own.width;
        originHeight = own.height;
    }
    scaleX = o->localScale.x;
    scaleY = o->localScale.y;
    scaleZ = o->localScale.z;
    UpdateRange();
}

void DragBG::SetAllowDrag(bool allow) {
    // Both axis flags are overwritten, so a picture set to pan along one axis only loses that
    // setting. The picture itself does not move until the next clamp.
    _allowDrag = allow;
    horizontalDragable = allow;
    verticalDragable = allow;
    UpdateRange();
}

void DragBG::UpdateRange() {
    engine::RectTransform* frame = rtParent.Get();
    engine::Rect f = frame ? frame->GetRect() : engine::Rect{};
    // Half the overhang, less the margin, rounded down: a 2000-wide picture at scale 1 in a
    // 1000-wide frame gives (2000 - 1000) * 0.5 - 2 = 498, so x runs from -498 to 498. A 900-wide
    // one gives -52, so minX is 52 and maxX is -52.
    maxX = std::floor((originWidth * scaleX - f.width) * 0.5f - 2);
    minX = -maxX;
    maxY = std::floor((originHeight * scaleY - f.height) * 0.5f - 2);
    minY = -maxY;
    // Pinning comes last because it replaces the bounds computed above; the next clamp then puts
    // that axis at 0.
    if (!horizontalDragable) minX = maxX = 0;
    if (!verticalDragable) minY = maxY = 0;
}

void DragBG::DragRangeLimit() {
    engine::SceneObject* o = GetSceneObject();
    float x = Limit(o->localPosition.x, minX, maxX);
    float y = Limit(o->localPosition.y, minY, maxY);
    // The sign is turned after clamping: with bounds of -498 to 498, an x of 600 becomes 498 and
    // is stored as -498.
    if (reverse) {
        x = -x;
        y = -y;
    }
    o->localPosition = {x, y, 1};
}

void DragBG::SetPosition(engine::Vector3 pos) {
    if (!Finite(pos)) {
        engine::Log::Error("DragBG.SetPosition: the position is not a finite number");
        return;
    }
    GetSceneObject()->localPosition = pos;
    DragRangeLimit();
}

void DragBG::MoveToPosition(engine::Vector3 pos, float duration) {
    if (!Finite(pos) || !std::isfinite(duration)) {
        engine::Log::Error("DragBG.MoveToPosition: the position or duration is not a finite number");
        return;
    }
    // The old tween has to stop even for an immediate move, or its next step would overwrite the
    // new position. A refused call returns before this and leaves a running move alone.
    if (tween_) tween_->Kill();
    tween_.reset();
    if (duration <= 0) {
        SetPosition(pos);
        return;
    }
    // The tween's callbacks hold a handle instead of a bare pointer, so a step that runs after the
    // component is gone does nothing.
    engine::Handle<DragBG> self(this);
    tween_ = engine::ValueTweener<engine::Vector3>::Create(
        [self] { return self ? self->GetSceneObject()->localPosition : engine::Vector3{}; },
        [self](const engine::Vector3& v) {
            if (!self) return;
            self->GetSceneObject()->localPosition = v;
            self->DragRangeLimit();
        },
        pos, duration);
    tween_->SetTarget(this);
    engine::TweenManager::Add(tween_);
}

void DragBG::MoveToPositionAndScale(engine::Vector3 pos, float duration, float scale) {
    if (!Finite(pos) || !std::isfinite(duration) || !std::isfinite(scale)) {
        engine::Log::Error("DragBG.MoveToPositionAndScale: a position, duration or scale is not a finite number");
        return;
    }
    engine::SceneObject* o = GetSceneObject();
    // The x scale stands for all three axes: the zoom starts from it and writes one uniform scale,
    // so uneven scales are lost at the first step.
    float s0 = o->localScale.x;
    // A zoom to 0 (or through it) has no bounds; from 0 the position cannot be scaled back.
    if (scale <= 0 || s0 == 0 || !std::isfinite(s0)) {
        engine::Log::Error("DragBG.MoveToPositionAndScale: cannot zoom from scale " + std::to_string(s0) + " to " +
                           std::to_string(scale));
        return;
    }
    engine::Vector3 M = o->localPosition;
    // The start is kept in the frame's local space, the space ZoomStep converts back from. Without
    // a frame it is the local position, which matches ZoomStep's fallback to the direct parent.
    if (engine::RectTransform* frame = rtParent.Get()) M = frame->GetSceneObject()->InverseTransformPoint(o->GetPosition());
    if (tween_) tween_->Kill();
    tween_.reset();
    if (duration <= 0) {
        // A time share of 1 gives the start no weight, so the picture lands on pos * scale,
        // subject to the bounds.
        ZoomStep(scale, 1, M, s0, pos);
        return;
    }
    engine::Handle<DragBG> self(this);
    // The step callback needs the tween's elapsed time, but the tween exists only once Create has
    // returned. The holder is filled afterwards, and its weak pointer keeps the tween from owning
    // itself through its own callback.
    auto holder = std::make_shared<std::weak_ptr<engine::Tweener>>();
    auto t = engine::ValueTweener<float>::Create(
        [s0] { return s0; },
        [self, holder, M, s0, pos, duration](const float& c) {
            auto running = holder->lock();
            if (!self || !running) return;
            self->ZoomStep(c, running->Elapsed() / duration, M, s0, pos);
        },
        scale, duration);
    // The position blend uses plain elapsed time, so the scale has to run linearly too; another
    // ease would let the two drift apart.
    t->SetEase(engine::Ease::Linear);
    t->SetTarget(this);
    *holder = t;
    tween_ = t;
    engine::TweenManager::Add(tween_);
}

void DragBG::ZoomStep(float c, float t, engine::Vector3 M, float s0, engine::Vector3 pos) {
    engine::SceneObject* o = GetSceneObject();
    o->localScale = {c, c, c};
    engine::SceneObject* frame = rtParent ? rtParent->GetSceneObject() : o->GetParent();
    // Both ends grow with the scale. From scale 1 to 2 with M.x = 100 and pos.x = -50, halfway c
    // is 1.5: the start has become 150, the goal -75, and the blend gives 37.5. At the end the
    // goal is -100.
    engine::Vector3 fromLocal = M * (c / s0), toLocal = pos * c;
    engine::Vector3 from = frame ? frame->TransformPoint(fromLocal) : fromLocal;
    engine::Vector3 to = frame ? frame->TransformPoint(toLocal) : toLocal;
    // Elapsed time may run past the duration on the last step; the clamp stops the picture from
    // overshooting its goal.
    float k = std::clamp(t, 0.0f, 1.0f);
    o->SetPosition(from + (to - from) * k);
    // The order matters: UpdateRange reads these fields and DragRangeLimit reads its result.
    // Clamping first would hold the picture to the previous step's bounds.
    scaleX = scaleY = scaleZ = c;
    UpdateRange();
    DragRangeLimit();
}

// The offset is taken where the finger went down: the drag begins only once it has moved the
// event system's threshold, and the picture should not lag behind it by that much.
void DragBG::OnBeginDrag(engine::PointerEventData& e) {
    engine::Vector3 p;
    if (rt && PointerOnPlane(*rt, e.pressPosition, &p)) offset = GetSceneObject()->GetPosition() - p;
}

void DragBG::OnDrag(engine::PointerEventData& e) {
    engine::Vector3 p;
    // With the picture at world x 10 and the press at 4, the offset is 6; a pointer at 9 then puts
    // the picture at 15. The clamp below works on the local position that results.
    if (rt && PointerOnPlane(*rt, e.position, &p)) GetSceneObject()->SetPosition(offset + p);
    DragRangeLimit();
}

void DragBG::OnEndDrag(engine::PointerEventData&) {
    if (onDragEnd) {
        auto end = onDragEnd;  // may destroy the picture
        end();
    }
}

}  // namespace Marrowby
