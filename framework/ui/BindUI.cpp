#include "framework/ui/BindUI.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/FillBar.h"
#include "framework/ui/IMGAnime.h"
#include "framework/ui/IMGFade.h"
#include "framework/ui/IMGShaker.h"
#include "framework/ui/LabelRollAnimation.h"
#include "framework/ui/ObjectPool.h"
#include "framework/ui/OutlineEx.h"
#include "framework/ui/ShaderMaskTest.h"
#include "framework/ui/TweenActivePlay.h"

namespace Marrowby {
namespace {

// Pools of Lua values: an element is any Lua value, compared by identity (rawequal); a new
// element is an empty table.
struct LuaValues {};
struct LuaElements {
    using Element = engine::lua::Ref;
    static Element Create() { return {}; }  // unused: Lua pools always have a factory
    static bool Same(const Element& a, const Element& b) {
        lua_State* L = a.MainState();
        if (!L || L != b.MainState()) return false;
        a.Push(L);
        b.Push(L);
        bool same = lua_rawequal(L, -1, -2);
        lua_pop(L, 2);
        return same;
    }
    static bool IsNone(const Element& e) { return !e.Valid(); }
};
using LuaObjectPool = ObjectPool<LuaValues, LuaElements>;
using LuaAction = std::function<void(engine::lua::Ref)>;

// Removes every entry of a table element (other values have nothing to empty).
void EmptyTable(const engine::lua::Ref& list) {
    lua_State* L = list.MainState();
    if (!L) return;
    list.Push(L);
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            lua_pop(L, 1);         // the value
            lua_pushvalue(L, -1);  // the key, kept for the next step
            lua_pushnil(L);
            lua_rawset(L, -4);     // assigning nil to a present field is allowed during traversal
        }
    }
    lua_pop(L, 1);
}

LuaObjectPool::Action Wrap(LuaAction action) {
    if (!action) return {};
    return [action = std::move(action)](const engine::lua::Ref& e) { action(e); };
}

