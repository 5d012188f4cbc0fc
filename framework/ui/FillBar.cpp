/*
 * Computes the texture offset of fill bars and moves the image to it. FillBar eases there over
 * several frames: Update takes the target from FillOffset, steps with SmoothDamp and passes the
 * speed to Shine. FillExRawImage sets the same offset in one go. Both destroy the material they
 * made when they are destroyed.
 */
#include "framework/ui/FillBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Marrowby {

float FillOffset(FillDirection direction, float fill) {
    switch (direction) {
    // A fill of 0.25 gives -0.75 from the left and 0.75 from the right.
    case FillDirection::left: return fill - 1;
    case FillDirection::right: return 1 - fill;
    }
    return 0;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2 / t;
    const float x = omega * dt;
    // k approximates exp(-x), the decay of a critically damped spring; with dt = 0 it is 1 and
    // nothing moves.
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float tmp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * tmp) * k;
    float result = target + (change + tmp) * k;
    // True once the step reaches or passes the target: from 0 towards 1, a result of 1.1 becomes
    // 1.
    if ((target > current) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

engine::RawImage* FillBar::IMG() {
    if (!m_IMG.Get()) m_IMG = GetComponent<engine::RawImage>();
    return m_IMG.Get();
}

void FillBar::Shine(float power) {
    if (power <= 0.000001f) return;
    engine::RawImage* img = IMG();
    if (!mat_.Get()) {
        mat_ = engine::Material::Create("QEN/UI/AdditiveColor");
        if (img) img->SetMaterial(mat_.Get());
    }
    mat_->SetFloat("_Power", power);
}

void FillBar::Update() {
    engine::RawImage* img = IMG();
    if (!img) return;
    const float target = FillOffset(direction, fillValue);
    engine::Rect rect = img->GetUvRect();
    // Exact equality can end the motion because SmoothDamp returns the target itself on arrival.
    if (rect.x == target) return;
    rect.x = SmoothDamp(rect.x, target, v, duration, static_cast<float>(engine::Time::DeltaTime()));
    // A broken smoothing time or fill must not leave NaN in the image: snap to the target.
    if (!std::isfinite(rect.x) || !std::isfinite(v)) {
        rect.x = std::isfinite(target) ? target : 0;
        v = 0;
    }
    Shine(std::abs(v));
    img->SetUvRect(rect);
}

void FillBar::OnDestroy() {
    engine::Material* m = mat_.Get();
    if (!m) return;
    // The image lets go of the material before it is destroyed, but only if it still uses this
    // one.
    if (engine::RawImage* img = m_IMG.Get(); img && img->GetMaterial() == m) img->SetMaterial(nullptr);
    engine::Destroy(m);
}

void FillExRawImage::SetMaterial(const std::string& shaderName) {
    if (!engine::ShaderLibrary::Find(shaderName)) {
        engine::Log::Error("FillExRawImage.SetMaterial: no shader named " + shaderName);
        return;
    }
    // The old material is destroyed only after the image has taken the new one.
    engine::Material* old = own_.Get();
    own_ = engine::Material::Create(shaderName);
    SetMaterial(own_.Get());
    if (old) engine::Destroy(old);
}

void FillExRawImage::SetFloat(const std::string& propertyName, float value) {
    if (engine::Material* m = GetMaterial()) m->SetFloat(propertyName, std::abs(value));
}

void FillExRawImage::Fill(float value) {
    const float target = FillOffset(direction, value);
    engine::Rect rect = GetUvRect();
    if (rect.x == target) return;
    rect.x = target;
    SetUvRect(rect);
}

void FillExRawImage::OnDestroy() {
    if (engine::Material* m = own_.Get()) {
        if (GetMaterial() == m) SetMaterial(static_cast<engine::Material*>(nullptr));
        engine::Destroy(m);
    }
    engine::RawImage::OnDestroy();
}

}  // namespace Marrowby
