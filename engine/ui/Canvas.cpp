#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderPasses.h"

namespace engine {

// One object of a canvas's flattened tree, with what the last Meshes step saw of it.
struct Canvas::Node {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    CanvasGroup* group = nullptr;
    // Index of the parent in nodes_, -1 for the canvas's own object. Parents stand before their
    // children, so one forward walk finds the parent's matrix, alpha and flags already up to date.
    int parent = -1;
    size_t end = 0;  // one past the last node of its subtree

    // True until UpdateMeshes has handled the node once; while set, the rectangle, matrix and mesh
    // are worked out whatever the cached values below say.
    bool fresh = true;
    bool moved = false;  // this step
    // The object's local transform as last seen. Transforms are plain fields that can be written
    // without notice, so movement is found by comparing against these copies.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Rect r;
    Matrix4x4 toCanvas;
    // This and the two flags below are the CanvasGroup settings combined from the top of the tree
    // down to this node, not the node's own group alone.
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool showMask = true;
    // Which graphic the mesh came from and its dirty count at that time; a difference in either
    // means the graphic must be rebuilt.
    Graphic* seenGraphic = nullptr;
    uint64_t seenDirty = 0;
    Mesh mesh;  // the graphic's mesh in canvas space, group alpha applied
};

struct CanvasSystem {
    std::vector<Canvas*> canvases;
    int rebatches = 0;

    static CanvasSystem& Get() {
        static CanvasSystem system;
        return system;
    }

    // Places root canvases only, since nested ones draw in their root's space. The loop goes by
    // index because enabling a canvas appends to the list, which would invalidate iterators.
    void LayoutStep() {
        for (size_t i = 0; i < canvases.size(); ++i) {
            Canvas* c = canvases[i];
            if (!c->IsRootCanvas()) continue;
            int w = Screen::Width(), h = Screen::Height();
            // A canvas filling a camera's view is measured in that camera's pixels, which differ
            // from the screen's when the camera covers only part of it.
            if (CameraComponent* cam = c->EffectiveCamera(); cam && c->EffectiveRenderMode() == RenderMode::ScreenSpaceCamera) {
                w = cam->PixelWidth();
                h = cam->PixelHeight();
            }
            c->PlaceRoot(w, h);
        }
    }

    void MeshStep() {
        rebatches = 0;
        // Which canvases draw on their own decides which objects each canvas walks.
        for (Canvas* c : canvases)
            if (c->overrideSorting != c->seenOverride_) {
                c->seenOverride_ = c->overrideSorting;
                Canvas::MarkAllCanvases();
            }
        for (size_t i = 0; i < canvases.size(); ++i)
            if (canvases[i]->IsSortedOnItsOwn()) canvases[i]->UpdateMeshes();
    }
};

namespace {

// Goes from the object up to its root, putting each ancestor's matrix on the left: for A > B > C
// the result is TRS(A) * TRS(B) * TRS(C).
Matrix4x4 LocalToWorld(const SceneObject* o) {
    Matrix4x4 m;
    for (; o; o = o->GetParent()) m = Matrix4x4::TRS(o->localPosition, o->localRotation, o->localScale) * m;
    return m;
}

bool SameTransform(const Vector3& p, const Quaternion& q, const Vector3& s, const SceneObject& o) {
    return p == o.localPosition && q == o.localRotation && s == o.localScale;
}

// The canvases sorted on their own, in drawing order among themselves: by sortingOrder, then
// by where they are in the hierarchy (the path of sibling indices from the top). The drawing
// and the touch raycaster both take their order from here. The paths go into buffers kept
// between calls (nothing here calls out), so sorting makes no heap allocation once they grew.
void OwnSortedCanvases(std::vector<Canvas*>& out) {
    static auto& paths = *new std::vector<int>();                          // all paths, one after another
    static auto& keys = *new std::vector<std::pair<size_t, size_t>>();    // per canvas: first, length
    static auto& order = *new std::vector<size_t>();
    out.clear();
    for (Canvas* c : Canvas::AllCanvases())
        if (c->IsSortedOnItsOwn()) out.push_back(c);
    paths.clear();
    keys.clear();
    order.clear();
    for (size_t i = 0; i < out.size(); ++i) {
        size_t first = paths.size();
        for (const SceneObject* o = out[i]->GetSceneObject(); o; o = o->GetParent()) paths.push_back(o->GetSiblingIndex());
        std::reverse(paths.begin() + static_cast<std::ptrdiff_t>(first), paths.end());
        keys.emplace_back(first, paths.size() - first);
        order.push_back(i);
    }
    // Ties (the same place: canvases on one object) keep the order they were enabled in; a
    // stable sort would take a buffer from the heap.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (out[a]->sortingOrder != out[b]->sortingOrder) return out[a]->sortingOrder < out[b]->sortingOrder;
        auto pa = paths.begin() + static_cast<std::ptrdiff_t>(keys[a].first);
        auto pb = paths.begin() + static_cast<std::ptrdiff_t>(keys[b].first);
        auto ea = pa + static_cast<std::ptrdiff_t>(keys[a].second), eb = pb + static_cast<std::ptrdiff_t>(keys[b].second);
        if (std::lexicographical_compare(pa, ea, pb, eb)) return true;
        if (std::lexicographical_compare(pb, eb, pa, ea)) return false;
        return a < b;
    });
    static auto& sorted = *new std::vector<Canvas*>();
    sorted.clear();
    for (size_t i : order) sorted.push_back(out[i]);
    out.assign(sorted.begin(), sorted.end());
}

