/*
 * Exposes UI components, rich-text records and object pools to Lua scripts. BindUI is the entry
 * point: it registers the image animators, then rich text, then the pools, and hands the same Lua
 * state to the binders of the other control groups. The pools run the generic ObjectPool over Lua
 * references, with LuaElements supplying identity and weak tracking of elements. Small lambdas
 * bridge the two languages: they select overloads, turn nil into empty values, check pointers
 * before they are dereferenced and copy C++ containers into lists.
 */
#include "framework/ui/BindUI.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/lua/ComponentClass.h"
#include "engine/lua/Lua.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/EmojiFont.h"
#include "framework/ui/FillBar.h"
#include "framework/ui/FontUtil.h"
#include "framework/ui/IMGAnime.h"
#include "framework/ui/IMGFade.h"
#include "framework/ui/IMGShaker.h"
#include "framework/ui/LabelRollAnimation.h"
#include "framework/ui/ObjectPool.h"
#include "framework/ui/OutlineEx.h"
#include "framework/ui/ShaderMaskTest.h"
#include "framework/ui/SpriteAsset.h"
#include "framework/ui/SpriteGraphic.h"
#include "framework/ui/TweenActivePlay.h"

namespace Marrowby {

namespace {
// One layer's record of an IMGAnime as scripts see it: a reference into the live component.
struct IMGAnimeState {
    // A handle, not a pointer: a script may keep the record longer than the component lives, and
    // Get has to notice that.
    engine::Handle<IMGAnime> owner;
    // Index into the component's `states`, from 0 to IMGAnime::LAYERS - 1 as the `states` property
    // fills it. Get does no range check of its own.
    int layer = 0;
    // Looks the layer up again on each access, so reads and writes reach the component's own data
    // rather than a snapshot. Throws once the component is gone. Use the returned reference at
    // once and don't keep it, since nothing here holds the component alive.
    IMGAnime::State& Get() const {
        IMGAnime* a = owner.Get();
        if (!a) throw std::runtime_error("IMGAnime.State: the component is gone");
        return a->states[static_cast<size_t>(layer)];
    }
};
}  // namespace
namespace {

// Pools of Lua values: a new element is an empty table, told apart from others by identity
// (plain values such as numbers have none, and are never a pool's own).
struct LuaValues {};
// The element policy for ObjectPool. Elements are references into a Lua state, so each function
// that touches one fetches its state, works on that state's stack and leaves the stack at the
// height it found.
struct LuaElements {
    using Element = engine::lua::Ref;
    using Tracker = engine::lua::Ref;  // a table holding the element weakly
    static Element Create() { return {}; }  // unused: Lua pools always have a factory
    static bool IsNone(const Element& e) { return !e.Valid(); }
    // Wraps the element in a one-slot table with weak values and returns a reference to that
    // table. Holding the tracker therefore doesn't keep the element alive. An element without a
    // Lua state gives an empty tracker.
    static Tracker Track(const Element& e) {
        lua_State* L = e.MainState();
        if (!L) return {};
        lua_createtable(L, 1, 0);
        e.Push(L);
        lua_rawseti(L, -2, 1);
        // luaL_newmetatable pushes the metatable whether or not it existed and returns nonzero
        // only when it made it. The mode is thus set once, and later trackers share the same
        // metatable.
        if (luaL_newmetatable(L, "Marrowby.ObjectPool.tracker")) {
            // Mode "v" makes the values weak: when nothing else refers to the element, the
            // collector clears slot 1 and a later read gives nil.
            lua_pushliteral(L, "v");
            lua_setfield(L, -2, "__mode");
        }
        lua_setmetatable(L, -2);
        // The reference is taken while the table is still on the stack; popping first would leave
        // the table with nothing to hold it.
        Tracker t(L, -1);
        lua_pop(L, 1);
        return t;
    }
    // True only while the tracker still holds this very element. If the element was collected the
    // slot reads as nil, which matches no table.
    static bool Tracks(const Tracker& t, const Element& e) {
        lua_State* L = e.MainState();
        // Values of different Lua states can't be compared on one stack, so a mismatch counts as
        // not tracked. This also stops an empty tracker from being pushed.
        if (!L || L != t.MainState()) return false;
        t.Push(L);
        lua_rawgeti(L, -1, 1);
        e.Push(L);
        // Raw equality ignores an __eq metamethod, so two separate tables that declare themselves
        // equal still count as two elements.
        const bool same = lua_rawequal(L, -1, -2);
        // Three values were pushed: the tracker, the content of its slot and the element.
        lua_pop(L, 3);
        return same;
    }
    // Gives an address that stands for the element's identity, or null for a value that has none:
    // a table yields its address, the number 5 yields null. An address identifies an element only
    // while that element lives, because Lua may reuse the memory after collecting it.
    static const void* Key(const Element& e) {
        lua_State* L = e.MainState();
        if (!L) return nullptr;
        e.Push(L);
        const int type = lua_type(L, -1);
        // Only these four types are accepted. Light userdata has a type code of its own and so
        // gets null, like strings, numbers and booleans.
        const void* key = type == LUA_TTABLE || type == LUA_TUSERDATA || type == LUA_TFUNCTION || type == LUA_TTHREAD
                              ? lua_topointer(L, -1)
                              : nullptr;
        lua_pop(L, 1);
        return key;
    }
};
using LuaObjectPool = ObjectPool<LuaValues, LuaElements>;
using LuaAction = std::function<void(engine::lua::Ref)>;

// Removes every entry of a table element (other values have nothing to empty).
void EmptyTable(const engine::lua::Ref& list) {
    // A reference without a Lua state has no table behind it, so there is nothing to do.
    lua_State* L = list.MainState();
    if (!L) return;
    list.Push(L);
    if (lua_type(L, -1) == LUA_TTABLE) {
        // A nil key tells lua_next to start at the first entry.
        lua_pushnil(L);
        // lua_next replaces the key with the next key and its value. After the value is popped and
        // the key copy and nil are pushed, the stack is list, key, key, nil, so index -4 is the
        // list. lua_rawset consumes the top two and leaves the key for the next step. At the end
        // lua_next pushes nothing, and only the list remains. The raw write also bypasses any
        // __newindex metamethod.
        while (lua_next(L, -2)) {
            lua_pop(L, 1);         // the value
            lua_pushvalue(L, -1);  // the key, kept for the next step
            lua_pushnil(L);
            lua_rawset(L, -4);     // assigning nil to a present field is allowed during traversal
        }
    }
    lua_pop(L, 1);
}

// An empty function becomes an empty action instead of a lambda around nothing, whose call would
// throw std::bad_function_call. Otherwise the lambda owns the function and passes it its own copy
// of the reference, because LuaAction takes its argument by value.
LuaObjectPool::Action Wrap(LuaAction action) {
    if (!action) return {};
    return [action = std::move(action)](const engine::lua::Ref& e) { action(e); };
}

// The image animators, bars, the number roll, outlined text and the test post effect.
void BindImageAnimators(engine::lua::State& lua) {
    using engine::SceneObject;
    using engine::lua::ComponentClass;
    ComponentClass<IMGAlpha>(lua, "Marrowby.IMGAlpha")
        .Function("Set", &IMGAlpha::Set)
        .Doc("Sets the graphic's alpha, keeping its colour.", {"obj", "alpha"})
        .Function("Set2", &IMGAlpha::Set2)
        .Doc("Sets the graphic's alpha, keeping its colour.", {"obj", "alpha"})
        .Function("Fade", &IMGAlpha::Fade)
        .Doc("Fades the alpha to `alpha` along a curve (JSON).", {"obj", "alpha", "duration", "jsonCurve"})
        .Function("Fade2", &IMGAlpha::Fade2)
        .Doc("Fades the alpha from 0 to `alpha` along a curve (JSON).", {"obj", "alpha", "duration", "jsonCurve"});
    // Both forms of Fade take six arguments and are told apart by kind, not count. In the first,
    // the fifth argument is the duration and the sixth a curve string; in the second, the fifth is
    // the alpha and the sixth the duration. The lambdas are needed because the address of an
    // overloaded function is ambiguous.
    ComponentClass<IMGColor>(lua, "Marrowby.IMGColor")
        .Function("Set", &IMGColor::Set)
        .Doc("Sets the graphic's colour.", {"obj", "r", "g", "b", "a"})
        .Function("Set2", &IMGColor::Set2)
        .Doc("Sets the graphic's red, green and blue.", {"obj", "r", "g", "b"})
        .Function("Fade", [](SceneObject* obj, float r, float g, float b, float duration, const std::string& jsonCurve) {
            IMGColor::Fade(obj, r, g, b, duration, jsonCurve);
        })
        .Doc("Fades the colour to (r, g, b) along a curve (JSON).", {"obj", "r", "g", "b", "duration", "jsonCurve"})
        .Function("Fade", [](SceneObject* obj, float r, float g, float b, float a, float duration) {
            IMGColor::Fade(obj, r, g, b, a, duration);
        })
        .Doc("From the current alpha to `alpha`.", {"obj", "r", "g", "b", "a", "duration"})
        .Function("Fade2", &IMGColor::Fade2)
        .Doc("Fades the colour from black to (r, g, b) along a curve (JSON).", {"obj", "r", "g", "b", "duration", "jsonCurve"});
    ComponentClass<IMGMask>(lua, "Marrowby.IMGMask").Function("Fade", &IMGMask::Fade)
        .Doc("Fades the mask's colour along a curve (JSON).", {"obj", "r", "g", "b", "a", "duration", "alphaCurve"});
    ComponentClass<IMGMove>(lua, "Marrowby.IMGMove").Function("Fade", &IMGMove::Fade)
        .Doc("Moves the object to (x, y, z) along a curve (JSON).", {"obj", "x", "y", "z", "duration", "jsonCurve"});
    ComponentClass<IMGScale>(lua, "Marrowby.IMGScale").Function("Fade", &IMGScale::Fade)
        .Doc("Scales the object to (x, y, z) along a curve (JSON).", {"obj", "x", "y", "z", "duration", "jsonCurve"});
    // The two forms of Fade differ in count: four numbers, or four numbers and a curve. Assigning
    // nil to onOver stores an empty function, which is how a script removes the callback.
    ComponentClass<IMGMove2>(lua, "Marrowby.IMGMove2")
        .Method("Set", &IMGMove2::Set)
        .Doc("Sets the world position.", {"x", "y", "z"})
        .Method("Fade", [](IMGMove2& m, float x, float y, float z, float duration) { m.Fade(x, y, z, duration); })
        .Doc("Moves to (x, y, z) over `duration` (along a curve when given).", {"x", "y", "z", "duration"})
        .Method("Fade", [](IMGMove2& m, float x, float y, float z, float duration, const std::string& jsonCurve) {
            m.Fade(x, y, z, duration, jsonCurve);
        })
        .Doc("Per-frame tasks.", {"x", "y", "z", "duration", "jsonCurve"})
        .Property("onOver", [](const IMGMove2& m) { return m.onOver; },
                  [](IMGMove2& m, std::optional<std::function<void()>> f) { m.onOver = f.value_or(nullptr); });
    ComponentClass<IMGShaker>(lua, "Marrowby.IMGShaker").Function("Play", &IMGShaker::Play)
        .Doc("Shakes the object along two curves (JSON) after a delay.", {"obj", "duration", "delay", "space", "offset", "jsonCurveX", "jsonCurveY"});
    ComponentClass<IMGAnime>(lua, "Marrowby.IMGAnime")
        .Property("graphicAnime", [](const IMGAnime& a) { return a.graphicAnime.Get(); },
                  [](IMGAnime& a, engine::Component* graphic) { a.graphicAnime = graphic; })
        // The five layers' records, live: writing a field changes the layer.
        .Property("states", [](IMGAnime& a) {
            // Each read builds new records that hold just a handle and a layer number. Changing a
            // field of a record reaches the component; replacing an entry of the returned list
            // does not.
            std::vector<IMGAnimeState> out;
            for (int i = 0; i < IMGAnime::LAYERS; ++i) out.push_back({engine::Handle<IMGAnime>(&a), i});
            return out;
        })
        .Function("Idle", &IMGAnime::Idle)
        .Doc("Loops an animation of the object's skeleton.", {"obj", "animeName", "layer"})
        .Function("Play", [](SceneObject* obj, const std::string& animeName, int layer, float duration,
                             std::optional<std::function<void()>> onComplete) {
            // A callback that is left out or nil becomes an empty function, so Play receives a
            // valid std::function object either way.
            IMGAnime::Play(obj, animeName, layer, duration, onComplete.value_or(nullptr));
        })
        .Doc("Plays an animation of the object's skeleton for `duration`, then calls `onComplete`.", {"obj", "animeName", "layer", "duration", "onComplete"});
    // Copies of a record are interchangeable, since they lead to the same layer. `index` and
    // `entry` have no setter and are read-only for scripts. Each property goes through Get, so it
    // raises an error once the component is gone.
    engine::lua::Class<IMGAnimeState>(lua, "Marrowby.IMGAnime.State")
        .ByValue()
        .Property("index", [](const IMGAnimeState& s) { return s.Get().index; })
        .Property("duration", [](const IMGAnimeState& s) { return s.Get().duration; },
                  [](IMGAnimeState& s, float duration) { s.Get().duration = duration; })
        .Property("loop", [](const IMGAnimeState& s) { return s.Get().loop; },
                  [](IMGAnimeState& s, bool loop) { s.Get().loop = loop; })
        .Property("entry", [](const IMGAnimeState& s) { return s.Get().entry; })
        .Property("onComplete", [](const IMGAnimeState& s) { return s.Get().onComplete; },
                  [](IMGAnimeState& s, std::optional<std::function<void()>> f) { s.Get().onComplete = f.value_or(nullptr); });
    ComponentClass<FillBar>(lua, "Marrowby.FillBar")
        .Method("Fill", &FillBar::Fill)
        .Doc("Fills the bar to a value (0..1).", {"value"})
        .Method("Set", &FillBar::Set)
        .Doc("Accepted and ignored (the scripts keep max and current themselves).", {"max", "current"})
        .Method("Shine", &FillBar::Shine)
        .Doc("Glows with `power`.", {"power"})
        .Property("IMG", [](FillBar& f) { return f.IMG(); })
        .Property("mat", &FillBar::GetMat);
    // SetMaterial is wrapped so that scripts get exactly one form of it, the one that takes a
    // shader name.
    ComponentClass<FillExRawImage, engine::RawImage>(lua, "Marrowby.FillExRawImage")
        .Method("SetMaterial", [](FillExRawImage& f, const std::string& shaderName) { f.SetMaterial(shaderName); })
        .Doc("Gives the image a new material of the named shader.", {"shaderName"})
        .Method("SetFloat", &FillExRawImage::SetFloat)
        .Doc("Sets a float property of the image's material.", {"propertyName", "value"})
        .Method("Fill", &FillExRawImage::Fill)
        .Doc("Fills the image to a value (0..1).", {"value"});
    ComponentClass<LabelRollAnimation>(lua, "Marrowby.LabelRollAnimation").Method("BeginRoll", &LabelRollAnimation::BeginRoll)
        .Doc("Rolls the label's number from start to end over `duration`, stepping every `interval`, after `delay`.", {"startValue", "endValue", "duration", "interval", "delay"});
    engine::lua::Class<TweenActivePlay, engine::Component>(lua, "Marrowby.TweenActivePlay")
        .Property("anims", [](const TweenActivePlay& t) {
            // Animations that no longer exist are skipped, so positions may differ from those in
            // `anims`: with three entries whose second is gone, the script gets two, and the third
            // entry comes second.
            std::vector<engine::TweenAnimation*> out;
            for (const auto& h : t.anims)
                if (auto* a = h.Get()) out.push_back(a);
            return out;
        });
    ComponentClass<OutlineEx>(lua, "Marrowby.OutlineEx").Method("Refresh", &OutlineEx::Refresh)
        .Doc("Applies the style's font and material to the graphic and rebuilds it.");
    ComponentClass<ShaderMaskTest>(lua, "Marrowby.ShaderMaskTest");
}

// Rich text with inline sprites: the atlas asset (read-only), the records, the two components
// and the point conversions.
void BindRichText(engine::lua::State& lua) {
    using engine::Vector2;
    using engine::Vector3;
    // The properties have getters only. Uv is copied into a vector, so changing the list a script
    // receives leaves the record as it was.
    engine::lua::Class<SpriteInfor>(lua, "Marrowby.SpriteInfor")
        .ByValue()
        .Property("Id", [](const SpriteInfor& f) { return f.Id; })
        .Property("Rect", [](const SpriteInfor& f) { return f.Rect; })
        .Property("DrawTexCoord", [](const SpriteInfor& f) { return f.DrawTexCoord; })
        .Property("Uv", [](const SpriteInfor& f) { return std::vector<Vector2>(f.Uv.begin(), f.Uv.end()); });
    engine::lua::Class<SpriteInforGroup>(lua, "Marrowby.SpriteInforGroup")
        .ByValue()
        .Property("Tag", [](const SpriteInforGroup& g) { return g.Tag; })
        .Property("ListSpriteInfor", [](const SpriteInforGroup& g) { return g.ListSpriteInfor; })
        .Property("Width", [](const SpriteInforGroup& g) { return g.Width; })
        .Property("Size", [](const SpriteInforGroup& g) { return g.Size; });
    // The lambdas return by value, so each read of ListSpriteGroup copies the groups along with
    // their sprite lists. A script that walks them should read the property once and keep the
    // result.
    engine::lua::Class<SpriteAsset, engine::Asset>(lua, "Marrowby.SpriteAsset")
        .Property("Id", [](const SpriteAsset& a) { return a.Id; })
        .Property("TexSource", [](const SpriteAsset& a) { return a.TexSource.Get(); })
        .Property("Row", [](const SpriteAsset& a) { return a.Row; })
        .Property("Column", [](const SpriteAsset& a) { return a.Column; })
        .Property("ListSpriteGroup", [](const SpriteAsset& a) { return a.ListSpriteGroup; });
    // Pos and UVs are copied out on each read, as above; writing to the returned lists does not
    // move a sprite.
    engine::lua::Class<SpriteTagInfo>(lua, "Marrowby.SpriteTagInfo")
        .Property("Index", [](const SpriteTagInfo& t) { return t.Index; })
        .Property("Id", [](const SpriteTagInfo& t) { return t.Id; })
        .Property("Tag", [](const SpriteTagInfo& t) { return t.Tag; })
        .Property("Size", [](const SpriteTagInfo& t) { return t.Size; })
        .Property("Pos", [](const SpriteTagInfo& t) { return std::vector<Vector3>(t.Pos.begin(), t.Pos.end()); })
        .Property("UVs", [](const SpriteTagInfo& t) { return std::vector<Vector2>(t.UVs.begin(), t.UVs.end()); });
    // Each of the four lists may be absent (a null pointer) and then reads as an empty list, so
    // scripts need no nil check. The spellings `visable` and `listsInitalized` are part of the
    // script interface; correcting them here would break scripts that use them.
    engine::lua::Class<MeshInfo>(lua, "Marrowby.MeshInfo")
        .Property("Vertices", [](const MeshInfo& m) { return m.Vertices ? *m.Vertices : std::vector<Vector3>{}; })
        .Property("UVs", [](const MeshInfo& m) { return m.UVs ? *m.UVs : std::vector<Vector2>{}; })
        .Property("Colors", [](const MeshInfo& m) { return m.Colors ? *m.Colors : std::vector<engine::Color>{}; })
        .Property("Triangles", [](const MeshInfo& m) { return m.Triangles ? *m.Triangles : std::vector<int32_t>{}; })
        .Property("visable", [](const MeshInfo& m) { return m.visable; })
        .Property("listsInitalized", [](const MeshInfo& m) { return m.listsInitalized; });
    engine::lua::ComponentClass<SpriteGraphic, engine::Graphic>(lua)
        .Property("MeshInfo", [](const SpriteGraphic& g) { return g.GetMeshInfo(); },
                  [](SpriteGraphic& g, std::shared_ptr<MeshInfo> info) { g.SetMeshInfo(std::move(info)); });
    engine::lua::ComponentClass<EmojiFont, engine::Text>(lua)
        // Nil is an absent text: it empties the display text like "".
        .Property("text", &EmojiFont::GetText,
                  [](EmojiFont& e, std::optional<std::string> text) { e.SetText(text.value_or("")); })
        .Method("UpdateTextInfo",
                [](EmojiFont& e, EmojiFont* key, int32_t id, std::optional<EmojiFont::TagList> value, bool visable) {
                    // Raises a script error that names the call instead of passing a null key on.
                    if (!key) throw std::runtime_error("EmojiFont.UpdateTextInfo: no key");
                    // A nil `value` is passed as a null pointer, which keeps it distinct from an
                    // empty list. Otherwise the pointer leads into this lambda's own parameter and
                    // is valid only until the call returns.
                    e.UpdateTextInfo(key, id, value ? &*value : nullptr, visable);
                })
        .Doc("Updates the emoji sprites placed for a text.", {"key", "id", "value", "visible"})
        .Method("SetSize", &EmojiFont::SetSize)
        .Doc("The font size of the next conversion.", {"fontSize"})
        .Property("rawText", &EmojiFont::RawText)
        .Property("spriteInfo", [](const EmojiFont& e) { return e.SpriteInfo(); })
        .Property("preferredWidth", &EmojiFont::PreferredWidth)
        .Property("preferredHeight", &EmojiFont::PreferredHeight);
    engine::lua::Namespace(lua, "Marrowby.FontUtil")
        .Function("TransformPoint2World",
                  [](engine::SceneObject* transform, Vector3 point) {
                      // The check has to come before the dereference, because FontUtil takes a
                      // reference and so can't be given a missing object.
                      if (!transform) throw std::runtime_error("FontUtil.TransformPoint2World: no transform");
                      return FontUtil::TransformPoint2World(*transform, point);
                  })
        .Doc("A local point of the object in world space.", {"transform", "point"})
        .Function("TransformWorld2Point", [](engine::SceneObject* transform, Vector3 point) {
            if (!transform) throw std::runtime_error("FontUtil.TransformWorld2Point: no transform");
            return FontUtil::TransformWorld2Point(*transform, point);
        })
        .Doc("A world point in the object's local space.", {"transform", "point"});
}

}  // namespace

// Call it once for each Lua environment: every call creates its own ListPool and Pool. `lua` must
// outlive whatever is registered here, since the table factory below refers to it.
void BindUI(engine::lua::State& lua) {
    BindImageAnimators(lua);
    using engine::lua::Ref;
    BindRichText(lua);
    // Captures the state by reference. Every pool keeps a copy of this factory, including those
    // that scripts construct long after BindUI has returned.
    auto newTable = [&lua] { return lua.NewTable(); };

    engine::lua::Class<LuaObjectPool>(lua, "Marrowby.ObjectPool")
        .Constructor([newTable](LuaAction actionOnGet, LuaAction actionOnRelease) {
            // Wrap keeps an empty function empty, so a pool can be made with either action
            // missing. The order matters: the action for get comes first, the one for release
            // second.
            return std::make_shared<LuaObjectPool>(Wrap(std::move(actionOnGet)), Wrap(std::move(actionOnRelease)), newTable);
        })
        .Doc("A pool of script objects with functions called on get and release.", {"actionOnGet", "actionOnRelease"})
        .Method("Get", [](LuaObjectPool& pool) { return pool.Get(); })
        .Doc("An object from the pool (made when it is empty).")
        .Method("Release", [](LuaObjectPool& pool, Ref element) { pool.Release(element); })
        .Doc("Gives an object back to the pool.", {"element"})
        .Property("CountAll", [](const LuaObjectPool& pool) { return pool.CountAll(); })
        .Property("CountActive", [](const LuaObjectPool& pool) { return pool.CountActive(); })
        .Property("CountInactive", [](const LuaObjectPool& pool) { return pool.CountInactive(); });

    // The scripts' process-wide pools: one of each per Lua environment, as scripts have one
    // element type (Lua values). They go with the environment.
    auto lists = std::make_shared<LuaObjectPool>(LuaObjectPool::Action{}, &EmptyTable, newTable);
    // Both closures share ownership of the pool, which keeps it alive after BindUI returns.
    // EmptyTable is its release action, so a list such as {1, 2, 3} loses its entries when it is
    // given back; a script must not go on using a list after releasing it.
    engine::lua::Namespace(lua, "Marrowby.ListPool")
        .Function("Get", [lists] { return lists->Get(); })
        .Doc("A list from the pool.")
        .Function("Release", [lists](Ref toRelease) { lists->Release(toRelease); })
        .Doc("Gives a list back to the pool.", {"toRelease"});
    // This pool has no actions, so unlike ListPool it doesn't clear what it takes back: a table
    // released with hp = 5 still has that field when it is handed out again. Scripts must reset
    // the fields they rely on.
    auto objects = std::make_shared<LuaObjectPool>(LuaObjectPool::Action{}, LuaObjectPool::Action{}, newTable);
    engine::lua::Namespace(lua, "Marrowby.Pool")
        .Function("Get", [objects] { return objects->Get(); })
        .Doc("An object from the pool.")
        .Function("Release", [objects](Ref element) { objects->Release(element); })
        .Doc("Gives an object back to the pool.", {"element"});

    BindControls(lua);
    BindTouchControls(lua);
    BindUIKit(lua);
}

}  // namespace Marrowby
