/*
 * Builds tweens from a getter and a setter that reach the component through a handle instead of a
 * raw pointer. A setter that runs after the component is gone therefore does nothing.
 */
#include "engine/ui/GraphicTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// A component already waiting for destruction counts as missing, so no tween starts on it.
bool Usable(const Object* o) { return o && !o->IsDestroyPending(); }

}  // namespace

// Colour and alpha go through the components' setters, so the canvas notices the change and
// rebuilds what it must.
std::shared_ptr<Tweener> TweenColor(Graphic* graphic, Color end, float d) {
    if (!Usable(graphic)) return DeadTween();
    Handle<Graphic> h(graphic);
    return TweenTargetTo<Color>(
        graphic, [h] { return h->GetColor(); }, [h](const Color& c) { if (h) h->SetColor(c); }, end, d);
}
std::shared_ptr<Tweener> TweenFade(Graphic* graphic, float end, float d) {
    if (!Usable(graphic)) return DeadTween();
    Handle<Graphic> h(graphic);
    return TweenTargetTo<float>(
        graphic, [h] { return h->GetColor().a; },
        [h](const float& a) {
            // The colour is read afresh on each step, so red, green and blue changed meanwhile
            // survive: (1, 0, 0, 1) with a = 0.5 becomes (1, 0, 0, 0.5).
            if (!h) return;
            Color c = h->GetColor();
            c.a = a;
            h->SetColor(c);
        },
        end, d);
}
std::shared_ptr<Tweener> TweenFade(CanvasGroup* group, float end, float d) {
    if (!Usable(group)) return DeadTween();
    Handle<CanvasGroup> h(group);
    return TweenTargetTo<float>(
        group, [h] { return h->alpha; }, [h](const float& a) { if (h) h->alpha = a; }, end, d);
}

}  // namespace engine
