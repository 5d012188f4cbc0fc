/*
 * Runs a title through entry, hold and exit by means of clip-end notices and a countdown.
 * PlayTitle sets the entry trigger, the notice at the end of that clip starts the countdown,
 * Update runs it down and sets the exit trigger, and the second notice runs the stored callback.
 * Awake must have made the controller copy before the notices can be attached.
 */
#include "framework/story/TitleAnimEvent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "framework/story/StoryText.h"
#include "engine/core/Time.h"

namespace Marrowby {

void TitleAnimEvent::Awake() {
    if (anim && anim->GetController()) animController = engine::AnimatorOverrideController::Create(anim->GetController());
    else engine::Log::Error("TitleAnimEvent: anim has no controller; the title's end notices are not attached");
}

void TitleAnimEvent::Start() { AttachEndNotices(); }

void TitleAnimEvent::AttachEndNotices() {
    // The flag is set only once both the copy and the animator exist, so a call that comes too
    // early leaves the work to a later one. After that it keeps the notices from being added
    // twice.
    if (noticesAttached_ || !animController || !anim) return;
    noticesAttached_ = true;
    struct End {
        const char* clip;
        const char* handler;
    };
    for (const End& end : {End{"TitleIn", "OnTitleInComplete"}, End{"TitleOut", "OnTitleOutComplete"}}) {
        auto clip = animController->FindClip(end.clip);
        if (!clip) {
            engine::Log::Error(std::string("TitleAnimEvent: the controller has no clip \"") + end.clip +
                               "\"; its end is never heard");
            continue;
        }
        engine::AnimationEvent notice;
        // Placed at the very end of the clip: a 1.5 s clip gets its notice at 1.5.
        notice.time = clip->length;
        notice.functionName = end.handler;
        notice.stringParameter = StoryText::FormatGeneral(clip->length);
        animController->AddClipEvent(end.clip, notice);
    }
    anim->SetController(animController.Get());
}

void TitleAnimEvent::PlayTitle(const std::string& title, float waitSecond, std::function<void()> outDo_) {
    if (!std::isfinite(waitSecond)) {
        engine::Log::Error("TitleAnimEvent: PlayTitle needs a finite hold time; nothing changes");
        return;
    }
    // A title played right after the panel was made comes before its first frame: binding the
    // controller then would drop the trigger.
    AttachEndNotices();
    if (titleTxt) titleTxt->SetText(title);
    outDo = std::move(outDo_);
    // Only stored here; the countdown starts when the entry clip ends, so that clip's length is
    // not taken out of the hold.
    waitTime = waitSecond;
    if (anim) anim->SetTrigger("TitleIn");
}

void TitleAnimEvent::OnTitleInComplete() { waitTimeMark = waitTime; }

void TitleAnimEvent::OnTitleOutComplete() {
    if (outDo) {
        auto call = outDo;  // kept; the call may replace it
        call();
    }
}

void TitleAnimEvent::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "OnTitleInComplete") OnTitleInComplete();
    else if (event.functionName == "OnTitleOutComplete") OnTitleOutComplete();
}

void TitleAnimEvent::Update() {
    // Zero means that no countdown is running. With 0.01 s left, a 0.016 s frame takes the mark
    // below zero; it is reset to 0 and the exit trigger is set once.
    if (waitTimeMark <= 0) return;
    waitTimeMark -= static_cast<float>(engine::Time::UnscaledDeltaTime());
    if (waitTimeMark <= 0) {
        waitTimeMark = 0;
        if (anim) anim->SetTrigger("TitleOut");
    }
}

}  // namespace Marrowby
