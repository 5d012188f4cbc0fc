/*
 * Builds the Lua tables, metatables and closures through which scripts reach host classes, and
 * serves the lookups, assignments, comparisons and clean-up that follow. A TableBuilder asks
 * State::Doc for the ClassDoc of a path, gives it instance tables if it stands for a class, and
 * fills them with closures and light pointers to records. The ClassDoc owns those records, so it
 * has to outlive the script's use of them. At run time the metamethods find a property record by
 * key, while a function goes straight to its target or through overload scoring. Base classes must
 * be set up before derived ones.
 */
#include "engine/lua/Class.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::lua {

namespace {

// Level 1 is the caller of the running C function, so the message starts with the script's own
// position. The text is joined by concatenation and not used as a format, so a '%' in a key stays
// as it is. lua_error does not return; the abort is there to satisfy `noreturn`.
[[noreturn]] void ScriptErrorAt(lua_State* L, const std::string& message) {
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
    std::abort();
}

// The type is tested first because lua_tostring would turn a number into a string in place and so
// alter the key on the stack. A number key therefore shows as "<number>".
std::string KeyText(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) return lua_tostring(L, idx);
    return std::string("<") + luaL_typename(L, idx) + ">";
}

// True just for a box of kind Object whose object is gone; boxes of other kinds do not count as
// dead. `*out` is null when the value is no box, and the result is then false, so a caller may use
// `*out` unchecked after true but not after false.
bool DeadObject(lua_State* L, int idx, Box** out) {
    Box* b = ToBox(L, idx);
    *out = b;
    return b && b->kind == BoxKind::Object && !b->object();
}

// Property accessors through the checked build's stack check: a getter pushes its value, a
// setter pushes nothing (an instance's setter drops the key, `dropsKey`).
int GetProperty(lua_State* L, PropertyRecord* rec) {
    // Without the stack check the getter's count is returned at once. With it, a getter called at
    // height 2 that reports 1 result has to leave a height of 3.
    if constexpr (!MARROWBY_LUA_STACK_CHECK) return rec->get(L, rec);
    const int top = lua_gettop(L);
    int n = rec->get(L, rec);
    CheckBoundCall(L, rec->name, top, n, StackRule::Exact);
    return n;
}

void SetProperty(lua_State* L, PropertyRecord* rec, bool dropsKey) {
    // The height expected after the call. An instance setter starts with object, key and value, 3
    // slots, and removes the key, so 2 must remain; a static setter has to leave all 3.
    const int top = lua_gettop(L) - (dropsKey ? 1 : 0);
    rec->set(L, rec);
    if constexpr (MARROWBY_LUA_STACK_CHECK) CheckBoundCall(L, rec->name, top, 0, StackRule::Exact);
    (void)top;
}

// __index of instances: methods (upvalue 1, chained to the bases), then properties (upvalue 2).
int InstanceIndex(lua_State* L) {
    // Both lookups use lua_gettable, not a raw get, so they follow the `__index` chain to the base
    // classes. Methods come first and hide a property of the same name. An unknown key returns no
    // value, which a script sees as nil.
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA) {
        auto* rec = static_cast<PropertyRecord*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        Box* b;
        // Checked before the getter runs, so a getter is not entered for a destroyed object. The
        // test is reached only for a known property: fetching a method or an unknown key from a
        // destroyed object raises nothing here.
        if (DeadObject(L, 1, &b)) ScriptErrorAt(L, "attempt to read '" + KeyText(L, 2) + "' of a destroyed " + b->cls->name);
        return GetProperty(L, rec);
    }
    return 0;
}

// __newindex of instances: setters (upvalue 1); getters (upvalue 2) tell read-only properties.
int InstanceNewIndex(lua_State* L) {
    // Fixes the stack to object, key and value, the layout the setter expects. Method names are
    // not consulted, so assigning to one ends in the "has no property" error.
    lua_settop(L, 3);
    Box* b;
    bool dead = DeadObject(L, 1, &b);
    std::string cls = b && b->cls ? b->cls->name : "host object";
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* rec = static_cast<PropertyRecord*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (dead) ScriptErrorAt(L, "attempt to set '" + KeyText(L, 2) + "' of a destroyed " + cls);
        SetProperty(L, rec, true);
        return 0;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    // The key has no setter at this point. Finding it among the getters separates a read-only
    // property from a name that does not exist.
    if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA)
        ScriptErrorAt(L, "property '" + KeyText(L, 2) + "' of " + cls + " is read-only");
    ScriptErrorAt(L, cls + " has no property '" + KeyText(L, 2) + "'");
}