// The canvases sorted on their own that `cam` draws after its own pass, in drawing order: the
// world-space ones it sees, then the screen-space ones placed in front of it.
template <class Fn>
void ForEachCanvasOfCamera(CameraComponent* cam, const std::vector<Canvas*>& own, Fn fn) {
    for (Canvas* c : own)
        if (c->EffectiveRenderMode() == RenderMode::WorldSpace && cam->Sees(*c->GetSceneObject())) fn(c);
    for (Canvas* c : own)
        if (c->EffectiveRenderMode() == RenderMode::ScreenSpaceCamera && c->EffectiveCamera() == cam) fn(c);
}

std::vector<CameraComponent*> CamerasByDepth() {
    std::vector<CameraComponent*> cameras = CameraComponent::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    return cameras;
}

// Rectangles that do not meet give a size of zero, never a negative one: {0,0,100,100} with
// {150,0,50,50} has x0 = 150 and x1 = 100, so the width becomes 0 and the scissor lets nothing
// through.
PixelRect Intersect(PixelRect a, PixelRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

Canvas::Canvas() = default;
// Also here, not only in OnDisable: an engine torn down may delete objects without their events.
Canvas::~Canvas() {
    auto& list = CanvasSystem::Get().canvases;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (SceneObject* o = GetSceneObject(); o && o->GetSubtreeWatcher() == this) o->SetSubtreeWatcher(nullptr);
}

bool Canvas::IsRootCanvas() const { return EnclosingCanvas() == nullptr; }

// Enabled canvases are their objects' subtree watchers, so the nearest one above is a cached
// look-up, not a walk.
Canvas* Canvas::EnclosingCanvas() const {
    SceneObject* o = GetSceneObject();
    SceneObject* parent = o ? o->GetParent() : nullptr;
    return parent ? dynamic_cast<Canvas*>(parent->NearestSubtreeWatcher()) : nullptr;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    while (Canvas* up = root->EnclosingCanvas()) root = up;
    return root;
}

void Canvas::SubtreeChanged(SceneObject& where) {
    shapeDirty_ = true;
    // A nested canvas that does not sort on its own is drawn as part of the one above it.
    if (!overrideSorting)
        if (Canvas* up = EnclosingCanvas()) up->SubtreeChanged(where);
}

void Canvas::NoteRectChange(const SceneObject* object) {
    if (!object) return;
    if (auto* c = dynamic_cast<Canvas*>(object->NearestSubtreeWatcher())) ++c->RootCanvas()->rectStamp_;
}

void Canvas::MarkAllCanvases() {
    for (Canvas* c : CanvasSystem::Get().canvases) {
        c->shapeDirty_ = true;
        ++c->rectStamp_;
    }
}

bool Canvas::IsSortedOnItsOwn() const { return overrideSorting || IsRootCanvas(); }

// The root's mode applies to everything inside it. Falling back to overlay when the camera is gone
// also guarantees that a result of ScreenSpaceCamera comes with a worldCamera, which PlaceRootNow
// relies on when it uses the pointer unchecked.
RenderMode Canvas::EffectiveRenderMode() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

// Null for overlay canvases, and possibly null in world space when neither the root nor the scene
// supplies a camera, so callers test the result.
CameraComponent* Canvas::EffectiveCamera() const {
    const Canvas* root = RootCanvas();
    switch (EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.Get();
        case RenderMode::WorldSpace:
            return root->worldCamera ? root->worldCamera.Get() : CameraComponent::Main();
    }
    return nullptr;
}

float Canvas::ScaleFactor() const { return RootCanvas()->scaleFactor_; }

Matrix4x4 Canvas::CanvasToWorld() const {
    const Canvas* root = RootCanvas();
    if (root->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) {
        // Screen pixels: the canvas rectangle's corner at the screen's.
        float f = root->scaleFactor_;
        // With a rectangle from x = -400 to 400 and a factor of 2 the offset is 800, so -400 lands
        // on pixel 0 and 400 on pixel 1600. The root object's own transform is not consulted in
        // this mode.
        return Matrix4x4::TRS({-root->rootRect_.x * f, -root->rootRect_.y * f, 0}, {}, {f, f, f});
    }
    return LocalToWorld(root->GetSceneObject());
}

Vector2 Canvas::CanvasToScreen(Vector3 p) const {
    Vector3 world = CanvasToWorld().MultiplyPoint(p);
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return {world.x, world.y};
    CameraComponent* cam = EffectiveCamera();
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

const std::vector<Canvas*>& Canvas::AllCanvases() { return CanvasSystem::Get().canvases; }

void Canvas::OnEnable() {
    auto& sys = CanvasSystem::Get();
    sys.canvases.push_back(this);
    forceRebatch_ = true;
    SceneObject* o = GetSceneObject();
    if (o && !o->GetSubtreeWatcher()) o->SetSubtreeWatcher(this);
    // Objects that belonged to the canvas above now belong to this one.
    MarkAllCanvases();
    if (o && !o->GetComponent<RectTransform>()) o->AddComponent<RectTransform>();
}

void Canvas::OnDisable() {
    auto& list = CanvasSystem::Get().canvases;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (SceneObject* o = GetSceneObject(); o && o->GetSubtreeWatcher() == this) o->SetSubtreeWatcher(nullptr);
    MarkAllCanvases();
    nodes_.clear();
    drawn_.clear();
    list_.Clear();
}

// Runs the same two steps as a frame, in the same order: meshes depend on the root rectangles and
// placement stamps that layout sets.
void Canvas::ForceUpdateCanvases() {
    auto& sys = CanvasSystem::Get();
    sys.LayoutStep();
    sys.MeshStep();
}

int Canvas::LastRebatchCount() { return CanvasSystem::Get().rebatches; }

// Sets the scale factor and fits the canvas's rectangle and transform to the given pixels. Values
// are written only when they differ, so a canvas that stays put does not raise the rectangle
// change count and cause a refresh of every rectangle. In world space the rectangle and transform
// are left as set.
void Canvas::PlaceRootNow(int screenW, int screenH) {
    SceneObject* o = GetSceneObject();
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // At least one pixel each way, because screenH_ is a divisor below and a size of 0 would give
    // infinite scales.
    screenW_ = std::max(1, screenW);
    screenH_ = std::max(1, screenH);
    RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        scaleFactor_ = 1;
        rootRect_ = rt->GetRect();
        return;
    }
    auto* scaler = o->GetComponent<CanvasScaler>();
    float f = scaler && scaler->IsActiveAndEnabled() ? scaler->FactorFor(screenW_, screenH_) : 1;
    scaleFactor_ = f;
    // Canvas units, not pixels: a 1920 x 1080 screen at factor 1.5 gives a canvas of 1280 x 720.
    Vector2 size{static_cast<float>(screenW_) / f, static_cast<float>(screenH_) / f};
    if (rt->GetAnchorMin() != Vector2(0, 0)) rt->SetAnchorMin({0, 0});
    if (rt->GetAnchorMax() != Vector2(0, 0)) rt->SetAnchorMax({0, 0});
    if (rt->GetSizeDelta() != size) rt->SetSizeDelta(size);
    Vector2 pivot = rt->GetPivot();
    if (mode == RenderMode::ScreenSpaceOverlay) {
        // The canvas's world is screen pixels: its rectangle covers the screen.
        Vector3 pos{pivot.x * static_cast<float>(screenW_), pivot.y * static_cast<float>(screenH_), 0};
        if (o->localPosition != pos) o->localPosition = pos;
        if (o->localRotation != Quaternion{}) o->localRotation = {};
        if (o->localScale != Vector3(f, f, f)) o->localScale = {f, f, f};
    } else {
        // In front of the camera, filling its view at planeDistance.
        CameraComponent* cam = worldCamera.Get();
        Camera view = cam->ToCamera();
        float d = planeDistance;
        // World units covered by one pixel at the canvas's distance. Orthographic: size 5 on 1000
        // pixels gives 2 * 5 / 1000 = 0.01. Perspective: a 60 degree view at distance 100 is 2 *
        // 100 * tan(30°), about 115.5 units high, so about 0.115 per pixel.
        float unitsPerPixel = view.orthographic
                                  ? 2 * view.orthographicSize / static_cast<float>(screenH_)
                                  : 2 * d * std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180) / static_cast<float>(screenH_);
        float s = f * unitsPerPixel;
        // The way from the pivot to the rectangle's centre, zero for a centred pivot. Subtracting
        // it puts the centre, not the pivot, on the camera's axis: with pivot (0,0), size 1280 x
        // 720 and s = 0.015 the object is shifted 9.6 left and 5.4 down.
        Vector3 centreOffset{(0.5f - pivot.x) * size.x * s, (0.5f - pivot.y) * size.y * s, 0};
        Vector3 world = view.position + view.rotation * (Vector3{0, 0, d} - centreOffset);
        SceneObject* parent = o->GetParent();
        Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
        if (o->localPosition != local) o->localPosition = local;
        Quaternion rot = parent ? parent->GetRotation().Inverse() * view.rotation : view.rotation;
        if (o->localRotation != rot) o->localRotation = rot;
        if (o->localScale != Vector3(s, s, s)) o->localScale = {s, s, s};
    }
    rootRect_ = rt->GetRect();
}

