#pragma once
// An on-screen image: a graphic drawing a sprite (or a plain rectangle without one) simple,
// sliced by the sprite's borders, tiled, or filled, with a colour and a fade alpha.
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// As a layout element an image asks for its sprite's size (sliced and tiled images need at least
// their borders); without a sprite it asks for nothing.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by fill method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    static constexpr const char* kTypeName = "engine.Image";
    std::string TypeName() const override { return kTypeName; }
    // The authored fields (templates, copies, the script binding).
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("sprite", &Image::GetSprite, &Image::SetSprite).Kind(AssetKind::Sprite);
        Graphic::DescribeFields(d);
        d.Property("type", &Image::GetType, &Image::SetType);
        d.Property("preserveAspect", &Image::GetPreserveAspect, &Image::SetPreserveAspect);
        d.Property("fillCenter", &Image::GetFillCenter, &Image::SetFillCenter);
        d.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
        d.Property("fillOrigin", &Image::GetFillOrigin, &Image::SetFillOrigin);
        d.Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount);
        d.Property("fillClockwise", &Image::GetFillClockwise, &Image::SetFillClockwise);
    }

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite);
    Type GetType() const { return type_; }
    void SetType(Type t) { Set(type_, t); }
    // Simple and filled images keep the sprite's width to height inside their rectangle.
    bool GetPreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { Set(preserveAspect_, on); }
    // Sliced images: draw the middle part.
    bool GetFillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on) { Set(fillCenter_, on); }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { Set(fillMethod_, m); }
    // One of the Origin* values of the fill method.
    int GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { Set(fillOrigin_, origin); }
    // 0..1 (values outside are clamped).
    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool GetFillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { Set(fillClockwise_, on); }

    // Sizes the rectangle to the sprite's size in pixels.
    void SetNativeSize();

    float MinWidth() const override;
    float PreferredWidth() const override;
    float MinHeight() const override;
    float PreferredHeight() const override;

    // Fade alpha, multiplied with the colour's alpha when drawn.
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // Fades the alpha to `target` over `duration` seconds of unscaled (ignoreTimeScale) or
    // game time; a duration of 0 sets it at once.
    void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fadeRemaining_ > 0; }

    Texture2D* MainTexture() const override;
    std::unique_ptr<Component> CloneComponent() const override;

protected:
    void Update() override;
    void OnPopulateMesh(Mesh& mesh) override;

private:
    template <class V>
    void Set(V& field, V value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }
    Handle<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    float alpha_ = 1;
    float fadeFrom_ = 1;
    float fadeTarget_ = 1;
    float fadeDuration_ = 0;
    float fadeRemaining_ = 0;
    bool fadeUnscaled_ = true;
};

template <>
struct EnumFieldNames<Image::Type> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
    }
};
template <>
struct EnumFieldNames<Image::FillMethod> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
    }
};

}  // namespace engine