int BoxGC(lua_State* L) {
    if (Box* b = ToBox(L, 1)) {
        // Only a Value box frees what it points to. This comes before the destructor because it
        // still needs `cls` and `ptr`; the destructor is called by hand since Lua releases the
        // userdata memory without running it.
        if (b->kind == BoxKind::Value && b->ptr && b->cls && b->cls->destroy) b->cls->destroy(b->ptr);
        b->~Box();
        b->magic = 0;
    }
    return 0;
}

// Object boxes compare by `life` without asking whether the object still exists, so destroying it
// does not change the result; an Object box and a box of another kind are unequal.
int BoxEq(lua_State* L) {
    Box* a = ToBox(L, 1);
    Box* b = ToBox(L, 2);
    bool eq = false;
    if (a && b) {
        if (a->kind == BoxKind::Object || b->kind == BoxKind::Object) {
            eq = a->kind == b->kind && a->life == b->life;
        } else {
            eq = a->ptr == b->ptr;
            // Walks from the class of `a` towards its bases and stops at the first one with an
            // `equals`, whatever that answers. If either box cannot be viewed as that class, its
            // pointer is null and the two stay unequal.
            for (const ClassInfo* c = a->cls; c && !eq; c = c->parent) {
                if (!c->equals) continue;
                void* pa = BoxPointer(a, c);
                void* pb = BoxPointer(b, c);
                if (pa && pb) eq = c->equals(pa, pb);
                break;
            }
        }
    }
    lua_pushboolean(L, eq);
    return 1;
}

int BoxToString(lua_State* L) {
    Box* b = ToBox(L, 1);
    if (!b) {
        lua_pushstring(L, luaL_typename(L, 1));
        return 1;
    }
    // Binding the result to a const reference keeps the temporary string alive to the end of the
    // function.
    const std::string& cls = b->cls ? b->cls->name : std::string("host object");
    if (b->kind == BoxKind::Object) {
        if (Object* o = b->object()) {
            // A component is known by the object it is on: "Button (engine.Button)".
            std::string name = o->GetName();
            if (auto* c = dynamic_cast<Component*>(o); c && name.empty() && c->GetSceneObject())
                name = c->GetSceneObject()->GetName();
            std::string s = name + " (" + o->TypeName() + ")";
            lua_pushlstring(L, s.data(), s.size());
        } else {
            lua_pushfstring(L, "destroyed %s", cls.c_str());
        }
        return 1;
    }
    lua_pushfstring(L, "%s: %p", cls.c_str(), b->ptr);
    return 1;
}

// __index / __newindex of class tables: static properties.
int StaticIndex(lua_State* L) {
    // Lua calls this for keys absent from the class table itself, so functions and constants
    // stored there are found first. The raw get looks in this class's static getters and does not
    // go on to a base.
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* rec = static_cast<PropertyRecord*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return GetProperty(L, rec);
    }
    return 0;
}

int StaticNewIndex(lua_State* L) {
    // Static properties are not stored in the class table, so an assignment to one keeps arriving
    // here. A field added by a script does sit in the table, and later writes to it bypass this
    // function.
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* rec = static_cast<PropertyRecord*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        SetProperty(L, rec, false);
        return 0;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA) {
        // Upvalue 3 is a small table made by State::Doc that holds the path; the name pushed here
        // is read back from the top of the stack for the message.
        lua_getfield(L, lua_upvalueindex(3), "name");
        ScriptErrorAt(L, "property '" + KeyText(L, 2) + "' of " + KeyText(L, -1) + " is read-only");
    }
    // Removes the failed lookup so that key and value are on top again, as the raw set needs.
    // Going raw also keeps the assignment from calling this metamethod again.
    lua_pop(L, 1);
    // Scripts may add their own fields to host tables.
    lua_rawset(L, 1);
    return 0;
}

// A raw function of the checked build: upvalue 1 its record, upvalue 2 the function.
int CheckedRaw(lua_State* L) {
    // `fn` is called directly within the same Lua frame, so it still sees its record as upvalue 1,
    // just as it does without the check. StackRule::Results lets a raw function leave other values
    // below its results.
    auto* rec = static_cast<FunctionRecord*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto fn = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(2)));
    const int top = lua_gettop(L);
    int n = fn(L);
    CheckBoundCall(L, rec->name, top, n, StackRule::Results);
    return n;
}

