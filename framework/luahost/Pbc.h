#pragma once
// The built-in script module "pbc": a protocol-buffer codec for scripts.
//
//   local pbc = require "pbc"
//   pbc.register(descriptorSetBytes)         -- a serialized FileDescriptorSet; true
//   local bytes = pbc.encode("pkg.Msg", t)   -- table -> wire bytes (unknown keys are ignored)
//   local t = pbc.decode("pkg.Msg", bytes)   -- wire bytes -> table; nil, message on bad bytes
//
// Field values: integers and floats as numbers (64-bit integers exactly), bool, string and
// bytes as strings, enums as numbers (names accepted when encoding), nested messages as tables,
// repeated fields as arrays, map fields as tables keyed by the map key.
struct lua_State;

int luaopen_protobuf_c(lua_State* L);
