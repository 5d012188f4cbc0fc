#pragma once
// Pointer events for world objects: on a camera's object, it turns a screen point into the
// camera's ray through it (Physics2D::GetRayIntersectionAll) so touches reach objects with 2D
// colliders (and their pointer handlers) the camera sees.
//
// It serves every event system while enabled, below the UI: its priority is under the
// UI's (CanvasRaycaster), so a UI graphic under the touch covers the world behind it. A point
// outside the camera's viewport hits nothing. Hits are nearest first; hits at the same distance
// (sprites in one plane) go by drawing order, the one drawn last first: the sorting layer, then
// the sorting order of the renderer on the collider's object (none counts as Default, 0).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Physics2DRaycaster : public Component, public Raycaster {
public:
    static constexpr const char* kTypeName = "engine.Physics2DRaycaster";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("eventMask", &Physics2DRaycaster::eventMask);
    }
    static constexpr int SORT_PRIORITY = 0;

    // The layers whose colliders take touches (and the camera's culling mask must show them).
    int32_t eventMask = -1;

    int SortPriority() const override { return SORT_PRIORITY; }
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) override;

    ~Physics2DRaycaster() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
