/*
 * Moves, sizes, re-parents, searches, recolours and tweens scene objects through calls that pass
 * plain numbers and strings. Overloads that take a component reduce it to its scene object with
 * ObjectOf and hand over to the object overload, where the null check or the engine call sits.
 * Placement and layout calls pass their values through the two shared scratch vectors. Component
 * searches first turn the kind name into a full one with ResolveKind and then test candidates with
 * IsOfKind, so callers of ComponentsInChildren must resolve the name beforehand. Tween calls clean
 * the time with Duration, start an engine tween and let Finish set its ease and callback.
 */
#include "framework/scene/ExtentionTransform.h"

#include <cctype>
#include <cmath>
#include <deque>

#include "engine/anim/Timer.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/ResourceManager.h"

namespace Marrowby {

using engine::Component;
using engine::SceneObject;
using engine::Vector3;

// One pair for the whole program, so a call nested inside another overwrites the outer one's
// values. Methods here fill a vector before reading it; keep to that, and to one thread, when
// adding more.
engine::Vector3 ExtentionTransform::tempV3;
engine::Vector2 ExtentionTransform::tempV2;

namespace {

// Turns a null component into a null object, so the component overloads need no check of their own
// and leave that case to the object overloads.
SceneObject* ObjectOf(Component* c) { return c ? c->GetSceneObject() : nullptr; }

// The vector comes by value, so the outputs may even refer to the fields of the vector it was
// copied from.
void Out3(Vector3 v, float& x, float& y, float& z) {
    x = v.x;
    y = v.y;
    z = v.z;
}

// Plain tween durations: a negative or non-finite one jumps to the end at the next update.
float Duration(float t) { return std::isfinite(t) && t > 0 ? t : 0; }

// Last step of the tween shortcuts. With linear false the ease is left untouched, and an empty
// callback is not attached. It dereferences the tween, so it needs a non-null one, and it returns
// the same pointer for callers that pass the tween on.
template <class T>
std::shared_ptr<T> Finish(std::shared_ptr<T> tween, ExtentionTransform::Callback onFinished, bool linear = true) {
    if (linear) tween->SetEase(engine::Ease::Linear);
    if (onFinished) tween->OnComplete(std::move(onFinished));
    return tween;
}

}  // namespace

// ---- placement ----------------------------------------------------------------------------------

void ExtentionTransform::SetPosition(SceneObject* t, float x, float y, float z) {
    tempV3 = {x, y, z};
    if (t) t->SetPosition(tempV3);
}
void ExtentionTransform::SetPosition(Component* t, float x, float y, float z) { SetPosition(ObjectOf(t), x, y, z); }
void ExtentionTransform::GetPosition(SceneObject* t, float& x, float& y, float& z) {
    tempV3 = t ? t->GetPosition() : Vector3{};
    Out3(tempV3, x, y, z);
}
void ExtentionTransform::GetPosition(Component* t, float& x, float& y, float& z) { GetPosition(ObjectOf(t), x, y, z); }

void ExtentionTransform::SetLocalPosition(SceneObject* t, float x, float y, float z) {
    tempV3 = {x, y, z};
    if (t) t->localPosition = tempV3;
}
void ExtentionTransform::SetLocalPosition(Component* t, float x, float y, float z) {
    SetLocalPosition(ObjectOf(t), x, y, z);
}
void ExtentionTransform::GetLocalPosition(SceneObject* t, float& x, float& y, float& z) {
    tempV3 = t ? t->localPosition : Vector3{};
    Out3(tempV3, x, y, z);
}
void ExtentionTransform::GetLocalPosition(Component* t, float& x, float& y, float& z) {
    GetLocalPosition(ObjectOf(t), x, y, z);
}

void ExtentionTransform::SetLocalScale(SceneObject* t, float x, float y, float z) {
    tempV3 = {x, y, z};
    if (t) t->localScale = tempV3;
}
void ExtentionTransform::SetLocalScale(Component* t, float x, float y, float z) { SetLocalScale(ObjectOf(t), x, y, z); }
void ExtentionTransform::GetLocalScale(SceneObject* t, float& x, float& y, float& z) {
    tempV3 = t ? t->localScale : Vector3{};
    Out3(tempV3, x, y, z);
}
void ExtentionTransform::GetLocalScale(Component* t, float& x, float& y, float& z) { GetLocalScale(ObjectOf(t), x, y, z); }

void ExtentionTransform::SetLocalEulerAngles(SceneObject* t, float x, float y, float z) {
    tempV3 = {x, y, z};
    if (t) t->SetLocalEulerAngles(tempV3);
}
void ExtentionTransform::SetLocalEulerAngles(Component* t, float x, float y, float z) {
    SetLocalEulerAngles(ObjectOf(t), x, y, z);
}

// ---- layout -------------------------------------------------------------------------------------

engine::RectTransform* ExtentionTransform::RectOf(Component* t) {
    // A rect transform is itself a component, so it is returned directly without a search on its
    // object. The cast of a null pointer gives null, which then passes through ObjectOf to the
    // other overload and comes back as null.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) return rt;
    return RectOf(ObjectOf(t));
}
engine::RectTransform* ExtentionTransform::RectOf(SceneObject* t) {
    return t ? t->GetComponent<engine::RectTransform>() : nullptr;
}

void ExtentionTransform::SetAnchorPosition(engine::RectTransform* t, float x, float y) {
    tempV2 = {x, y};
    if (t) t->SetAnchoredPosition(tempV2);
}
void ExtentionTransform::GetAnchorPosition(engine::RectTransform* t, float& x, float& y) {
    tempV2 = t ? t->GetAnchoredPosition() : engine::Vector2{};
    x = tempV2.x;
    y = tempV2.y;
}
void ExtentionTransform::SetSize(engine::RectTransform* t, float width, float height) {
    tempV2 = {width, height};
    if (t) t->SetSizeDelta(tempV2);
}
void ExtentionTransform::GetSize(engine::RectTransform* t, float& width, float& height) {
    tempV2 = t ? t->GetSizeDelta() : engine::Vector2{};
    width = tempV2.x;
    height = tempV2.y;
}
void ExtentionTransform::SetSizeByAxis(engine::RectTransform* t, int axis, float value) {
    // An unknown axis leaves before the size is read, because the choice below treats whatever is
    // not 1 as the height.
    if (!t || (axis != 1 && axis != 2)) return;
    // Reads both values first, since the engine call sets them together. With a size of (100, 40),
    // axis 2 and value 60, the scratch vector becomes (100, 60).
    tempV2 = t->GetSizeDelta();
    (axis == 1 ? tempV2.x : tempV2.y) = value;
    t->SetSizeDelta(tempV2);
}
void ExtentionTransform::SetPivot(engine::RectTransform* t, float x, float y) {
    tempV2 = {x, y};
    if (t) t->SetPivot(tempV2);
}
bool ExtentionTransform::InCenter(engine::RectTransform* t) {
    if (!t) return false;
    auto c = t->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    // Compares two opposite corners with zero, which bounds the rectangle while its sides run
    // along the world axes. Corners (-50, -20) and (50, 20) give true; (0, -20) and (50, 20) give
    // false, as an edge on the origin does not count.
    return c[0].x < 0 && 0 < c[2].x && c[0].y < 0 && 0 < c[2].y;
}

// ---- hierarchy ----------------------------------------------------------------------------------

void ExtentionTransform::SetParent(SceneObject* child, SceneObject* parent) {
    if (child) child->SetParent(parent, true);
}
void ExtentionTransform::SetParent(Component* child, Component* parent) { SetParent(ObjectOf(child), ObjectOf(parent)); }
void ExtentionTransform::SetActive(Component* t, bool flag) {
    if (SceneObject* o = ObjectOf(t)) o->SetActive(flag);
}
bool ExtentionTransform::IsActive(SceneObject* t) { return t && t->ActiveSelf(); }
bool ExtentionTransform::IsActive(Component* t) { return IsActive(ObjectOf(t)); }

// A name registered as it stands wins at once. Otherwise "Image" is compared with the text after
// the last dot of each registered name, so "engine.Image" fits. Names without a dot are skipped,
// as an exact match was already ruled out.
std::string ExtentionTransform::ResolveKind(std::string_view kind) {
    auto& registry = engine::ComponentRegistry::Get();
    if (registry.HasKind(kind)) return std::string(kind);
    std::string engineMatch;
    for (const std::string& name : registry.KindNames()) {
        auto dot = name.rfind('.');
        if (dot == std::string::npos || std::string_view(name).substr(dot + 1) != kind) continue;
        if (name.rfind("engine.", 0) != 0) return name;  // this system's own kind first
        // Only remembered, because a later entry outside the engine namespace still takes
        // precedence. The first engine match is kept if there are several.
        if (engineMatch.empty()) engineMatch = name;
    }
    // An unmatched name goes back unchanged, so that IsOfKind can still compare it with the type
    // names of unregistered components.
    return engineMatch.empty() ? std::string(kind) : engineMatch;
}

// Expects a name that went through ResolveKind: a short name of a registered kind would miss the
// registry test and its derived classes. A component waiting for destruction matches nothing,
// which keeps it out of the searches built on this.
bool ExtentionTransform::IsOfKind(const Component& c, const std::string& resolvedKind) {
    if (c.IsDestroyPending()) return false;
    auto& registry = engine::ComponentRegistry::Get();
    // A kind takes in the classes derived from its own ("engine.Text" an emoji text).
    if (registry.HasKind(resolvedKind)) return registry.IsKind(c, resolvedKind);
    // Reached only for kinds the registry does not know, so derived classes are not considered
    // here. A type name "Foo.Bar" matches both "Foo.Bar" and "Bar".
    std::string name = c.TypeName();
    if (name == resolvedKind) return true;
    // A kind nothing registered: the last part of the name may match.
    auto dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot + 1, std::string::npos, resolvedKind) == 0;
}

