// The parts of InputField that talk to its text graphics: the label, the placeholder, the drawn
// caret and selection (kept apart from the UTF-16 editing, whose text helpers share the Text
// graphic's name).
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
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

namespace engine {

namespace {

// The caret's or the selection's image under the text component, made on first use.
SceneObject* Mark(Handle<SceneObject>& mark, SceneObject* parent, const char* name) {
    SceneObject* o = mark.Get();
    if (o && o->GetParent() != parent) {
        Destroy(o);  // the text component changed
        o = nullptr;
    }
    if (!o) {
        o = SceneObject::Create(name, parent);
        o->AddComponent<RectTransform>()->SetPivot({0, 0});
        o->AddComponent<Image>()->SetRaycastTarget(false);
        mark = o;
    }
    return o;
}

// A rectangle in the text's local space (its pivot at the origin, as the layout's vertices).
void Show(SceneObject* o, const RectTransform& area, Rect r, Color color) {
    auto* rt = o->GetComponent<RectTransform>();
    auto* image = o->GetComponent<Image>();
    if (!rt || !image) return;
    rt->SetAnchorMin(area.GetPivot());
    rt->SetAnchorMax(area.GetPivot());
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    if (image->GetColor() != color) image->SetColor(color);
    if (!o->ActiveSelf()) o->SetActive(true);
}

void Hide(const Handle<SceneObject>& mark) {
    if (SceneObject* o = mark.Get(); o && o->ActiveSelf()) o->SetActive(false);
}

}  // namespace

SceneObject* InputField::GetCaretObject() const { return caretMark_.Get(); }
SceneObject* InputField::GetSelectionObject() const { return selectionMark_.Get(); }

void InputField::UpdateMarks() {
    auto* label = dynamic_cast<Text*>(textComponent_.Get());
    RectTransform* area = label ? label->GetRectTransform() : nullptr;
    if (!focused_ || !area || !label->IsActiveAndEnabled() || !IsActiveAndEnabled()) {
        Hide(caretMark_);
        Hide(selectionMark_);
        return;
    }
    const TextGenerator& layout = label->CachedTextGenerator();
    const auto& v = layout.Vertices();
    const auto& lines = layout.Lines();
    int laid = static_cast<int>(v.size() / 4);
    Rect box = area->GetRect();
    // The left edge of unit `at` of the laid-out text (the right edge of the last one at the end).
    auto xAt = [&](int at) {
        if (laid == 0) {
            int column = static_cast<int>(label->GetAlignment()) % 3;
            return box.x + box.width * 0.5f * static_cast<float>(column);
        }
        at = std::clamp(at, 0, laid);
        bool end = at == laid;
        const UIVertex* q = &v[static_cast<size_t>(end ? at - 1 : at) * 4];
        float x = q[0].position.x;
        for (int i = 1; i < 4; ++i) x = end ? std::max(x, q[i].position.x) : std::min(x, q[i].position.x);
        return x;
    };
    // The line holding unit `at`: its top and height.
    auto lineOf = [&](int at, float& top, float& height) {
        if (lines.empty()) {
            height = static_cast<float>(label->GetFontSize()) * 1.2f;
            top = box.y + (box.height + height) / 2;
            return size_t(0);
        }
        size_t found = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].startCharIdx <= at) found = i;
        top = lines[found].topY;
        height = lines[found].height;
        return found;
    };
    int lo = DisplayIndex(std::min(caret_, anchor_)), hi = DisplayIndex(std::max(caret_, anchor_));
    int caretAt = DisplayIndex(caret_) + CompositionUnits();
    float top = 0, height = 0;
    lineOf(caretAt, top, height);
    Color caretColor = label->GetColor();
    Show(Mark(caretMark_, area->GetSceneObject(), "Caret"), *area,
         Rect{xAt(caretAt) - caretWidth / 2, top - height, std::max(1.0f, caretWidth), height}, caretColor);
    if (lo == hi || !composition_.empty()) {
        Hide(selectionMark_);
        return;
    }
    size_t line = lineOf(lo, top, height);
    float hiTop = 0, hiHeight = 0;
    float x0 = xAt(lo);
    // A selection over several lines is shown on its first line, to that line's end.
    float x1 = lineOf(hi, hiTop, hiHeight) == line ? xAt(hi) : box.x + box.width;
    Show(Mark(selectionMark_, area->GetSceneObject(), "Selection"), *area, Rect{x0, top - height, x1 - x0, height},
         selectionColor);
}

}  // namespace engine