void Canvas::PlaceRoot(int screenW, int screenH) {
    PlaceRootNow(screenW, screenH);
    // What maps canvas space to pixels: when it changes, the scissor rectangles and the drawn
    // graphics' screen rectangles of every canvas drawn in this one's space are out of date.
    Placement now;
    now.mode = EffectiveRenderMode();
    now.scaleFactor = scaleFactor_;
    now.rect = rootRect_;
    now.screenW = screenW_;
    now.screenH = screenH_;
    if (now.mode == RenderMode::WorldSpace) {
        now.toWorld = CanvasToWorld();
        if (CameraComponent* cam = EffectiveCamera()) {
            Camera view = cam->ToCamera();
            // Not used as a transform here: it packs the camera's position, rotation, orthographic
            // size and field of view into one value, so that a change in any of them shows up in
            // the comparison below.
            now.view = Matrix4x4::TRS(view.position, view.rotation, {view.orthographicSize, view.fieldOfView, 1});
            now.screenW = cam->TargetWidth();
            now.screenH = cam->TargetHeight();
        }
    }
    if (!(now == placement_)) {
        placement_ = now;
        // A counter and not a flag, since several canvases can draw in this root's space: each
        // compares it with its own seenPlacementStamp_, and none clears it for the others.
        ++placementStamp_;
    }
}