// Returns the first match in the object's component order, so with several of one kind the earlier
// one is found.
static Component* KindOn(SceneObject* o, const std::string& resolved) {
    if (!o) return nullptr;
    for (auto& c : o->Components())
        if (ExtentionTransform::IsOfKind(*c, resolved)) return c.get();
    return nullptr;
}

Component* ExtentionTransform::GetComponent(SceneObject* t, const std::string& kind, const std::string& path) {
    if (!t) return nullptr;
    // The path lookup may find nothing; KindOn accepts the null object and answers null.
    SceneObject* at = path.empty() ? t : t->Find(path);
    return KindOn(at, ResolveKind(kind));
}
Component* ExtentionTransform::GetComponent(Component* t, const std::string& kind, const std::string& path) {
    return GetComponent(ObjectOf(t), kind, path);
}

// Walks the tree with an explicit stack instead of recursion. Without includeInactive, starting on
// an inactive object gives an empty list, as its whole branch is skipped.
std::vector<Component*> ExtentionTransform::ComponentsInChildren(SceneObject* t, const std::string& resolvedKind,
                                                                 bool includeInactive) {
    std::vector<Component*> out;
    if (!t) return out;
    std::vector<SceneObject*> stack{t};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->ActiveInHierarchy()) continue;  // nor anything below it
        for (auto& c : o->Components())
            if (IsOfKind(*c, resolvedKind)) out.push_back(c.get());
        // Pushed last to first because the stack hands them out in reverse. For children B and C,
        // C goes in before B, so B and everything below it are visited before C. The countdown
        // tests before it decrements, so zero children end the loop without the unsigned index
        // being used.
        for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->GetChild(i));
    }
    return out;
}

