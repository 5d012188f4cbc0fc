#pragma once
// Tweens of UI graphics' colour and alpha and of canvas groups' alpha, started at once and
// targeted at the component, so they die with it; a missing or destroyed component gives an
// inert, killed tween. The transform shortcuts: engine/anim/TweenShortcuts.h.
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class CanvasGroup;

// A graphic's colour, and its alpha (the colour's alpha channel).
std::shared_ptr<Tweener> TweenColor(Graphic* graphic, Color end, float duration);
std::shared_ptr<Tweener> TweenFade(Graphic* graphic, float endAlpha, float duration);
std::shared_ptr<Tweener> TweenFade(CanvasGroup* group, float endAlpha, float duration);

}  // namespace engine