int OwnedRecordGC(lua_State* L) {
    auto** p = static_cast<FunctionRecord**>(lua_touserdata(L, 1));
    delete *p;
    *p = nullptr;
    return 0;
}

void NewTableRef(lua_State* L, int* ref) {
    lua_newtable(L);
    *ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

// Sets {__index = parent's table} as the metatable of the table `ref`.
void ChainTo(lua_State* L, int ref, int parentRef) {
    // The link is to the parent's live table, so a member added to the base later is also found
    // through the derived class.
    PushRef(L, ref);
    lua_createtable(L, 0, 1);
    PushRef(L, parentRef);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

}  // namespace

// Ends the process instead of raising a Lua error, so a script's pcall cannot hide a faulty
// binding. With 2 values before the call and 1 result, Exact demands 3 afterwards, while Results
// would also accept 5.
void CheckBoundCall(lua_State* L, std::string_view function, int topBefore, int results, StackRule rule) {
    int top = lua_gettop(L);
    const char* fault = nullptr;
    if (results < 0) fault = "returned a negative result count";
    else if (results > top) fault = "returned more results than the stack holds";
    else if (rule == StackRule::Exact && top != topBefore + results) fault = "left the stack unbalanced";
    if (!fault) return;
    std::fprintf(stderr, "lua stack check: bound function '%.*s' %s (%d values before the call, %d after, %d results)\n",
                 static_cast<int>(function.size()), function.data(), fault, topBefore, top, results);
    std::abort();
}

// A count of zero or less does nothing. Larger pushes need this because Lua guarantees a C
// function only a limited number of free slots.
void ReserveStack(lua_State* L, int count) {
    if (count > 0 && !lua_checkstack(L, count)) RaiseError(L, "stack overflow");
}

int InvokeOverloaded(lua_State* L) {
    auto* rec = static_cast<FunctionRecord*>(lua_touserdata(L, lua_upvalueindex(1)));
    const FunctionRecord::Overload* best = nullptr;
    int bestScore = 0;
    // The comparison is strict and starts from 0: a score of 0 rules an overload out, and a tie
    // goes to the one registered first. Scores of 2, 3 and 3 select the second.
    for (const auto& o : rec->overloads) {
        int s = o.score(L, rec->base);
        if (s > bestScore) {
            bestScore = s;
            best = &o;
        }
    }
    if (!best) {
        std::string args;
        // Skips the object of a method call, so the message lists the arguments as the script
        // wrote them between the parentheses.
        for (int i = rec->base + (rec->method ? 1 : 0); i <= lua_gettop(L); ++i)
            args += (args.empty() ? "" : ", ") + TypeNameAt(L, i);
        ScriptErrorAt(L, "no overload of '" + rec->name + "' takes (" + args + ")");
    }
    // Upvalue 1 holds the combined record here, not the target of one overload, so the target is
    // handed over explicitly.
    return best->invoke(L, best->target);
}

// The closure gets the bare record pointer as upvalue 1 for quick access and a userdata that owns
// the record as upvalue 2. The record is thus deleted once the closure has been collected.
void PushOwnedRecord(lua_State* L, std::unique_ptr<FunctionRecord> rec, lua_CFunction fn) {
    lua_pushlightuserdata(L, rec.get());
    auto** holder = static_cast<FunctionRecord**>(lua_newuserdatauv(L, sizeof(FunctionRecord*), 0));
    *holder = rec.release();
    // True only on the first call in a Lua state, so the metatable is filled once and then shared
    // by later holders.
    if (luaL_newmetatable(L, "marrowby.ownedfunction")) {
        lua_pushcfunction(L, &OwnedRecordGC);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "host function");
        lua_setfield(L, -2, "__metatable");
    }
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, fn, 2);
}

MemberDoc* ClassDoc::Find(std::string_view n, MemberDoc::Kind kind) {
    // The kind is part of the match, so a property and a method of one name are separate members.
    for (auto& m : members)
        if (m->name == n && m->kind == kind) return m.get();
    return nullptr;
}