void Canvas::RebuildNodes() {
    // The node lists and work stacks are kept between rebuilds (nodes_ and old swap places), so
    // a rebuild of a tree that did not grow makes no heap allocation.
    Scratch& w = scratch_;
    std::vector<Node>& old = w.old;
    old.swap(nodes_);
    nodes_.clear();
    SceneObject* top = GetSceneObject();
    if (!top || !top->ActiveInHierarchy()) {
        old.clear();
        return;
    }
    // Depth first, parents before children; nested canvases drawn on their own are left out.
    auto& stack = w.stack;
    auto& open = w.open;  // nodes whose subtree is still being added
    stack.clear();
    open.clear();
    stack.push_back({top, -1});
    while (!stack.empty()) {
        Frame f = stack.back();
        stack.pop_back();
        while (!open.empty() && open.back() != f.parent) {
            nodes_[static_cast<size_t>(open.back())].end = nodes_.size();
            open.pop_back();
        }
        Node n;
        n.object = f.object;
        n.parent = f.parent;
        for (auto& c : f.object->Components()) {
            Component* comp = c.get();
            if (comp->IsDestroyPending()) continue;
            if (!n.rect) n.rect = dynamic_cast<RectTransform*>(comp);
            if (!comp->IsEnabled()) continue;
            if (!n.graphic) n.graphic = dynamic_cast<Graphic*>(comp);
            if (!n.mask) n.mask = dynamic_cast<Mask*>(comp);
            if (!n.rectMask) n.rectMask = dynamic_cast<RectMask2D*>(comp);
            if (!n.group) n.group = dynamic_cast<CanvasGroup*>(comp);
        }
        if (n.graphic) n.graphic->canvas_ = this;
        int index = static_cast<int>(nodes_.size());
        nodes_.push_back(std::move(n));
        open.push_back(index);
        for (size_t i = f.object->ChildCount(); i-- > 0;) {
            SceneObject* child = f.object->GetChild(i);
            if (!child->ActiveInHierarchy()) continue;
            if (auto* c = child->GetComponent<Canvas>(); c && c->IsEnabled() && c->overrideSorting) continue;
            stack.push_back({child, index});
        }
    }
    while (!open.empty()) {
        nodes_[static_cast<size_t>(open.back())].end = nodes_.size();
        open.pop_back();
    }
    // Keep what was known of objects that stayed, so a change of shape rebuilds no mesh.
    auto& before = w.before;
    before.clear();
    for (size_t i = 0; i < old.size(); ++i) before.emplace_back(old[i].object, i);
    std::sort(before.begin(), before.end());
    for (auto& n : nodes_) {
        auto it = std::lower_bound(before.begin(), before.end(), std::make_pair(n.object, size_t{0}));
        if (it == before.end() || it->first != n.object) continue;
        Node& o = old[it->second];
        if (o.rect != n.rect) continue;
        n.fresh = false;
        n.position = o.position;
        n.rotation = o.rotation;
        n.scale = o.scale;
        n.r = o.r;
        n.toCanvas = o.toCanvas;
        n.alpha = o.alpha;
        n.interactable = o.interactable;
        n.blocksRaycasts = o.blocksRaycasts;
        n.showMask = o.showMask;
        n.seenGraphic = o.seenGraphic;
        n.seenDirty = o.seenDirty;
        n.mesh = std::move(o.mesh);
        // A moved subtree has a new parent chain: compare its matrix again.
        if ((n.parent < 0) != (o.parent < 0) ||
            (n.parent >= 0 && o.parent >= 0 && nodes_[static_cast<size_t>(n.parent)].object != old[static_cast<size_t>(o.parent)].object))
            n.fresh = true;
    }
    old.clear();
}

