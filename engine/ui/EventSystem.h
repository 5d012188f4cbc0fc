#pragma once
// Pointer events: what a touch (or the mouse's left button) is over, and which components hear
// of it.
//
// One EventSystem component is current (the last one enabled; a scene or the player adds one,
// nothing makes one by itself). Each frame, in the Input phase right after engine::Input has
// applied the frame's touches, it:
//   1. sends updateSelected to the selected object;
//   2. for every touch: raycasts its position (the raycasters by sortPriority, highest first;
//      the first hit is what the touch is over), then sends, in this order,
//        enter/exit   whenever the object under the touch changes (also while it is held),
//        down         when the touch began (with initializePotentialDrag to the drag object),
//        beginDrag    once the touch moved dragThreshold pixels from where it went down
//                     (pixelDragThreshold at REFERENCE_DPI, scaled by Screen::Dpi),
//        drag         every frame it moved while dragging,
//        up, click    when it ended: click only if it ended over the object that took the
//                     down and it never began a drag,
//        drop, endDrag when it ended while dragging (drop to what it ended over),
//        exit         for everything it was over, as the finger is gone.
//      A canceled touch gets up and endDrag, never click or drop.
//   3. for the mouse (once Input saw one) while its button is up: enter/exit as it moves over
//      things, so a control under it shows its highlighted state; the button going down and up
//      continues from what it hovers (no exit and enter again), and lifting it keeps the mouse
//      over what it was over. Fingers never hover.
//   4. when the mouse wheel turned: scroll, with scrollDelta (steps, y > 0 away from the user),
//      to what the mouse is over (the nearest handler of it or its parents).
// A handler is an interface below, implemented by a component; an event goes to the hit object
// or its nearest parent with an active, enabled component implementing it, and there to every
// such component of that object. Enter and exit go to each object the touch came onto or left
// (the hit object and its parents, up to the first one shared with the other side).
//
// Scripts' own behaviours (the framework's Lua behaviours) live above the engine and do not
// implement these interfaces; scripts hear of pointer events through the controls' events.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;

struct RaycastResult {
    Handle<SceneObject> object;  // none: nothing hit
    Handle<Graphic> graphic;     // the UI graphic hit, if any
    Handle<Canvas> canvas;       // its canvas (for screen-to-rectangle conversions)
    Vector2 screenPosition;
    int sortPriority = 0;
};

struct PointerEventData {
    int pointerId = 0;  // the touch's fingerId (0 for the mouse)
    int button = 0;     // 0: left button or a finger
    Vector2 position;
    Vector2 delta;          // movement since the previous frame
    Vector2 pressPosition;  // where it went down
    int clickCount = 0;     // the touch's tap count
    Handle<SceneObject> pointerEnter;    // the object it is over (the hit object)
    Handle<SceneObject> pointerPress;    // the object that took the down (none once dragging)
    Handle<SceneObject> rawPointerPress; // the hit object when it went down
    Handle<SceneObject> pointerDrag;     // the object that would take or takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<SceneObject>> hovered;  // the objects it is over, hit object first
    bool dragging = false;
    bool eligibleForClick = false;
    // An initializePotentialDrag handler may turn it off: the drag then begins on any movement.
    bool useDragThreshold = true;
    Vector2 scrollDelta;  // wheel steps of this frame (scroll events only)
};

// A selection event only carries which object was selected.
struct BaseEventData {
    Handle<SceneObject> selectedObject;
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IDropHandler { public: virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect(BaseEventData& e) = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect(BaseEventData& e) = 0; };
class IUpdateSelectedHandler { public: virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected(BaseEventData& e) = 0; };

// Finds what lies under a screen point. Results go to `out` topmost first; the event system
// asks every raycaster, the ones with a higher sortPriority first (their hits cover the others').
class Raycaster {
public:
    virtual ~Raycaster() = default;
    virtual int SortPriority() const = 0;
    virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) = 0;
};

// The UI's raycaster: walks the canvases against drawing order (the last drawn first) and each
// one's graphics as it drew them last, topmost first. A graphic is hit when it is active and
// enabled, a raycast target, under no CanvasGroup that stops blocking raycasts, and the point
// lies in its screen rectangle, in its RectMask2D scissor and in the rectangle of every Mask
// graphic it lies in. The rectangle is the whole rectangle: transparent pixels are hit too.
// A canvas whose GraphicRaycaster component (engine/ui/GraphicRaycaster.h) is switched off is
// skipped; a canvas without one is hit.
class CanvasRaycaster : public Raycaster {
public:
    static constexpr int SORT_PRIORITY = 100;  // over the world's raycasters
    int SortPriority() const override { return SORT_PRIORITY; }
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) override;
};

// A screen point on `rect`'s plane, in its local space, as `canvas` (the canvas drawing it;
// none: a screen overlay) sees the screen. False when the point's ray misses the plane.
bool ScreenPointToLocalInCanvas(const RectTransform& rect, Vector2 screenPoint, const Canvas* canvas, Vector2* local);

class EventSystem : public Component {
public:
    static constexpr const char* kTypeName = "engine.EventSystem";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    }
    // Pixels a touch moves before it drags, on a screen of REFERENCE_DPI.
    int pixelDragThreshold = 10;
    static constexpr float REFERENCE_DPI = 160;

    EventSystem();
    ~EventSystem() override;

    // The last enabled event system, or none.
    static EventSystem* Current();
    // The threshold in pixels of this screen.
    float DragThreshold() const;

    // Raycasters besides the UI's (the world's 2D physics, for one); shared with the caller.
    void AddRaycaster(std::shared_ptr<Raycaster> raycaster);
    void RemoveRaycaster(const std::shared_ptr<Raycaster>& raycaster);
    // Raycasters that are components (a camera's Physics2DRaycaster) serve every event system
    // while they are enabled: they join on enable and leave on disable.
    static void AddSceneRaycaster(Raycaster* raycaster);
    static void RemoveSceneRaycaster(Raycaster* raycaster);
    // All hits under a screen point, topmost first: the raycasters by priority (highest first;
    // among equals this system's own, then the scene's in the order they joined).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    SceneObject* GetSelectedGameObject() const;
    // Sends deselect to the old selection and select to the new one (none clears it).
    void SetSelectedGameObject(SceneObject* object);
    // The data of a touch that is down, or none.
    const PointerEventData* GetPointerData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // One frame's work (the Input phase runs it for the current system).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEnterExit(PointerEventData& data, SceneObject* target);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    void DragStep(PointerEventData& data);

    std::vector<std::shared_ptr<Raycaster>> raycasters_;
    void HoverAndScroll(bool mouseHeld);

    std::map<int, PointerEventData> pointers_;
    // The mouse while its button is up (hovered is empty until a mouse was seen).
    PointerEventData hover_;
    Handle<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
