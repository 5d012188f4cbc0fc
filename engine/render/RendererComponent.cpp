#include "engine/render/RendererComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::string RendererComponent::GetSortingLayerName() const {
    std::string name = SortingLayers::IDToName(sortingLayerID_);
    return name.empty() ? SortingLayers::IDToName(SortingLayers::DEFAULT_ID) : name;
}

void RendererComponent::SetSortingLayerName(const std::string& name) { sortingLayerID_ = SortingLayers::NameToID(name); }

void RendererComponent::SetSharedMaterial(Material* material) { sharedMaterial_ = material; }

// The own copy is reused only while it is still the shared material. After SetSharedMaterial picks
// another, the next call copies that one and destroys the old copy.
Material* RendererComponent::GetMaterial() {
    Material* own = ownMaterial_.Get();
    if (own && sharedMaterial_.Get() == own) return own;
    own = Material::CreateCopy(*DrawMaterial());
    own->SetName(DrawMaterial()->GetName() + " (Instance)");
    if (Material* old = ownMaterial_.Get()) Destroy(old);
    ownMaterial_ = own;
    sharedMaterial_ = own;
    return own;
}

Material* RendererComponent::DrawMaterial() const {
    Material* m = sharedMaterial_.Get();
    return m ? m : Material::DefaultUI();
}

Vector3 RendererComponent::SortingPoint() const {
    SceneObject* o = GetSceneObject();
    return o ? o->GetPosition() : Vector3::Zero();
}

void RendererComponent::OnDestroy() {
    if (Material* own = ownMaterial_.Get()) Destroy(own);
}

// ownMaterial_ is left out on purpose: the copy must not destroy a material it did not make, and
// its first GetMaterial call creates its own.
void RendererComponent::CopyRendererState(RendererComponent& to) const {
    to.sortingLayerID_ = sortingLayerID_;
    to.sortingOrder_ = sortingOrder_;
    to.sharedMaterial_ = sharedMaterial_;
    to.properties_ = properties_;
}

void AppendRenderers(const Camera& camera, int32_t cullingMask, DrawList& list) {
    struct Entry {
        const RendererComponent* renderer;
        int layerValue;
        int order;
        float distance;
        size_t seen;  // hierarchy order, for ties
    };
    struct Walk {
        const Camera& camera;
        int32_t cullingMask;
        Vector3 forward;
        std::vector<Entry>& entries;
    };
    // Kept from call to call (main thread only): drawing a frame allocates no list of its own.
    static std::vector<Entry> entries;
    entries.clear();
    // The walk's state behind one pointer, so the callback fits in std::function without a heap copy.
    Walk walk{camera, cullingMask, camera.rotation * Vector3{0, 0, 1}, entries};
    Scenes().ForEachObject(false, [w = &walk](SceneObject& o) {
        if (!o.ActiveInHierarchy() || !LayerMask::Contains(w->cullingMask, o.GetLayer())) return;
        for (auto& c : o.Components()) {
            auto* r = dynamic_cast<const RendererComponent*>(c.get());
            if (!r || r->IsDestroyPending() || !r->IsActiveAndEnabled()) continue;
            Vector3 d = r->SortingPoint() - w->camera.position;
            float distance = d.x * w->forward.x + d.y * w->forward.y + d.z * w->forward.z;
            // A position a script broke (NaN) must not break the ordering of the sort.
            if (std::isnan(distance)) distance = 0;
            w->entries.push_back({r, SortingLayers::GetLayerValueFromID(r->GetSortingLayerID()), r->GetSortingOrder(),
                                  distance, w->entries.size()});
        }
    });
    // Renderers that tie on everything keep hierarchy order (std::sort with that as the last
    // key: a stable sort would take a buffer from the heap each frame).
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.seen < b.seen;
    });
    for (auto& e : entries) e.renderer->AddToDrawList(camera, list);
}

}  // namespace engine
