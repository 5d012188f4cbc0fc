// The pointer-event relay and the input length limit as scripts see them.
#include <functional>

#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/EventTriggerListener.h"
#include "framework/ui/InputLengthLimit.h"

namespace Marrowby {

namespace {
using Delegate = EventTriggerListener::VoidDelegate;
// A slot as a read-write property (nil clears it).
auto Slot(Delegate EventTriggerListener::*slot) {
    // The pair is getter first, setter second, the order the caller unpacks. Each lambda keeps its
    // own copy of the member pointer, so it outlives this call.
    return std::make_pair([slot](const EventTriggerListener& l) { return l.*slot; },
                          [slot](EventTriggerListener& l, Delegate fn) { l.*slot = std::move(fn); });
}
}  // namespace

void BindTouchControls(engine::lua::State& lua) {
    // Kept in a variable because the loop below goes on adding properties to the same class.
    auto listener = engine::lua::ComponentClass<EventTriggerListener>(lua);
    listener.Function("Get", &EventTriggerListener::Get)
        .Doc("The listener on an object, added when there is none.", {"object"});
    // One row per slot: the script's name and the member behind it. A new slot needs only a row
    // here. The names are string literals, so their pointers stay valid after this local array is
    // gone.
    const std::pair<const char*, Delegate EventTriggerListener::*> slots[] = {
        {"onClick", &EventTriggerListener::onClick},         {"onDown", &EventTriggerListener::onDown},
        {"onEnter", &EventTriggerListener::onEnter},         {"onExit", &EventTriggerListener::onExit},
        {"onUp", &EventTriggerListener::onUp},               {"onSelect", &EventTriggerListener::onSelect},
        {"onUpdateSelect", &EventTriggerListener::onUpdateSelect}, {"onBeginDrag", &EventTriggerListener::onBeginDrag},
        {"onEndDrag", &EventTriggerListener::onEndDrag},
    };
    for (const auto& [name, member] : slots) {
        auto [get, set] = Slot(member);
        listener.Property(name, get, set);
    }

    // The SplitType numbers are the rule numbers GetSplitName takes as `checkType`, so 2 selects
    // GB there; changing a number here would make scripts pick another rule.
    engine::lua::ComponentClass<InputLengthLimit>(lua)
        .Enum("SplitType", {{"ASCII", 1}, {"GB", 2}, {"Unicode", 3}, {"UTF8", 4}})
        .Method("Check", &InputLengthLimit::Check)
        .Doc("Cuts the field's text by its rule.")
        .Method("GetSplitName", &InputLengthLimit::GetSplitName)
        .Doc("The field's text cut by rule `checkType` (1 to 4).", {"checkType"});
}

}  // namespace Marrowby
