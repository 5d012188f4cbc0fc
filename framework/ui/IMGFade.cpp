/*
 * Animates alpha, colour, position and scale along a curve over a set time. The fade calls store
 * the start and change they need, then call Begin; each update takes time off ticker, and Apply
 * turns the curve's value at progress 1 - ticker * scaler into the new property value. Start and
 * change must be stored first, because Begin applies the end at once when there is no time to
 * take. Graphic fades advance in FixedUpdate, transform fades in LateUpdate, and IMGMove2 runs its
 * own countdown to call onOver.
 */
#include "framework/ui/IMGFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CurveField.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Marrowby {

namespace {
// NaN fails the first test; an infinite duration must fail too, as its scaler would be 0 and
// infinity times 0 is NaN.
bool Timed(float duration) { return duration > 0 && std::isfinite(duration); }

template <class T>
T* On(engine::SceneObject* obj) {
    return obj ? obj->GetComponent<T>() : nullptr;
}
}  // namespace

engine::AnimationCurve IMGFade::DefaultCurve() { return engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

// Empty text means the default curve here, while the fades that call CurveFromJsonText themselves
// return without doing anything.
engine::AnimationCurve IMGFade::CurveOf(const std::string& jsonCurve) {
    return jsonCurve.empty() ? DefaultCurve() : engine::CurveFromJsonText(jsonCurve);
}

void IMGFade::Begin(engine::AnimationCurve c, float duration) {
    curve = std::move(c);
    if (!Timed(duration)) {
        // A ticker of 0 also ends a fade still running, so no later Tick overwrites the end value.
        ticker = 0;
        scaler = 1;
        Apply(curve.Evaluate(1));
        return;
    }
    // For 2 seconds scaler is 0.5 and ticker 2; after 0.5 seconds ticker is 1.5 and the progress 1
    // - 1.5 * 0.5 = 0.25. Nothing is applied until the first step.
    scaler = 1.0f / duration;
    ticker = duration;
}

void IMGFade::Tick(float step) {
    if (!(ticker > 0)) return;
    // The floor keeps the progress from passing 1, so a long last step still lands on the curve's
    // end.
    ticker = std::max(0.0f, ticker - step);
    Apply(curve.Evaluate(1 - ticker * scaler));
}

void IMGGraphicFade::Awake() { Target(); }

// The static calls use this rather than mask, since they may come before Awake; a lost graphic is
// looked up again.
engine::Graphic* IMGGraphicFade::Target() {
    if (!mask.Get()) mask = GetComponent<engine::Graphic>();
    return mask.Get();
}

void IMGGraphicFade::FixedUpdate() { Tick(static_cast<float>(engine::Time::FixedDeltaTime())); }

// Leaves ticker alone: a fade still running writes its own alpha at its next step.
void IMGAlpha::Set(engine::SceneObject* obj, float alpha) {
    auto* self = On<IMGAlpha>(obj);
    engine::Graphic* g = self ? self->Target() : nullptr;
    if (!g) return;
    engine::Color c = g->GetColor();
    c.a = alpha;
    g->SetColor(c);
}

void IMGAlpha::Fade(engine::SceneObject* obj, float alpha, float duration, const std::string& jsonCurve) {
    auto* self = On<IMGAlpha>(obj);
    engine::Graphic* g = self ? self->Target() : nullptr;
    if (!g) return;
    engine::AnimationCurve c = CurveOf(jsonCurve);
    self->startAlpha = g->GetColor().a;
    self->targetAlpha = alpha;
    // From 0.2 to 1 the change is 0.8, so a curve value of 0.5 gives 0.2 + 0.5 * 0.8 = 0.6.
    self->fadeAlpha = alpha - self->startAlpha;
    self->Begin(std::move(c), duration);
}

// Here alpha is the amount added, not the end value: starting at 0.2 with alpha 0.5, a curve value
// of 1 gives 0.7.
void IMGAlpha::Fade2(engine::SceneObject* obj, float alpha, float duration, const std::string& jsonCurve) {
    if (jsonCurve.empty()) return;
    auto* self = On<IMGAlpha>(obj);
    engine::Graphic* g = self ? self->Target() : nullptr;
    if (!g) return;
    engine::AnimationCurve c = engine::CurveFromJsonText(jsonCurve);
    self->startAlpha = g->GetColor().a;
    self->targetAlpha = alpha;
    self->fadeAlpha = alpha;
    self->Begin(std::move(c), duration);
}

void IMGAlpha::Apply(float value) {
    engine::Graphic* g = Target();
    if (!g) return;
    engine::Color c = g->GetColor();
    c.a = startAlpha + value * fadeAlpha;
    g->SetColor(c);
}

void IMGColor::Set(engine::SceneObject* obj, float r, float g, float b, float a) {
    auto* self = On<IMGColor>(obj);
    if (engine::Graphic* graphic = self ? self->Target() : nullptr) graphic->SetColor({r, g, b, a});
}

void IMGColor::Set2(engine::SceneObject* obj, float r, float g, float b) {
    auto* self = On<IMGColor>(obj);
    engine::Graphic* graphic = self ? self->Target() : nullptr;
    if (!graphic) return;
    graphic->SetColor({r, g, b, graphic->GetColor().a});
}

void IMGColor::StartChange(engine::AnimationCurve c, engine::Color from, engine::Color target, engine::Color change,
                     float duration) {
    startColor = from;
    targetColor = target;
    fadeColor = change;
    Begin(std::move(c), duration);
}

void IMGColor::Fade(engine::SceneObject* obj, float r, float g, float b, float duration, const std::string& jsonCurve) {
    if (jsonCurve.empty()) return;
    auto* self = On<IMGColor>(obj);
    if (!self || !self->Target()) return;
    engine::AnimationCurve c = engine::CurveFromJsonText(jsonCurve);
    // Starts from black with the target as the change, so the current colour plays no part: r =
    // 0.8 at a curve value of 0.5 gives 0.4.
    self->StartChange(std::move(c), {0, 0, 0, 0}, {r, g, b, 0}, {r, g, b, 0}, duration);
}

// Unlike the overload with a curve, this one moves from the current colour along the default
// curve. The alpha argument is not used, and Apply keeps the graphic's own.
void IMGColor::Fade(engine::SceneObject* obj, float r, float g, float b, float /*a*/, float duration) {
    auto* self = On<IMGColor>(obj);
    engine::Graphic* graphic = self ? self->Target() : nullptr;
    if (!graphic) return;
    const engine::Color from = graphic->GetColor();
    const engine::Color target{r, g, b, 1};
    self->StartChange(DefaultCurve(), from, target, {r - from.r, g - from.g, b - from.b, 1 - from.a}, duration);
}

void IMGColor::Fade2(engine::SceneObject* obj, float r, float g, float b, float duration, const std::string& jsonCurve) {
    if (jsonCurve.empty()) return;
    auto* self = On<IMGColor>(obj);
    engine::Graphic* graphic = self ? self->Target() : nullptr;
    if (!graphic) return;
    engine::AnimationCurve c = engine::CurveFromJsonText(jsonCurve);
    const engine::Color from = graphic->GetColor();
    const engine::Color target{r, g, b, 1};
    self->StartChange(std::move(c), from, target, {r - from.r, g - from.g, b - from.b, 1 - from.a}, duration);
}

// Keeps the graphic's present alpha, so this can run beside an IMGAlpha on the same object.
void IMGColor::Apply(float value) {
    engine::Graphic* g = Target();
    if (!g) return;
    g->SetColor({startColor.r + value * fadeColor.r, startColor.g + value * fadeColor.g,
                 startColor.b + value * fadeColor.b, g->GetColor().a});
}

void IMGMask::Fade(engine::SceneObject* obj, float r, float g, float b, float /*a*/, float duration,
                   const std::string& alphaCurve) {
    if (alphaCurve.empty()) return;
    auto* self = On<IMGMask>(obj);
    engine::Graphic* graphic = self ? self->Target() : nullptr;
    if (!graphic) return;
    engine::AnimationCurve c = engine::CurveFromJsonText(alphaCurve);
    // The colour changes at once; only the alpha is animated, and Apply takes the curve's value as
    // the alpha itself.
    graphic->SetColor({r, g, b, graphic->GetColor().a});
    self->Begin(std::move(c), duration);
}

void IMGMask::Apply(float value) {
    engine::Graphic* g = Target();
    if (!g) return;
    engine::Color c = g->GetColor();
    c.a = value;
    g->SetColor(c);
}

void IMGTransformFade::LateUpdate() { Tick(static_cast<float>(engine::Time::DeltaTime())); }

void IMGMove::Fade(engine::SceneObject* obj, float x, float y, float z, float duration, const std::string& jsonCurve) {
    if (jsonCurve.empty()) return;
    auto* self = On<IMGMove>(obj);
    if (!self) return;
    engine::AnimationCurve c = engine::CurveFromJsonText(jsonCurve);
    self->startPos = obj->localPosition;
    self->targetPos = {x, y, z};
    // With x going from 10 to 30 the change is 20, and a curve value of 1.1 overshoots to 32.
    self->fadePos = self->targetPos - self->startPos;
    self->Begin(std::move(c), duration);
}

void IMGMove::Apply(float value) {
    if (auto* o = GetSceneObject()) o->localPosition = startPos + fadePos * value;
}

void IMGScale::Fade(engine::SceneObject* obj, float x, float y, float z, float duration, const std::string& jsonCurve) {
    if (jsonCurve.empty()) return;
    auto* self = On<IMGScale>(obj);
    if (!self) return;
    engine::AnimationCurve c = engine::CurveFromJsonText(jsonCurve);
    self->startScale = obj->localScale;
    self->targetScale = {x, y, z};
    self->fadeScale = self->targetScale - self->startScale;
    self->Begin(std::move(c), duration);
}

void IMGScale::Apply(float value) {
    if (auto* o = GetSceneObject()) o->localScale = startScale + fadeScale * value;
}

void IMGMove2::Set(float x, float y, float z) {
    if (auto* o = GetSceneObject()) o->SetPosition({x, y, z});
}

void IMGMove2::StartChange(engine::AnimationCurve c, engine::Vector3 target, float duration) {
    auto* o = GetSceneObject();
    if (!o) return;
    startPos = o->GetPosition();
    targetPos = target;
    fadePos = target - startPos;
    if (!Timed(duration)) {
        // A move with no time to take ends at once, and ends like any other: onOver, then the
        // final position. onOver may destroy this object: that waits until the move is placed.
        engine::Engine::EventScope running(this);
        // These are set before onOver, so that they cannot overwrite the curve and timer of a move
        // started inside it.
        curve = std::move(c);
        ticker = 0;
        scaler = 1;
        if (onOver) onOver();
        Apply(curve.Evaluate(1));
        return;
    }
    Begin(std::move(c), duration);
}

void IMGMove2::Fade(float x, float y, float z, float duration) {
    // Reuses the curve of the last move, so one given as JSON lasts into later calls; the default
    // serves only while the curve has no keys.
    StartChange(curve.Length() ? curve : DefaultCurve(), {x, y, z}, duration);
}

void IMGMove2::Fade(float x, float y, float z, float duration, const std::string& jsonCurve) {
    if (jsonCurve.empty()) return;
    StartChange(engine::CurveFromJsonText(jsonCurve), {x, y, z}, duration);
}

void IMGMove2::LateUpdate() {
    if (!(ticker > 0)) return;
    // No floor at 0 here: the step that runs the time out calls onOver first.
    ticker -= static_cast<float>(engine::Time::DeltaTime());
    if (ticker <= 0) {
        ticker = 0;
        if (onOver) {
            auto callback = onOver;  // the callback may replace onOver
            callback();
        }
    }
    // When time has just run out and onOver began a new move of 2 seconds, the progress is 1 - 2 *
    // 0.5 = 0 and the object stands at the new start; with no new move it is 1, the end of the old
    // one.
    Apply(curve.Evaluate(1 - ticker * scaler));
}

void IMGMove2::Apply(float value) {
    if (auto* o = GetSceneObject()) o->SetPosition(startPos + fadePos * value);
}

}  // namespace Marrowby
