/*
 * Converts between Lua tables and protobuf wire bytes through descriptors loaded at run time and
 * reflection on dynamic messages, so no generated message classes are needed. Register fills a
 * descriptor pool that the whole process shares, and Encode and Decode look their type up in it,
 * so a type has to be registered before it is used. Encoding recurses between FillMessage and
 * SetValue, decoding between PushMessage and PushValue. C++ exceptions thrown on the way become
 * Lua errors in Guard, while bytes that do not parse come back from Decode as nil and a message.
 */
#include "framework/luahost/Pbc.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <lua.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace pb = google::protobuf;

namespace {

// One pool for the process: the scripts share one environment.
struct Registry {
    // Declared before the factory, which is built over its address; messages the factory makes go
    // on using both.
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
};
Registry& TheRegistry() {
    // Allocated once and never freed, so descriptors and prototypes stay valid until the process
    // ends, whatever order statics are destroyed in.
    static Registry* registry = new Registry();
    return *registry;
}

// Encode starts at depth 0 and each nested message adds one, so depth 64 is still accepted and
// depth 65 throws.
constexpr int kMaxDepth = 64;
// Values one encode converts: a table listed twice in each of 40 levels stands for 2^40 of them.
constexpr size_t kMaxValues = 1'000'000;
// Encode refills this and SetValue takes one per value; a map pair costs two, and a sub-message
// costs one besides its own fields.
size_t valuesLeft = kMaxValues;  // of the encode running now (scripts run on one thread)

// Never returns null: an unregistered name throws, so callers use the result unchecked.
const pb::Descriptor* FindType(const std::string& name) {
    const pb::Descriptor* d = TheRegistry().pool.FindMessageTypeByName(name);
    if (!d) throw std::runtime_error("pbc: unknown message type " + name);
    return d;
}

// Declared ahead because SetValue and FillMessage call each other for nested tables.
void FillMessage(lua_State* L, int index, pb::Message& msg, int depth);

// Sets one value (at the top of the stack) into a singular field or appends it to a repeated one.
void SetValue(lua_State* L, pb::Message& msg, const pb::FieldDescriptor* f, bool add, int depth) {
    // Tested before the decrement because the counter is unsigned. The 1,000,000th value finds 1
    // left and passes; the next one finds 0 and throws.
    if (valuesLeft == 0) throw std::runtime_error("pbc: message too large (more than " + std::to_string(kMaxValues) + " values)");
    --valuesLeft;
    const pb::Reflection* r = msg.GetReflection();
    // Follows Lua's conversion rules: 3, 3.0 and "3" all give 3, while 3.5 has no integer form and
    // throws.
    auto integer = [&]() -> lua_Integer {
        int isnum = 0;
        lua_Integer v = lua_tointegerx(L, -1, &isnum);
        if (!isnum) throw std::runtime_error("pbc: field " + f->full_name() + " wants an integer");
        return v;
    };
    auto number = [&]() -> lua_Number {
        if (!lua_isnumber(L, -1)) throw std::runtime_error("pbc: field " + f->full_name() + " wants a number");
        return lua_tonumber(L, -1);
    };
    switch (f->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_INT32: {
            auto v = static_cast<int32_t>(integer());
            add ? r->AddInt32(&msg, f, v) : r->SetInt32(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_INT64: {
            auto v = static_cast<int64_t>(integer());
            add ? r->AddInt64(&msg, f, v) : r->SetInt64(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_UINT32: {
            auto v = static_cast<uint32_t>(integer());
            add ? r->AddUInt32(&msg, f, v) : r->SetUInt32(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_UINT64: {
            // A negative Lua integer stands for the upper half of the unsigned range: -1 is stored
            // as 2^64-1. PushValue casts the other way, so such values survive a round trip.
            auto v = static_cast<uint64_t>(integer());
            add ? r->AddUInt64(&msg, f, v) : r->SetUInt64(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_DOUBLE: {
            double v = number();
            add ? r->AddDouble(&msg, f, v) : r->SetDouble(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_FLOAT: {
            auto v = static_cast<float>(number());
            add ? r->AddFloat(&msg, f, v) : r->SetFloat(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_BOOL: {
            // Lua truth decides and no type is refused: only nil and false give false, so the
            // number 0 sets the field to true.
            bool v = lua_toboolean(L, -1) != 0;
            add ? r->AddBool(&msg, f, v) : r->SetBool(&msg, f, v);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_ENUM: {
            int value;
            // lua_type is asked rather than lua_isstring, which also accepts numbers and would
            // send an enum number to the lookup by name.
            if (lua_type(L, -1) == LUA_TSTRING) {
                const pb::EnumValueDescriptor* e = f->enum_type()->FindValueByName(lua_tostring(L, -1));
                if (!e) throw std::runtime_error("pbc: " + f->full_name() + " has no value " + lua_tostring(L, -1));
                value = e->number();
            } else {
                value = static_cast<int>(integer());
            }
            add ? r->AddEnumValue(&msg, f, value) : r->SetEnumValue(&msg, f, value);
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_STRING: {
            size_t len = 0;
            // lua_tolstring turns a number into a string in its stack slot, which is why the map
            // loop in FillMessage passes a copy of its key. The length is kept because bytes
            // fields may hold zeros.
            const char* s = lua_tolstring(L, -1, &len);
            if (!s) throw std::runtime_error("pbc: field " + f->full_name() + " wants a string");
            std::string v(s, len);
            add ? r->AddString(&msg, f, std::move(v)) : r->SetString(&msg, f, std::move(v));
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_MESSAGE: {
            if (!lua_istable(L, -1)) throw std::runtime_error("pbc: field " + f->full_name() + " wants a table");
            // The new sub-message belongs to msg, so nothing here frees it. The shared factory is
            // passed so that its type comes from the same pool.
            pb::Message* sub = add ? r->AddMessage(&msg, f, &TheRegistry().factory) : r->MutableMessage(&msg, f, &TheRegistry().factory);
            // The index is absolute because FillMessage pushes keys and values above the table
            // while walking it.
            FillMessage(L, lua_gettop(L), *sub, depth + 1);
            break;
        }
    }
}

void FillMessage(lua_State* L, int index, pb::Message& msg, int depth) {
    // Also ends the recursion for a table that contains itself through a recursive message type.
    if (depth > kMaxDepth) throw std::runtime_error("pbc: tables nested too deeply");
    // Each level holds a key, a value and a map's or array's entries on the stack: room for them
    // is asked for at every level (the interpreter does not check pushes from host code).
    if (!lua_checkstack(L, 8)) throw std::runtime_error("pbc: tables nested too deeply");
    const pb::Descriptor* d = msg.GetDescriptor();
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // key at -2, value at -1
        if (lua_type(L, -2) != LUA_TSTRING) {
            // Only the value is popped; lua_next needs the key on top to find the next pair.
            lua_pop(L, 1);
            continue;
        }
        // The key is known to be a string here, so lua_tostring converts nothing in place and the
        // walk can go on.
        const pb::FieldDescriptor* f = d->FindFieldByName(lua_tostring(L, -2));
        if (!f) {
            lua_pop(L, 1);
            continue;
        }
        // Tested before is_repeated, because protobuf also reports a map field as repeated.
        if (f->is_map()) {
            if (!lua_istable(L, -1)) throw std::runtime_error("pbc: map field " + f->full_name() + " wants a table");
            const pb::Descriptor* entry = f->message_type();
            int mapIndex = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, mapIndex) != 0) {
                // Reflection sees a map as repeated entry messages with the key in field 1 and the
                // value in field 2, so {a = 1} adds one entry holding "a" and 1.
                pb::Message* e = msg.GetReflection()->AddMessage(&msg, f, &TheRegistry().factory);
                // SetValue may convert the value on top in place. Working on a copy keeps the
                // original key intact for lua_next.
                lua_pushvalue(L, -2);  // the key on top
                SetValue(L, *e, entry->FindFieldByNumber(1), false, depth);
                lua_pop(L, 1);
                SetValue(L, *e, entry->FindFieldByNumber(2), false, depth);
                lua_pop(L, 1);
            }
        } else if (f->is_repeated()) {
            if (!lua_istable(L, -1)) throw std::runtime_error("pbc: repeated field " + f->full_name() + " wants an array");
            // Raw length and raw reads leave metamethods out, so the array is taken as it is
            // stored.
            lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
            for (lua_Integer i = 1; i <= n; ++i) {
                lua_rawgeti(L, -1, i);
                SetValue(L, msg, f, true, depth);
                lua_pop(L, 1);
            }
        } else {
            SetValue(L, msg, f, false, depth);
        }
        lua_pop(L, 1);
    }
}

void PushMessage(lua_State* L, const pb::Message& msg);

// Pushes exactly one value. An index of 0 or more picks an element of a repeated field, and -1
// picks the singular getter.
void PushValue(lua_State* L, const pb::Message& msg, const pb::FieldDescriptor* f, int i) {
    const pb::Reflection* r = msg.GetReflection();
    bool rep = i >= 0;
    switch (f->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_INT32: lua_pushinteger(L, rep ? r->GetRepeatedInt32(msg, f, i) : r->GetInt32(msg, f)); break;
        case pb::FieldDescriptor::CPPTYPE_INT64: lua_pushinteger(L, rep ? r->GetRepeatedInt64(msg, f, i) : r->GetInt64(msg, f)); break;
        case pb::FieldDescriptor::CPPTYPE_UINT32: lua_pushinteger(L, rep ? r->GetRepeatedUInt32(msg, f, i) : r->GetUInt32(msg, f)); break;
        case pb::FieldDescriptor::CPPTYPE_UINT64:
            // Values above 2^63-1 appear negative in Lua; 2^64-1 becomes -1, which Encode turns
            // back into the same bits.
            lua_pushinteger(L, static_cast<lua_Integer>(rep ? r->GetRepeatedUInt64(msg, f, i) : r->GetUInt64(msg, f)));
            break;
        case pb::FieldDescriptor::CPPTYPE_DOUBLE: lua_pushnumber(L, rep ? r->GetRepeatedDouble(msg, f, i) : r->GetDouble(msg, f)); break;
        case pb::FieldDescriptor::CPPTYPE_FLOAT: lua_pushnumber(L, rep ? r->GetRepeatedFloat(msg, f, i) : r->GetFloat(msg, f)); break;
        case pb::FieldDescriptor::CPPTYPE_BOOL: lua_pushboolean(L, rep ? r->GetRepeatedBool(msg, f, i) : r->GetBool(msg, f)); break;
        // Pushed as a number, so a value that the enum does not name still reaches the script.
        case pb::FieldDescriptor::CPPTYPE_ENUM: lua_pushinteger(L, rep ? r->GetRepeatedEnumValue(msg, f, i) : r->GetEnumValue(msg, f)); break;
        case pb::FieldDescriptor::CPPTYPE_STRING: {
            std::string s = rep ? r->GetRepeatedString(msg, f, i) : r->GetString(msg, f);
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
            PushMessage(L, rep ? r->GetRepeatedMessage(msg, f, i) : r->GetMessage(msg, f, &TheRegistry().factory));
            break;
    }
}

void PushMessage(lua_State* L, const pb::Message& msg) {
    // One level uses at most five slots: its table, a field name, a map table, a map key and a map
    // value. Nested messages ask for their own room.
    luaL_checkstack(L, 8, "pbc: message nested too deeply");
    const pb::Descriptor* d = msg.GetDescriptor();
    const pb::Reflection* r = msg.GetReflection();
    lua_createtable(L, 0, d->field_count());
    // Walks every field of the type, not only those present in the bytes: a missing scalar appears
    // with its default and an empty repeated or map field as an empty table.
    for (int k = 0; k < d->field_count(); ++k) {
        const pb::FieldDescriptor* f = d->field(k);
        // The name goes on first, so each branch has to leave one value above it for the rawset
        // below, or pop the name and continue.
        lua_pushstring(L, f->name().c_str());
        if (f->is_map()) {
            lua_newtable(L);
            for (int i = 0; i < r->FieldSize(msg, f); ++i) {
                const pb::Message& e = r->GetRepeatedMessage(msg, f, i);
                // Protobuf allows only integer, bool and string map keys, so the rawset never
                // meets a nil or NaN key.
                PushValue(L, e, e.GetDescriptor()->FindFieldByNumber(1), -1);
                PushValue(L, e, e.GetDescriptor()->FindFieldByNumber(2), -1);
                lua_rawset(L, -3);
            }
        } else if (f->is_repeated()) {
            int n = r->FieldSize(msg, f);
            lua_createtable(L, n, 0);
            for (int i = 0; i < n; ++i) {
                PushValue(L, msg, f, i);
                // Protobuf counts elements from 0 and Lua arrays from 1.
                lua_rawseti(L, -2, i + 1);
            }
        } else if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE && !r->HasField(msg, f)) {
            lua_pop(L, 1);  // an absent sub-message stays nil
            continue;
        } else {
            PushValue(L, msg, f, -1);
        }
        lua_rawset(L, -3);
    }
}

// Runs `body`; a C++ failure becomes a Lua error with the same message.
template <class Fn>
int Guard(lua_State* L, Fn&& body) {
    // The text is copied out so that the catch block is left, and its exception object released,
    // before luaL_error jumps away without returning.
    std::string error;
    try {
        return body();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The message is passed as an argument, not as the format, so a percent sign in it is printed
    // unchanged.
    return luaL_error(L, "%s", error.c_str());
}

// Builds the files in the order of the set. BuildFile needs a file's imports in the pool already,
// so the set has to list them first. When one file fails, those built before it stay registered.
int Register(lua_State* L) {
    size_t len = 0;
    const char* bytes = luaL_checklstring(L, 1, &len);
    return Guard(L, [&] {
        pb::FileDescriptorSet set;
        if (!set.ParseFromArray(bytes, static_cast<int>(len))) throw std::runtime_error("pbc: not a descriptor set");
        auto& pool = TheRegistry().pool;
        for (const auto& file : set.file()) {
            // Known files are matched by name alone, so registering a set twice does no harm, but
            // a changed file under the same name keeps its first definition.
            if (pool.FindFileByName(file.name())) continue;
            if (!pool.BuildFile(file)) throw std::runtime_error("pbc: cannot register " + file.name());
        }
        lua_pushboolean(L, 1);
        return 1;
    });
}

// The argument checks stand outside Guard because they raise Lua errors themselves.
int Encode(lua_State* L) {
    std::string type = luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    return Guard(L, [&] {
        const pb::Descriptor* d = FindType(type);
        // The factory keeps the prototype; New gives a blank message that this function owns.
        std::unique_ptr<pb::Message> msg(TheRegistry().factory.GetPrototype(d)->New());
        // Reset on each call, since the previous encode, finished or thrown, left the counter
        // lowered.
        valuesLeft = kMaxValues;
        FillMessage(L, 2, *msg, 0);
        std::string out;
        if (!msg->SerializeToString(&out)) throw std::runtime_error("pbc: cannot encode " + type);
        lua_pushlstring(L, out.data(), out.size());
        return 1;
    });
}

// An unknown type raises an error, while malformed bytes or a missing required field give nil and
// a message that the script can test.
int Decode(lua_State* L) {
    std::string type = luaL_checkstring(L, 1);
    size_t len = 0;
    const char* bytes = luaL_checklstring(L, 2, &len);
    return Guard(L, [&] {
        const pb::Descriptor* d = FindType(type);
        std::unique_ptr<pb::Message> msg(TheRegistry().factory.GetPrototype(d)->New());
        if (!msg->ParseFromArray(bytes, static_cast<int>(len))) {
            lua_pushnil(L);
            lua_pushstring(L, ("pbc: bytes are not a " + type).c_str());
            return 2;
        }
        PushMessage(L, *msg);
        return 1;
    });
}

}  // namespace

// Leaves one table on the stack, which becomes the result of require. The null pair ends the list
// that luaL_newlib walks.
int luaopen_protobuf_c(lua_State* L) {
    static const luaL_Reg functions[] = {{"register", Register}, {"encode", Encode}, {"decode", Decode}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}
