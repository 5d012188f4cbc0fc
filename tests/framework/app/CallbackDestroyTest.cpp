// Every callback the engine and the framework make from inside their own loops may destroy the
// object it belongs to, or the root of the template that object came from, with DestroyImmediate:
// the destruction waits until the loop is done, and nothing touches the freed object. Each case
// wires one callback that destroys its caller; run under the address sanitizer, a use after free
// fails the case outright.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/Timer.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/Startup.h"
#include "framework/battle/SkeletonActor.h"
#include "framework/text/CSTool.h"
#include "framework/ui/IMGFade.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using Marrowby::CSTool;

namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding: 0.5 seconds is
// exactly four frames.
constexpr double kFrame = 0.125;
const char* kLinear = "[[0,0,1,1],[1,1,1,1]]";

// A looping clip with an event half-way.
const char* kBreathing = R"({
  "clips": [{"name": "idle", "length": 1, "loop": true,
             "curves": [{"property": "localPosition.y", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}],
             "events": [{"time": 0.5, "function": "Breathe"}]}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "clip": "idle"}]}]})";

class CallbackDestroyTest : public uitest::TouchTest {
protected:
    // The base set-up runs first, then the framework is started. The fixed step is set to the
    // frame length the cases use, so fixed and ordinary time advance by equal amounts.
    void SetUp() override {
        TouchTest::SetUp();
        Marrowby::InitializeFramework();
        Time::SetFixedDeltaTime(kFrame);
    }

public:
    // The cases' lambdas drive frames and touches.
    using TouchTest::Down;
    using TouchTest::Move;
    using TouchTest::Step;
    using TouchTest::Up;

    // What a case builds: the object whose callback runs (below `root`, the template root).
    using Arrange = std::function<SceneObject*(CallbackDestroyTest&, SceneObject* root, std::function<void()> destroy)>;
    // What sets the callback off; by default frames run.
    using Drive = std::function<void(CallbackDestroyTest&, SceneObject* caller, std::function<void()> destroy)>;
    // One row of the table. The arrange step returns the object whose callback will run, which
    // must be the given root's descendant. An empty drive means that plain frames are enough to
    // set the callback off.
    struct Case {
        const char* name;
        Arrange arrange;
        Drive drive;
    };

    // Builds the same figure either as a UI graphic or as a scene skeleton. The data is assigned
    // before Initialize, and Initialize is called here rather than left to a frame, because
    // callers reach for the animation state straight away.
    static SceneObject* Figure(SceneObject* root, bool ui) {
        auto* o = SceneObject::Create("figure", root);
        SkeletonData* data = testsupport::MakeSkeletonData(testsupport::kFigureJson);
        if (ui) {
            auto* g = o->AddComponent<SkeletonGraphic>();
            g->SetSkeletonDataAsset(data);
            g->Initialize(false);
        } else {
            auto* a = o->AddComponent<SkeletonAnimation>();
            a->SetSkeletonDataAsset(data);
            a->Initialize(false);
        }
        return o;
    }
    // The image comes first so that the control has a graphic for touches to land on. The
    // rectangle is relative to the root, which the test places at 0, 0, so the touch points in the
    // cases can be read as the same coordinates.
    template <class T>
    T* Control(SceneObject* root, Rect r) {
        auto* image = uitest::MakeImage(root, r, Color{1, 1, 1, 1});
        return image->GetSceneObject()->template AddComponent<T>();
    }
    // Press and release fall on the same point, so the gesture counts as a click and not a drag.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
};

