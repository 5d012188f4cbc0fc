#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void Image::SetAlpha(float alpha) {
    alpha_ = alpha;
    fadeRemaining_ = 0;
}

void Image::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    if (duration <= 0) {
        SetAlpha(target);
        return;
    }
    fadeFrom_ = alpha_;
    fadeTarget_ = target;
    fadeDuration_ = duration;
    fadeRemaining_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
}

void Image::Update() {
    if (fadeRemaining_ <= 0) return;
    float dt = static_cast<float>(fadeUnscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    fadeRemaining_ = std::max(0.0f, fadeRemaining_ - dt);
    float t = 1.0f - fadeRemaining_ / fadeDuration_;
    alpha_ = fadeFrom_ + (fadeTarget_ - fadeFrom_) * t;
}

std::unique_ptr<Component> Image::CloneComponent() const {
    auto c = std::make_unique<Image>();
    c->sprite_ = sprite_;
    c->color = color;
    c->alpha_ = alpha_;
    return c;
}

}  // namespace engine
