/*
 * Runs a set of choice buttons and an optional countdown that takes a default choice. Awake adds
 * one click listener per button, and each looks up its slot in actions when clicked, so SetMsg can
 * change a choice without touching the button. SetCountdown starts the clock and Update runs it
 * down, using waitTimeMark above zero as the sign that it is running.
 */
#include "framework/story/BranchSelection.h"

#include <cmath>

#include "engine/core/Log.h"
#include "framework/story/StoryText.h"
#include "engine/core/Time.h"

namespace Marrowby {

void BranchSelection::Awake() {
    // ValidSlot also checks the size of actions, so slots are refused until this has given each
    // one an entry.
    if (actions.empty()) actions.resize(SLOT_COUNT);
    if (countdownRoot) countdownRoot->SetActive(false);
    engine::Handle<BranchSelection> self(this);
    for (size_t i = 0; i < btns.size(); ++i) {
        if (!btns[i]) continue;
        // Captures a handle and an index, since the component may be gone or its slot emptied by
        // the time of the click.
        btns[i]->onClick->AddListener([self, i] {
            if (!self || self->IsDestroyPending() || i >= self->actions.size() || !self->actions[i]) return;
            auto action = self->actions[i];  // the callback may clear its slot
            action();
        });
    }
}

bool BranchSelection::ValidSlot(int32_t index, const char* operation) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // buttons, slot 3 is refused too.
    if (index >= 0 && index < SLOT_COUNT && static_cast<size_t>(index) < btns.size() &&
        static_cast<size_t>(index) < actions.size())
        return true;
    engine::Log::Error(std::string("BranchSelection.") + operation + ": no choice " + std::to_string(index) +
                       " (slots 0 to 3, " + std::to_string(btns.size()) + " buttons); nothing changes");
    return false;
}

void BranchSelection::SetMsg(int32_t index, const std::string& msg, std::function<void()> action) {
    if (!ValidSlot(index, "SetMsg")) return;
    auto i = static_cast<size_t>(index);
    if (btns[i]) btns[i]->GetSceneObject()->SetActive(true);
    actions[i] = std::move(action);
    if (i < texts.size() && texts[i]) texts[i]->SetText(StoryText::Unescape(msg));
}

void BranchSelection::SetCountdown(bool isOpen, float waitSecond, int32_t endResultIndex_) {
    if (isOpen) {
        if (!std::isfinite(waitSecond)) {
            engine::Log::Error("BranchSelection.SetCountdown: the time must be a finite number; nothing changes");
            return;
        }
        if (!ValidSlot(endResultIndex_, "SetCountdown")) return;
        // waitTime is the number shown and waitTimeMark the exact time left; they start equal and
        // are lowered separately.
        waitTime = waitTimeMark = waitSecond;
        endResultIndex = endResultIndex_;
        if (countdownRoot) countdownRoot->SetActive(true);
    } else {
        if (countdownRoot) countdownRoot->SetActive(false);
        waitTimeMark = 0;
    }
}

void BranchSelection::Hide(int32_t index) {
    if (!ValidSlot(index, "Hide")) return;
    if (auto& b = btns[static_cast<size_t>(index)]) b->GetSceneObject()->SetActive(false);
}

void BranchSelection::Clear() {
    for (auto& a : actions) a = nullptr;
}

void BranchSelection::Update() {
    if (waitTimeMark <= 0) return;
    float dt = static_cast<float>(engine::Time::UnscaledDeltaTime());
    waitTimeMark -= dt;
    oneSecondMark += dt;
    // With a wait of 5 and frames of 0.5 seconds, every second frame lowers waitTime by one, so
    // the text shows 4, then 3.
    if (oneSecondMark >= 1) {
        oneSecondMark = 0;
        waitTime -= 1;
        if (countdownTxt) countdownTxt->SetText(StoryText::FormatGeneral(waitTime));
    }
    if (waitTimeMark > 0) return;
    // Cleared before the click is raised, so a countdown opened by the chosen action is not wiped
    // out afterwards.
    waitTimeMark = 0;
    auto i = static_cast<size_t>(endResultIndex);
    // An empty slot or missing button ends the countdown with no choice taken.
    if (i < actions.size() && actions[i] && i < btns.size() && btns[i]) {
        auto event = btns[i]->onClick;  // a listener may replace the button's event
        event->Invoke();
    }
}

}  // namespace Marrowby