TEST_F(CallbackDestroyTest, ACallbackMayDestroyItsCallerOrItsTemplateRoot) {
    // A callback that fires at once must be set off from the drive step, not from the arrange
    // step: the object to destroy is only chosen after arrange has returned. Callbacks that need
    // time to pass can be wired up in arrange.
    const Case cases[] = {
        {"skeleton graphic: PlaySkeletonGraphic's end callback",
         [](auto&, SceneObject* root, auto destroy) {
             SceneObject* o = Figure(root, true);
             CSTool::PlaySkeletonGraphic(o, 0, "steps", false, destroy);
             return o;
         },
         nullptr},
        {"skeleton graphic: CSTool.UpdateGraphic reaching the end",
         [](auto&, SceneObject* root, auto destroy) {
             SceneObject* o = Figure(root, true);
             // The same set-up as the case before, but the drive step advances the graphic by 2 in
             // a direct call. The end is therefore reached inside UpdateGraphic, not inside a
             // frame.
             CSTool::PlaySkeletonGraphic(o, 0, "steps", false, destroy);
             return o;
         },
         [](auto&, SceneObject* o, auto) { CSTool::UpdateGraphic(o, 2); }},
        {"skeleton: PlaySkeletonAnimation's end callback",
         [](auto&, SceneObject* root, auto destroy) {
             SceneObject* o = Figure(root, false);
             CSTool::PlaySkeletonAnimation(o, 0, "steps", false, destroy);
             return o;
         },
         nullptr},
        {"skeleton: a track entry's completion",
         [](auto&, SceneObject* root, auto destroy) {
             SceneObject* o = Figure(root, false);
             auto entry = o->GetComponent<SkeletonAnimation>()->GetAnimationState()->SetAnimation(0, "turn", true);
             // The listener hangs on this single track entry, so the entry's own notification is
             // what destroys its owner.
             entry->On(TrackEntry::EventType::Complete, [destroy](TrackEntry&) { destroy(); });
             return o;
         },
         nullptr},
        {"skeleton: an animation state's event",
         [](auto&, SceneObject* root, auto destroy) {
             SceneObject* o = Figure(root, true);
             AnimationState* state = o->GetComponent<SkeletonGraphic>()->GetAnimationState();
             state->SetAnimation(0, "steps", false);
             // Here the listener belongs to the whole animation state rather than to one entry. It
             // is added before any frame runs, so no event of the animation can be missed.
             state->OnEvent([destroy](TrackEntry&, const SkeletonEventData&) { destroy(); });
             return o;
         },
         nullptr},
        {"animator: a clip event",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("hero", root);
             auto* animator = o->AddComponent<Animator>();
             // The clip's event lies at 0.5 seconds, so it is due on the fourth frame, with the
             // looping clip still in the middle of its pass.
             animator->onEvent = [destroy](const AnimationEvent&) { destroy(); };
             animator->SetController(AnimatorController::FromJson(kBreathing, nullptr));
             return o;
         },
         nullptr},
        {"timeline: a signal",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("stage", root);
             auto* director = o->AddComponent<TimelineDirector>();
             // Automatic start is off so that Play below starts the director only after the
             // callback and the asset are in place.
             director->playOnAwake = false;
             director->onSignal = [destroy](TimelineDirector&, const std::string&, const std::string&) { destroy(); };
             // The signal clip has no length and sits at 0.5 of a 2 second timeline, so the
             // director still has most of its work ahead when its object is destroyed.
             director->SetAsset(TimelineAsset::FromJson(R"({"duration": 2, "tracks": [{"name": "cues",
                 "type": "engine.SignalTrack", "clips": [{"start": 0.5, "duration": 0, "fields": {"signal": "hit"}}]}]})", nullptr));
             director->Play();
             return o;
         },
         nullptr},
        {"timeline: the stopped notice at the end",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("stage", root);
             auto* director = o->AddComponent<TimelineDirector>();
             director->playOnAwake = false;
             // With this wrap mode the director stops by itself at the end. There are no tracks,
             // so the 0.5 second duration alone brings on the stopped notice, after four frames.
             director->wrapMode = DirectorWrapMode::None;
             director->onStopped = [destroy](TimelineDirector&) { destroy(); };
             director->SetAsset(TimelineAsset::FromJson(R"({"duration": 0.5, "tracks": []})", nullptr));
             director->Play();
             return o;
         },
         nullptr},
        {"tween: completion",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("mover", root);
             // The move ends after 0.5 / 0.125 = 4 frames, and the callback comes from the tween's
             // last update.
             TweenMove(o, {4, 0, 0}, 0.5f)->OnComplete(destroy);
             return o;
         },
         nullptr},
        {"tween: an update",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("mover", root);
             // The update callback comes long before the one second is over, so the tween is
             // unfinished when the object it moves goes away.
             TweenLocalMove(o, {4, 0, 0}, 1)->OnUpdate(destroy);
             return o;
         },
         nullptr},
        {"tween: a sequence's callback between moves of the same object",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("mover", root);
             auto s = Sequence::Create();
             // The callback is due at 0.25 seconds, between two moves of the same object. The
             // second move is still waiting at that point and must not reach for the destroyed
             // object.
             s->Append(TweenMoveX(o, 2, 0.25f)).AppendCallback(destroy).Append(TweenMoveY(o, 2, 0.25f));
             s->SetTarget(o);
             // The tween shortcuts in the other cases run without this call; a sequence put
             // together by hand has to be handed to the manager.
             TweenManager::Add(s);
             return o;
         },
         nullptr},
        {"tween: a graphic's fade",
         [](auto&, SceneObject* root, auto destroy) {
             auto* image = uitest::MakeImage(root, {0, 0, 10, 10}, Color{1, 1, 1, 1});
             // The tween works on the image component, while the object reported as the caller is
             // the one that carries it.
             TweenFade(image, 0, 0.5f)->OnComplete(destroy);
             return image->GetSceneObject();
         },
         nullptr},
        {"timer: completion",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("waiter", root);
             // The last argument names the object the timer belongs to. The wait of 0.25 seconds
             // is over after two frames.
             TimerService::Register(0.25f, destroy, {}, false, false, o);
             return o;
         },
         nullptr},
        {"timer: an update of a looping timer",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("waiter", root);
             // There is no completion callback, only an update, so the destruction is asked for
             // while the timer is still running.
             TimerService::Register(0.5f, nullptr, [destroy](float) { destroy(); }, true, false, o);
             return o;
         },
         nullptr},
        {"UI: a button's click",
         [](CallbackDestroyTest& t, SceneObject* root, auto destroy) {
             auto* b = t.Control<Button>(root, {100, 100, 100, 100});
             b->onClick->AddListener(destroy);
             return b->GetSceneObject();
         },
         [](CallbackDestroyTest& t, SceneObject*, auto) {
             // A frame has to pass before the tap so that the new button is placed and can be hit.
             // The point 150, 150 is the middle of its rectangle, which runs from 100 to 200 both
             // ways.
             t.Step();
             t.Tap({150, 150});
         }},
        {"UI: a toggle's change",
         [](CallbackDestroyTest& t, SceneObject* root, auto destroy) {
             auto* toggle = t.Control<Toggle>(root, {100, 100, 100, 100});
             // The new value is dropped; only the moment of the change matters.
             toggle->onValueChanged->AddListener([destroy](bool) { destroy(); });
             return toggle->GetSceneObject();
         },
         [](CallbackDestroyTest& t, SceneObject*, auto) {
             t.Step();
             t.Tap({150, 150});
         }},
        {"UI: a slider's change under the finger",
         [](CallbackDestroyTest& t, SceneObject* root, auto destroy) {
             auto* slider = t.Control<Slider>(root, {100, 100, 200, 40});
             auto* area = SceneObject::Create("handle area", slider->GetSceneObject());
             // The handle area covers the whole slider, so the handle has the full 200 of width to
             // travel in.
             uitest::Place(area, {0, 0, 200, 40});
             slider->SetHandleRect(uitest::MakeImage(area, {0, 0, 20, 40}, Color{})->GetRectTransform());
             slider->onValueChanged->AddListener([destroy](float) { destroy(); });
             return slider->GetSceneObject();
         },
         [](CallbackDestroyTest& t, SceneObject*, auto) {
             t.Step();
             // The finger goes from 50 to 150 along a slider 200 long, which is sure to change the
             // value. Whichever touch does so first asks for the destruction, and the remaining
             // touches arrive after that request.
             t.Down({150, 120});
             t.Move({250, 120});
             t.Up({250, 120});
         }},
        {"image mover: Fade with no time",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("mover", root);
             // Only the callback is wired here. A fade with a time of 0 reports its end from
             // inside the Fade call itself, so that call is left to the drive step.
             o->AddComponent<Marrowby::IMGMove2>()->onOver = destroy;
             return o;
         },
         [](auto&, SceneObject* o, auto) { o->GetComponent<Marrowby::IMGMove2>()->Fade(1, 2, 3, 0); }},
        {"image mover: Fade running out",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("mover", root);
             auto* m = o->AddComponent<Marrowby::IMGMove2>();
             m->onOver = destroy;
             // With a quarter of a second to run, the end is reported from a later frame, so this
             // fade can already be started while arranging.
             m->Fade(1, 2, 3, 0.25f);
             return o;
         },
         nullptr},
        {"skeleton actor: arrival",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("actor", root);
             // The actor arrives after two frames. The position passed to the callback is not
             // needed.
             o->AddComponent<Marrowby::SkeletonMove>()->Move({8, 0, 0}, 0.25f, kLinear, false,
                                                              [destroy](Vector3) { destroy(); });
             return o;
         },
         nullptr},
        {"skeleton actor: arrival of a move with no time",
         [](auto&, SceneObject* root, auto) { return SceneObject::Create("actor", root); },
         [](auto&, SceneObject* o, auto destroy) {
             // With no time to travel, Move reports the arrival before it returns. The component
             // is therefore added and started in the drive step, where the object to destroy is
             // already known.
             o->AddComponent<Marrowby::SkeletonMove>()->Move({8, 0, 0}, 0, kLinear, true, [destroy](Vector3) { destroy(); });
         }},
        {"skeleton colour: the end of a colour change",
         [](auto&, SceneObject* root, auto destroy) {
             auto* o = SceneObject::Create("actor", root);
             // The actor carries no skeleton, and the end of the change must be reported all the
             // same.
             o->AddComponent<Marrowby::SkeletonColor>()->ColorAsync(0.5f, 0.25f, 0.125f, destroy);
             return o;
         },
         nullptr},
    };
    // Each case runs twice on a fresh root, first destroying the caller alone and then the whole
    // template above it.
    for (const Case& c : cases)
        for (bool wholeTemplate : {false, true}) {
            // All cases share the checks below, so the trace is what tells which case and which
            // variant failed.
            SCOPED_TRACE(std::string(c.name) + (wholeTemplate ? ", destroying the template root" : ", destroying the caller"));
            auto* root = SceneObject::Create("root", canvas->GetSceneObject());
            uitest::Place(root, {0, 0, 400, 400});
            // Handles are used instead of plain pointers because they can still be asked about an
            // object after it is gone.
            Handle<SceneObject> target;
            int calls = 0;
            // The closure refers to locals of this pass, so no copy of it may be called once the
            // pass is over. That is why the pass ends by destroying whatever is left of the root
            // and running one more frame.
            auto destroy = [&] {
                ++calls;
                DestroyImmediate(target.Get());
            };
            SceneObject* caller = c.arrange(*this, root, destroy);
            Handle<SceneObject> callerHandle(caller), rootHandle(root);
            // Chosen only now, since the caller does not exist before arrange has run.
            target = wholeTemplate ? root : caller;
            if (c.drive) c.drive(*this, caller, destroy);
            else Step(16, kFrame);
            // One more frame gives a postponed destruction time to finish, and gives any loop that
            // kept a stale pointer the chance to trip over it.
            Step(1, kFrame);
            // At least once, not exactly once: the destruction is postponed, so a callback may
            // come again before it takes effect.
            EXPECT_GE(calls, 1);
            EXPECT_FALSE(callerHandle);
            // The caller is gone in both variants because it hangs below the root. The root itself
            // must survive when only the caller was destroyed.
            EXPECT_EQ(static_cast<bool>(rootHandle), !wholeTemplate);
            // In the first variant the root is still there and would otherwise stay on the canvas,
            // under the touches of later cases.
            if (rootHandle) DestroyImmediate(rootHandle.Get());
            Step(1, kFrame);
        }
}

}  // namespace
