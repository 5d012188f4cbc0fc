#pragma once
// Canvases: the roots that UI graphics draw on.
//
// A canvas draws the graphics of its object and of the objects below it, parents before
// children, in child order (later ones cover earlier ones). A canvas below another canvas is
// part of it, unless it overrides sorting: then it is drawn as a canvas of its own, sorted by
// its sortingOrder among the canvases drawn into the same place.
//
// Render modes:
//   ScreenSpaceOverlay: over everything the cameras drew, canvas units scaled to screen pixels
//     (CanvasScaler). Overlay canvases are drawn by sortingOrder, then in hierarchy order.
//   ScreenSpaceCamera: placed planeDistance in front of worldCamera, filling its view, and drawn
//     by it after the world (an overlay canvas when worldCamera is none).
//   WorldSpace: an object in the world, drawn by every camera that sees its layer.
//
// Each frame, the Layout phase sizes and places the root canvases; the Meshes phase refreshes
// every rect transform, rebuilds the meshes of the graphics that changed, places them in canvas
// space and, when anything changed, batches the canvas's draw list again. An idle frame only
// compares what each element had with what it has.
//
// A canvas is the subtree watcher of its object (SceneObject::SetSubtreeWatcher): a change of
// shape below it (objects attached, moved, reordered, switched on or off; components added,
// removed, enabled, disabled) marks that canvas, and a rectangle changed below it marks the
// canvases of its root canvas's tree, so only they flatten their tree again or refresh their
// rectangles. A change anywhere else costs them nothing. Adding or removing a canvas, or
// switching a canvas's overrideSorting, marks every canvas (which canvas holds which object
// may have changed).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/RenderPass.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CameraComponent;
class Graphic;
class RectTransform;
class SceneObject;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
template <>
struct EnumFieldNames<RenderMode> {
    static std::vector<std::pair<std::string, int64_t>> Get() {
        return {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}};
    }
};

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "engine.Canvas";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("renderMode", &Canvas::renderMode);
        d.Field("worldCamera", &Canvas::worldCamera);
        d.Field("planeDistance", &Canvas::planeDistance);
        d.Field("sortingOrder", &Canvas::sortingOrder);
        d.Field("overrideSorting", &Canvas::overrideSorting);
    }
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<CameraComponent> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    // Nested canvases only: draw as a canvas of its own, sorted by its own sortingOrder.
    bool overrideSorting = false;

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // The top enabled canvas above it (itself for a root canvas).
    Canvas* RootCanvas() const;
    // Drawn as its own sorted canvas: a root canvas, or a nested one overriding sorting.
    bool IsSortedOnItsOwn() const;
    // The render mode that applies (a nested canvas takes its root's; a screen-camera canvas
    // without a camera draws as an overlay).
    RenderMode EffectiveRenderMode() const;
    // The camera that draws it (none for an overlay).
    CameraComponent* EffectiveCamera() const;
    // Canvas units to screen pixels (the scaler's factor; 1 for world-space canvases).
    float ScaleFactor() const;

    // A graphic as the canvas drew it last: for the touch raycaster, which walks the canvases in
    // drawing order (CanvasesInDrawOrder) and each one's graphics backwards (topmost first).
    // Held by handle: the list outlives the frame, and a graphic may be gone by the next one.
    struct DrawnGraphic {
        Handle<Graphic> graphic;
        // Corners in the canvas's space (bottom-left, top-left, top-right, bottom-right).
        std::array<Vector3, 4> corners{};
        // Bounding box in pixels of the screen (or of the camera's target).
        Rect screenRect;
        bool blocksRaycasts = true;  // no CanvasGroup above it turned it off
        bool interactable = true;
        bool hasScissor = false;      // cut by a RectMask2D to scissorRect (pixels)
        PixelRect scissorRect;
        std::vector<Handle<Graphic>> stencilMasks;  // the graphics of the Masks it lies in
    };
    // This canvas's graphics (its own sorted part only) in drawing order.
    const std::vector<DrawnGraphic>& DrawnGraphics() const { return drawn_; }
    // What the canvas draws, in canvas space (see CollectRenderPasses for the pass around it).
    const DrawList& GetDrawList() const { return list_; }
    // Canvas space to world space (identity for an overlay canvas: its world is screen pixels).
    Matrix4x4 CanvasToWorld() const;
    // A point of canvas space in pixels of what the canvas is drawn into.
    Vector2 CanvasToScreen(Vector3 canvasPoint) const;

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();
    // The canvases drawn on their own, in drawing order: cameras' canvases by camera depth,
    // then overlays; within one camera or the overlay by sortingOrder, then hierarchy order.
    static std::vector<Canvas*> CanvasesInDrawOrder();
    // Runs the layout and mesh steps now (a frame runs them in its Layout and Meshes phases).
    static void ForceUpdateCanvases();
    // How many draw lists were batched again in the last Meshes phase (0 on an idle frame).
    static int LastRebatchCount();
    // How many times this canvas has batched its draw list again since it was created.
    uint64_t RebatchCount() const { return rebatchCount_; }
    // A rectangle on `object` changed (RectTransform calls it): the canvases of the tree it
    // lies in refresh their rectangles in the next Meshes phase.
    static void NoteRectChange(const SceneObject* object);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void SubtreeChanged(SceneObject& where) override;

