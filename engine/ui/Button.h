#pragma once
// A button: a Selectable whose onClick runs on a click (down and up over it), while it is
// interactable. Scripts (and code) may call Press or onClick:Invoke() themselves.
#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "engine.Button";
    std::string TypeName() const override { return kTypeName; }

    // Never none; may be shared with other controls.
    std::shared_ptr<UIEventVoid> onClick = std::make_shared<UIEventVoid>();

    // Runs onClick if the button is active and interactable.
    void Press() {
        if (!IsActiveAndEnabled() || !IsInteractable()) return;
        auto keep = onClick;  // a listener may replace the button's event or destroy the button
        keep->Invoke();
    }
    void OnPointerClick(PointerEventData&) override { Press(); }
};

}  // namespace engine
