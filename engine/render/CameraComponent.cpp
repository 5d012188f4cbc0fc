/*
 * Turns a camera component's fields and its object's transform into a plain Camera, and keeps the
 * process-wide list of enabled cameras and draw hooks. Pixel sizes, aspect and point conversions
 * build a fresh Camera through ToCamera on each call, so they follow the current transform, fields
 * and target with nothing cached. Enabling and disabling maintain the list that Main searches,
 * while hooks are kept apart and run in the order they were added.
 */
#include "engine/render/CameraComponent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTarget.h"

namespace engine {
namespace {

struct CameraState {
    std::vector<CameraComponent*> cameras;
    std::vector<std::pair<int, CameraComponent::DrawHook>> hooks;
    int nextHook = 1;
};

CameraState& State() {
    static CameraState state;
    return state;
}

}  // namespace

RenderTarget* CameraComponent::CurrentTarget() const {
    // A live render texture wins outright: its Target() is returned as it is, without falling back
    // to targetTexture.
    if (RenderTexture* rt = targetRenderTexture.Get()) return rt->Target();
    return targetTexture;
}
int CameraComponent::TargetWidth() const {
    RenderTarget* t = CurrentTarget();
    return t ? t->Width() : Screen::Width();
}
int CameraComponent::TargetHeight() const {
    RenderTarget* t = CurrentTarget();
    return t ? t->Height() : Screen::Height();
}

int CameraComponent::PixelWidth() const { return ToCamera().Viewport(TargetWidth(), TargetHeight()).width; }
int CameraComponent::PixelHeight() const { return ToCamera().Viewport(TargetWidth(), TargetHeight()).height; }

float CameraComponent::Aspect() const {
    int h = PixelHeight();
    // A viewport without height gives 1 instead of dividing by zero.
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Camera CameraComponent::ToCamera() const {
    Camera c;
    if (SceneObject* o = GetSceneObject()) {
        c.position = o->GetPosition();
        c.rotation = o->GetRotation();
    }
    c.orthographic = orthographic;
    c.orthographicSize = orthographicSize;
    c.fieldOfView = fieldOfView;
    c.nearClipPlane = nearClipPlane;
    c.farClipPlane = farClipPlane;
    c.clearFlags = clearFlags;
    c.backgroundColor = backgroundColor;
    c.pixelRect = pixelRect;
    c.targetTexture = CurrentTarget();
    c.depth = depth;
    c.postEffect = postEffect;
    return c;
}

Vector3 CameraComponent::WorldToScreenPoint(Vector3 world) const {
    return ToCamera().WorldToScreenPoint(world, TargetWidth(), TargetHeight());
}

Ray CameraComponent::ScreenPointToRay(Vector2 screen) const {
    // Screen z is the distance in front of the camera, so the same pixel taken at both clip
    // distances gives two points on one line of sight, for orthographic and perspective views
    // alike.
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 CameraComponent::ScreenToWorldPoint(Vector3 screen) const {
    return ToCamera().ScreenToWorldPoint(screen, TargetWidth(), TargetHeight());
}

bool CameraComponent::Sees(const SceneObject& object) const {
    int layer = object.GetLayer();
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // count as unseen.
    if (layer < 0 || layer > 31) return false;
    // With cullingMask 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1 and is seen; layer 1 gives 2,
    // whose low bit is 0, and is not.
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}


const std::vector<CameraComponent*>& CameraComponent::AllCameras() { return State().cameras; }

CameraComponent* CameraComponent::Main() {
    CameraComponent* best = nullptr;
    for (CameraComponent* c : State().cameras)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

int CameraComponent::AddDrawHook(DrawHook hook) {
    int id = State().nextHook++;
    State().hooks.emplace_back(id, std::move(hook));
    return id;
}

void CameraComponent::RemoveDrawHook(int id) {
    auto& hooks = State().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](auto& h) { return h.first == id; }), hooks.end());
}

void CameraComponent::RunDrawHooks(const CameraComponent& camera, RenderPass& pass) {
    // Index loop: a hook may add another.
    auto& hooks = State().hooks;
    for (size_t i = 0; i < hooks.size(); ++i) {
        // Copied before the call, because a hook that adds another may reallocate the vector and
        // move the function while it is running.
        auto hook = hooks[i].second;
        hook(camera, pass);
    }
}

void CameraComponent::OnEnable() { State().cameras.push_back(this); }

// Also here, not only in OnDisable: an engine torn down may delete objects without their events.
CameraComponent::~CameraComponent() { OnDisable(); }

void CameraComponent::OnDisable() {
    auto& cams = State().cameras;
    // Does nothing when this camera is already gone from the list, so the destructor may call it
    // after a normal disable.
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

}  // namespace engine
