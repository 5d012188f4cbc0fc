/*
 * Checks the protocol-buffer module for Lua on its own, in a plain interpreter without the script
 * host. The message types are built in C++ as a serialized descriptor set and handed to Lua as the
 * global DESCRIPTORS. Scripts register that set first, then encode tables to bytes and decode them
 * again by full message name. Each test gets a new interpreter, and chunks run within one test
 * share it.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>

#include <lua.hpp>

#include "framework/luahost/Pbc.h"

namespace pb = google::protobuf;

namespace {
// demo.Hero { int64 id = 1; string name = 2; repeated int32 skills = 3; Kind kind = 4;
//             Item weapon = 5; map<string, int32> stats = 6; bytes blob = 7; }
// demo.Item { string name = 1; float power = 2; }  enum demo.Kind { NONE = 0; MAGE = 2; }
std::string DescriptorSet() {
    pb::FileDescriptorSet set;
    pb::FileDescriptorProto* file = set.add_file();
    file->set_name("demo.proto");
    file->set_package("demo");
    file->set_syntax("proto3");
    auto* kind = file->add_enum_type();
    kind->set_name("Kind");
    auto* v0 = kind->add_value();
    v0->set_name("NONE");
    v0->set_number(0);
    auto* v2 = kind->add_value();
    // The numbers skip 1, so the value's number differs from its position in the list and a mix-up
    // of the two would show.
    v2->set_name("MAGE");
    v2->set_number(2);
    auto* item = file->add_message_type();
    item->set_name("Item");
    auto addField = [](pb::DescriptorProto* m, const char* name, int number, pb::FieldDescriptorProto::Type type,
                       pb::FieldDescriptorProto::Label label = pb::FieldDescriptorProto::LABEL_OPTIONAL,
                       const char* typeName = nullptr) {
        auto* f = m->add_field();
        f->set_name(name);
        f->set_number(number);
        f->set_type(type);
        f->set_label(label);
        // Set for enum and message fields, which need to name their type. The leading dot in the
        // names passed below marks them as fully qualified.
        if (typeName) f->set_type_name(typeName);
    };
    addField(item, "name", 1, pb::FieldDescriptorProto::TYPE_STRING);
    addField(item, "power", 2, pb::FieldDescriptorProto::TYPE_FLOAT);
    auto* hero = file->add_message_type();
    hero->set_name("Hero");
    addField(hero, "id", 1, pb::FieldDescriptorProto::TYPE_INT64);
    addField(hero, "name", 2, pb::FieldDescriptorProto::TYPE_STRING);
    addField(hero, "skills", 3, pb::FieldDescriptorProto::TYPE_INT32, pb::FieldDescriptorProto::LABEL_REPEATED);
    addField(hero, "kind", 4, pb::FieldDescriptorProto::TYPE_ENUM, pb::FieldDescriptorProto::LABEL_OPTIONAL, ".demo.Kind");
    addField(hero, "weapon", 5, pb::FieldDescriptorProto::TYPE_MESSAGE, pb::FieldDescriptorProto::LABEL_OPTIONAL, ".demo.Item");
    // In descriptors a map is a repeated field of a nested entry message with the map_entry
    // option. The entry's name has to be derived from the field's, so stats needs StatsEntry, with
    // key as 1 and value as 2.
    auto* entry = hero->add_nested_type();
    entry->set_name("StatsEntry");
    entry->mutable_options()->set_map_entry(true);
    addField(entry, "key", 1, pb::FieldDescriptorProto::TYPE_STRING);
    addField(entry, "value", 2, pb::FieldDescriptorProto::TYPE_INT32);
    addField(hero, "stats", 6, pb::FieldDescriptorProto::TYPE_MESSAGE, pb::FieldDescriptorProto::LABEL_REPEATED,
             ".demo.Hero.StatsEntry");
    addField(hero, "blob", 7, pb::FieldDescriptorProto::TYPE_BYTES);
    auto* node = file->add_message_type();
    node->set_name("Node");
    // Node refers to itself both singly and as a list, which lets the depth test nest messages as
    // far as it likes.
    addField(node, "child", 1, pb::FieldDescriptorProto::TYPE_MESSAGE, pb::FieldDescriptorProto::LABEL_OPTIONAL, ".demo.Node");
    addField(node, "kids", 2, pb::FieldDescriptorProto::TYPE_MESSAGE, pb::FieldDescriptorProto::LABEL_REPEATED, ".demo.Node");
    std::string out;
    set.SerializeToString(&out);
    return out;
}

// Owns one interpreter per test. A registration made by one Run call is still there for the next,
// and lua_close drops everything at the end.
class PbcTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The final 0 keeps the module out of the globals, so scripts have to require it. The call
        // also leaves the module on the stack, hence the pop.
        luaL_requiref(L, "pbc", luaopen_protobuf_c, 0);
        lua_pop(L, 1);
        std::string set = DescriptorSet();
        // Pushed with its length, because the serialized set is binary and may contain zero bytes.
        lua_pushlstring(L, set.data(), set.size());
        lua_setglobal(L, "DESCRIPTORS");
    }
    void TearDown() override { lua_close(L); }
    // Runs a chunk; returns its error text or "" on success.
    std::string Run(const char* code) {
        if (luaL_dostring(L, code) != LUA_OK) {
            // Copied into a C++ string before the pop, after which Lua may free the text.
            std::string e = lua_tostring(L, -1);
            lua_pop(L, 1);
            return e;
        }
        return "";
    }
    lua_State* L = nullptr;
};
}  // namespace

TEST_F(PbcTest, RoundTripsEveryFieldShape) {
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so a detour through floating point
    // would change it. The kind goes in by name and comes back as its number 2. Unknown keys such
    // as ignored are dropped, and from empty input a number reads as 0, a message as nil and a
    // list as an empty table.
    ASSERT_EQ(Run(R"(
        local pbc = require "pbc"
        assert(pbc.register(DESCRIPTORS))
        assert(pbc.register(DESCRIPTORS), "registering twice is harmless")
        local bytes = pbc.encode("demo.Hero", {
            id = 9007199254740993, name = "Ada", skills = {3, 1, 2}, kind = "MAGE",
            weapon = {name = "staff", power = 1.5}, stats = {hp = 10, mp = 7}, blob = "a\0b", ignored = true })
        local h = pbc.decode("demo.Hero", bytes)
        assert(h.id == 9007199254740993, "64-bit integers stay exact")
        assert(h.name == "Ada" and #h.skills == 3 and h.skills[1] == 3 and h.skills[3] == 2)
        assert(h.kind == 2)
        assert(h.weapon.name == "staff" and h.weapon.power == 1.5)
        assert(h.stats.hp == 10 and h.stats.mp == 7)
        assert(h.blob == "a\0b" and #h.blob == 3)
        local empty = pbc.decode("demo.Hero", "")
        assert(empty.id == 0 and empty.weapon == nil and #empty.skills == 0)
    )"), "");
}

TEST_F(PbcTest, BadInputGivesErrorsNotCrashes) {
    // Registers once for the whole test; the chunks below require the module again and find the
    // types known.
    ASSERT_EQ(Run(R"(local pbc = require "pbc"; pbc.register(DESCRIPTORS))"), "");
    EXPECT_NE(Run(R"(require("pbc").encode("demo.Nope", {}))").find("unknown message type demo.Nope"), std::string::npos);
    EXPECT_NE(Run(R"(require("pbc").encode("demo.Hero", {id = "x"}))").find("wants an integer"), std::string::npos);
    EXPECT_NE(Run(R"(require("pbc").encode("demo.Hero", {kind = "WARRIOR"}))").find("has no value WARRIOR"), std::string::npos);
    EXPECT_NE(Run(R"(require("pbc").register("garbage"))").find("not a descriptor set"), std::string::npos);
    // Bad bytes make decode return nil and a message, while encode and register raise. Each of the
    // three bytes 255 says that another byte follows, so the first number in the input never ends.
    EXPECT_EQ(Run(R"(local t, e = require("pbc").decode("demo.Hero", "\255\255\255"); assert(t == nil and e:find("not a demo.Hero")))"), "");
    // The table contains itself, but the field wants a string, so the type check stops it before
    // any walk into the table could loop.
    EXPECT_NE(Run(R"(local t = {}; t.weapon = t; require("pbc").encode("demo.Item", {name = t}))").find("wants a string"), std::string::npos);
}

TEST_F(PbcTest, DeepMessagesEncodeWithinTheStackAndTooDeepOnesAreRefused) {
    // Arrays inside messages inside arrays: every level pushes several stack slots, past the
    // interpreter's guaranteed room by the 35th level.
    ASSERT_EQ(Run(R"(
        local pbc = require "pbc"
        assert(pbc.register(DESCRIPTORS))
        local function chain(levels)
            local t = {}
            for _ = 1, levels do t = {kids = {t}, child = {}} end
            return t
        end
        local bytes = pbc.encode("demo.Node", chain(60))
        local back, depth = pbc.decode("demo.Node", bytes), 0
        while back.kids[1] do back, depth = back.kids[1], depth + 1 end
        assert(depth == 60, depth)
        local ok, err = pcall(pbc.encode, "demo.Node", chain(1000))
        assert(not ok and tostring(err):find("nested too deeply"), err)
        -- Shallow but exponential: each level lists the one below twice.
        local t = {}
        for _ = 1, 40 do t = {kids = {t, t}} end
        ok, err = pcall(pbc.encode, "demo.Node", t)
        assert(not ok and tostring(err):find("message too large"), err)
    )"), "");
}
