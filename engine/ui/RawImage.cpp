/*
 * Adds one quad over the element's rectangle, or nothing when it has no RectTransform.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::OnPopulateMesh(Mesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    mesh.AddQuad(rt->GetRect(), GetColor(), uvRect_);
}

}  // namespace engine
