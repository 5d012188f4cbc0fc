/*
 * Stores hand-set layout values and marks the layout for rebuild only when a value differs from
 * the old one; the header's size setters go through Set, and without a RectTransform nothing is
 * marked.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::SetIgnoreLayout(bool v) {
    if (v == ignoreLayout_) return;
    ignoreLayout_ = v;
    MarkDirty();
}

void LayoutElement::SetLayoutPriority(int v) {
    if (v == layoutPriority_) return;
    layoutPriority_ = v;
    MarkDirty();
}

void LayoutElement::Set(float& field, float v) {
    if (v == field) return;
    field = v;
    MarkDirty();
}

void LayoutElement::MarkDirty() {
    if (RectTransform* rect = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

}  // namespace engine
