/*
 * Converts between world, viewport and screen coordinates and builds the matrices for drawing.
 * Going to the screen runs through the view and projection matrices; coming back is computed
 * directly from the lens settings and the camera's pose, without inverting a matrix. Both
 * directions resolve the viewport through Viewport and carry the distance in front of the camera
 * in z, so the two must change together.
 */
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// An empty height yields 1, which avoids a division by zero.
float Aspect(PixelRect r) { return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f; }

}  // namespace

PixelRect Camera::Viewport(int targetWidth, int targetHeight) const {
    if (pixelRect.width <= 0 || pixelRect.height <= 0) return {0, 0, targetWidth, targetHeight};
    return pixelRect;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // GL's eye space looks down -z; the camera looks along +z, so z is mirrored.
    Matrix4x4 flip;
    flip(2, 2) = -1;
    // The pose is taken with unit scale, so eye-space depth stays in world units.
    return flip * Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize;
        // Size 5 at aspect 2 shows 10 units to either side and 5 up and down.
        float w = h * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::WorldToClipMatrix(float aspect) const { return ProjectionMatrix(aspect) * WorldToCameraMatrix(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world, int targetWidth, int targetHeight) const {
    PixelRect vp = Viewport(targetWidth, targetHeight);
    Vector4 eye = WorldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1};
    Vector4 clip = ProjectionMatrix(Aspect(vp)) * eye;
    // In perspective, w is zero for a point level with the camera; dividing by 1 instead avoids a
    // division by zero. The returned z negates eye.z to undo the mirroring, so it is positive in
    // front.
    float w = clip.w != 0 ? clip.w : 1.0f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, int targetWidth, int targetHeight) const {
    PixelRect vp = Viewport(targetWidth, targetHeight);
    Vector3 v = WorldToViewportPoint(world, targetWidth, targetHeight);
    return {static_cast<float>(vp.x) + v.x * static_cast<float>(vp.width),
            static_cast<float>(vp.y) + v.y * static_cast<float>(vp.height), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport, int targetWidth, int targetHeight) const {
    PixelRect vp = Viewport(targetWidth, targetHeight);
    float aspect = Aspect(vp);
    float nx = viewport.x * 2 - 1;
    float ny = viewport.y * 2 - 1;
    // Orthographic views have the same height at any depth, while perspective grows with z: 60
    // degrees at z 10 gives about 5.77. At z 0 a perspective camera maps all points to its own
    // position.
    float halfHeight = orthographic ? orthographicSize : viewport.z * std::tan(fieldOfView * 0.5f * kDegToRad);
    // The point in the camera's own frame (+z forward), then into the world.
    Vector3 local{nx * halfHeight * aspect, ny * halfHeight, viewport.z};
    return position + rotation * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, int targetWidth, int targetHeight) const {
    PixelRect vp = Viewport(targetWidth, targetHeight);
    float w = vp.width > 0 ? static_cast<float>(vp.width) : 1.0f;
    float h = vp.height > 0 ? static_cast<float>(vp.height) : 1.0f;
    // Removes the viewport's offset before scaling: x 150 in a viewport starting at 100 and 200
    // wide becomes 0.25.
    return ViewportToWorldPoint({(screen.x - static_cast<float>(vp.x)) / w, (screen.y - static_cast<float>(vp.y)) / h, screen.z},
                                targetWidth, targetHeight);
}

Camera Camera::PixelAligned(int width, int height) {
    Camera c;
    c.orthographic = true;
    // Half the height as size and the centre as position make the view span 0 to height: 600
    // pixels give size 300 around y 300. At z -10 the plane z = 0 lies 10 in front, within the
    // clip range.
    c.orthographicSize = static_cast<float>(height) * 0.5f;
    c.position = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, -10};
    c.nearClipPlane = 0.01f;
    c.farClipPlane = 1000;
    return c;
}

}  // namespace engine