void Canvas::UpdateMeshes() {
    bool changed = forceRebatch_;
    Canvas* root = RootCanvas();
    if (root->placementStamp_ != seenPlacementStamp_) {
        seenPlacementStamp_ = root->placementStamp_;
        changed = true;
    }
    // A canvas sorted on its own inside another one draws in the root canvas's space.
    Matrix4x4 head;
    if (root != this) {
        SceneObject* rootObject = root->GetSceneObject();
        for (SceneObject* o = GetSceneObject(); o && o != rootObject; o = o->GetParent())
            head = Matrix4x4::TRS(o->localPosition, o->localRotation, o->localScale) * head;
        if (head.m != toRoot_.m) changed = true;
        toRoot_ = head;
    }
    // Twice at most: when a graphic's rebuild changes the shape, the tree is flattened again and
    // walked once more; a second such change waits for the next frame.
    for (int pass = 0;; ++pass) {
        if (shapeDirty_) {
            shapeDirty_ = false;
            RebuildNodes();
            changed = true;
        }
        // Rectangles only move against their parents through their own setters (which mark
        // the root canvas's tree) or a new parent (a change of shape): otherwise the cached
        // ones hold.
        bool rectsMayMove = changed || root->rectStamp_ != seenRectStamp_;
        if (WalkNodes(changed, rectsMayMove, head)) break;
        if (pass == 1) {
            nodes_.clear();
            return;
        }
    }
    seenRectStamp_ = root->rectStamp_;
    if (changed) Rebatch();
    forceRebatch_ = false;
}

