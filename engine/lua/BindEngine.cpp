// The engine's own classes as scripts see them (engine.*), one file per group. See docs/lua-api.md.
#include "engine/lua/State.h"

namespace engine::lua {

// Each defined in its own file (Bind<Group>.cpp).
void BindMath(State& lua);
void BindObjects(State& lua);
void BindOperations(State& lua);
void BindServices(State& lua);
void BindImages(State& lua);
void BindAssets(State& lua);
void BindData(State& lua);
void BindDevice(State& lua);  // BindDevice.cpp
void BindText(State& lua);
void BindAudio(State& lua);
void BindTasks(State& lua);
void BindWorld(State& lua);  // BindWorld.cpp
void BindUI(State& lua);
void BindLayout(State& lua);  // BindLayout.cpp
void BindAnim(State& lua);  // BindAnim.cpp
void BindEvents(State& lua);  // BindEvents.cpp
void BindSkeleton(State& lua);  // BindSkeleton.cpp
void BindPhysics(State& lua);  // BindPhysics.cpp

void BindEngine(State& lua) {
    BindMath(lua);
    BindObjects(lua);
    BindOperations(lua);
    BindServices(lua);
    BindImages(lua);
    BindAssets(lua);
    BindData(lua);
    BindDevice(lua);
    BindText(lua);
    BindAudio(lua);
    BindTasks(lua);
    BindWorld(lua);
    BindUI(lua);
    BindLayout(lua);
    BindAnim(lua);
    BindEvents(lua);
    BindSkeleton(lua);
    BindPhysics(lua);
}

}  // namespace engine::lua