std::optional<std::vector<Component*>> ExtentionTransform::GetComponentsInChildrenWithTag(SceneObject* t,
                                                                                          const std::string& kind,
                                                                                          bool includeInactive,
                                                                                          const std::string& tag) {
    std::vector<Component*> out;
    for (Component* c : ComponentsInChildren(t, ResolveKind(kind), includeInactive))
        if (c->GetSceneObject()->CompareTag(tag)) out.push_back(c);
    if (out.empty()) return std::nullopt;
    return out;
}

void ExtentionTransform::SetLayer(SceneObject* t, int layer) {
    // Checked once before the walk, so a bad layer cannot leave the tree partly changed.
    if (!t || layer < 0 || layer >= engine::LAYER_COUNT) return;
    std::deque<SceneObject*> queue{t};
    while (!queue.empty()) {
        SceneObject* o = queue.front();
        queue.pop_front();
        o->SetLayer(layer);
        for (size_t i = 0; i < o->ChildCount(); ++i) queue.push_back(o->GetChild(i));
    }
}

void ExtentionTransform::SetAsParentLayer(SceneObject* t) {
    // Goes through SetLayer, so the descendants take the parent's layer too, not just this object.
    if (t && t->GetParent()) SetLayer(t, t->GetParent()->GetLayer());
}

