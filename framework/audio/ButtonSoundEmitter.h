#pragma once
// Gives the button or toggle on its object a click sound: the cue `sfxName` of the sheet "UI".
// A toggle sounds on every change, on and off alike.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace Marrowby {

class ButtonSoundEmitter : public engine::Component {
public:
    static constexpr const char* kTypeName = "Marrowby.ButtonSoundEmitter";
    static constexpr const char* SHEET = "UI";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("sfxName", &ButtonSoundEmitter::sfxName);
    }

    std::string sfxName = "button_click";
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Toggle> toggle;

    void Play();
    void PlayToggle(bool select);

    // The listeners it adds, told apart from others' by their type and owner when removed.
    struct ClickAction {
        ButtonSoundEmitter* owner;
        void operator()() const { owner->Play(); }
    };
    struct ToggleAction {
        ButtonSoundEmitter* owner;
        void operator()(bool select) const { owner->PlayToggle(select); }
    };

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Marrowby
