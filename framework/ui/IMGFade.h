#pragma once
// The timed-change image animators: each changes one property of a UI element over a duration,
// shaped by a curve given as curve text ([[time, value, inTangent, outTangent], ...]).
//
// All share one counter: `ticker` is the time left and `scaler` 1 / duration; at each step of
// the member's clock ticker = max(0, ticker - step), progress p = 1 - ticker x scaler, and the
// property becomes start + curve(p) x change. The last step therefore applies p = 1 exactly.
//
//   IMGAlpha  the graphic's alpha (colour kept)          fixed steps
//   IMGColor  the graphic's red, green and blue (alpha kept)  fixed steps
//   IMGMask   the graphic's alpha, set to curve(p) itself  fixed steps
//   IMGMove   the local position                         after every frame's updates
//   IMGScale  the local scale                            after every frame's updates
//   IMGMove2  the world position, calling onOver once at the end  after every frame's updates
//
// A duration that is not a positive number would make `scaler` infinite (and p NaN): such a
// change is applied at once, as if its time had run out.
#include <functional>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/CurveField.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {
class SceneObject;
}

namespace Marrowby {

// The counter, the curve and the step shared by the family.
class IMGFade : public engine::Component {
public:
    // The straight line through (0, 0) and (1, 1), both tangents 1 at both keys.
    static engine::AnimationCurve DefaultCurve();
    // The curve of a curve text; the default curve for empty text. Malformed text throws
    // std::runtime_error.
    static engine::AnimationCurve CurveOf(const std::string& jsonCurve);

    engine::AnimationCurve curve;
    float ticker = 0;
    float scaler = 1;

protected:
    template <class S, class D>
    static void DescribeFadeFields(D& d) {
        d.Field("curve", static_cast<engine::AnimationCurve S::*>(&IMGFade::curve));
        d.Field("ticker", static_cast<float S::*>(&IMGFade::ticker));
        d.Field("scaler", static_cast<float S::*>(&IMGFade::scaler));
    }
    // Starts a change over `duration` seconds; one that cannot be timed is applied at once.
    void Begin(engine::AnimationCurve c, float duration);
    // One step of the member's clock while the change runs.
    void Tick(float step);
    // Sets the property for curve value curve(p).
    virtual void Apply(float value) = 0;
};

// The graphic the colour members drive: `mask`, or the graphic on their own object.
class IMGGraphicFade : public IMGFade {
public:
    engine::Handle<engine::Graphic> mask;

protected:
    void Awake() override;
    void FixedUpdate() override;
    // The graphic driven: `mask`, found on this object when not set.
    engine::Graphic* Target();
};

class IMGAlpha : public IMGGraphicFade {
public:
    static constexpr const char* kTypeName = "IMGAlpha";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeFadeFields<IMGAlpha>(d);
        d.Field("startAlpha", &IMGAlpha::startAlpha);
        d.Field("targetAlpha", &IMGAlpha::targetAlpha);
        d.Field("fadeAlpha", &IMGAlpha::fadeAlpha);
        d.Field("mask", static_cast<engine::Handle<engine::Graphic> IMGAlpha::*>(&IMGGraphicFade::mask));
    }
    float startAlpha = 0;
    float targetAlpha = 0;
    float fadeAlpha = 0;

    // Sets the graphic's alpha, keeping its colour (Set2 is the same).
    static void Set(engine::SceneObject* obj, float alpha);
    static void Set2(engine::SceneObject* obj, float alpha) { Set(obj, alpha); }
    // From the current alpha to `alpha`; empty curve text means the default curve.
    static void Fade(engine::SceneObject* obj, float alpha, float duration, const std::string& jsonCurve);
    // Nothing for empty curve text; otherwise alpha(p) = current + curve(p) x `alpha`.
    static void Fade2(engine::SceneObject* obj, float alpha, float duration, const std::string& jsonCurve);

protected:
    void Apply(float value) override;
};

