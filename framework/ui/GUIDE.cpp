/*
 * Tracks the live guide panels in one static list and resolves names and paths against it. Awake
 * appends and OnDestroy erases, so a scan starts at the oldest panel and the first match decides.
 * Each scan goes through Existing, because a handle can stay listed while its object is going
 * away.
 */
#include "framework/ui/GUIDE.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Marrowby {

std::vector<engine::Handle<GUIDE>> GUIDE::roots;
engine::Handle<engine::SceneObject> GUIDE::rootTmp;

namespace {
// An entry whose object the engine destroyed (or is destroying) without its removal running.
engine::SceneObject* Existing(const engine::Handle<GUIDE>& h) {
    GUIDE* g = h.Get();
    if (!g || g->IsDestroyPending()) return nullptr;
    engine::SceneObject* o = g->GetSceneObject();
    return o && !o->IsDestroyPending() ? o : nullptr;
}
}  // namespace

void GUIDE::Awake() {
    // The flag limits the reset hook to the first Awake; otherwise each panel would add one more
    // hook clearing the same list.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::Engine::AddResetHook([] {
            roots.clear();
            rootTmp.Reset();
        });
    }
    roots.emplace_back(this);
}

void GUIDE::OnDestroy() {
    // Dead handles go out together with this one, so entries of panels whose OnDestroy never ran
    // do not pile up.
    std::erase_if(roots, [this](const engine::Handle<GUIDE>& h) { return !h || h.Get() == this; });
}

void GUIDE::Log() {
    for (const auto& h : roots)
        if (engine::SceneObject* o = Existing(h)) engine::Log::Info("guide module ---> " + o->GetName());
}

engine::SceneObject* GUIDE::GetTrans(const std::string& fullPath) {
    for (const auto& h : roots) {
        engine::SceneObject* o = Existing(h);
        if (!o) continue;
        const std::string& name = o->GetName();
        if (fullPath.size() < name.size() || fullPath.compare(0, name.size(), name) != 0) continue;
        if (fullPath.size() == name.size()) return o;
        // Only a whole name: "Main" is not the head of "MainPanel/Bottom".
        if (fullPath[name.size()] != '/') continue;
        // For "MainPanel/Bottom" the name takes 9 characters and the slash one, so Find gets
        // "Bottom". Its result is final: later roots of the same name are not tried, even on null.
        return o->Find(std::string_view(fullPath).substr(name.size() + 1));
    }
    return nullptr;
}

engine::SceneObject* GUIDE::Search(const std::string& head, const std::string& path, int32_t index) {
    for (const auto& h : roots) {
        engine::SceneObject* o = Existing(h);
        if (!o || !o->ActiveInHierarchy() || o->GetName() != head) continue;
        if (!path.empty()) return o->Find(path);
        if (index < 0) return o;
        // Negative values have returned above, so the cast cannot wrap; with 3 children, index 2
        // is the last that gives one.
        return static_cast<size_t>(index) < o->ChildCount() ? o->GetChild(static_cast<size_t>(index)) : nullptr;
    }
    return nullptr;
}

engine::Button* GUIDE::CopyButton(engine::SceneObject* originalGO) {
    auto* original = originalGO ? originalGO->GetComponent<engine::Button>() : nullptr;
    if (!original) {
        engine::Log::Error("GUIDE.CopyButton: no button to copy");
        return nullptr;
    }
    engine::SceneObject* copy = originalGO->Clone(originalGO->GetParent());
    copy->localPosition = {1, 1, 1};
    auto* button = copy->GetComponent<engine::Button>();
    if (button) button->onClick = original->onClick;
    return button;
}

}  // namespace Marrowby
