/*
 * Registers the scene-object helpers with a Lua state under two names, Marrowby.ExtentionTransform
 * and part of Marrowby.CSTool. A script call lands in a small lambda or a direct function pointer,
 * which fills in omitted arguments, finds the rect transform where one is needed and forwards to
 * the static C++ method. Four templates each add one group of functions to the same namespace
 * object, so they hold no state and BindScene only has to run them in turn. Null handling is left
 * to the methods behind the bindings.
 */
#include "framework/scene/BindScene.h"

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/scene/ExtentionTransform.h"
#include "framework/text/CSTool.h"

namespace Marrowby {

namespace {

using engine::Component;
using engine::SceneObject;
using ET = ExtentionTransform;
using Callback = ExtentionTransform::Callback;

// The transform operations in their two target forms (a scene object, any component of it).
template <class B>
void BindPlacement(B& ns) {
    // Each name is registered twice, once per target type, and the typed lambda parameter selects
    // the matching C++ overload; a bare function pointer would be ambiguous here. The getters hand
    // their results back through the three float references, which the methods assign even for a
    // null target, so a script reads zeros instead of leftovers.
    ns.Function("SetPosition", [](SceneObject* t, float x, float y, float z) { ET::SetPosition(t, x, y, z); })
        .Function("SetPosition", [](Component* t, float x, float y, float z) { ET::SetPosition(t, x, y, z); })
        .Function("GetPosition", [](SceneObject* t, float& x, float& y, float& z) { ET::GetPosition(t, x, y, z); })
        .Function("GetPosition", [](Component* t, float& x, float& y, float& z) { ET::GetPosition(t, x, y, z); })
        .Function("SetLocalPosition", [](SceneObject* t, float x, float y, float z) { ET::SetLocalPosition(t, x, y, z); })
        .Function("SetLocalPosition", [](Component* t, float x, float y, float z) { ET::SetLocalPosition(t, x, y, z); })
        .Function("GetLocalPosition",
                  [](SceneObject* t, float& x, float& y, float& z) { ET::GetLocalPosition(t, x, y, z); })
        .Function("GetLocalPosition", [](Component* t, float& x, float& y, float& z) { ET::GetLocalPosition(t, x, y, z); })
        .Function("SetLocalScale", [](SceneObject* t, float x, float y, float z) { ET::SetLocalScale(t, x, y, z); })
        .Function("SetLocalScale", [](Component* t, float x, float y, float z) { ET::SetLocalScale(t, x, y, z); })
        .Function("GetLocalScale", [](SceneObject* t, float& x, float& y, float& z) { ET::GetLocalScale(t, x, y, z); })
        .Function("GetLocalScale", [](Component* t, float& x, float& y, float& z) { ET::GetLocalScale(t, x, y, z); })
        .Function("SetLocalEulerAngles",
                  [](SceneObject* t, float x, float y, float z) { ET::SetLocalEulerAngles(t, x, y, z); })
        .Function("SetLocalEulerAngles",
                  [](Component* t, float x, float y, float z) { ET::SetLocalEulerAngles(t, x, y, z); });
}

// The layout operations take a rect transform, or a component or scene object carrying one.
template <class B>
void BindLayout(B& ns) {
    // RectOf runs inside each lambda because the layout methods accept only a rect transform. When
    // the target has none, RectOf yields null: the setters then change no object, the getters
    // report zeros and InCenter answers false.
    ns.Function("SetAnchorPosition", [](Component* t, float x, float y) { ET::SetAnchorPosition(ET::RectOf(t), x, y); })
        .Function("SetAnchorPosition", [](SceneObject* t, float x, float y) { ET::SetAnchorPosition(ET::RectOf(t), x, y); })
        .Function("GetAnchorPosition", [](Component* t, float& x, float& y) { ET::GetAnchorPosition(ET::RectOf(t), x, y); })
        .Function("GetAnchorPosition",
                  [](SceneObject* t, float& x, float& y) { ET::GetAnchorPosition(ET::RectOf(t), x, y); })
        .Function("SetSize", [](Component* t, float w, float h) { ET::SetSize(ET::RectOf(t), w, h); })
        .Function("SetSize", [](SceneObject* t, float w, float h) { ET::SetSize(ET::RectOf(t), w, h); })
        .Function("GetSize", [](Component* t, float& w, float& h) { ET::GetSize(ET::RectOf(t), w, h); })
        .Function("GetSize", [](SceneObject* t, float& w, float& h) { ET::GetSize(ET::RectOf(t), w, h); })
        .Function("SetSizeByAxis", [](Component* t, int axis, float v) { ET::SetSizeByAxis(ET::RectOf(t), axis, v); })
        .Function("SetSizeByAxis", [](SceneObject* t, int axis, float v) { ET::SetSizeByAxis(ET::RectOf(t), axis, v); })
        .Function("SetPivot", [](Component* t, float x, float y) { ET::SetPivot(ET::RectOf(t), x, y); })
        .Function("SetPivot", [](SceneObject* t, float x, float y) { ET::SetPivot(ET::RectOf(t), x, y); })
        .Function("InCenter", [](Component* t) { return ET::InCenter(ET::RectOf(t)); })
        .Function("InCenter", [](SceneObject* t) { return ET::InCenter(ET::RectOf(t)); });
}

// Parent links, active flags, component lookup, layers, sorting and delayed destruction. Functions
// with a single C++ signature are bound by pointer, while overloaded ones need a lambda per target
// type. SetParent takes two objects or two components, with no mixed form, and SetActive is bound
// here for components only.
template <class B>
void BindHierarchy(B& ns) {
    // The component form is reduced to the owning objects of both arguments, so a null parent
    // component arrives as a null parent object.
    ns.Function("SetParent", [](Component* c, Component* p) { ET::SetParent(c, p); })
        .Function("SetParent", [](SceneObject* c, SceneObject* p) { ET::SetParent(c, p); })
        .Function("SetActive", [](Component* t, bool flag) { ET::SetActive(t, flag); })
        .Function("IsActive", [](SceneObject* t) { return ET::IsActive(t); })
        .Function("IsActive", [](Component* t) { return ET::IsActive(t); })
        .Function("GetComponent", [](SceneObject* t, const std::string& kind, std::optional<std::string> path) {
            // An omitted path becomes the empty string, which GetComponent reads as "search the
            // target itself" and not a child.
            return ET::GetComponent(t, kind, path.value_or(""));
        })
        .Function("GetComponent", [](Component* t, const std::string& kind, std::optional<std::string> path) {
            // Same default as the object form, so both overloads treat a missing path alike.
            return ET::GetComponent(t, kind, path.value_or(""));
        })
        .Function("GetComponentsInChildrenWithTag", &ET::GetComponentsInChildrenWithTag)
        .Function("SetLayer", &ET::SetLayer)
        .Function("SetAsParentLayer", &ET::SetAsParentLayer)
        .Function("AddSortOrder", &ET::AddSortOrder)
        .Function("DestoryAfter", &ET::DestoryAfter);
}

// Tween starters take the callback by value and move it on, so the tween ends up owning it. The
// two target forms are not symmetrical: the component forms of SetTweenPos and SetTweenWorldPos
// take no callback, and SetTweenPosX and SetTweenFade accept only a scene object. Keep these
// signatures in step with the scripts that call them.
template <class B>
void BindTweens(B& ns) {
    // The x, y and z values are the scale to end at, not a factor applied to the current scale.
    ns.Function("SetTweenScale", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
          ET::SetTweenScale(t, x, y, z, time, std::move(cb));
      })
        .Function("SetTweenScale", [](Component* t, float x, float y, float z, float time, Callback cb) {
            ET::SetTweenScale(t, x, y, z, time, std::move(cb));
        })
        .Function("SetTweenPos", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
            // Works on the local position; SetTweenWorldPos below is the counterpart in world
            // space.
            ET::SetTweenPos(t, x, y, z, time, std::move(cb));
        })
        .Function("SetTweenPos", [](Component* t, float x, float y, float z, float time) { ET::SetTweenPos(t, x, y, z, time); })
        .Function("SetTweenPosX", [](SceneObject* t, float x, float duration, Callback cb) {
            // Returns the tween, so a script can keep hold of it; most starters in this group
            // return nothing.
            return ET::SetTweenPosX(t, x, duration, std::move(cb));
        })
        .Function("SetTweenRotation", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
            // The object form returns its tween, but the component form that follows does not, so
            // a script that needs the tween has to pass the scene object.
            return ET::SetTweenRotation(t, x, y, z, time, std::move(cb));
        })
        .Function("SetTweenRotation", [](Component* t, float x, float y, float z, float time, Callback cb) {
            ET::SetTweenRotation(t, x, y, z, time, std::move(cb));
        })
        .Function("SetTweenWorldPos", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
            ET::SetTweenWorldPos(t, x, y, z, time, std::move(cb));
        })
        .Function("SetTweenWorldPos",
                  [](Component* t, float x, float y, float z, float time) { ET::SetTweenWorldPos(t, x, y, z, time); })
        .Function("SetTweenFade", [](SceneObject* t, float end, float time, Callback cb) {
            // Without a CanvasGroup on the object no tween is started and the callback is dropped,
            // so scripts must not rely on it to continue a sequence in that case.
            ET::SetTweenFade(t, end, time, std::move(cb));
        })
        .Function("PauseTweenAnimation", &ET::PauseTweenAnimation)
        .Function("SetImageColor", &ET::SetImageColor)
        .Function("Release", &ET::Release);
}

}  // namespace

