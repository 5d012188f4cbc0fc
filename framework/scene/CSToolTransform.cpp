// CSTool: objects, screen and canvas positions, angles and picking.
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/scene/ExtentionTransform.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

using engine::Vector2;
using engine::Vector3;

namespace {

// A point of the screen (or the camera's target) in the canvas's local space; zero when the
// canvas is missing or the point's ray misses its plane.
Vector2 ScreenToCanvas(engine::Canvas* canvas, Vector2 screen) {
    // The canvas's own rect transform defines the local space; a null canvas falls through to the
    // same zero result as a missing rect.
    auto* rect = canvas ? canvas->GetSceneObject()->GetComponent<engine::RectTransform>() : nullptr;
    Vector2 local;
    // A failed conversion returns a fresh zero vector, so whatever the call may have left in the
    // output is not passed on.
    if (!rect || !engine::ScreenPointToLocalInCanvas(*rect, screen, canvas, &local)) return {};
    return local;
}

}  // namespace

// A null object is accepted and ignored.
void CSTool::DestoryObj(engine::SceneObject* obj) {
    if (obj) engine::Destroy(obj);
}

// Resolves the short or full kind name once, then lets the shared tree walk compare components
// against the resolved name.
std::vector<engine::Component*> CSTool::GetComponentsInChildren(engine::SceneObject* obj, const std::string& kind,
                                                                bool includeInactive) {
    return ExtentionTransform::ComponentsInChildren(obj, ExtentionTransform::ResolveKind(kind), includeInactive);
}

// Only x and y of the screen point matter; the result lies at z 0 in the canvas's local space.
Vector3 CSTool::GetUIPosByScreenPos(engine::Canvas* canvas, Vector3 screenPoint) {
    Vector2 p = ScreenToCanvas(canvas, {screenPoint.x, screenPoint.y});
    return {p.x, p.y, 0};
}

// The same conversion as GetUIPosByScreenPos, with the result split into two outputs that are
// always assigned.
void CSTool::GetUIPosXYByScreenPos(engine::Canvas* canvas, float screenX, float screenY, float& x, float& y) {
    Vector2 p = ScreenToCanvas(canvas, {screenX, screenY});
    x = p.x;
    y = p.y;
}

// Goes through screen space: the scene camera projects the world point, then the canvas turns that
// pixel into its local space. The depth is dropped on the way.
Vector2 CSTool::WorldPosToUIPos(engine::CameraComponent* sceneCamera, Vector3 world, engine::Canvas* canvas) {
    if (!sceneCamera) return {};
    Vector3 screen = sceneCamera->WorldToScreenPoint(world);
    return ScreenToCanvas(canvas, {screen.x, screen.y});
}

void CSTool::TransWorldPosToUIPos(engine::CameraComponent* sceneCamera, engine::SceneObject* transform,
                                  engine::Canvas* canvas, float& x, float& y) {
    // A missing object gives (0, 0), the same answer as a missing camera or canvas, so callers
    // cannot tell these from a real hit at the origin.
    Vector2 p = transform ? WorldPosToUIPos(sceneCamera, transform->GetPosition(), canvas) : Vector2{};
    x = p.x;
    y = p.y;
}

// The reverse route: the canvas's camera projects the point to the screen, then the scene camera
// maps it into its world.
Vector3 CSTool::UIPosToWorldPos(engine::CameraComponent* sceneCamera, Vector3 uiWorldPoint, engine::Canvas* canvas) {
    if (!sceneCamera) return {};
    // An overlay canvas's world is the screen's pixels.
    engine::CameraComponent* uiCamera = canvas ? canvas->EffectiveCamera() : nullptr;
    // With no canvas camera, or no canvas, the point is taken as screen pixels already.
    Vector3 screen = uiCamera ? uiCamera->WorldToScreenPoint(uiWorldPoint) : uiWorldPoint;
    // Depth is passed as 0, so the z of the projected point has no influence on the result.
    return sceneCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

void CSTool::ScreenToWorldPoint(engine::CameraComponent* camera, float screenX, float screenY, float& x, float& y) {
    Vector3 w = camera ? camera->ScreenToWorldPoint({screenX, screenY, 0}) : Vector3{};
    x = w.x;
    y = w.y;
}

// Rebuilds at once, so the new size can be read straight after the call. Objects without a
// ContentSizeFitter are left alone.
void CSTool::ResizeContent(engine::SceneObject* transform) {
    if (!transform || !transform->GetComponent<engine::ContentSizeFitter>()) return;
    if (auto* rect = transform->GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void CSTool::CalcAngelAndDistance(float startX, float startY, float endX, float endY, float& angle, float& distance) {
    // The differences run from end to start, which is why the half turn below is added for a
    // non-negative dx.
    float dx = startX - endX;
    float dy = startY - endY;
    distance = std::sqrt(dx * dx + dy * dy);
    // dy / dx, with the quotients of a zero dx written out (straight up or down; two equal
    // points have no direction).
    float slope = dx != 0 ? dy / dx
                          : dy > 0 ? std::numeric_limits<float>::infinity()
                                   : dy < 0 ? -std::numeric_limits<float>::infinity()
                                            : std::numeric_limits<float>::quiet_NaN();
    // atan covers only -90 to 90 degrees, the factor turning radians into degrees. From (0, 0) to
    // (1, 1), dx and dy are -1, the slope is 1 and the angle 45.
    angle = std::atan(slope) * 57.29578f;
    // Covers the ends to the left or straight above and below. From (0, 0) to (0, 1) the slope is
    // minus infinity, so -90 + 180 = 90; to (0, -1) it gives 270. Down to the right stays
    // negative, as -45 for (1, -1). Equal points keep NaN with distance 0.
    if (dx >= 0) angle += 180;
}

float CSTool::DistanceFromPointToPoint(float startX, float startY, float endX, float endY) {
    float dx = startX - endX;
    float dy = startY - endY;
    return std::sqrt(dx * dx + dy * dy);
}

// Names the object whose 2D collider lies under the pointer; no camera and no hit both give an
// empty string.
std::string CSTool::GetRaycastName(engine::CameraComponent* camera) {
    if (!camera) return "";
    Vector2 pointer;
    // A touch takes precedence over the mouse, and only the first touch counts.
    if (engine::Input::TouchCount() > 0) {
        pointer = engine::Input::GetTouch(0).position;
    } else {
        Vector3 m = engine::Input::MousePosition();
        pointer = {m.x, m.y};
    }
    engine::Ray ray = camera->ScreenPointToRay(pointer);
    // The 2D query uses just x and y of the ray. For a ray running straight along z the flattened
    // direction is (0, 0).
    auto hit = engine::Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                          RAYCAST_NAME_DISTANCE);
    return hit ? hit.collider->GetSceneObject()->GetName() : "";
}

}  // namespace Marrowby
