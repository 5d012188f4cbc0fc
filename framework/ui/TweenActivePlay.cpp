/*
 * Gathers the tween animations of an object's tree in Awake and restarts them in OnEnable; ones
 * added after Awake are not picked up, and handles that no longer resolve are skipped.
 */
#include "framework/ui/TweenActivePlay.h"

#include "engine/core/SceneObject.h"

namespace Marrowby {

namespace {
void Collect(engine::SceneObject& o, std::vector<engine::Handle<engine::TweenAnimation>>& out) {
    for (auto* a : o.GetComponents<engine::TweenAnimation>()) out.emplace_back(a);
    o.ForEachChild([&](engine::SceneObject& child) { Collect(child, out); });
}
}  // namespace

void TweenActivePlay::Awake() {
    anims.clear();
    if (auto* o = GetSceneObject()) Collect(*o, anims);
}

void TweenActivePlay::OnEnable() {
    for (auto& h : anims)
        if (auto* a = h.Get()) a->RestartTweens();
}

}  // namespace Marrowby