ClassDoc& State::Doc(std::string_view path, const ClassInfo* cls) {
    // A known path returns the existing entry. A class given later fills in a missing one but does
    // not replace one already set.
    auto it = docs_.find(path);
    if (it != docs_.end()) {
        if (cls && !it->second->cls) it->second->cls = cls;
        return *it->second;
    }
    auto doc = std::make_unique<ClassDoc>();
    doc->name = std::string(path);
    doc->cls = cls;
    lua_State* L = core_->L;
    PushTablePath(path);
    // luaL_ref pops what it stores, so it gets a copy and the table stays on the stack to receive
    // its metatable below.
    lua_pushvalue(L, -1);
    doc->tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    NewTableRef(L, &doc->staticGettersRef);
    NewTableRef(L, &doc->staticSettersRef);
    // The class table's metatable serves static properties and (later) the constructor.
    lua_createtable(L, 0, 4);
    PushRef(L, doc->staticGettersRef);
    lua_pushcclosure(L, &StaticIndex, 1);
    lua_setfield(L, -2, "__index");
    // The order has to match the upvalues in StaticNewIndex: setters 1, getters 2, name table 3.
    PushRef(L, doc->staticSettersRef);
    PushRef(L, doc->staticGettersRef);
    lua_createtable(L, 0, 1);
    lua_pushlstring(L, path.data(), path.size());
    lua_setfield(L, -2, "name");
    lua_pushcclosure(L, &StaticNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    // Scripts may add fields to host tables but not swap or read their metatables.
    lua_pushlstring(L, path.data(), path.size());
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    // Taken before ownership moves into the map. The ClassDoc itself stays at its heap address, so
    // the reference holds.
    auto& ref = *doc;
    docs_.emplace(doc->name, std::move(doc));
    return ref;
}

void State::PushMetatable(const ClassInfo* cls) {
    lua_State* L = core_->L;
    static char genericKey;
    // Leaves one table on the stack by whichever path it returns. A failed lookup has pushed a
    // nil, removed on the next line; with a null `cls` nothing was pushed, and nothing is popped.
    if (cls && lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE) return;
    if (cls) lua_pop(L, 1);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &genericKey) == LUA_TTABLE) return;
    lua_pop(L, 1);
    // Boxes of classes not bound in this state: identity, text, clean-up, nothing else.
    lua_createtable(L, 0, 4);
    // `__gc` has to be present before the metatable is attached to a box, since Lua marks an
    // object for finalization at that moment.
    lua_pushcfunction(L, &BoxGC);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &BoxEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, &BoxToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushliteral(L, "host object");
    lua_setfield(L, -2, "__name");
    lua_pushliteral(L, "host object");
    lua_setfield(L, -2, "__metatable");
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &genericKey);
}

// ---- builders ---------------------------------------------------------------------------------

TableBuilder::TableBuilder(State& state, std::string_view path, const ClassInfo* cls)
    : state_(state), doc_(&state.Doc(path, cls)) {}

void TableBuilder::SetupInstances(const ClassInfo* parent) {
    // A second builder for the same class keeps the existing tables and their members.
    if (doc_->methodsRef != LUA_NOREF) return;
    lua_State* L = state_.L();
    ClassDoc* parentDoc = nullptr;
    if (parent) {
        // The parent is looked up by name and must already have instance tables; an entry made
        // just for its path, without them, is refused too.
        auto it = state_.Docs().find(parent->name);
        if (parent->name.empty() || it == state_.Docs().end() || it->second->methodsRef == LUA_NOREF)
            throw std::logic_error("lua: bind the base class of " + doc_->name + " first");
        parentDoc = it->second.get();
    }
    NewTableRef(L, &doc_->methodsRef);
    NewTableRef(L, &doc_->gettersRef);
    NewTableRef(L, &doc_->settersRef);
    if (parentDoc) {
        ChainTo(L, doc_->methodsRef, parentDoc->methodsRef);
        ChainTo(L, doc_->gettersRef, parentDoc->gettersRef);
        ChainTo(L, doc_->settersRef, parentDoc->settersRef);
    }
    lua_createtable(L, 0, 8);
    // Metamethods of the base (operators) carry over.
    if (parentDoc) {
        // Copied and not chained, because Lua reads metamethods raw from the metatable. In the
        // loop a second copy of the key goes below the value, so the raw set uses that one and
        // lua_next still finds its key. The fields set after the loop overwrite the base's
        // `__index`, `__newindex`, `__gc` and names, so they have to stay after it.
        PushRef(L, parentDoc->metatableRef);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -5);
        }
        lua_pop(L, 1);
    }
    lua_pushstring(L, doc_->name.c_str());
    lua_setfield(L, -2, "__name");
    // getmetatable gives scripts the class name; the metatable itself (with __gc, which frees
    // the host value) stays out of their reach, and setmetatable refuses host values anyway.
    lua_pushstring(L, doc_->name.c_str());
    lua_setfield(L, -2, "__metatable");
    PushRef(L, doc_->methodsRef);
    PushRef(L, doc_->gettersRef);
    lua_pushcclosure(L, &InstanceIndex, 2);
    lua_setfield(L, -2, "__index");
    PushRef(L, doc_->settersRef);
    PushRef(L, doc_->gettersRef);
    lua_pushcclosure(L, &InstanceNewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &BoxGC);
    lua_setfield(L, -2, "__gc");
    // A derived class already received these two with the copy, including any replacement the base
    // had installed.
    if (!parentDoc) {
        lua_pushcfunction(L, &BoxEq);
        lua_setfield(L, -2, "__eq");
        lua_pushcfunction(L, &BoxToString);
        lua_setfield(L, -2, "__tostring");
    }
    lua_pushvalue(L, -1);
    // One reference is for AddFunction and derived classes; the entry under the ClassInfo address
    // is where PushMetatable looks.
    doc_->metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_rawsetp(L, LUA_REGISTRYINDEX, doc_->cls);
}

