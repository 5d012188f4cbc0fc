#pragma once
// A text input field: a Selectable that takes keyboard text while it is focused.
//
// A tap focuses it (and opens the platform's keyboard, Input::SetKeyboardOpen); a tap anywhere
// else, a return in a single-line field, or DeactivateInputField ends the editing: the keyboard
// closes and onEndEdit(text) runs. While focused, each frame it applies the frame's keyboard
// events in order (Input::KeyPresses): typed text is inserted at the caret, replacing the
// selection; "\b" or Backspace deletes before the caret (or the selection), Delete after it;
// the arrows move the caret by one character, Home and End to the ends (Up and Down as Home
// and End), shift extends the selection; return inserts a line break in a multi-line field;
// Escape puts back the text editing started with and ends the editing. An input method's
// composition (Input::CompositionString) shows at the caret until it is committed as text.
//
// Positions and characterLimit count 16-bit text units (a character outside the basic plane is
// two, and is never split). A typed character is kept when the text stays within
// characterLimit (0: no limit), the content type allows it at the caret, and onValidateInput
// (when set) returns a character for it ("" drops it; it may return another character).
// onValueChanged(text) runs on every change of the text. The text component shows the text
// (a '*' per character for Password and Pin); the placeholder shows while the text and the
// composition are empty. While focused, a caret (caretWidth wide, in the text's colour) and
// the selection (selectionColor) are drawn over the text component, placed each LateUpdate
// from the text's last layout (so they follow a change one frame later).
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class InputContentType { Standard = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, Email = 5, Password = 6, Pin = 7 };
template <>
struct EnumFieldNames<InputContentType> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Standard", 0}, {"Integer", 1}, {"Decimal", 2}, {"Alphanumeric", 3},
                {"Name", 4},     {"Email", 5},   {"Password", 6}, {"Pin", 7}};
    }
};
enum class InputLineType { SingleLine = 0, MultiLine = 1 };
template <>
struct EnumFieldNames<InputLineType> {
    static std::vector<std::pair<std::string, int64_t>> Get() { return {{"SingleLine", 0}, {"MultiLine", 1}}; }
};

using UIEventString = UIEvent<std::string>;

class InputField : public Selectable, public IUpdateSelectedHandler {
public:
    static constexpr const char* kTypeName = "engine.InputField";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        Selectable::DescribeFields(d);
        d.Property("textComponent", &InputField::GetTextComponent, &InputField::SetTextComponent);
        d.Property("placeholder", &InputField::GetPlaceholder, &InputField::SetPlaceholder);
        d.Property("text", &InputField::GetText, &InputField::SetText);
        d.Property("characterLimit", &InputField::GetCharacterLimit, &InputField::SetCharacterLimit);
        d.Property("contentType", &InputField::GetContentType, &InputField::SetContentType);
        d.Property("lineType", &InputField::GetLineType, &InputField::SetLineType);
        d.Field("readOnly", &InputField::readOnly);
        d.Field("caretWidth", &InputField::caretWidth);
        d.Field("selectionColor", &InputField::selectionColor);
    }

    // What a typed character becomes: the text, the caret's unit position and the character
    // (UTF-8); "" drops it.
    using ValidateInput = std::function<std::string(const std::string& text, int position, const std::string& added)>;

    std::shared_ptr<UIEventString> onValueChanged = std::make_shared<UIEventString>();
    std::shared_ptr<UIEventString> onEndEdit = std::make_shared<UIEventString>();
    ValidateInput onValidateInput;
    bool readOnly = false;
    float caretWidth = 2;
    Color selectionColor{0.66f, 0.81f, 1, 0.4f};

    std::string GetText() const;
    // Sets the text as typed would be kept: characters the content type refuses are dropped
    // and it is cut to characterLimit. The caret and selection stay within it.
    void SetText(const std::string& text) { Assign(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Assign(text, false); }
    // The engine.Text graphic showing the text (another graphic shows nothing).
    Graphic* GetTextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Graphic* t);
    Graphic* GetPlaceholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    int GetCharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    InputContentType GetContentType() const { return contentType_; }
    void SetContentType(InputContentType t);
    // Every content type but Standard is single-line.
    InputLineType GetLineType() const;
    void SetLineType(InputLineType t);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Unit positions: the caret (the selection's moving end) and the selection's fixed end.
    int GetCaretPosition() const { return caret_; }
    void SetCaretPosition(int p);
    int GetSelectionAnchorPosition() const { return anchor_; }
    void SetSelectionAnchorPosition(int p);
    void SelectAll();
    // The input method's text being composed, as shown.
    const std::string& GetCompositionString() const { return composition_; }
    // What the text component shows.
    std::string DisplayText() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;

    // The drawn caret and selection (none until first focused).
    SceneObject* GetCaretObject() const;
    SceneObject* GetSelectionObject() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Places (or hides) the caret and selection marks over the text component.
    void UpdateMarks();
    // The unit index in the shown text of unit position `at` of the text.
    int DisplayIndex(int at) const;
    int CompositionUnits() const;
    void Assign(const std::string& text, bool notify);
    // Inserts one character (UTF-8) at the caret if it is kept; false when dropped.
    bool Append(const std::string& ch);
    // The character the content type makes of `c` at unit position `at` of `text` (0: refused).
    char32_t ContentValidate(const std::u16string& text, size_t at, char32_t c) const;
    // Which of the characters the content types allow once `text` holds: kept up to date while
    // a text is built character by character, so each check is constant time.
    struct SingleCharacters {
        bool minus = false, dot = false, at = false;
        void Add(char32_t c) {
            minus = minus || c == '-';
            dot = dot || c == '.';
            at = at || c == '@';
        }
    };
    char32_t ContentValidate(const std::u16string& text, size_t at, char32_t c, const SingleCharacters& has) const;
    void DeleteSelection();
    void Backspace();
    void ForwardDelete();
    void MoveCaret(int to, bool extend);
    int StepFrom(int at, int direction) const;
    // `at` within the text and not between the halves of a pair.
    int Boundary(int at) const;
    void Changed(bool notify);
    void UpdateLabel();

    std::u16string text_;
    std::u16string editStart_;  // the text when editing began (Escape restores it)
    Handle<Graphic> textComponent_;
    Handle<Graphic> placeholder_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    InputLineType lineType_ = InputLineType::SingleLine;
    bool focused_ = false;
    bool openedKeyboard_ = false;
    int caret_ = 0;
    int anchor_ = 0;
    std::string composition_;
    Handle<SceneObject> caretMark_;
    Handle<SceneObject> selectionMark_;
};

}  // namespace engine