// The image animators, bars, the number roll, outlined text and the test post effect.
void BindImageAnimators(engine::lua::State& lua) {
    using engine::SceneObject;
    using engine::lua::ComponentClass;
    ComponentClass<IMGAlpha>(lua)
        .Function("Set", &IMGAlpha::Set)
        .Function("Set2", &IMGAlpha::Set2)
        .Function("Fade", &IMGAlpha::Fade)
        .Function("Fade2", &IMGAlpha::Fade2);
    ComponentClass<IMGColor>(lua)
        .Function("Set", &IMGColor::Set)
        .Function("Set2", &IMGColor::Set2)
        .Function("Fade", [](SceneObject* obj, float r, float g, float b, float duration, const std::string& jsonCurve) {
            IMGColor::Fade(obj, r, g, b, duration, jsonCurve);
        })
        .Function("Fade", [](SceneObject* obj, float r, float g, float b, float a, float duration) {
            IMGColor::Fade(obj, r, g, b, a, duration);
        })
        .Function("Fade2", &IMGColor::Fade2);
    ComponentClass<IMGMask>(lua).Function("Fade", &IMGMask::Fade);
    ComponentClass<IMGMove>(lua).Function("Fade", &IMGMove::Fade);
    ComponentClass<IMGScale>(lua).Function("Fade", &IMGScale::Fade);
    ComponentClass<IMGMove2>(lua)
        .Method("Set", &IMGMove2::Set)
        .Method("Fade", [](IMGMove2& m, float x, float y, float z, float duration) { m.Fade(x, y, z, duration); })
        .Method("Fade", [](IMGMove2& m, float x, float y, float z, float duration, const std::string& jsonCurve) {
            m.Fade(x, y, z, duration, jsonCurve);
        })
        .Property("onOver", [](const IMGMove2& m) { return m.onOver; },
                  [](IMGMove2& m, std::optional<std::function<void()>> f) { m.onOver = f.value_or(nullptr); });
    ComponentClass<IMGShaker>(lua).Function("Play", &IMGShaker::Play);
    ComponentClass<IMGAnime>(lua)
        .Property("graphicAnime", [](const IMGAnime& a) { return a.graphicAnime.Get(); },
                  [](IMGAnime& a, engine::Component* graphic) { a.graphicAnime = graphic; })
        .Function("Idle", &IMGAnime::Idle)
        .Function("Play", [](SceneObject* obj, const std::string& animeName, int layer, float duration,
                             std::optional<std::function<void()>> onComplete) {
            IMGAnime::Play(obj, animeName, layer, duration, onComplete.value_or(nullptr));
        });
    ComponentClass<FillBar>(lua)
        .Method("Fill", &FillBar::Fill)
        .Method("Set", &FillBar::Set)
        .Method("Shine", &FillBar::Shine)
        .Property("IMG", [](FillBar& f) { return f.IMG(); })
        .Property("mat", &FillBar::GetMat);
    ComponentClass<FillExRawImage, engine::RawImage>(lua)
        .Method("SetMaterial", [](FillExRawImage& f, const std::string& shaderName) { f.SetMaterial(shaderName); })
        .Method("SetFloat", &FillExRawImage::SetFloat)
        .Method("Fill", &FillExRawImage::Fill);
    ComponentClass<LabelRollAnimation>(lua).Method("BeginRoll", &LabelRollAnimation::BeginRoll);
    engine::lua::Class<TweenActivePlay, engine::Component>(lua, TweenActivePlay::kTypeName)
        .Property("anims", [](const TweenActivePlay& t) {
            std::vector<engine::TweenAnimation*> out;
            for (const auto& h : t.anims)
                if (auto* a = h.Get()) out.push_back(a);
            return out;
        });
    ComponentClass<OutlineEx>(lua).Method("Refresh", &OutlineEx::Refresh);
    ComponentClass<ShaderMaskTest>(lua);
}

}  // namespace

void BindUI(engine::lua::State& lua) {
    BindImageAnimators(lua);
    using engine::lua::Ref;
    auto newTable = [&lua] { return lua.NewTable(); };

    engine::lua::Class<LuaObjectPool>(lua, "Marrowby.ObjectPool")
        .Constructor([newTable](LuaAction actionOnGet, LuaAction actionOnRelease) {
            return std::make_shared<LuaObjectPool>(Wrap(std::move(actionOnGet)), Wrap(std::move(actionOnRelease)), newTable);
        })
        .Method("Get", [](LuaObjectPool& pool) { return pool.Get(); })
        .Method("Release", [](LuaObjectPool& pool, Ref element) { pool.Release(element); })
        .Property("CountAll", [](const LuaObjectPool& pool) { return pool.CountAll(); })
        .Property("CountActive", [](const LuaObjectPool& pool) { return pool.CountActive(); })
        .Property("CountInactive", [](const LuaObjectPool& pool) { return pool.CountInactive(); });

    // The scripts' process-wide pools: one of each per Lua environment, as scripts have one
    // element type (Lua values). They go with the environment.
    auto lists = std::make_shared<LuaObjectPool>(LuaObjectPool::Action{}, &EmptyTable, newTable);
    engine::lua::Namespace(lua, "Marrowby.ListPool")
        .Function("Get", [lists] { return lists->Get(); })
        .Function("Release", [lists](Ref toRelease) { lists->Release(toRelease); });
    auto objects = std::make_shared<LuaObjectPool>(LuaObjectPool::Action{}, LuaObjectPool::Action{}, newTable);
    engine::lua::Namespace(lua, "Marrowby.Pool")
        .Function("Get", [objects] { return objects->Get(); })
        .Function("Release", [objects](Ref element) { objects->Release(element); });

    BindControls(lua);
    BindTouchControls(lua);
}

}  // namespace Marrowby
