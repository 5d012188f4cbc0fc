// Canvases, rect transforms and graphics as scripts see them.
#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/lua/Class.h"
#include "engine/lua/ComponentClass.h"
#include "engine/ui/RectTransform.h"

namespace engine::lua {

namespace {

std::vector<Vector3> Corners(const std::array<Vector3, 4>& c) { return {c.begin(), c.end()}; }

}  // namespace

void BindUI(State& lua) {
    ComponentClass<RectTransform>(lua)
        .Enum("Axis", {{"Horizontal", 0}, {"Vertical", 1}})
        .Enum("Edge", {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}})
        .Property("rect", &RectTransform::GetRect)
        .Property("changeCount", [](const RectTransform& r) { return static_cast<double>(r.ChangeCount()); })
        .Method("GetLocalCorners", [](const RectTransform& r) { return Corners(r.GetLocalCorners()); })
        .Method("GetWorldCorners", [](const RectTransform& r) { return Corners(r.GetWorldCorners()); })
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
        .Method("SetInsetAndSizeFromParentEdge", &RectTransform::SetInsetAndSizeFromParentEdge)
        .Method("Refresh", &RectTransform::Refresh)
        // Screen-overlay form (no camera): returns success and the point.
        .Function("ScreenPointToLocalPointInRectangle",
                  [](RectTransform* rect, Vector2 screen) {
                      Vector2 local;
                      bool ok = rect && RectTransform::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, 0, 0, &local);
                      return std::make_tuple(ok, local);
                  })
        .Function("ScreenPointToWorldPointInRectangle", [](RectTransform* rect, Vector2 screen) {
            Vector3 world;
            bool ok = rect && RectTransform::ScreenPointToWorldPointInRectangle(*rect, screen, nullptr, 0, 0, &world);
            return std::make_tuple(ok, world);
        });
}

}  // namespace engine::lua
