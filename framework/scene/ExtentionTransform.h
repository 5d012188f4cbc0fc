#pragma once
// Flat-argument transform, layout and tween shortcuts for the scripts: numbers in, numbers out
// (results through output arguments), cheap to call across the script binding. Everything runs
// on the main thread and acts at once, except the tweens (linear, in the animation phase) and
// DestoryAfter.
//
// Targets. An object's transform is the scene object itself here, so the transform operations
// take a scene object or any component of it (which forwards to its object); the layout
// operations take a rect transform, or a component or scene object carrying one (no rect
// transform: the call does nothing and outputs zeros). A missing target does the same.
//
// Kind names (GetComponent, GetComponentsInChildrenWithTag, CSTool::GetComponentsInChildren)
// are a component type's full name ("engine.Image", "Marrowby.LuaBehaviour") or its last part
// ("Image"); a last part that several registered kinds share means this system's own kind
// first, then the engine's. Components of that exact kind match.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Component;
class SceneObject;
class RectTransform;
class Image;
class Tweener;
}  // namespace engine

namespace Marrowby {

struct ExtentionTransform {
    using Callback = std::function<void()>;

    // Scratch values on their way to and from the engine; they mean nothing between calls.
    static engine::Vector3 tempV3;
    static engine::Vector2 tempV2;

    // ---- placement ------------------------------------------------------------------------------
    static void SetPosition(engine::SceneObject* target, float x, float y, float z);
    static void SetPosition(engine::Component* target, float x, float y, float z);
    static void GetPosition(engine::SceneObject* target, float& x, float& y, float& z);
    static void GetPosition(engine::Component* target, float& x, float& y, float& z);
    static void SetLocalPosition(engine::SceneObject* target, float x, float y, float z);
    static void SetLocalPosition(engine::Component* target, float x, float y, float z);
    static void GetLocalPosition(engine::SceneObject* target, float& x, float& y, float& z);
    static void GetLocalPosition(engine::Component* target, float& x, float& y, float& z);
    static void SetLocalScale(engine::SceneObject* target, float x, float y, float z);
    static void SetLocalScale(engine::Component* target, float x, float y, float z);
    static void GetLocalScale(engine::SceneObject* target, float& x, float& y, float& z);
    static void GetLocalScale(engine::Component* target, float& x, float& y, float& z);
    // Degrees.
    static void SetLocalEulerAngles(engine::SceneObject* target, float x, float y, float z);
    static void SetLocalEulerAngles(engine::Component* target, float x, float y, float z);

    // ---- layout (rect transforms) ---------------------------------------------------------------
    // The rect transform of a target: itself, or the one on its object.
    static engine::RectTransform* RectOf(engine::Component* target);
    static engine::RectTransform* RectOf(engine::SceneObject* target);
    static void SetAnchorPosition(engine::RectTransform* target, float x, float y);
    static void GetAnchorPosition(engine::RectTransform* target, float& x, float& y);
    // The size relative to the anchors (sizeDelta).
    static void SetSize(engine::RectTransform* target, float width, float height);
    static void GetSize(engine::RectTransform* target, float& width, float& height);
    // Axis 1: the width, axis 2: the height; the other keeps its value. Another axis: nothing.
    static void SetSizeByAxis(engine::RectTransform* target, int axis, float value);
    static void SetPivot(engine::RectTransform* target, float x, float y);
    // True when the world point (0, 0) lies strictly inside the rectangle's world corners.
    static bool InCenter(engine::RectTransform* target);

    // ---- hierarchy ------------------------------------------------------------------------------
    // Re-parents keeping the world placement; a missing child does nothing, a missing parent
    // makes the child a root.
    static void SetParent(engine::SceneObject* child, engine::SceneObject* parent);
    static void SetParent(engine::Component* child, engine::Component* parent);
    static void SetActive(engine::Component* target, bool flag);
    // The object's own active flag (false for a missing target).
    static bool IsActive(engine::SceneObject* target);
    static bool IsActive(engine::Component* target);
    // The component of that kind on the object, or on the descendant at `path` ("a/b") when the
    // path is not empty; none when either is absent.
    static engine::Component* GetComponent(engine::SceneObject* target, const std::string& kind, const std::string& path);
    static engine::Component* GetComponent(engine::Component* target, const std::string& kind, const std::string& path);
    // The components of that kind on the object and its descendants (hierarchy order, the
    // object first) whose object has `tag`; inactive objects only with `includeInactive`.
    // Nothing (not an empty list) when none matches.
    static std::optional<std::vector<engine::Component*>> GetComponentsInChildrenWithTag(
        engine::SceneObject* target, const std::string& kind, bool includeInactive, const std::string& tag);
    // Sets the layer of the object and all its descendants, breadth first. A layer outside 0..31
    // changes nothing.
    static void SetLayer(engine::SceneObject* target, int layer);
    // SetLayer with the parent's layer (nothing for a root).
    static void SetAsParentLayer(engine::SceneObject* target);
    // Adds to the sorting order of every renderer on the object and its active descendants.
    static void AddSortOrder(engine::SceneObject* target, int addValue);
    // Destroys the object after that many seconds of game time (none or less: at the end of
    // this frame).
    static void DestoryAfter(engine::SceneObject* target, float seconds);

    // ---- tweens (linear unless said otherwise; they die with their object) ----------------------
    static void SetTweenScale(engine::SceneObject* target, float x, float y, float z, float t, Callback onFinished = {});
    static void SetTweenScale(engine::Component* target, float x, float y, float z, float t, Callback onFinished = {});
    static void SetTweenPos(engine::SceneObject* target, float x, float y, float z, float t, Callback onFinished = {});
    static void SetTweenPos(engine::Component* target, float x, float y, float z, float t);
    static std::shared_ptr<engine::Tweener> SetTweenPosX(engine::SceneObject* target, float x, float duration,
                                                         Callback onFinished = {});
    // The shortest way to the Euler angles (degrees).
    static std::shared_ptr<engine::Tweener> SetTweenRotation(engine::SceneObject* target, float x, float y, float z,
                                                             float t, Callback onFinished = {});
    static void SetTweenRotation(engine::Component* target, float x, float y, float z, float t, Callback onFinished = {});
    static void SetTweenWorldPos(engine::SceneObject* target, float x, float y, float z, float t, Callback onFinished = {});
    static void SetTweenWorldPos(engine::Component* target, float x, float y, float z, float t);
    // The alpha of the object's canvas group, with the tweens' default ease; nothing (and no
    // callback) when the object has no canvas group.
    static void SetTweenFade(engine::SceneObject* target, float endValue, float time, Callback callback = {});
    // Pauses every tween running on the object.
    static void PauseTweenAnimation(engine::SceneObject* target);

    // ---- images ---------------------------------------------------------------------------------
    // "#" and 3, 4, 6 or 8 hex digits, or a colour name; false (nothing changed) otherwise.
    static bool ParseHtmlColor(std::string_view text, engine::Color& color);
    static void SetImageColor(engine::Image* image, const std::string& colorText);
    // Gives the image's sprite back to the asset loader (one reference).
    static void Release(engine::Image* image);

    // ---- kinds ----------------------------------------------------------------------------------
    // The full kind name a script's kind name stands for (the name itself when no registered kind
    // matches).
    static std::string ResolveKind(std::string_view kind);
    static bool IsOfKind(const engine::Component& component, const std::string& resolvedKind);
    // The components of a resolved kind on the object and below, hierarchy order.
    static std::vector<engine::Component*> ComponentsInChildren(engine::SceneObject* target,
                                                                const std::string& resolvedKind, bool includeInactive);
};

}  // namespace Marrowby
