/*
 * Turns the authored fields into a single tween and ties it to the component's enabling, disabling
 * and destruction. CreateTween builds it through the shortcut functions and stores it in tween_,
 * which the playback methods share. OnEnable, DOPlay and DORestart build again only when tween_ is
 * empty or no longer active, so edited fields wait for the next build.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/anim/TweenShortcuts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace engine {

bool TweenAnimation::CreateTween() {
    SceneObject* o = GetSceneObject();
    if (!o) return false;
    std::shared_ptr<Tweener> t;
    switch (animationType) {
    case Type::Move: t = DOMove(o, endValueV3, duration); break;
    case Type::LocalMove: t = DOLocalMove(o, endValueV3, duration); break;
    // FastBeyond360 leaves the shortest-way adjustment off, so an authored 720 from 0 turns twice
    // instead of not at all.
    case Type::Rotate: t = DORotate(o, endValueV3, duration, RotateMode::FastBeyond360); break;
    case Type::LocalRotate: t = DOLocalRotate(o, endValueV3, duration, RotateMode::FastBeyond360); break;
    case Type::Scale: t = DOScale(o, endValueV3, duration); break;
    case Type::Color:
    case Type::Fade: {
        Image* image = o->GetComponent<Image>();
        if (!image) return false;
        t = animationType == Type::Color ? DOColor(image, endValueColor, duration) : DOFade(image, endValueFloat, duration);
        break;
    }
    }
    if (!t || !t->IsActive()) return false;
    // Must precede From below, which on local position and scale tweens clears the relative flag
    // again.
    t->SetRelative(isRelative);
    t->SetDelay(delay).SetEase(easeType).SetLoops(loops, loopType).SetUpdate(isIndependentUpdate).SetAutoKill(autoKill);
    if (!id.empty()) t->SetId(id);
    // Targeted at the object (killing or pausing the object's tweens reaches it); OnDestroy
    // kills it when only the component goes.
    if (isFrom) t->From(isRelative);
    tween_ = t;
    return true;
}

void TweenAnimation::OnEnable() {
    if (!tween_ || !tween_->IsActive()) {
        // With autoPlay off, enabling builds nothing; the first DOPlay or DORestart does.
        if (!autoPlay) return;
        if (!CreateTween()) return;
    }
    if (autoPlay) tween_->Play();
}

void TweenAnimation::OnDisable() {
    if (tween_) tween_->Pause();
}

void TweenAnimation::OnDestroy() { DOKill(); }

void TweenAnimation::DOPlay() {
    if (!tween_ || !tween_->IsActive()) CreateTween();
    if (tween_) tween_->Play();
}
void TweenAnimation::DOPause() {
    if (tween_) tween_->Pause();
}
void TweenAnimation::DORestart() {
    if (!tween_ || !tween_->IsActive()) {
        CreateTween();
        return;
    }
    tween_->Restart();
}
void TweenAnimation::DORewind() {
    if (tween_) tween_->Rewind();
}
void TweenAnimation::DOComplete() {
    if (tween_) tween_->Complete(true);
}
void TweenAnimation::DOKill() {
    if (tween_) tween_->Kill();
    // Once emptied, pause, rewind and complete do nothing until a new tween is built.
    tween_.reset();
}

}  // namespace engine
