#pragma once
// A camera as a render pass: where it looks from, how it projects, what it clears, which part
// of which target it draws into, in what order among cameras, and an optional post effect.
// World space is y up; the camera looks along its rotation's +z. Screen points are pixels of
// the camera's target with the origin at the bottom-left corner; their z is the distance in
// front of the camera in world units.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

class RenderTarget;

enum class CameraClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

class Camera {
public:
    Vector3 position{0, 0, -10};
    Quaternion rotation;

    bool orthographic = true;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    // Viewport in pixels of the target; an empty rectangle means the whole target.
    PixelRect pixelRect;
    // Drawn into this target, or into the renderer's surface when none.
    RenderTarget* targetTexture = nullptr;
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0;
    // Applied to the camera's image after drawing: the viewport is copied through this material
    // (its shader samples the image as _MainTex). None leaves the image as drawn.
    Material* postEffect = nullptr;

    // The viewport on a target of that size (the whole target for an empty pixelRect).
    PixelRect Viewport(int targetWidth, int targetHeight) const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // Projection x world-to-camera for a viewport of that aspect.
    Matrix4x4 WorldToClipMatrix(float aspect) const;

    Vector3 WorldToScreenPoint(Vector3 world, int targetWidth, int targetHeight) const;
    Vector3 ScreenToWorldPoint(Vector3 screen, int targetWidth, int targetHeight) const;
    // Viewport points: 0..1 across the viewport, z as for screen points.
    Vector3 WorldToViewportPoint(Vector3 world, int targetWidth, int targetHeight) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport, int targetWidth, int targetHeight) const;

    // An orthographic camera whose world units are the pixels of a width x height target, with
    // the world origin at the bottom-left corner: the usual setup of a screen-space UI.
    static Camera PixelAligned(int width, int height);
};

}  // namespace engine
