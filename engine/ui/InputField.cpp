/*
 * Holds an editable text as UTF-16 units, with a caret and an anchor whose span is the selection.
 * Text set as a whole goes through Assign and typed characters through Append; both filter with
 * ContentValidate. While the field is focused, OnUpdateSelected turns key presses into edits and
 * caret moves and reports changed text through onValueChanged. Activation stores the text that
 * Escape brings back, and deactivation ends with onEndEdit. Listeners may destroy the field, so
 * code that goes on after calling them checks a handle first.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "engine/device/Input.h"

namespace engine {

namespace {

// A code point above 0xFFFF takes two units, a high half followed by a low half. Caret steps,
// masking and decoding must treat the two as one character.
bool IsHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D and lower ten bits 0x200 give
// the pair D83D DE00.
std::u16string Units(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// The code points of UTF-8 text (through the shared UTF-16 conversion: malformed bytes come
// out as replacement characters).
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::u16string u = Text::ToUtf16(utf8);
    std::vector<char32_t> out;
    for (size_t i = 0; i < u.size(); ++i) {
        if (IsHigh(u[i]) && i + 1 < u.size() && IsLow(u[i + 1])) {
            out.push_back(0x10000 + ((char32_t(u[i]) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00));
            ++i;
        } else {
            // A half without its partner is passed on as it stands.
            out.push_back(u[i]);
        }
    }
    return out;
}

// Gives 0, read by Append as "no character", for empty text and also for more than one code point.
char32_t FirstCodePoint(const std::string& utf8) {
    auto cps = CodePoints(utf8);
    return cps.size() == 1 ? cps[0] : 0;
}

// '@' and '.' are absent because ContentValidate has position and count rules for them.
constexpr std::u16string_view EMAIL_SPECIALS = u"!#$%&'*+-/=?^_`{|}~";

}  // namespace

std::string InputField::GetText() const { return Text::FromUtf16(text_); }

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative values become zero. Assigning the current text again cuts
    // it to the new limit.
    characterLimit_ = std::max(0, limit);
    Assign(GetText(), true);
}

void InputField::SetContentType(InputContentType t) {
    contentType_ = t;
    // Runs the present text through the new type's rules: "a1b2" becomes "12" under Integer.
    Assign(GetText(), true);
}

// Only Standard content can have several lines. The stored line type is kept and counts again once
// the content type returns to Standard.
InputLineType InputField::GetLineType() const {
    return contentType_ == InputContentType::Standard ? lineType_ : InputLineType::SingleLine;
}

void InputField::SetLineType(InputLineType t) {
    lineType_ = t;
    Assign(GetText(), true);
}

// Scans the text for the characters that may occur once. Assign uses the other overload with a
// running record, which spares a scan for every character.
char32_t InputField::ContentValidate(const std::u16string& text, size_t at, char32_t c) const {
    SingleCharacters has;
    has.minus = text.find(u'-') != std::u16string::npos;
    has.dot = text.find(u'.') != std::u16string::npos;
    has.at = text.find(u'@') != std::u16string::npos;
    return ContentValidate(text, at, c, has);
}

// Returns the character to write, which may differ from c, or 0 to refuse it. `at` is the unit
// index where c would go into `text`, which must already be without the selected part.
char32_t InputField::ContentValidate(const std::u16string& text, size_t at, char32_t c, const SingleCharacters& has) const {
    if (c == '\n' && GetLineType() == InputLineType::SingleLine) return 0;
    if (c < 0x20 && c != '\n') return 0;  // other control characters never enter the text
    if (c == 0x7F) return 0;
    const bool hasMinus = has.minus;
    switch (contentType_) {
        case InputContentType::Standard:
        case InputContentType::Password: return c;
        case InputContentType::Pin:
            return IsDigit(c) ? c : 0;
        case InputContentType::Integer:
            if (IsDigit(c)) return at == 0 && hasMinus ? 0 : c;  // nothing before the sign
            // A sign is taken only at the start and only once, so "-5" refuses both a second '-'
            // and a digit at index 0.
            return c == '-' && at == 0 && !hasMinus ? c : 0;
        case InputContentType::Decimal:
            if (IsDigit(c)) return at == 0 && hasMinus ? 0 : c;
            if (c == '-') return at == 0 && !hasMinus ? c : 0;
            // ".5" and "-.5" can both be typed; a point in front of an existing sign cannot.
            if (c == '.') return !has.dot && !(at == 0 && hasMinus) ? c : 0;
            return 0;
        case InputContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
        case InputContentType::Name: {
            // Letters (any script), single spaces between words and apostrophes; the first letter
            // of each word is written as a capital.
            char16_t before = at > 0 ? text[at - 1] : u' ';
            // Looks at both neighbours: in "Ann Lee" a space is refused at index 3, before the
            // existing one, and at index 4, after it.
            if (c == ' ') return at > 0 && before != u' ' && !(at < text.size() && text[at] == u' ') ? c : 0;
            if (c == '\'') return at > 0 && before != u'\'' ? c : 0;
            // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the
            // accented Latin letters.
            bool letter = IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
            if (!letter) return 0;
            // At index 0 `before` counts as a space, so the first word gets its capital too. Only
            // a to z are changed.
            if (before == u' ' && c >= 'a' && c <= 'z') return c - 'a' + 'A';
            return c;
        }
        case InputContentType::Email: {
            if (IsAsciiLetter(c) || IsDigit(c)) return c;
            if (c == '@') return !has.at ? c : 0;
            if (c == '.') {
                // The unit at `at` matters too, since a dot may be inserted just in front of
                // another.
                bool doubled = (at > 0 && text[at - 1] == u'.') || (at < text.size() && text[at] == u'.');
                return at > 0 && !doubled ? c : 0;
            }
            // The range test must come before the cast, which would cut 0x10021 down to '!'.
            return c < 0x80 && EMAIL_SPECIALS.find(static_cast<char16_t>(c)) != std::u16string_view::npos ? c : 0;
        }
    }
    return 0;
}

// Rebuilds the text character by character, judging each against what has been kept so far.
// Refused characters are skipped and the rest still goes in.
void InputField::Assign(const std::string& text, bool notify) {
    std::u16string kept;
    SingleCharacters has;
    for (char32_t c : CodePoints(text)) {
        char32_t v = ContentValidate(kept, kept.size(), c, has);
        if (!v) continue;
        std::u16string units = Units(v);
        // Stops at the first character that does not fit and never splits a pair: with a limit of
        // 3, two pairs leave one, 2 units long.
        if (characterLimit_ > 0 && kept.size() + units.size() > static_cast<size_t>(characterLimit_)) break;
        kept += units;
        has.Add(v);
    }
    if (kept == text_) {
        // The label is refreshed even for equal text, because a new content type can change how it
        // is shown, such as masked.
        UpdateLabel();
        return;
    }
    text_ = std::move(kept);
    // Append and DeleteSelection erase from these indices, and erase throws when the start lies
    // past the end.
    caret_ = std::min(caret_, static_cast<int>(text_.size()));
    anchor_ = std::min(anchor_, static_cast<int>(text_.size()));
    Changed(notify);
}

// Returns whether a character went in. It neither refreshes the label nor calls onValueChanged;
// OnUpdateSelected does both after comparing the text.
bool InputField::Append(const std::string& ch) {
    if (readOnly) return false;
    char32_t c = FirstCodePoint(ch);
    if (!c) return false;
    // What is selected goes first: the character replaces it.
    std::u16string rest = text_;
    int lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
    rest.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    // Judged against the text without the selection: with "-5" fully selected, a typed '-' is
    // accepted.
    c = ContentValidate(rest, static_cast<size_t>(lo), c);
    if (!c) return false;
    if (onValidateInput) {
        auto hook = onValidateInput;  // it may replace itself
        Handle<InputField> self(this);
        std::string mapped = hook(Text::FromUtf16(rest), lo, Text::FromUtf16(Units(c)));
        if (!self) return false;  // the hook destroyed the field
        c = FirstCodePoint(mapped);
        // The hook's character does not go through ContentValidate again, so it may be one the
        // content type refuses. Control characters below 0x20 stay out, except a newline in a
        // multi-line field.
        if (!c || (c < 0x20 && !(c == '\n' && GetLineType() == InputLineType::MultiLine))) return false;
    }
    std::u16string units = Units(c);
    // Measured after the selection is taken out, so a full field still lets a character replace a
    // selected one.
    if (characterLimit_ > 0 && rest.size() + units.size() > static_cast<size_t>(characterLimit_)) return false;
    rest.insert(static_cast<size_t>(lo), units);
    text_ = std::move(rest);
    caret_ = anchor_ = lo + static_cast<int>(units.size());
    return true;
}

void InputField::DeleteSelection() {
    int lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
    text_.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    caret_ = anchor_ = lo;
}

// Moves one character, with direction 1 or -1. If units 1 and 2 are a pair, a step from 1 goes to
// 3 and a step from 3 back to 1.
int InputField::StepFrom(int at, int direction) const {
    int n = static_cast<int>(text_.size());
    int to = std::clamp(at + direction, 0, n);
    // Never between the halves of a pair.
    if (to > 0 && to < n && IsLow(text_[static_cast<size_t>(to)]) && IsHigh(text_[static_cast<size_t>(to - 1)]))
        to += direction;
    return std::clamp(to, 0, n);
}

void InputField::Backspace() {
    if (caret_ == anchor_) {
        if (caret_ == 0) return;
        // With nothing selected, the character before the caret is selected first, so both cases
        // end in the same deletion.
        anchor_ = StepFrom(caret_, -1);
    }
    DeleteSelection();
}

void InputField::ForwardDelete() {
    if (caret_ == anchor_) {
        if (caret_ >= static_cast<int>(text_.size())) return;
        anchor_ = StepFrom(caret_, 1);
    }
    DeleteSelection();
}

// With `extend` the anchor stays and the selection grows or shrinks. Pairs are not checked here,
// so callers pass positions that are already character boundaries.
void InputField::MoveCaret(int to, bool extend) {
    caret_ = std::clamp(to, 0, static_cast<int>(text_.size()));
    if (!extend) anchor_ = caret_;
}

int InputField::Boundary(int at) const {
    at = std::clamp(at, 0, static_cast<int>(text_.size()));
    // Inside a pair: after it.
    if (at > 0 && at < static_cast<int>(text_.size()) && IsLow(text_[static_cast<size_t>(at)]) &&
        IsHigh(text_[static_cast<size_t>(at - 1)]))
        ++at;
    return at;
}

void InputField::SetCaretPosition(int p) { caret_ = anchor_ = Boundary(p); }

// Call this after SetCaretPosition, which moves the anchor along with the caret.
void InputField::SetSelectionAnchorPosition(int p) { anchor_ = Boundary(p); }

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
}

void InputField::Changed(bool notify) {
    UpdateLabel();
    if (notify) {
        auto ev = onValueChanged;
        // Comes last because a listener may destroy the field; no member is read afterwards.
        ev->Invoke(GetText());
    }
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!focused_) {
        // Set before the object is selected below, so a nested call from OnSelect does not restart
        // the edit and overwrite editStart_.
        focused_ = true;
        editStart_ = text_;
        caret_ = anchor_ = static_cast<int>(text_.size());
        if (!Input::KeyboardOpen()) {
            Input::SetKeyboardOpen(true);
            // Remembered so that only a field that opened the keyboard closes it again.
            openedKeyboard_ = true;
        }
    }
    if (EventSystem* es = EventSystem::Current(); es && es->GetSelectedGameObject() != GetSceneObject())
        es->SetSelectedGameObject(GetSceneObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested call returns at once and onEndEdit fires once
    // per edit.
    focused_ = false;
    composition_.clear();
    anchor_ = caret_;
    if (openedKeyboard_) {
        openedKeyboard_ = false;
        Input::SetKeyboardOpen(false);
    }
    UpdateLabel();
    auto ev = onEndEdit;
    ev->Invoke(GetText());
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    Handle<InputField> self(this);
    DeactivateInputField();
    if (self) Selectable::OnDeselect(e);  // an end-edit listener may have destroyed it
}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!focused_) return;
    bool changed = false;
    // Listeners and the hook may destroy the field: nothing of it is touched after that.
    Handle<InputField> self(this);
    for (const KeyPress& k : Input::KeyPresses()) {
        if (!self) return;
        if (!focused_) break;  // a return or Escape ended the editing: the rest is not ours
        // Compared after each key press, so a press carrying several characters gives one
        // onValueChanged.
        std::u16string before = text_;
        switch (k.key) {
            case KeyCode::None:
                for (char32_t c : CodePoints(k.text)) {
                    if (!self) return;
                    if (!focused_) break;
                    if (c == '\b') {
                        if (!readOnly) Backspace();
                    } else if (c == '\n' || c == '\r') {
                        if (GetLineType() == InputLineType::MultiLine) Append("\n");
                        else DeactivateInputField();
                    } else {
                        Append(Text::FromUtf16(Units(c)));
                    }
                }
                break;
            case KeyCode::Backspace:
                if (!readOnly) Backspace();
                break;
            case KeyCode::Delete:
                if (!readOnly) ForwardDelete();
                break;
            case KeyCode::Return:
                if (GetLineType() == InputLineType::MultiLine) Append("\n");
                else DeactivateInputField();
                break;
            case KeyCode::Escape:
                // Restores the text from activation. Its listeners hear of the change before
                // onEndEdit.
                text_ = editStart_;
                caret_ = anchor_ = static_cast<int>(text_.size());
                if (text_ != before) {
                    UpdateLabel();
                    auto ev = onValueChanged;
                    ev->Invoke(GetText());
                    if (!self) return;
                    // Keeps the comparison after the switch from reporting the restored text a
                    // second time.
                    before = text_;
                }
                DeactivateInputField();
                break;
            case KeyCode::LeftArrow:
                // Without shift a selection collapses to its start.
                if (!k.shift && caret_ != anchor_) MoveCaret(std::min(caret_, anchor_), false);
                else MoveCaret(StepFrom(caret_, -1), k.shift);
                break;
            case KeyCode::RightArrow:
                // With units 2 to 5 selected, Right goes to 5 and Left to 2; with shift the caret
                // steps and the anchor stays.
                if (!k.shift && caret_ != anchor_) MoveCaret(std::max(caret_, anchor_), false);
                else MoveCaret(StepFrom(caret_, 1), k.shift);
                break;
            case KeyCode::Home:
            case KeyCode::UpArrow: MoveCaret(0, k.shift); break;
            case KeyCode::End:
            case KeyCode::DownArrow: MoveCaret(static_cast<int>(text_.size()), k.shift); break;
        }
        if (!self) return;
        if (text_ != before) {
            changed = true;
            auto ev = onValueChanged;
            ev->Invoke(GetText());
        }
    }
    if (!self) return;
    // Empty once editing has ended, so a leftover composition disappears from the label.
    std::string composing = focused_ ? Input::CompositionString() : std::string();
    if (composing != composition_ || changed) {
        composition_ = std::move(composing);
        UpdateLabel();
    }
}

// Turns an index in text_ into one in the shown text. Masked text has one star per character, so
// index 3, after a letter and a pair, becomes 2. The masking in DisplayText must count the same
// way.
int InputField::DisplayIndex(int at) const {
    at = std::clamp(at, 0, static_cast<int>(text_.size()));
    if (contentType_ != InputContentType::Password && contentType_ != InputContentType::Pin) return at;
    int stars = 0;
    for (int i = 0; i < at; ++i)
        if (!IsLow(text_[static_cast<size_t>(i)])) ++stars;
    return stars;
}

// Counted in UTF-16 units to match the indices of DisplayIndex.
int InputField::CompositionUnits() const { return static_cast<int>(Text::Utf16Length(composition_)); }

std::string InputField::DisplayText() const {
    std::u16string shown = text_;
    if (contentType_ == InputContentType::Password || contentType_ == InputContentType::Pin) {
        std::u16string masked;
        for (size_t i = 0; i < text_.size(); ++i)
            if (!IsLow(text_[i])) masked += u'*';
        shown = std::move(masked);
    }
    // Inserted after masking, so the composition itself is shown unmasked. It is not part of
    // text_, so neither the limit nor the listeners see it.
    if (!composition_.empty()) shown.insert(static_cast<size_t>(DisplayIndex(caret_)), Text::ToUtf16(composition_));
    return Text::FromUtf16(shown);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    Handle<InputField> self(this);
    DeactivateInputField();
    if (!self) return;
    // Runs after the deactivation, when the focus is gone and the selection has collapsed.
    UpdateMarks();
    Selectable::OnDisable();
}

void InputField::LateUpdate() { UpdateMarks(); }

void InputField::OnDestroy() {
    // The marks live under the text component, which may outlive the field.
    if (SceneObject* o = caretMark_.Get()) Destroy(o);
    if (SceneObject* o = selectionMark_.Get()) Destroy(o);
}

}  // namespace engine
