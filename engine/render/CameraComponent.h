#pragma once
// A camera in a scene: a component whose scene object gives the view's position and rotation
// and whose fields give the rest of a render pass (engine::Camera). Each rendered frame turns
// every enabled camera into a RenderPass (CollectRenderPasses in engine/ui/RenderPasses.h).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class SceneObject;
struct RenderPass;

template <>
struct EnumFieldNames<CameraClearFlags> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"SolidColor", 0}, {"DepthOnly", 1}, {"Nothing", 2}};
    }
};

class CameraComponent : public Component {
public:
    static constexpr const char* kTypeName = "engine.Camera";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("orthographic", &CameraComponent::orthographic);
        d.Field("orthographicSize", &CameraComponent::orthographicSize);
        d.Field("fieldOfView", &CameraComponent::fieldOfView);
        d.Field("nearClipPlane", &CameraComponent::nearClipPlane);
        d.Field("farClipPlane", &CameraComponent::farClipPlane);
        d.Field("clearFlags", &CameraComponent::clearFlags);
        d.Field("backgroundColor", &CameraComponent::backgroundColor);
        d.Field("depth", &CameraComponent::depth);
        d.Field("cullingMask", &CameraComponent::cullingMask);
    }

    bool orthographic = true;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    float depth = 0;
    // One bit per layer (bit n: layer n); the camera draws objects whose layer bit is set.
    int cullingMask = -1;
    // Viewport in pixels of the target; empty = the whole target.
    PixelRect pixelRect;
    // Drawn into this target (none: the screen). Not owned; must outlive its use.
    RenderTarget* targetTexture = nullptr;
    // The scripts' target (RenderTexture); while it lives it takes the place of targetTexture.
    Handle<RenderTexture> targetRenderTexture;
    // The target drawn into now: targetRenderTexture's, else targetTexture.
    RenderTarget* CurrentTarget() const;
    Material* postEffect = nullptr;

    // Size of what the camera draws into: its target, else the screen.
    int TargetWidth() const;
    int TargetHeight() const;
    // Size of its viewport in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // The render pass description at this moment, from the fields and the object's transform.
    Camera ToCamera() const;

    // Conversions against the camera's own target (screen points: pixels, origin bottom-left,
    // z the distance in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen point (towards the far plane).
    Ray ScreenPointToRay(Vector2 screen) const;

    // Whether the camera draws `object`, by its layer and cullingMask.
    bool Sees(const SceneObject& object) const;

    // Enabled cameras, in the order they were enabled.
    static const std::vector<CameraComponent*>& AllCameras();
    // The enabled camera of lowest depth (the first enabled among equals), or none.
    static CameraComponent* Main();

    // World renderers add what a camera sees to its pass through these hooks, called for each
    // camera in CollectRenderPasses before the canvases of that camera. Returns an id.
    using DrawHook = std::function<void(const CameraComponent&, RenderPass&)>;
    static int AddDrawHook(DrawHook hook);
    static void RemoveDrawHook(int id);
    static void RunDrawHooks(const CameraComponent& camera, RenderPass& pass);

    ~CameraComponent() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