bool Canvas::WalkNodes(bool& changed, bool rectsMayMove, const Matrix4x4& head) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        Node* p = n.parent >= 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
        SceneObject& o = *n.object;
        Rect r = n.r;
        if (n.rect && (rectsMayMove || n.fresh)) {
            if (p) n.rect->RefreshWithParent(p->rect);
            else n.rect->Refresh();
            r = n.rect->LastRect();
        }
        bool rectChanged = n.fresh || r != n.r;
        bool local = n.fresh || !SameTransform(n.position, n.rotation, n.scale, o);
        n.moved = local || (p && p->moved) || (!p && changed);
        if (n.moved) {
            n.position = o.localPosition;
            n.rotation = o.localRotation;
            n.scale = o.localScale;
            n.toCanvas = p ? p->toCanvas * Matrix4x4::TRS(o.localPosition, o.localRotation, o.localScale) : head;
        }
        n.r = r;
        float alpha = p ? p->alpha : 1;
        bool interactable = p ? p->interactable : true;
        bool blocks = p ? p->blocksRaycasts : true;
        if (n.group) {
            alpha = n.group->ignoreParentGroups ? n.group->alpha : alpha * n.group->alpha;
            interactable = (n.group->ignoreParentGroups || interactable) && n.group->interactable;
            blocks = (n.group->ignoreParentGroups || blocks) && n.group->blocksRaycasts;
        }
        bool groupChanged = n.fresh || alpha != n.alpha || interactable != n.interactable || blocks != n.blocksRaycasts;
        n.alpha = alpha;
        n.interactable = interactable;
        n.blocksRaycasts = blocks;
        if (n.mask && n.mask->showMaskGraphic != n.showMask) {
            n.showMask = n.mask->showMaskGraphic;
            changed = true;
        }
        if (Graphic* g = n.graphic) {
            bool rebuild = n.fresh || rectChanged || n.seenGraphic != g || n.seenDirty != g->DirtyCount();
            if (rebuild) {
                g->Rebuild();
                // A mesh built by content may change the tree (an object destroyed at once,
                // moved, switched off): the nodes may then hold objects that are gone.
                if (shapeDirty_) return false;
                n.seenGraphic = g;
                n.seenDirty = g->DirtyCount();
            }
            if (rebuild || n.moved || groupChanged) {
                const Mesh& src = g->GetMesh();
                n.mesh.vertices.resize(src.vertices.size());
                n.mesh.triangles = src.triangles;
                const Matrix4x4& m = n.toCanvas;
                const Color tint = g->GetTint();
                for (size_t v = 0; v < src.vertices.size(); ++v) {
                    const UIVertex& in = src.vertices[v];
                    UIVertex& out = n.mesh.vertices[v];
                    const Vector3& q = in.position;
                    out.position = {m.m[0] * q.x + m.m[4] * q.y + m.m[8] * q.z + m.m[12],
                                    m.m[1] * q.x + m.m[5] * q.y + m.m[9] * q.z + m.m[13],
                                    m.m[2] * q.x + m.m[6] * q.y + m.m[10] * q.z + m.m[14]};
                    out.color = in.color * tint;
                    out.color.a *= alpha;
                    out.uv = in.uv;
                }
                changed = true;
            }
        } else if (n.moved || rectChanged || groupChanged) {
            changed = true;  // masks and raycast data follow
        }
        n.fresh = false;
    }
    return true;
}

