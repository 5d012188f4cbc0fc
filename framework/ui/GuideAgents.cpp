/*
 * Checks the numbers given to the guide hands and passes them on to the hand's IMGMove2; NaN or
 * infinity is logged and dropped before anything changes. A drag loop has no timer here: Locate
 * puts a callback in the animator's onOver that starts the next lap. LateUpdate acts only for a
 * drag without time.
 */
#include "framework/ui/GuideAgents.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace {
bool Finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }
}  // namespace

void GuideHand::ShowHand(bool visible) {
    if (IMGMove2* h = Hand()) h->GetSceneObject()->SetActive(visible);
}

void GuideClickAgent::Set(float x, float y, float z) {
    if (!Finite(x, y, z)) {
        engine::Log::Error("GuideClickAgent.Set: the position is not a finite number");
        return;
    }
    if (IMGMove2* h = Hand()) h->Set(x, y, z);
}

void GuideClickAgent::Fade(float x, float y, float z, float duration) {
    if (!Finite(x, y, z) || !std::isfinite(duration)) {
        engine::Log::Error("GuideClickAgent.Fade: the position or duration is not a finite number");
        return;
    }
    if (IMGMove2* h = Hand()) h->Fade(x, y, z, duration);
}

void GuideClickAgent::Scale(float x, float y, float z) {
    if (!Finite(x, y, z)) {
        engine::Log::Error("GuideClickAgent.Scale: the scale is not a finite number");
        return;
    }
    if (IMGMove2* h = Hand()) h->GetSceneObject()->localScale = {x, y, z};
}

void GuideDragAgent::Locate(float fx, float fy, float fz, float tx, float ty, float tz, float duration) {
    if (!Finite(fx, fy, fz) || !Finite(tx, ty, tz) || !std::isfinite(duration)) {
        engine::Log::Error("GuideDragAgent.Locate: a position or the duration is not a finite number");
        return;
    }
    IMGMove2* h = Hand();
    if (!h) return;
    // Releases an earlier hold, or LateUpdate would keep pulling the hand back to the old end_.
    held_ = false;
    if (duration <= 0) {
        // A move without time ends at once and would start itself again from its own end
        // callback, for ever: the hand is held at the end instead.
        h->onOver = nullptr;
        h->Set(fx, fy, fz);
        h->Fade(tx, ty, tz, 0);
        held_ = true;
        end_ = {tx, ty, tz};
        return;
    }
    engine::Handle<IMGMove2> animator(h);
    h->onOver = [animator, fx, fy, fz, tx, ty, tz, duration] {
        IMGMove2* a = animator.Get();
        if (!a) return;
        // Fade starts from the current position, so the hand must be put back first; otherwise the
        // second lap would cover only the last bit of the way.
        a->Set(fx, fy, fz);
        a->Fade(tx, ty, tz, duration);
    };
    h->Set(fx, fy, fz);
    h->Fade(tx, ty, tz, duration);
}

void GuideDragAgent::LateUpdate() {
    if (!held_) return;
    // Repeated each frame, so a moving parent or a curve that does not end at 1 cannot leave the
    // hand elsewhere.
    if (IMGMove2* h = Hand()) h->Set(end_.x, end_.y, end_.z);
}

}  // namespace Marrowby