// Additions accumulate: an order of 3 becomes 13 after adding 10 and 23 after adding it again. An
// inactive object is skipped with everything below it, the starting object included, so an
// opposite call undoes the change only if the same objects are active then. Visiting order does
// not matter, hence the plain child loop.
void ExtentionTransform::AddSortOrder(SceneObject* t, int addValue) {
    if (!t) return;
    std::vector<SceneObject*> stack{t};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy()) continue;
        for (auto* r : o->GetComponents<engine::RendererComponent>())
            if (!r->IsDestroyPending()) r->SetSortingOrder(r->GetSortingOrder() + addValue);
        for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->GetChild(i));
    }
}

void ExtentionTransform::DestoryAfter(SceneObject* t, float seconds) {
    if (!t) return;
    // Written as a negated comparison so that NaN, which fails every comparison, also lands here.
    // Infinity is caught by the second test, so neither reaches the timer.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        engine::Destroy(t);
        return;
    }
    // The timer holds a handle rather than the raw pointer, because the object may be destroyed by
    // other means before the time is up; the callback then finds null and does nothing.
    engine::Handle<SceneObject> h(t);
    engine::TimerService::Register(
        seconds, [h] {
            if (SceneObject* o = h.Get()) engine::Destroy(o);
        },
        {}, false, false, t);
}

// ---- tweens -------------------------------------------------------------------------------------

void ExtentionTransform::SetTweenScale(SceneObject* t, float x, float y, float z, float time, Callback onFinished) {
    Finish(engine::TweenScale(t, {x, y, z}, Duration(time)), std::move(onFinished));
}
void ExtentionTransform::SetTweenScale(Component* t, float x, float y, float z, float time, Callback onFinished) {
    SetTweenScale(ObjectOf(t), x, y, z, time, std::move(onFinished));
}
void ExtentionTransform::SetTweenPos(SceneObject* t, float x, float y, float z, float time, Callback onFinished) {
    Finish(engine::TweenLocalMove(t, {x, y, z}, Duration(time)), std::move(onFinished));
}
void ExtentionTransform::SetTweenPos(Component* t, float x, float y, float z, float time) {
    // Leaves the callback at its empty default, so Finish attaches none.
    SetTweenPos(ObjectOf(t), x, y, z, time);
}
std::shared_ptr<engine::Tweener> ExtentionTransform::SetTweenPosX(SceneObject* t, float x, float duration,
                                                                  Callback onFinished) {
    return Finish(engine::TweenLocalMoveX(t, x, Duration(duration)), std::move(onFinished));
}
std::shared_ptr<engine::Tweener> ExtentionTransform::SetTweenRotation(SceneObject* t, float x, float y, float z,
                                                                      float time, Callback onFinished) {
    return Finish(engine::TweenLocalRotate(t, {x, y, z}, Duration(time), engine::RotateMode::Fast), std::move(onFinished));
}
void ExtentionTransform::SetTweenRotation(Component* t, float x, float y, float z, float time, Callback onFinished) {
    SetTweenRotation(ObjectOf(t), x, y, z, time, std::move(onFinished));
}
void ExtentionTransform::SetTweenWorldPos(SceneObject* t, float x, float y, float z, float time, Callback onFinished) {
    Finish(engine::TweenMove(t, {x, y, z}, Duration(time)), std::move(onFinished));
}
void ExtentionTransform::SetTweenWorldPos(Component* t, float x, float y, float z, float time) {
    SetTweenWorldPos(ObjectOf(t), x, y, z, time);
}
void ExtentionTransform::SetTweenFade(SceneObject* t, float endValue, float time, Callback callback) {
    // The group is looked up before a tween is made, so an object without one leaves with no tween
    // to finish.
    auto* group = t ? t->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) return;
    // The false keeps Finish from setting the linear ease used by the other shortcuts.
    Finish(engine::TweenFade(group, endValue, Duration(time)), std::move(callback), false);
}
void ExtentionTransform::PauseTweenAnimation(SceneObject* t) {
    if (t) engine::TweenManager::Pause(t);
}

