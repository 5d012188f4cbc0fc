/*
 * Turns a screen point into a list of objects under it, by casting the camera's ray at the 2D
 * colliders. The component registers itself with EventSystem while enabled, and Raycast then works
 * in steps: check the camera and viewport, cast, rank the hits, append the results. Ranking goes
 * by distance first and by the renderer's drawing order where distances are equal.
 */
#include "engine/physics2d/Physics2DRaycaster.h"

#include <algorithm>
#include <compare>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RendererComponent.h"

namespace engine {

namespace {

// The defaulted comparison goes through the members in declaration order, so layerValue must stay
// first: {1, 0} ranks above {0, 50}.
struct DrawOrder {
    int layerValue = 0;
    int order = 0;
    auto operator<=>(const DrawOrder&) const = default;
};

DrawOrder DrawOrderOf(const SceneObject* o) {
    auto* r = o ? o->GetComponent<RendererComponent>() : nullptr;
    if (!r) return {SortingLayers::GetLayerValueFromID(SortingLayers::DEFAULT_ID), 0};
    return {SortingLayers::GetLayerValueFromID(r->GetSortingLayerID()), r->GetSortingOrder()};
}

}  // namespace

Physics2DRaycaster::~Physics2DRaycaster() { EventSystem::RemoveSceneRaycaster(this); }

void Physics2DRaycaster::OnEnable() { EventSystem::AddSceneRaycaster(this); }

void Physics2DRaycaster::OnDisable() { EventSystem::RemoveSceneRaycaster(this); }

void Physics2DRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    auto* camera = GetComponent<CameraComponent>();
    if (!camera || !camera->IsActiveAndEnabled()) return;
    PixelRect view = camera->ToCamera().Viewport(camera->TargetWidth(), camera->TargetHeight());
    // The far edges are exclusive, so viewports side by side never both claim a point on their
    // border.
    if (screenPoint.x < static_cast<float>(view.x) || screenPoint.x >= static_cast<float>(view.x + view.width) ||
        screenPoint.y < static_cast<float>(view.y) || screenPoint.y >= static_cast<float>(view.y + view.height))
        return;
    // From the near plane to the far plane: what the camera can show.
    Ray ray = camera->ScreenPointToRay(screenPoint);
    Vector3 farPoint = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->farClipPlane});
    // Measured along the ray itself, since a slanted perspective ray travels further than the clip
    // distance to reach the far plane.
    float length = (farPoint - ray.origin).Magnitude();
    int32_t mask = eventMask & camera->cullingMask;
    auto hits = Physics2D::GetRayIntersectionAll(ray, length, mask);
    struct Ranked {
        RaycastHit2D hit;
        DrawOrder order;
    };
    std::vector<Ranked> ranked;
    for (auto& h : hits) ranked.push_back({h, DrawOrderOf(h.collider->GetSceneObject())});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Distances are compared exactly; a tolerance would make equality non-transitive and break
        // the ordering the sort requires.
        if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
        return a.order > b.order;
    });
    // Results are appended, so whatever out already holds stays in place.
    for (auto& r : ranked) {
        RaycastResult result;
        result.object = r.hit.collider->GetSceneObject();
        result.screenPosition = screenPoint;
        result.sortPriority = SortPriority();
        out.push_back(std::move(result));
    }
}

}  // namespace engine
