/*
 * Turns the component's authored fields into one tween and drives it from the component's life
 * cycle and its play controls. CreateTween builds the tween on demand, and tween_ keeps it for the
 * other methods to pause, rewind, complete or kill. A missing or inactive tween is rebuilt by
 * enabling (with autoPlay), by PlayTweens and by RestartTweens; the other controls act just on
 * what exists.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/anim/TweenShortcuts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"

namespace engine {

bool TweenAnimation::CreateTween() {
    SceneObject* o = GetSceneObject();
    if (!o) return false;
    std::shared_ptr<Tweener> t;
    switch (animationType) {
    case Type::Move: t = TweenMove(o, endValueV3, duration); break;
    case Type::LocalMove: t = TweenLocalMove(o, endValueV3, duration); break;
    case Type::Rotate: t = TweenRotate(o, endValueV3, duration, RotateMode::FastBeyond360); break;
    case Type::LocalRotate: t = TweenLocalRotate(o, endValueV3, duration, RotateMode::FastBeyond360); break;
    case Type::Scale: t = TweenScale(o, endValueV3, duration); break;
    case Type::Color:
    case Type::Fade: {
        Image* image = o->GetComponent<Image>();
        if (!image) return false;
        t = animationType == Type::Color ? TweenColor(image, endValueColor, duration) : TweenFade(image, endValueFloat, duration);
        break;
    }
    }
    if (!t || !t->IsActive()) return false;
    t->SetRelative(isRelative);
    t->SetDelay(delay).SetEase(easeType).SetLoops(loops, loopType).SetUpdate(isIndependentUpdate).SetAutoKill(autoKill);
    if (!id.empty()) t->SetId(id);
    // Targeted at the object (killing or pausing the object's tweens reaches it); OnDestroy
    // kills it when only the component goes.
    if (isFrom) t->From(isRelative);
    // Stored last, so a failed build leaves tween_ as it was, null or inactive.
    tween_ = t;
    return true;
}

// Without autoPlay, enabling neither builds nor resumes: a live tween that OnDisable paused waits
// for PlayTweens or RestartTweens.
void TweenAnimation::OnEnable() {
    if (!tween_ || !tween_->IsActive()) {
        if (!autoPlay) return;
        if (!CreateTween()) return;
    }
    if (autoPlay) tween_->Play();
}

void TweenAnimation::OnDisable() {
    if (tween_) tween_->Pause();
}

void TweenAnimation::OnDestroy() { KillTweens(); }

void TweenAnimation::PlayTweens() {
    if (!tween_ || !tween_->IsActive()) CreateTween();
    if (tween_) tween_->Play();
}
void TweenAnimation::PauseTweens() {
    if (tween_) tween_->Pause();
}
void TweenAnimation::RestartTweens() {
    if (!tween_ || !tween_->IsActive()) {
        CreateTween();
        return;
    }
    tween_->Restart();
}
void TweenAnimation::RewindTweens() {
    if (tween_) tween_->Rewind();
}
void TweenAnimation::CompleteTweens() {
    if (tween_) tween_->Complete(true);
}
void TweenAnimation::KillTweens() {
    if (tween_) tween_->Kill();
    // With the pointer dropped, the next play or restart builds from the fields as they are then.
    tween_.reset();
}

}  // namespace engine