void Canvas::Rebatch() {
    ++CanvasSystem::Get().rebatches;
    ++rebatchCount_;
    list_.Clear();
    drawn_.clear();
    struct Scope {
        size_t end;
        bool stencil;
        size_t node;
        DrawState state;
        Clip saved;
    };
    std::vector<Scope> scopes;
    std::vector<Graphic*> masks;
    Clip clip;
    auto close = [&] {
        Scope s = scopes.back();
        scopes.pop_back();
        if (s.stencil) {
            list_.PopMask(nodes_[s.node].mesh, s.state);
            masks.pop_back();
        }
        clip = s.saved;
    };
    // Canvas space to pixels, worked out once for the whole list.
    Matrix4x4 toWorld = CanvasToWorld();
    bool overlay = EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    CameraComponent* cam = overlay ? nullptr : EffectiveCamera();
    Camera view = cam ? cam->ToCamera() : Camera{};
    int tw = cam ? cam->TargetWidth() : 0, th = cam ? cam->TargetHeight() : 0;
    auto toScreen = [&](Vector3 p) {
        Vector3 w = toWorld.MultiplyPoint(p);
        if (!cam) return Vector2{w.x, w.y};
        Vector3 s = view.WorldToScreenPoint(w, tw, th);
        return Vector2{s.x, s.y};
    };
    auto screenBox = [&](const Node& n) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        const Rect& r = n.r;
        const Vector3 corners[] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
        std::array<Vector3, 4> out;
        for (int k = 0; k < 4; ++k) {
            out[static_cast<size_t>(k)] = n.toCanvas.MultiplyPoint(corners[k]);
            Vector2 s = toScreen(out[static_cast<size_t>(k)]);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
        return std::make_pair(out, Rect{x0, y0, x1 - x0, y1 - y0});
    };
    for (size_t i = 0; i < nodes_.size(); ++i) {
        while (!scopes.empty() && i >= scopes.back().end) close();
        Node& n = nodes_[i];
        if (Graphic* g = n.graphic) {
            Clip c = g->GetMaskable() ? clip : Clip{};
            DrawState state(g->MainTexture(), g->GetMaterial(), nullptr, c);
            if (n.mask) {
                list_.PushMask(n.mesh, state, n.showMask && n.alpha > 0);
                scopes.push_back({n.end, true, i, state, clip});
                masks.push_back(g);
                clip.stencilLevel = c.stencilLevel + 1;
            } else if (n.alpha > 0) {
                list_.AddMesh(n.mesh, state);
            }
            DrawnGraphic d;
            d.graphic = g;
            auto [corners, box] = screenBox(n);
            d.corners = corners;
            d.screenRect = box;
            d.blocksRaycasts = n.blocksRaycasts;
            d.interactable = n.interactable;
            d.hasScissor = c.scissor;
            d.scissorRect = c.scissorRect;
            if (g->GetMaskable())
                for (size_t k = 0; k + (n.mask ? 1 : 0) < masks.size(); ++k) d.stencilMasks.emplace_back(masks[k]);
            drawn_.push_back(std::move(d));
        }
        if (n.rectMask && n.rect) {
            scopes.push_back({n.end, false, i, {}, clip});
            Rect box = screenBox(n).second;
            int x0 = static_cast<int>(std::floor(box.x + 0.5f)), y0 = static_cast<int>(std::floor(box.y + 0.5f));
            int x1 = static_cast<int>(std::floor(box.x + box.width + 0.5f));
            int y1 = static_cast<int>(std::floor(box.y + box.height + 0.5f));
            PixelRect pr{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            clip.scissorRect = clip.scissor ? Intersect(clip.scissorRect, pr) : pr;
            clip.scissor = true;
        }
    }
    while (!scopes.empty()) close();
}

std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
    std::vector<Canvas*> own, out;
    OwnSortedCanvases(own);
    for (CameraComponent* cam : CamerasByDepth()) ForEachCanvasOfCamera(cam, own, [&](Canvas* c) { out.push_back(c); });
    for (Canvas* c : own)
        if (c->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) out.push_back(c);
    return out;
}

