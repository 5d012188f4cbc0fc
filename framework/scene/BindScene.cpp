/*
 * Publishes scene, UI layout, tween and coordinate helpers to Lua in two tables,
 * Marrowby.ExtentionTransform and Marrowby.CSTool. BindScene creates the first table and hands it
 * to four helper templates, each adding one group of functions, then fills the second itself. Many
 * operations are registered twice under one name, once for a scene object and once for a
 * component, so scripts can pass either. The bindings hold no logic beyond picking the C++
 * overload, finding the rect transform and filling in omitted arguments.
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
    // Each lambda fixes the target type, so the C++ overload is chosen at compile time and scripts
    // see one name with two forms. The getters write through float references, which are left out
    // of the documented parameters: a script passes only the target and gets x, y and z back. Doc
    // and Names take no function name and describe the Function just before them, so a new entry
    // must keep its pair together. The description is given once, on the first form, and the
    // second form repeats only the parameter names.
    ns.Function("SetPosition", [](SceneObject* t, float x, float y, float z) { ET::SetPosition(t, x, y, z); })
        .Doc("Sets the world position of an object (or a component's object).", {"target", "x", "y", "z"})
        .Function("SetPosition", [](Component* t, float x, float y, float z) { ET::SetPosition(t, x, y, z); })
        .Names({"target", "x", "y", "z"})
        .Function("GetPosition", [](SceneObject* t, float& x, float& y, float& z) { ET::GetPosition(t, x, y, z); })
        .Doc("The world position of an object (or a component's object).", {"target"})
        .Function("GetPosition", [](Component* t, float& x, float& y, float& z) { ET::GetPosition(t, x, y, z); })
        .Names({"target"})
        .Function("SetLocalPosition", [](SceneObject* t, float x, float y, float z) { ET::SetLocalPosition(t, x, y, z); })
        .Doc("Sets the local position.", {"target", "x", "y", "z"})
        .Function("SetLocalPosition", [](Component* t, float x, float y, float z) { ET::SetLocalPosition(t, x, y, z); })
        .Names({"target", "x", "y", "z"})
        .Function("GetLocalPosition",
                  [](SceneObject* t, float& x, float& y, float& z) { ET::GetLocalPosition(t, x, y, z); })
        .Doc("The local position.", {"target"})
        .Function("GetLocalPosition", [](Component* t, float& x, float& y, float& z) { ET::GetLocalPosition(t, x, y, z); })
        .Names({"target"})
        .Function("SetLocalScale", [](SceneObject* t, float x, float y, float z) { ET::SetLocalScale(t, x, y, z); })
        .Doc("Sets the local scale.", {"target", "x", "y", "z"})
        .Function("SetLocalScale", [](Component* t, float x, float y, float z) { ET::SetLocalScale(t, x, y, z); })
        .Names({"target", "x", "y", "z"})
        .Function("GetLocalScale", [](SceneObject* t, float& x, float& y, float& z) { ET::GetLocalScale(t, x, y, z); })
        .Doc("The local scale.", {"target"})
        .Function("GetLocalScale", [](Component* t, float& x, float& y, float& z) { ET::GetLocalScale(t, x, y, z); })
        .Names({"target"})
        .Function("SetLocalEulerAngles",
                  [](SceneObject* t, float x, float y, float z) { ET::SetLocalEulerAngles(t, x, y, z); })
        .Doc("Sets the local Euler angles.", {"target", "x", "y", "z"})
        .Function("SetLocalEulerAngles",
                  [](Component* t, float x, float y, float z) { ET::SetLocalEulerAngles(t, x, y, z); })
        .Names({"target", "x", "y", "z"});
}

// The layout operations take a rect transform, or a component or scene object carrying one.
template <class B>
void BindLayout(B& ns) {
    // Both forms pass through RectOf, so the ET layout functions work on a rect transform only and
    // the lookup stays in one place. A rect transform given by a script arrives through the
    // Component form. GetAnchorPosition and GetSize return two numbers through their references,
    // again without listing them as parameters. The axis of SetSizeByAxis is passed on as a plain
    // int, with no range check at this level.
    ns.Function("SetAnchorPosition", [](Component* t, float x, float y) { ET::SetAnchorPosition(ET::RectOf(t), x, y); })
        .Doc("Sets the anchored position of a UI object.", {"target", "x", "y"})
        .Function("SetAnchorPosition", [](SceneObject* t, float x, float y) { ET::SetAnchorPosition(ET::RectOf(t), x, y); })
        .Names({"target", "x", "y"})
        .Function("GetAnchorPosition", [](Component* t, float& x, float& y) { ET::GetAnchorPosition(ET::RectOf(t), x, y); })
        .Doc("The anchored position of a UI object.", {"target"})
        .Function("GetAnchorPosition",
                  [](SceneObject* t, float& x, float& y) { ET::GetAnchorPosition(ET::RectOf(t), x, y); })
        .Names({"target"})
        .Function("SetSize", [](Component* t, float w, float h) { ET::SetSize(ET::RectOf(t), w, h); })
        .Doc("Sets the size of a UI object.", {"target", "width", "height"})
        .Function("SetSize", [](SceneObject* t, float w, float h) { ET::SetSize(ET::RectOf(t), w, h); })
        .Names({"target", "width", "height"})
        .Function("GetSize", [](Component* t, float& w, float& h) { ET::GetSize(ET::RectOf(t), w, h); })
        .Doc("The size of a UI object.", {"target"})
        .Function("GetSize", [](SceneObject* t, float& w, float& h) { ET::GetSize(ET::RectOf(t), w, h); })
        .Names({"target"})
        .Function("SetSizeByAxis", [](Component* t, int axis, float v) { ET::SetSizeByAxis(ET::RectOf(t), axis, v); })
        .Doc("Sets the size of a UI object along an axis.", {"target", "axis", "size"})
        .Function("SetSizeByAxis", [](SceneObject* t, int axis, float v) { ET::SetSizeByAxis(ET::RectOf(t), axis, v); })
        .Names({"target", "axis", "size"})
        .Function("SetPivot", [](Component* t, float x, float y) { ET::SetPivot(ET::RectOf(t), x, y); })
        .Doc("Sets the pivot of a UI object.", {"target", "x", "y"})
        .Function("SetPivot", [](SceneObject* t, float x, float y) { ET::SetPivot(ET::RectOf(t), x, y); })
        .Names({"target", "x", "y"})
        .Function("InCenter", [](Component* t) { return ET::InCenter(ET::RectOf(t)); })
        .Doc("True when the UI object's anchors are at the centre.", {"target"})
        .Function("InCenter", [](SceneObject* t) { return ET::InCenter(ET::RectOf(t)); })
        .Names({"target"});
}

// Not every name in this group has both target forms. SetActive is registered for components only,
// while IsActive and GetComponent accept either. SetParent needs child and parent of the same
// form, as no mixed version is registered.
template <class B>
void BindHierarchy(B& ns) {
    // Functions from GetComponentsInChildrenWithTag onwards are bound by plain address, which
    // compiles only while the name has a single overload. Adding an overload to one of them in
    // ExtentionTransform makes the address ambiguous, and the binding then needs typed lambdas
    // like the ones above it.
    ns.Function("SetParent", [](Component* c, Component* p) { ET::SetParent(c, p); })
        .Doc("Moves an object under another, keeping its world pose.", {"child", "parent"})
        .Function("SetParent", [](SceneObject* c, SceneObject* p) { ET::SetParent(c, p); })
        .Names({"child", "parent"})
        .Function("SetActive", [](Component* t, bool flag) { ET::SetActive(t, flag); })
        .Doc("Activates or deactivates a component's object.", {"target", "active"})
        .Function("IsActive", [](SceneObject* t) { return ET::IsActive(t); })
        .Doc("True when the object is active in the hierarchy.", {"target"})
        .Function("IsActive", [](Component* t) { return ET::IsActive(t); })
        .Names({"target"})
        .Function("GetComponent", [](SceneObject* t, const std::string& kind, std::optional<std::string> path) {
            // An omitted path becomes the empty string, which stands for the object itself.
            // GetComponent(obj, "Image") therefore searches obj, and GetComponent(obj, "Image",
            // "icon/bg") searches the object at that path below it.
            return ET::GetComponent(t, kind, path.value_or(""));
        })
        .Doc("A component of a type on the object (or at a path below it), or none.", {"target", "typeName", "path"})
        .Function("GetComponent", [](Component* t, const std::string& kind, std::optional<std::string> path) {
            // Handles an omitted path as the scene object form does, so a script can switch
            // between the two targets without changing the other arguments.
            return ET::GetComponent(t, kind, path.value_or(""));
        })
        .Names({"target", "typeName", "path"})
        .Function("GetComponentsInChildrenWithTag", &ET::GetComponentsInChildrenWithTag)
        .Doc("The components of a type under objects with a tag.", {"target", "typeName", "includeInactive", "tag"})
        .Function("SetLayer", &ET::SetLayer)
        .Doc("Sets the layer of the object and its children.", {"target", "layer"})
        .Function("SetAsParentLayer", &ET::SetAsParentLayer)
        .Doc("Gives the object its parent's layer.", {"target"})
        .Function("AddSortOrder", &ET::AddSortOrder)
        .Doc("Adds to the sorting order of every renderer under the object.", {"target", "amount"})
        .Function("DestoryAfter", &ET::DestoryAfter)
        .Doc("Destroys the object after `seconds`.", {"target", "seconds"});
}

// The two target forms differ more here than in the other groups. Component forms of the position
// tweens take no callback, and SetTweenPosX and SetTweenFade exist for scene objects only. Only
// the scene object forms of SetTweenPosX and SetTweenRotation return a value to the script. Check
// both forms before changing a parameter list, because the names given to Doc and Names are kept
// in step by hand.
template <class B>
void BindTweens(B& ns) {
    // The callback arrives by value and is moved on, so the lambda makes no further copy of it.
    // The other tween bindings that take a callback do the same.
    ns.Function("SetTweenScale", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
          ET::SetTweenScale(t, x, y, z, time, std::move(cb));
      })
        .Doc("Tweens the local scale over `time`, then calls `callback`.", {"target", "x", "y", "z", "time", "callback"})
        .Function("SetTweenScale", [](Component* t, float x, float y, float z, float time, Callback cb) {
            // Takes the same six arguments as the scene object form, callback included, so scale
            // tweens behave alike for both targets.
            ET::SetTweenScale(t, x, y, z, time, std::move(cb));
        })
        .Names({"target", "x", "y", "z", "time", "callback"})
        .Function("SetTweenPos", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
            // The scene object form takes six arguments and the component form below it five. A
            // script that has to know when a position tween ends must therefore pass the scene
            // object.
            ET::SetTweenPos(t, x, y, z, time, std::move(cb));
        })
        .Doc("Tweens the local position over `time`, then calls `callback`.", {"target", "x", "y", "z", "time", "callback"})
        .Function("SetTweenPos", [](Component* t, float x, float y, float z, float time) { ET::SetTweenPos(t, x, y, z, time); })
        .Names({"target", "x", "y", "z", "time"})
        .Function("SetTweenPosX", [](SceneObject* t, float x, float duration, Callback cb) {
            // Hands the result of the ET call back to the script, unlike the scale and position
            // tweens above, whose lambdas return nothing.
            return ET::SetTweenPosX(t, x, duration, std::move(cb));
        })
        .Doc("Tweens the local x over `duration`, then calls `callback`.", {"target", "x", "duration", "callback"})
        .Function("SetTweenRotation", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
            // This form returns the result of the ET call. Code that needs that value must pass a
            // scene object.
            return ET::SetTweenRotation(t, x, y, z, time, std::move(cb));
        })
        .Doc("Tweens the local rotation over `time`, then calls `callback`.", {"target", "x", "y", "z", "time", "callback"})
        .Function("SetTweenRotation", [](Component* t, float x, float y, float z, float time, Callback cb) {
            // Same arguments as the form above, but nothing is returned: a script that passes a
            // component gets no value to keep.
            ET::SetTweenRotation(t, x, y, z, time, std::move(cb));
        })
        .Names({"target", "x", "y", "z", "time", "callback"})
        .Function("SetTweenWorldPos", [](SceneObject* t, float x, float y, float z, float time, Callback cb) {
            // Follows the same split as SetTweenPos: six arguments with a callback for a scene
            // object, five without one for a component. Only the coordinate space differs.
            ET::SetTweenWorldPos(t, x, y, z, time, std::move(cb));
        })
        .Doc("Tweens the world position over `time`, then calls `callback`.", {"target", "x", "y", "z", "time", "callback"})
        .Function("SetTweenWorldPos",
                  [](Component* t, float x, float y, float z, float time) { ET::SetTweenWorldPos(t, x, y, z, time); })
        .Names({"target", "x", "y", "z", "time"})
        .Function("SetTweenFade", [](SceneObject* t, float end, float time, Callback cb) {
            // The C++ parameter end is shown to scripts as alpha, the value the fade finishes at.
            // The entries after this one are bound by address, so their Lua parameters follow the
            // C++ signatures directly and the listed names must match that order.
            ET::SetTweenFade(t, end, time, std::move(cb));
        })
        .Doc("Tweens the alpha of the object's graphic over `time`, then calls `callback`.", {"target", "alpha", "time", "callback"})
        .Function("PauseTweenAnimation", &ET::PauseTweenAnimation)
        .Doc("Pauses the object's tween animations.", {"target"})
        .Function("SetImageColor", &ET::SetImageColor)
        .Doc("Sets an image's colour from hex text (\"#RRGGBB\").", {"image", "color"})
        .Function("Release", &ET::Release)
        .Doc("Gives back the image's sprite.", {"image"});
}

}  // namespace

// Adds everything to the Lua state it is given, so a script can use these tables only after this
// has run on its state. No function name occurs in two of the four helpers, which leaves their
// order free.
void BindScene(engine::lua::State& lua) {
    using engine::lua::Namespace;
    // A named object, because all four helpers receive it by reference and extend the same table.
    // The CSTool namespace further down is a temporary that lives for its one chained statement.
    // tempV3 and tempV2 are handed over by address rather than by value, so both must have static
    // storage.
    Namespace et(lua, "Marrowby.ExtentionTransform");
    et.StaticField("tempV3", &ET::tempV3).StaticField("tempV2", &ET::tempV2);
    BindPlacement(et);
    BindLayout(et);
    BindHierarchy(et);
    BindTweens(et);

    // The one CSTool table: these join the members other subsystems bind.
    Namespace(lua, "Marrowby.CSTool")
        .Function("DestoryObj", &CSTool::DestoryObj)
        .Doc("Destroys the object at the end of the frame.", {"obj"})
        .Function("GetComponentsInChildren",
                  [](SceneObject* o, const std::string& kind, std::optional<bool> includeInactive) {
                      // An omitted flag counts as false, so inactive objects are included only
                      // when a script asks for them. The lambda is here for that default, while
                      // the other CSTool entries are bound by address and must each keep a single
                      // overload. Entries documented as giving x and y hand back two numbers
                      // instead of a vector.
                      return CSTool::GetComponentsInChildren(o, kind, includeInactive.value_or(false));
                  })
        .Doc("The components of a type under an object.", {"object", "typeName", "includeInactive"})
        .Function("GetUIPosByScreenPos", &CSTool::GetUIPosByScreenPos)
        .Doc("A screen point in the canvas's space.", {"canvas", "screenPoint"})
        .Function("GetUIPosXYByScreenPos", &CSTool::GetUIPosXYByScreenPos)
        .Doc("A screen point in the canvas's space, as x and y.", {"canvas", "screenX", "screenY"})
        .Function("WorldPosToUIPos", &CSTool::WorldPosToUIPos)
        .Doc("A world point in the canvas's space.", {"sceneCamera", "world", "canvas"})
        .Function("TransWorldPosToUIPos", &CSTool::TransWorldPosToUIPos)
        .Doc("An object's world position in the canvas's space, as x and y.", {"sceneCamera", "transform", "canvas"})
        .Function("UIPosToWorldPos", &CSTool::UIPosToWorldPos)
        .Doc("A UI element's world point in the scene camera's world.", {"sceneCamera", "uiWorldPoint", "canvas"})
        .Function("ScreenToWorldPoint", &CSTool::ScreenToWorldPoint)
        .Doc("A screen point at depth 0 in world space, as x and y.", {"camera", "screenX", "screenY"})
        .Function("ResizeContent", &CSTool::ResizeContent)
        .Doc("Rebuilds the layout of an object with a content-size fitter at once.", {"transform"})
        .Function("CalcAngelAndDistance", &CSTool::CalcAngelAndDistance)
        .Doc("The angle and distance from start to end.", {"startX", "startY", "endX", "endY"})
        .Function("DistanceFromPointToPoint", &CSTool::DistanceFromPointToPoint)
        .Doc("The distance between two points.", {"startX", "startY", "endX", "endY"})
        .Function("GetRaycastName", &CSTool::GetRaycastName)
        .Doc("The name of the object whose 2D collider is under the pointer (empty when none).", {"camera"});
}

}  // namespace Marrowby
