/*
 * Builds placed UI objects for tests: MakeImage creates an object, lets Place give it a rectangle
 * and then adds the Image, while MakeCanvas supplies the canvas to parent it under.
 */
#pragma once
// Building canvases and images for the UI tests: rectangles given in canvas units from the
// canvas's bottom-left corner.
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::RectTransform* Place(engine::SceneObject* o, engine::Rect r) {
    auto* rt = o->GetComponent<engine::RectTransform>();
    // Reuses a RectTransform the object already has, so Place can also be called again to move it.
    if (!rt) rt = o->AddComponent<engine::RectTransform>();
    // Anchors and pivot at (0, 0) make position and size independent of the parent's size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    return rt;
}

inline engine::Canvas* MakeCanvas(const char* name, int sortingOrder = 0, engine::SceneObject* parent = nullptr) {
    auto* o = engine::SceneObject::Create(name, parent);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

inline engine::Image* MakeImage(engine::SceneObject* parent, engine::Rect r, engine::Color color,
                                engine::Sprite* sprite = nullptr) {
    auto* o = engine::SceneObject::Create("image", parent);
    Place(o, r);
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    return image;
}

}  // namespace uitest
