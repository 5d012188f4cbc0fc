// The companion figure's touch areas for scripts (module "Marrowby.Story"): TouchAreaControl,
// KanbanGirl, TouchArea, BonePoints.
#include <functional>
#include <string>
#include <vector>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/story/BindStory.h"
#include "framework/story/BonePoints.h"
#include "framework/story/KanbanGirl.h"
#include "framework/story/TouchArea.h"
#include "framework/story/TouchAreaControl.h"

namespace Marrowby {

// Registers the four classes one after another. The getters for lists and callbacks return by
// value, so a script that changes a list it has read must assign it back before the component sees
// the change.
void BindCompanion(engine::lua::State& lua) {
    using PointFn = std::function<void(engine::Vector2)>;
    using Callback = std::function<void()>;
    engine::lua::ComponentClass<TouchAreaControl>(lua)
        .Method("GetSkeletonGraphic", &TouchAreaControl::GetSkeletonGraphic)
        .Doc("The skeleton graphic of this object, or none.")
        .Method("CreateTouchArea", &TouchAreaControl::CreateTouchArea)
        .Doc("A touch area following a bone, of a size.", {"boneName", "areaWidth", "areaHeight"});
    // Assigning Bones replaces the whole list, with no merging by bone name. eventTriggers is
    // given no setter, so its contents change only from the C++ side.
    engine::lua::ComponentClass<KanbanGirl>(lua)
        .Property("Bones", [](const KanbanGirl& k) { return k.Bones; },
                  [](KanbanGirl& k, std::vector<BoneEntry> bones) { k.Bones = std::move(bones); })
        .Property("eventTriggers",
                  [](const KanbanGirl& k) {
                      // Turns the stored handles into plain pointers for the script.
                      std::vector<EventTriggerListener*> out;
                      // Each handle yields one entry in the same order, with no filtering, so
                      // position i in the result matches position i in eventTriggers.
                      for (auto& h : k.eventTriggers) out.push_back(h.Get());
                      return out;
                  })
        .Method("CreateBones", &KanbanGirl::CreateBones)
        .Doc("Touch areas for the named bones.", {"filterNames"});
    // Assigning a handler replaces the previous one; there is no list of listeners here. Press,
    // release and drag handlers receive a Vector2, while those for the begin and end of a drag
    // take no argument.
    engine::lua::ComponentClass<TouchArea>(lua)
        .Property("onPress", [](const TouchArea& t) { return t.onPress; }, [](TouchArea& t, PointFn f) { t.onPress = std::move(f); })
        .Property("onRelease", [](const TouchArea& t) { return t.onRelease; },
                  [](TouchArea& t, PointFn f) { t.onRelease = std::move(f); })
        .Property("onDrag", [](const TouchArea& t) { return t.onDrag; }, [](TouchArea& t, PointFn f) { t.onDrag = std::move(f); })
        .Property("onBeginDrag", [](const TouchArea& t) { return t.onBeginDrag; },
                  [](TouchArea& t, Callback f) { t.onBeginDrag = std::move(f); })
        .Property("onEndDrag", [](const TouchArea& t) { return t.onEndDrag; },
                  [](TouchArea& t, Callback f) { t.onEndDrag = std::move(f); });
    // Front has no stored value: it is worked out from the current rotation at each read.
    // HideAllBones is static in C++, so a lambda that ignores its instance makes it callable as a
    // method; calling it on one component therefore acts on the whole scene. CreateBones pairs its
    // lists by position, so keys {a, b} with names {x, y} puts bone x under a and bone y under b.
    engine::lua::ComponentClass<BonePoints>(lua)
        .Property("Datas", [](const BonePoints& b) { return b.Datas; },
                  [](BonePoints& b, std::vector<BoneEntry> bones) { b.Datas = std::move(bones); })
        .Property("Front", [](const BonePoints& b) { return b.Front(); })
        .Method("InitSkeletonData", &BonePoints::InitSkeletonData)
        .Doc("Gives the skeleton the data and flip of the template's UI skeleton and lists its bones.", {"fullName"})
        .Method("InitSkeletonDataWithSkin", &BonePoints::InitSkeletonDataWithSkin)
        .Doc("The same with a skin.", {"fullName", "skinName"})
        .Method("CreateBones", &BonePoints::CreateBones)
        .Doc("A point for the bone names[i] under keys[i], for every i.", {"keys", "names"})
        .Method("Get", &BonePoints::Get)
        .Doc("The point under `key` while it exists, else this component's own object.", {"key"})
        .Method("HideAllBones", [](BonePoints&) { BonePoints::HideAllBones(); })
        .Doc("Deactivates every bone point.");
}

}  // namespace Marrowby