// ---- images -------------------------------------------------------------------------------------

bool ExtentionTransform::ParseHtmlColor(std::string_view text, engine::Color& color) {
    // Gives 0 to 15 for a digit in either case and -1 for other characters, which the caller uses
    // to reject the text.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // The leading "#" alone selects the hex form. Digits without it are looked up as a colour name
    // and fail.
    if (!text.empty() && text[0] == '#') {
        std::string_view d = text.substr(1);
        // Limits the length before the digits are stored, which also keeps them within the eight
        // entries of the array.
        if (d.size() != 3 && d.size() != 4 && d.size() != 6 && d.size() != 8) return false;
        int v[8];
        for (size_t i = 0; i < d.size(); ++i)
            if ((v[i] = hex(d[i])) < 0) return false;
        // Alpha starts at 1 and stays there for 3 or 6 digits, which fill only three channels.
        float ch[4] = {1, 1, 1, 1};
        bool shortForm = d.size() <= 4;
        size_t channels = shortForm ? d.size() : d.size() / 2;
        for (size_t i = 0; i < channels; ++i) {
            // A short digit stands for itself doubled, and 17 times the digit does that: "f" gives
            // 15 * 17 = 255 and "8" gives 136, the same as "88". In the long form "80" gives 8 *
            // 16 + 0 = 128, or about 0.502 after the division.
            int byte = shortForm ? v[i] * 17 : v[2 * i] * 16 + v[2 * i + 1];
            ch[i] = static_cast<float>(byte) / 255.0f;
        }
        color = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    struct Named {
        const char* name;
        engine::Color color;
    };
    // Names must be entered in lower case, because the text is lowered before the comparison.
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},       {"aqua", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},         {"darkblue", {0, 0, 0.545f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},      {"magenta", {1, 0, 1, 1}},    {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},   {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},  {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"maroon", {0.502f, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},   {"olive", {0.502f, 0.502f, 0, 1}}, {"navy", {0, 0, 0.502f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
    };
    // Works on a lowered copy, so "Red" matches "red". Blanks are not trimmed, so " red" does not.
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : names)
        if (lower == n.name) {
            color = n.color;
            return true;
        }
    return false;
}

void ExtentionTransform::SetImageColor(engine::Image* image, const std::string& colorText) {
    engine::Color c;
    // Text that does not parse leaves the image's colour as it was; the local colour is used only
    // after a successful parse.
    if (image && ParseHtmlColor(colorText, c)) image->SetColor(c);
}

void ExtentionTransform::Release(engine::Image* image) {
    if (image && image->GetSprite()) ResourceManager::Unload(image->GetSprite());
}

}  // namespace Marrowby
