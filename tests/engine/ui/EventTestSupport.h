#pragma once
// Touch routing fixtures: components that write each pointer event they get into a shared log
// ("A:down"), and a fixture with an event system, an overlay canvas in screen pixels and
// helpers that inject a touch and run the frame that routes it.
#include <string>
#include <vector>

#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineFixture.h"

namespace uitest {

struct EventLog {
    std::vector<std::string> lines;
    void Add(const std::string& name, const char* what) { lines.push_back(name + ":" + what); }
    // The lines so far, space separated; clears them.
    std::string Take() {
        std::string s;
        for (auto& l : lines) s += (s.empty() ? "" : " ") + l;
        lines.clear();
        return s;
    }
};

class Tapper : public engine::Component,
               public engine::IPointerEnterHandler,
               public engine::IPointerExitHandler,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IPointerClickHandler {
public:
    std::string name;
    EventLog* log = nullptr;
    engine::PointerEventData last;
    void OnPointerEnter(engine::PointerEventData& e) override { Note(e, "enter"); }
    void OnPointerExit(engine::PointerEventData& e) override { Note(e, "exit"); }
    void OnPointerDown(engine::PointerEventData& e) override { Note(e, "down"); }
    void OnPointerUp(engine::PointerEventData& e) override { Note(e, "up"); }
    void OnPointerClick(engine::PointerEventData& e) override { Note(e, "click"); }

protected:
    void Note(engine::PointerEventData& e, const char* what) {
        last = e;
        log->Add(name, what);
    }
};

class Dragger : public Tapper,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData& e) override { Note(e, "beginDrag"); }
    void OnDrag(engine::PointerEventData& e) override { Note(e, "drag"); }
    void OnEndDrag(engine::PointerEventData& e) override { Note(e, "endDrag"); }
};

class Dropper : public Tapper, public engine::IDropHandler {
public:
    void OnDrop(engine::PointerEventData& e) override { Note(e, "drop"); }
};

class TouchTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetDpi(engine::EventSystem::REFERENCE_DPI);
        events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("Canvas");
    }
    // An image at `r` (canvas units: screen pixels) with a recorder of type T on it.
    template <class T = Tapper>
    T* Touchable(const std::string& name, engine::Rect r, engine::SceneObject* parent = nullptr) {
        auto* image = MakeImage(parent ? parent : canvas->GetSceneObject(), r, engine::Color{1, 1, 1, 1});
        image->GetSceneObject()->SetName(name);
        auto* t = image->GetSceneObject()->AddComponent<T>();
        t->name = name;
        t->log = &log;
        return t;
    }
    void Down(engine::Vector2 p, int id = 1) { Touch(id, engine::TouchPhase::Began, p); }
    void Move(engine::Vector2 p, int id = 1) { Touch(id, engine::TouchPhase::Moved, p); }
    void Up(engine::Vector2 p, int id = 1) { Touch(id, engine::TouchPhase::Ended, p); }
    void Touch(int id, engine::TouchPhase phase, engine::Vector2 p) {
        engine::Input::InjectPointer(id, phase, p);
        Step();
    }
    // The name of the topmost object under `p`, or "".
    std::string HitAt(engine::Vector2 p) {
        auto hits = events->RaycastAll(p);
        return hits.empty() || !hits.front().object ? "" : hits.front().object->GetName();
    }

    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
    EventLog log;
};

}  // namespace uitest