namespace {
// One camera's passes: its own (the world renderers it sees, then its draw hooks), then the
// world-space canvases it sees and the screen-camera canvases it draws.
void AppendCameraPasses(CameraComponent* cam, const std::vector<Canvas*>& own, std::vector<RenderPass>& passes) {
    // A canvas drawn by a camera: the camera's pass again, seen from canvas space (the canvas
    // root's scale is uniform), without clearing.
    auto canvasPass = [&](Canvas* c) {
        RenderPass pass;
        pass.camera = cam->ToCamera();
        Matrix4x4 toWorld = c->CanvasToWorld();
        Matrix4x4 toCanvas = toWorld.Inverse();
        SceneObject* rootObject = c->RootCanvas()->GetSceneObject();
        float s = rootObject->GetLossyScale().y;
        if (!(std::fabs(s) > 1e-12f)) s = 1;
        pass.camera.position = toCanvas.MultiplyPoint(pass.camera.position);
        pass.camera.rotation = rootObject->GetRotation().Inverse() * pass.camera.rotation;
        pass.camera.orthographicSize /= s;
        pass.camera.nearClipPlane /= s;
        pass.camera.farClipPlane /= s;
        pass.camera.clearFlags = CameraClearFlags::Nothing;
        pass.camera.postEffect = nullptr;
        pass.list = c->GetDrawList();
        passes.push_back(std::move(pass));
    };
    RenderPass pass;
    pass.camera = cam->ToCamera();
    // The world's renderers (sprites, skeletons, particles) in sorting order.
    AppendRenderers(pass.camera, cam->cullingMask, pass.list);
    CameraComponent::RunDrawHooks(*cam, pass);
    passes.push_back(std::move(pass));
    ForEachCanvasOfCamera(cam, own, canvasPass);
}
}  // namespace

void CollectCameraPasses(CameraComponent& camera, std::vector<RenderPass>& passes) {
    std::vector<Canvas*> own;
    OwnSortedCanvases(own);
    AppendCameraPasses(&camera, own, passes);
}

void CollectRenderPasses(std::vector<RenderPass>& passes, int screenW, int screenH) {
    std::vector<CameraComponent*> cameras = CamerasByDepth();
    std::vector<Canvas*> own;
    OwnSortedCanvases(own);
    for (CameraComponent* cam : cameras) AppendCameraPasses(cam, own, passes);
    bool clear = cameras.empty();
    for (Canvas* c : own) {
        if (c->EffectiveRenderMode() != RenderMode::ScreenSpaceOverlay) continue;
        // An orthographic view of canvas space that fits the canvas rectangle to the screen.
        Canvas* root = c->RootCanvas();
        Rect r = root->GetSceneObject()->GetComponent<RectTransform>()->LastRect();
        RenderPass pass;
        pass.camera.orthographic = true;
        pass.camera.orthographicSize = r.height > 0 ? r.height * 0.5f : static_cast<float>(screenH) * 0.5f;
        pass.camera.position = {r.x + r.width * 0.5f, r.y + r.height * 0.5f, -10000};
        pass.camera.nearClipPlane = 0.01f;
        pass.camera.farClipPlane = 20000;
        pass.camera.clearFlags = clear ? CameraClearFlags::SolidColor : CameraClearFlags::Nothing;
        pass.camera.backgroundColor = {0, 0, 0, 1};
        pass.camera.depth = std::numeric_limits<float>::max();
        clear = false;
        pass.list = c->GetDrawList();
        passes.push_back(std::move(pass));
    }
    (void)screenW;
}


// Placement in the Layout phase, meshes in the Meshes phase; the canvases leave the list as they
// are destroyed with the engine's scenes.
FrameSystem CanvasPlacementFrameSystem() {
    return {FramePhase::Layout, PhaseStage::CanvasPlacement, [] { CanvasSystem::Get().LayoutStep(); }, nullptr};
}
FrameSystem CanvasMeshFrameSystem() {
    return {FramePhase::Meshes, PhaseStage::CanvasMeshes, [] { CanvasSystem::Get().MeshStep(); }, nullptr};
}

}  // namespace engine