// Adds both tables to the given state; the bindings capture nothing, so they depend only on static
// methods and fields.
void BindScene(engine::lua::State& lua) {
    using engine::lua::Namespace;
    // One namespace object is passed by reference through the four templates, which is how their
    // functions all end up in the same table.
    Namespace et(lua, "Marrowby.ExtentionTransform");
    // These are the scratch vectors the C++ methods write on nearly every placement or layout
    // call, so a value a script reads from them lasts only until the next such call.
    et.StaticField("tempV3", &ET::tempV3).StaticField("tempV2", &ET::tempV2);
    BindPlacement(et);
    BindLayout(et);
    BindHierarchy(et);
    BindTweens(et);

    // The one CSTool table: these join the members other subsystems bind.
    Namespace(lua, "Marrowby.CSTool")
        .Function("DestoryObj", &CSTool::DestoryObj)
        .Function("GetComponentsInChildren",
                  [](SceneObject* o, const std::string& kind, std::optional<bool> includeInactive) {
                      // Leaving the flag out means false, which skips inactive objects along with
                      // everything below them.
                      return CSTool::GetComponentsInChildren(o, kind, includeInactive.value_or(false));
                  })
        .Function("GetUIPosByScreenPos", &CSTool::GetUIPosByScreenPos)
        .Function("GetUIPosXYByScreenPos", &CSTool::GetUIPosXYByScreenPos)
        .Function("WorldPosToUIPos", &CSTool::WorldPosToUIPos)
        .Function("TransWorldPosToUIPos", &CSTool::TransWorldPosToUIPos)
        .Function("UIPosToWorldPos", &CSTool::UIPosToWorldPos)
        .Function("ScreenToWorldPoint", &CSTool::ScreenToWorldPoint)
        .Function("ResizeContent", &CSTool::ResizeContent)
        .Function("CalcAngelAndDistance", &CSTool::CalcAngelAndDistance)
        .Function("DistanceFromPointToPoint", &CSTool::DistanceFromPointToPoint)
        .Function("GetRaycastName", &CSTool::GetRaycastName);
}

}  // namespace Marrowby