void TableBuilder::AddFunction(std::string_view name, MemberDoc::Kind kind, std::unique_ptr<FunctionRecord> target,
                               FunctionRecord::Overload overload) {
    lua_State* L = state_.L();
    // The first registration of a name creates the member and its combined record; a further one
    // adds an overload to it.
    MemberDoc* m = doc_->Find(name, kind);
    if (!m) {
        auto doc = std::make_unique<MemberDoc>();
        doc->name = std::string(name);
        doc->kind = kind;
        doc->record = std::make_unique<FunctionRecord>();
        // These names appear in error messages: "engine.Material:GetFloat" for a method,
        // "engine.Material" for its constructor, "engine.LayerMask.NameToLayer" for a plain
        // function.
        switch (kind) {
        case MemberDoc::Method: doc->record->name = doc_->name + ":" + doc->name; break;
        case MemberDoc::Constructor: doc->record->name = doc_->name; break;
        default: doc->record->name = doc_->name + "." + doc->name; break;
        }
        // Taken from the first overload and used for scoring all of them, so overloads of one name
        // need the same `method` and `base`.
        doc->record->method = target->method;
        doc->record->base = target->base;
        m = doc.get();
        doc_->members.push_back(std::move(doc));
    }
    last_ = m;
    target->name = m->record->name;
    // The bare pointer is read before the move below gives ownership to `targets`; the record's
    // address does not change.
    overload.target = target.get();
    m->record->overloads.push_back(std::move(overload));
    m->targets.push_back(std::move(target));
    const auto& overloads = m->record->overloads;
    // Where the closure goes.
    int ref = kind == MemberDoc::Method ? doc_->methodsRef
              : kind == MemberDoc::Metamethod ? doc_->metatableRef
                                               : doc_->tableRef;
    if (ref == LUA_NOREF) throw std::logic_error("lua: " + m->record->name + " needs a class");
    PushRef(L, ref);
    if (kind == MemberDoc::Constructor) {
        // Lua looks in the metatable when a table is called like a function, so a constructor goes
        // there. The C API returns the real metatable despite the `__metatable` field that hides
        // it from scripts.
        if (!lua_getmetatable(L, -1)) throw std::logic_error("lua: class table without metatable");
        lua_remove(L, -2);
    }
    // A lone overload is called without scoring. Registering a second one replaces the table entry
    // with the dispatcher, so a closure fetched earlier still knows just the first.
    if (overloads.size() == 1) {
        lua_pushlightuserdata(L, overloads[0].target);
        lua_pushcclosure(L, overloads[0].direct, 1);
    } else {
        lua_pushlightuserdata(L, m->record.get());
        lua_pushcclosure(L, &InvokeOverloaded, 1);
    }
    lua_setfield(L, -2, std::string(name).c_str());
    lua_pop(L, 1);
}