private:
    friend struct CanvasSystem;
    struct Node;
    // The Layout step for a root canvas: size, scale and place its rectangle.
    void PlaceRoot(int screenW, int screenH);
    void PlaceRootNow(int screenW, int screenH);
    // The Meshes step for a canvas drawn on its own.
    void UpdateMeshes();
    // One walk over the nodes (rectangles, placement, meshes); false when a graphic's rebuild
    // changed this canvas's shape meanwhile (the nodes may hold objects that are gone).
    bool WalkNodes(bool& changed, bool rectsMayMove, const Matrix4x4& head);
    void RebuildNodes();
    void Rebatch();
    // The nearest enabled canvas above this one's object (none for a root canvas).
    Canvas* EnclosingCanvas() const;
    static void MarkAllCanvases();
    std::vector<Node> nodes_;
    // RebuildNodes's buffers, kept for the next rebuild.
    struct Frame {
        SceneObject* object;
        int parent;
    };
    struct Scratch {
        std::vector<Node> old;
        std::vector<Frame> stack;
        std::vector<int> open;
        std::vector<std::pair<SceneObject*, size_t>> before;
    };
    Scratch scratch_;
    bool shapeDirty_ = true;  // the node list is to be flattened again
    bool forceRebatch_ = true;
    uint64_t rebatchCount_ = 0;
    uint64_t rectStamp_ = 1;      // root canvases: grows with each rectangle changed in the tree
    uint64_t seenRectStamp_ = 0;  // the root's stamp as of this canvas's last walk
    std::vector<DrawnGraphic> drawn_;
    DrawList list_;
    float scaleFactor_ = 1;
    Rect rootRect_;        // the canvas rectangle in its own space, as of the last step
    Matrix4x4 toRoot_;     // nested sorted canvases: their space into the root canvas's
    int screenW_ = 0, screenH_ = 0;
    struct Placement {
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        float scaleFactor = 1;
        Rect rect;
        int screenW = 0, screenH = 0;
        Matrix4x4 toWorld, view;
        bool operator==(const Placement& o) const {
            return mode == o.mode && scaleFactor == o.scaleFactor && rect == o.rect && screenW == o.screenW &&
                   screenH == o.screenH && toWorld.m == o.toWorld.m && view.m == o.view.m;
        }
    };
    Placement placement_;
    uint64_t placementStamp_ = 1;
    uint64_t seenPlacementStamp_ = 0;
    bool seenOverride_ = false;
};

}  // namespace engine
