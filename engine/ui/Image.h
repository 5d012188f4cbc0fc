#pragma once
// An on-screen image element: a sprite drawn with a colour and a fade alpha.
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image : public Component {
public:
    static constexpr const char* kTypeName = "engine.Image";
    std::string TypeName() const override { return kTypeName; }
    // The authored fields (templates, copies, the script binding).
    template <class D>
    static void DescribeFields(D& d) {
        d.Property("sprite", &Image::GetSprite, &Image::SetSprite).Kind(AssetKind::Sprite);
        d.Field("color", &Image::color);
    }

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Color color;

    // Fade alpha, multiplied with the colour's alpha when drawn.
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // Fades the alpha to `target` over `duration` seconds of unscaled (ignoreTimeScale) or
    // game time; a duration of 0 sets it at once.
    void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fadeRemaining_ > 0; }

    std::unique_ptr<Component> CloneComponent() const override;

protected:
    void Update() override;

private:
    Handle<Sprite> sprite_;
    float alpha_ = 1;
    float fadeFrom_ = 1;
    float fadeTarget_ = 1;
    float fadeDuration_ = 0;
    float fadeRemaining_ = 0;
    bool fadeUnscaled_ = true;
};

}  // namespace engine