void TableBuilder::AddProperty(std::string_view name, bool isStatic, std::unique_ptr<PropertyRecord> rec) {
    lua_State* L = state_.L();
    rec->name = doc_->name + "." + std::string(name);
    auto kind = isStatic ? MemberDoc::StaticProperty : MemberDoc::Property;
    int getters = isStatic ? doc_->staticGettersRef : doc_->gettersRef;
    int setters = isStatic ? doc_->staticSettersRef : doc_->settersRef;
    if (getters == LUA_NOREF) throw std::logic_error("lua: " + rec->name + " needs a class");
    std::string key(name);
    PushRef(L, getters);
    // The tables refer to the record by address, and the member takes ownership at the end. On a
    // redeclaration they already point to the new record when the old one is released.
    lua_pushlightuserdata(L, rec.get());
    lua_setfield(L, -2, key.c_str());
    lua_pop(L, 1);
    PushRef(L, setters);
    // A nil entry clears the setter of an earlier declaration in this class.
    if (rec->set) lua_pushlightuserdata(L, rec.get());
    else lua_pushnil(L);
    lua_setfield(L, -2, key.c_str());
    lua_pop(L, 1);
    MemberDoc* m = doc_->Find(name, kind);
    if (!m) {
        doc_->members.push_back(std::make_unique<MemberDoc>());
        m = doc_->members.back().get();
        m->name = key;
        m->kind = kind;
    }
    // These two reads must come before the move, which empties `rec`.
    m->readOnly = !rec->set;
    m->type = rec->type;
    m->property = std::move(rec);
}

void TableBuilder::AddConstant(std::string_view name, TypeNameFn type) {
    lua_State* L = state_.L();
    PushRef(L, doc_->tableRef);
    // Expects the value on top of the stack and slips the table below it. The value is consumed,
    // so the stack ends one lower than on entry.
    lua_insert(L, -2);
    lua_setfield(L, -2, std::string(name).c_str());
    lua_pop(L, 1);
    if (!doc_->Find(name, MemberDoc::Constant)) {
        doc_->members.push_back(std::make_unique<MemberDoc>());
        auto& m = *doc_->members.back();
        m.name = std::string(name);
        m.kind = MemberDoc::Constant;
        m.type = type;
        m.readOnly = true;
    }
}

void TableBuilder::AddEnum(std::string_view name, const std::vector<std::pair<std::string, lua_Integer>>& values) {
    lua_State* L = state_.L();
    // The enum becomes a nested table with a path of its own, such as "Edge" below its class, in
    // which `Edge.Top` reads as 2.
    ClassDoc& e = state_.Doc(doc_->name + "." + std::string(name), nullptr);
    e.isEnum = true;
    PushRef(L, e.tableRef);
    for (auto& [k, v] : values) {
        lua_pushinteger(L, v);
        lua_setfield(L, -2, k.c_str());
        e.enumValues.emplace_back(k, v);
    }
    lua_pop(L, 1);
}

void TableBuilder::AddRaw(std::string_view name, lua_CFunction fn, Signature signature) {
    lua_State* L = state_.L();
    auto doc = std::make_unique<MemberDoc>();
    doc->name = std::string(name);
    doc->kind = MemberDoc::Function;
    doc->record = std::make_unique<FunctionRecord>();
    doc->record->name = doc_->name + "." + doc->name;
    // The entry has no callbacks, only the signature, so that DocumentLast has something to
    // describe.
    doc->record->overloads.push_back({nullptr, nullptr, nullptr, nullptr, std::move(signature)});
    PushRef(L, doc_->tableRef);
    lua_pushlightuserdata(L, doc->record.get());
    if constexpr (MARROWBY_LUA_STACK_CHECK) {
        // The checked build calls the function through CheckedRaw (its record stays upvalue 1).
        lua_pushlightuserdata(L, reinterpret_cast<void*>(fn));
        lua_pushcclosure(L, &CheckedRaw, 2);
    } else {
        lua_pushcclosure(L, fn, 1);
    }
    lua_setfield(L, -2, doc->name.c_str());
    lua_pop(L, 1);
    last_ = doc.get();
    doc_->members.push_back(std::move(doc));
}

void TableBuilder::DocumentLast(std::string summary, std::vector<std::string> paramNames) {
    // Properties, constants and enums do not update `last_`, so the call has to come directly
    // after the function it describes.
    if (!last_ || !last_->record) throw std::logic_error("lua: Doc() of " + doc_->name + " follows no function");
    if (last_->record->overloads.empty()) return;
    // The overload declared last: a further registration of the same name adds one.
    Signature& sig = last_->record->overloads.back().signature;
    // Two names for three parameters throw here, at binding time; an empty list skips the test and
    // leaves the names alone.
    if (!paramNames.empty() && paramNames.size() != sig.params.size())
        throw std::logic_error("lua: Doc() of " + last_->record->name + " names " + std::to_string(paramNames.size()) +
                               " parameters of " + std::to_string(sig.params.size()));
    // The first summary given for a member stays, while parameter names belong to the overload
    // added last.
    if (!summary.empty() && last_->summary.empty()) last_->summary = std::move(summary);
    if (!paramNames.empty()) sig.names = std::move(paramNames);
}

}  // namespace engine::lua
