#include "framework/ui/ScrollerEx.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Marrowby {

namespace {
// Buttons under `o` (itself excluded), active or not.
int32_t CountButtons(const engine::SceneObject* o) {
    int32_t n = 0;
    for (size_t i = 0; i < o->ChildCount(); ++i) {
        const engine::SceneObject* c = o->GetChild(i);
        n += static_cast<int32_t>(c->GetComponents<engine::Button>().size()) + CountButtons(c);
    }
    return n;
}
}  // namespace

void ScrollerEx::Awake() {
    scrollRect = GetComponent<engine::ScrollRect>();
    if (engine::ScrollRect* s = scrollRect.Get()) s->SetNormalizedPosition({0, s->GetNormalizedPosition().y});
}

void ScrollerEx::Start() {
    engine::ScrollRect* s = scrollRect.Get();
    engine::RectTransform* content = s ? s->content.Get() : nullptr;
    totalItemNum = content ? CountButtons(content->GetSceneObject()) : 0;
    // One page has no step: a swiper of fewer than two pages never turns.
    bilv = totalItemNum > 1 ? 1.0f / static_cast<float>(totalItemNum - 1) : 0;
}

// The swipe is measured from where the finger went down: the drag itself begins only once the
// finger has moved the event system's threshold.
void ScrollerEx::OnBeginDrag(engine::PointerEventData& e) { beginMousePositionX = e.pressPosition.x; }

void ScrollerEx::OnEndDrag(engine::PointerEventData& e) {
    endMousePositionX = e.position.x;
    float d = beginMousePositionX - endMousePositionX;
    if (!(std::fabs(d) > firstItemLength)) return;
    if (totalItemNum < 2) return;
    if (d > 0) {
        if (currentIndex >= totalItemNum - 1) {
            engine::Log::Info("左滑动-------");
            return;
        }
        currentIndex += 1;
        currentBilv += bilv;
        TurnTo(currentBilv);
        engine::Log::Info("左滑动");
    } else {
        engine::Log::Info("右滑动");
        if (currentIndex <= 0) return;
        currentIndex -= 1;
        currentBilv -= bilv;
        TurnTo(currentBilv);
    }
}

void ScrollerEx::TurnTo(float position) {
    engine::ScrollRect* s = scrollRect.Get();
    if (!s) return;
    // The page is reached by the tween alone: the view's own coasting would carry it on.
    s->StopMovement();
    if (tween_) tween_->Kill();
    engine::Handle<engine::ScrollRect> view(s);
    tween_ = engine::ValueTweener<float>::Create(
        [view] { return view ? view->GetNormalizedPosition().x : 0.0f; },
        [view](const float& x) {
            if (view) view->SetNormalizedPosition({x, view->GetNormalizedPosition().y});
        },
        position, PAGE_DURATION);
    tween_->SetTarget(s);
    engine::TweenManager::Add(tween_);
}

}  // namespace Marrowby