class IMGColor : public IMGGraphicFade {
public:
    static constexpr const char* kTypeName = "IMGColor";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeFadeFields<IMGColor>(d);
        d.Field("startColor", &IMGColor::startColor);
        d.Field("targetColor", &IMGColor::targetColor);
        d.Field("fadeColor", &IMGColor::fadeColor);
        d.Field("mask", static_cast<engine::Handle<engine::Graphic> IMGColor::*>(&IMGGraphicFade::mask));
    }
    engine::Color startColor{0, 0, 0, 0};
    engine::Color targetColor{0, 0, 0, 0};
    engine::Color fadeColor{0, 0, 0, 0};

    static void Set(engine::SceneObject* obj, float r, float g, float b, float a);
    // Red, green and blue; alpha kept.
    static void Set2(engine::SceneObject* obj, float r, float g, float b);
    // Nothing for empty curve text; otherwise from black, change (r, g, b).
    static void Fade(engine::SceneObject* obj, float r, float g, float b, float duration, const std::string& jsonCurve);
    // The default curve from the current colour to (r, g, b); `a` is not used.
    static void Fade(engine::SceneObject* obj, float r, float g, float b, float a, float duration);
    // Nothing for empty curve text; otherwise from the current colour to (r, g, b).
    static void Fade2(engine::SceneObject* obj, float r, float g, float b, float duration, const std::string& jsonCurve);

protected:
    void Apply(float value) override;

private:
    void StartChange(engine::AnimationCurve c, engine::Color from, engine::Color target, engine::Color change, float duration);
};

class IMGMask : public IMGGraphicFade {
public:
    static constexpr const char* kTypeName = "IMGMask";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeFadeFields<IMGMask>(d);
        d.Field("mask", static_cast<engine::Handle<engine::Graphic> IMGMask::*>(&IMGGraphicFade::mask));
    }
    // Nothing for empty curve text; otherwise sets red, green and blue at once and drives alpha
    // by the curve itself (alpha(p) = curve(p)); `a` is not used.
    static void Fade(engine::SceneObject* obj, float r, float g, float b, float a, float duration,
                     const std::string& alphaCurve);

protected:
    void Apply(float value) override;
};

// The transform members step after every frame's updates on scaled frame time.
class IMGTransformFade : public IMGFade {
protected:
    void LateUpdate() override;
};

class IMGMove : public IMGTransformFade {
public:
    static constexpr const char* kTypeName = "IMGMove";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeFadeFields<IMGMove>(d);
        d.Field("startPos", &IMGMove::startPos);
        d.Field("targetPos", &IMGMove::targetPos);
        d.Field("fadePos", &IMGMove::fadePos);
    }
    engine::Vector3 startPos;
    engine::Vector3 targetPos;
    engine::Vector3 fadePos;
    // Nothing for empty curve text; the local position from the current one to (x, y, z).
    static void Fade(engine::SceneObject* obj, float x, float y, float z, float duration, const std::string& jsonCurve);

protected:
    void Apply(float value) override;
};

class IMGScale : public IMGTransformFade {
public:
    static constexpr const char* kTypeName = "IMGScale";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeFadeFields<IMGScale>(d);
        d.Field("startScale", &IMGScale::startScale);
        d.Field("targetScale", &IMGScale::targetScale);
        d.Field("fadeScale", &IMGScale::fadeScale);
    }
    engine::Vector3 startScale;
    engine::Vector3 targetScale;
    engine::Vector3 fadeScale;
    // Nothing for empty curve text; the local scale from the current one to (x, y, z).
    static void Fade(engine::SceneObject* obj, float x, float y, float z, float duration, const std::string& jsonCurve);

protected:
    void Apply(float value) override;
};

class IMGMove2 : public IMGFade {
public:
    static constexpr const char* kTypeName = "IMGMove2";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        DescribeFadeFields<IMGMove2>(d);
        d.Field("startPos", &IMGMove2::startPos);
        d.Field("targetPos", &IMGMove2::targetPos);
        d.Field("fadePos", &IMGMove2::fadePos);
    }
    engine::Vector3 startPos;
    engine::Vector3 targetPos;
    engine::Vector3 fadePos;
    // Called when the time runs out, before the final position is applied.
    std::function<void()> onOver;

    // Sets the world position.
    void Set(float x, float y, float z);
    // World position from the current one, with this component's curve (the default curve when
    // it has no keys).
    void Fade(float x, float y, float z, float duration);
    // Nothing for empty curve text; otherwise the same with that curve.
    void Fade(float x, float y, float z, float duration, const std::string& jsonCurve);

protected:
    void LateUpdate() override;
    void Apply(float value) override;

private:
    void StartChange(engine::AnimationCurve c, engine::Vector3 target, float duration);
};

}  // namespace Marrowby
