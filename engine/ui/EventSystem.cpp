/*
 * Turns touches, mouse hover and the wheel into pointer events on scene objects. Once a frame the
 * event system enabled last runs Process: each touch is raycast, its enter and exit events are
 * sent, and then it is pressed, dragged or released. State lasts between frames in pointers_, one
 * entry per touch id, while a mouse with no button held lives in hover_ and hands its hovered
 * objects over on press and back on release. Handlers may destroy objects, so targets are kept as
 * handles and several are read again after a call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Registries shared by all event systems, holding raw pointers without owning them: whoever
// registers must take itself out before it is destroyed.
struct EventSystems {
    std::vector<EventSystem*> enabled;  // in the order they were enabled
    std::vector<Raycaster*> sceneRaycasters;  // enabled raycaster components

    static EventSystems& Get() {
        static EventSystems s;
        return s;
    }
};

// Left and bottom edges count as inside, right and top edges do not, so a point on the border of
// two adjoining rectangles hits just one of them.
bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }
bool Inside(const PixelRect& r, Vector2 p) {
    return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.width) &&
           p.y >= static_cast<float>(r.y) && p.y < static_cast<float>(r.y + r.height);
}

// The objects from `o` up to the root.
std::vector<Handle<SceneObject>> Chain(SceneObject* o) {
    std::vector<Handle<SceneObject>> out;
    for (; o; o = o->GetParent()) out.emplace_back(o);
    return out;
}

// Compares live objects, so a handle whose object is gone matches no object passed in.
bool Contains(const std::vector<Handle<SceneObject>>& list, SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Handle<SceneObject>& h) { return h.Get() == o; });
}

}  // namespace

// A camera's canvas is measured in the pixels of that camera's target, which need not be the
// screen's size. With no canvas, or one without a camera, the point is taken as plain screen
// pixels.
bool ScreenPointToLocalInCanvas(const RectTransform& rect, Vector2 screenPoint, const Canvas* canvas, Vector2* local) {
    CameraComponent* cam = canvas ? canvas->EffectiveCamera() : nullptr;
    if (cam) {
        Camera view = cam->ToCamera();
        return RectTransform::ScreenPointToLocalPointInRectangle(rect, screenPoint, &view, cam->TargetWidth(),
                                                                 cam->TargetHeight(), local);
    }
    return RectTransform::ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, Screen::Width(),
                                                             Screen::Height(), local);
}

// Walks canvases and their graphics in reverse drawing order, so hits are appended topmost first
// and the caller can take the front one. Each graphic is tested by its bounding box, then its
// scissor, then its masks, the costliest test last.
void CanvasRaycaster::Raycast(Vector2 p, std::vector<RaycastResult>& out) {
    auto canvases = Canvas::CanvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Canvas* canvas = *c;
        if (!GraphicRaycaster::Hits(*canvas)) continue;
        const auto& drawn = canvas->DrawnGraphics();
        for (auto d = drawn.rbegin(); d != drawn.rend(); ++d) {
            Graphic* g = d->graphic.Get();
            // The drawn list dates from the last mesh update, so the graphic's present state is
            // asked again; blocksRaycasts is the value recorded then.
            if (!g || !g->IsActiveAndEnabled() || !g->GetRaycastTarget() || !d->blocksRaycasts) continue;
            if (!Inside(d->screenRect, p)) continue;
            if (d->hasScissor && !Inside(d->scissorRect, p)) continue;
            bool cut = false;
            for (const auto& m : d->stencilMasks) {
                Graphic* mask = m.Get();
                auto* rt = mask ? mask->GetSceneObject()->GetComponent<RectTransform>() : nullptr;
                if (!rt) continue;  // a mask that is gone cuts nothing any more
                Vector2 local;
                // The point is tested in the mask's own space, so a rotated mask cuts along its
                // real edges. A point that cannot be projected onto the mask counts as cut.
                if (!ScreenPointToLocalInCanvas(*rt, p, canvas, &local) || !Inside(rt->GetRect(), local)) {
                    cut = true;
                    break;
                }
            }
            if (cut) continue;
            RaycastResult r;
            r.object = g->GetSceneObject();
            r.graphic = g;
            r.canvas = canvas;
            r.screenPosition = p;
            r.sortPriority = SortPriority();
            out.push_back(std::move(r));
        }
    }
}

EventSystem::EventSystem() { raycasters_.push_back(std::make_shared<CanvasRaycaster>()); }
EventSystem::~EventSystem() { std::erase(EventSystems::Get().enabled, this); }

// The system enabled last wins; when it is disabled, the one enabled before it takes over again.
EventSystem* EventSystem::Current() {
    auto& list = EventSystems::Get().enabled;
    return list.empty() ? nullptr : list.back();
}

void EventSystem::OnEnable() {
    auto& s = EventSystems::Get();
    // Erasing first keeps one entry per system and moves a system that is enabled again to the
    // end, making it current.
    std::erase(s.enabled, this);
    s.enabled.push_back(this);
}

void EventSystem::OnDisable() { std::erase(EventSystems::Get().enabled, this); }

// Scales the pixel threshold with the screen's density, so the finger travels about the same
// distance on any screen: at twice REFERENCE_DPI a threshold of 10 becomes 20 pixels. An unknown
// density (0 or less) leaves it unscaled, and a negative setting counts as 0.
float EventSystem::DragThreshold() const {
    float dpi = Screen::Dpi();
    float px = static_cast<float>(std::max(0, pixelDragThreshold));
    return dpi > 0 ? px * dpi / REFERENCE_DPI : px;
}

void EventSystem::AddRaycaster(std::shared_ptr<Raycaster> raycaster) {
    if (raycaster && std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
        raycasters_.push_back(std::move(raycaster));
}

void EventSystem::RemoveRaycaster(const std::shared_ptr<Raycaster>& raycaster) { std::erase(raycasters_, raycaster); }

void EventSystem::AddSceneRaycaster(Raycaster* raycaster) {
    auto& list = EventSystems::Get().sceneRaycasters;
    if (raycaster && std::find(list.begin(), list.end(), raycaster) == list.end()) list.push_back(raycaster);
}

void EventSystem::RemoveSceneRaycaster(Raycaster* raycaster) { std::erase(EventSystems::Get().sceneRaycasters, raycaster); }

// Hits come grouped by raycaster, higher SortPriority first, and within a group in the order that
// raycaster appended them. Process uses just the front hit.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Raycaster*> order;
    for (auto& r : raycasters_) order.push_back(r.get());
    // Raycasting runs no script code, so the list cannot change during the walk.
    const auto& scene = EventSystems::Get().sceneRaycasters;
    order.insert(order.end(), scene.begin(), scene.end());
    // The sort must be stable: at equal priority this system's own raycasters stay ahead of the
    // scene's, each in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->SortPriority() > b->SortPriority(); });
    std::vector<RaycastResult> out;
    for (auto& r : order) r->Raycast(screenPoint, out);
    return out;
}

SceneObject* EventSystem::GetSelectedGameObject() const { return selected_.Get(); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // A handler that changes the selection from within OnDeselect or OnSelect is ignored, which
    // stops the two from calling each other without end.
    if (selecting_ || selected_.Get() == object) return;
    selecting_ = true;
    BaseEventData e;
    if (SceneObject* old = selected_.Get()) {
        e.selectedObject = old;
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    }
    // Set between the two events: during OnDeselect the old object still reads as selected, during
    // OnSelect the new one does.
    selected_ = object;
    if (object) {
        e.selectedObject = object;
        ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(e); });
    }
    selecting_ = false;
}

// Looks among the touches in progress, including a held mouse button; the data of a hovering mouse
// is in hover_ and is not found here. The entry goes away when its touch ends.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* d = GetPointerData(pointerId);
    return d && d->pointerEnter;
}

void EventSystem::Process() {
    Engine::EventScope scope(this);
    if (SceneObject* sel = selected_.Get()) {
        BaseEventData e;
        e.selectedObject = sel;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
    }
    // Copied before any touch handler runs, so one that resets the input does not change the list
    // being walked.
    std::vector<Touch> touches;
    for (int i = 0; i < Input::TouchCount(); ++i) touches.push_back(Input::GetTouch(i));
    for (const Touch& t : touches) {
        auto it = pointers_.find(t.fingerId);
        if (t.phase == TouchPhase::Began && it != pointers_.end()) {
            // A new touch under an id still held: the old one is over.
            Release(it->second, true);
            HandleEnterExit(it->second, nullptr);
            pointers_.erase(it);
        }
        bool mouse = t.fingerId == Input::MOUSE_POINTER;
        // A touch first seen after its Began phase gets an entry here but no Press, so it can
        // enter and exit objects but has nothing to click or drag.
        PointerEventData& d = pointers_[t.fingerId];
        if (mouse && t.phase == TouchPhase::Began) {
            // The press goes on from what the mouse hovers: no exit and enter again.
            d.hovered = std::move(hover_.hovered);
            d.pointerEnter = hover_.pointerEnter;
            hover_ = {};
        }
        d.pointerId = t.fingerId;
        // A new touch has no earlier position to differ from.
        d.delta = t.phase == TouchPhase::Began ? Vector2{} : t.deltaPosition;
        d.position = t.position;
        d.clickCount = t.tapCount;
        auto hits = RaycastAll(t.position);
        d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        d.pointerCurrentRaycast.screenPosition = t.position;
        // Comes before Press and Release, so an object is entered before it is pressed, and a
        // release is judged by what lies under the pointer now.
        HandleEnterExit(d, d.pointerCurrentRaycast.object.Get());
        if (t.phase == TouchPhase::Began) Press(d);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Release(d, t.phase == TouchPhase::Canceled);
            if (mouse && Input::MousePresent()) {
                // A lifted mouse button leaves the mouse where it was: it stays over things.
                hover_ = {};
                hover_.hovered = std::move(d.hovered);
                hover_.pointerEnter = d.pointerEnter;
                hover_.position = d.position;
                hover_.pointerCurrentRaycast = d.pointerCurrentRaycast;
            } else {
                // A lifted finger is over nothing, so all it was over is exited after the up and
                // click events.
                HandleEnterExit(d, nullptr);
            }
            pointers_.erase(t.fingerId);
        } else {
            DragStep(d);
        }
    }
    // A button lifted this frame counts as not held, so hovering resumes in this same frame from
    // the state just handed back.
    bool mouseHeld = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
        return t.fingerId == Input::MOUSE_POINTER && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    // Touches that vanished without an end (input was reset) are canceled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool live = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (live) {
            ++it;
            continue;
        }
        Release(it->second, true);
        HandleEnterExit(it->second, nullptr);
        it = pointers_.erase(it);
    }
    HoverAndScroll(mouseHeld);
}

// While a button is held, the mouse's entry in pointers_ does the entering and exiting, and hover_
// is left alone so that no object gets these events twice.
void EventSystem::HoverAndScroll(bool mouseHeld) {
    if (!Input::MousePresent()) return;
    Vector3 m = Input::MousePosition();
    Vector2 at{m.x, m.y};
    if (!mouseHeld) {
        hover_.pointerId = Input::MOUSE_POINTER;
        // hover_ took over the position at release, so the first delta after a drag is no jump.
        hover_.delta = at - hover_.position;
        hover_.position = at;
        auto hits = RaycastAll(at);
        hover_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        hover_.pointerCurrentRaycast.screenPosition = at;
        HandleEnterExit(hover_, hover_.pointerCurrentRaycast.object.Get());
    }
    Vector2 wheel = Input::MouseScrollDelta();
    if (wheel == Vector2{}) return;
    auto it = pointers_.find(Input::MOUSE_POINTER);
    // The wheel goes to what the mouse is over, whichever of the two entries tracks it at the
    // moment.
    PointerEventData& d = mouseHeld && it != pointers_.end() ? it->second : hover_;
    d.scrollDelta = wheel;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.object.Get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(d); });
    // Cleared so that later events with this data do not carry an old scroll.
    d.scrollDelta = {};
}

// Sends exit and enter only where the old and new chains of ancestors differ. Going from one
// button to another in the same panel, the first button exits and the second enters, while the
// panel and its parents hear nothing. Both walks run from the deepest object upwards. A null
// target exits everything.
void EventSystem::HandleEnterExit(PointerEventData& d, SceneObject* target) {
    auto now = Chain(target);
    bool same = now.size() == d.hovered.size() &&
                std::equal(now.begin(), now.end(), d.hovered.begin(),
                           [](const auto& a, const auto& b) { return a.Get() == b.Get() && a.Get(); });
    if (same) return;
    auto before = std::move(d.hovered);
    d.hovered.clear();
    for (auto& h : before)
        if (SceneObject* o = h.Get(); o && !Contains(now, o))
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    // Updated between the two walks, so exit handlers still see the old pointerEnter and enter
    // handlers see the new one.
    d.pointerEnter = target;
    d.hovered = now;
    for (auto& h : now)
        if (SceneObject* o = h.Get(); o && !Contains(before, o))
            ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
}

// Chooses the objects this touch will deal with until it ends: one for up and click, and
// separately one for dragging, which may be a parent of the first.
void EventSystem::Press(PointerEventData& d) {
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset before the handlers run, so OnInitializePotentialDrag can turn the threshold off for
    // this press.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    SceneObject* hit = d.pointerCurrentRaycast.object.Get();
    // Pressing anything but the selection (or nothing) deselects it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);
    SceneObject* press =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only takes clicks is pressed too.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.rawPointerPress = hit;
    SceneObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

// Runs each frame while the touch is down. The drag target was fixed at the press, so it keeps
// getting events when the pointer leaves it.
void EventSystem::DragStep(PointerEventData& d) {
    SceneObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    bool moving = d.delta.x != 0 || d.delta.y != 0;
    if (!d.dragging) {
        // Distance is measured from the press, not from the last frame, so a slow movement adds up
        // until it crosses the threshold.
        float moved = (d.position - d.pressPosition).Magnitude();
        if (d.useDragThreshold ? moved < DragThreshold() : !moving) return;
        d.dragging = true;
        // A touch that dragged is no tap: nothing clicks when it ends.
        d.eligibleForClick = false;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Read after OnBeginDrag, which may have destroyed the pressed object.
        SceneObject* press = d.pointerPress.Get();
        if (press && press != drag) {
            // The drag takes the touch over from the pressed object (a button in a scroll view).
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = {};
            d.rawPointerPress = {};
        }
        // The first OnDrag follows OnBeginDrag in the same frame, even if the touch did not move
        // in it.
        moving = true;
    }
    drag = d.pointerDrag.Get();
    if (drag && moving) ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Ends a press in a fixed order: up, click, drop, end of drag. A canceled touch gets just the up
// and the end of drag, so handlers can undo their pressed state without acting on it.
void EventSystem::Release(PointerEventData& d, bool canceled) {
    SceneObject* press = d.pointerPress.Get();
    SceneObject* over = d.pointerCurrentRaycast.object.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // OnPointerUp may have destroyed the object or cleared the press, so it is read again before
    // the click.
    press = d.pointerPress.Get();
    // Compares click handlers, not the graphics hit: pressing a button's label and releasing on
    // its icon still clicks the button, while releasing on another button does not.
    if (!canceled && press && d.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == press)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // pointerDrag and dragging are still set here, so the drop target can see what is being
    // dropped on it.
    if (!canceled && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress = {};
    d.rawPointerPress = {};
    // The press is already cleared by now, but dragging stays true until OnEndDrag has returned.
    if (d.dragging) {
        if (SceneObject* drag = d.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.dragging = false;
    d.pointerDrag = {};
}


// Runs after the device input step (by stage), so events queued before this frame are applied
// before they are dispatched.
FrameSystem UiEventFrameSystem() {
    return {FramePhase::Input, PhaseStage::UiEvents,
            [] {
                if (EventSystem* es = EventSystem::Current()) es->Process();
            },
            [] {
                // Both lists live in a function static that outlasts the scene, so they are
                // emptied here to drop their raw pointers. A later erase by a destructor then
                // finds nothing to remove.
                EventSystems::Get().enabled.clear();
                EventSystems::Get().sceneRaycasters.clear();
            }};
}

}  // namespace engine
