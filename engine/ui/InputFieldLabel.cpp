// The parts of InputField that talk to its text graphics (kept apart from the UTF-16 editing,
// whose text helpers share the Text graphic's name).
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::SetTextComponent(Graphic* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (auto* label = dynamic_cast<Text*>(textComponent_.Get())) {
        std::string shown = DisplayText();
        if (label->GetText() != shown) label->SetText(shown);
    }
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty() && composition_.empty());
}

}  // namespace engine
