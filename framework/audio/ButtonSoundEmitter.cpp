/*
 * Hooks listeners onto the button and toggle found beside it at start, and takes the same ones off
 * at destruction. Both kinds of event end in Play, which asks the audio manager for the cue if
 * there is a manager and a name.
 */
#include "framework/audio/ButtonSoundEmitter.h"

#include "engine/core/SceneObject.h"
#include "framework/audio/AudioManager.h"

namespace Marrowby {

void ButtonSoundEmitter::Start() {
    button = GetComponent<engine::Button>();
    toggle = GetComponent<engine::Toggle>();
    if (auto* b = button.Get()) b->onClick->AddListener(ClickAction{this});
    if (auto* t = toggle.Get()) t->onValueChanged->AddListener(ToggleAction{this});
}

void ButtonSoundEmitter::OnDestroy() {
    if (auto* b = button.Get())
        b->onClick->RemoveListenerIf([this](const engine::UIEventVoid::Listener& l) {
            // target gives null for a callable of another type, and the owner check spares the
            // listeners of other emitters.
            auto* action = l.target<ClickAction>();
            return action && action->owner == this;
        });
    if (auto* t = toggle.Get())
        t->onValueChanged->RemoveListenerIf([this](const engine::UIEventBool::Listener& l) {
            auto* action = l.target<ToggleAction>();
            return action && action->owner == this;
        });
}

void ButtonSoundEmitter::Play() {
    if (sfxName.empty()) return;
    if (auto* manager = AudioManager::Instance()) manager->Play(SHEET, sfxName, nullptr);
}

void ButtonSoundEmitter::PlayToggle(bool select) {
    (void)select;
    Play();
}

}  // namespace Marrowby
