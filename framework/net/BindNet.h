#pragma once
// Script interface of the networking classes: the packet codec (Marrowby.Net.Simple.Packet,
// NetUserInfo, Request, Marrowby.Net.EncryptHelper, BigEndianHelper, Marrowby.ProtoHelper), the
// RPC client (Marrowby.Net.Simple.SimpleRPC, Marrowby.Net.ESocketState, IPv6SupportMidleware),
// the facade and file transfer (Marrowby.Network, Marrowby.ServerFileManager,
// Marrowby.UpLoadingData) and the analytics client (Marrowby.BIClient).
//
// Byte arrays are Lua strings; "none" is nil. Lua strings cannot change, so operations that
// work in place on the host's arrays (masking) give scripts the changed bytes as a result.
#include "engine/lua/State.h"

namespace Marrowby {

void BindNet(engine::lua::State& lua);
// Its parts, one file each, called by BindNet in this order: the packet codec
// (BindNetCodec.cpp), the RPC client (BindNetRpc.cpp), the facade, file transfer and analytics
// (BindNetFacade.cpp).
void BindNetCodec(engine::lua::State& lua);
void BindNetRpc(engine::lua::State& lua);
void BindNetFacade(engine::lua::State& lua);

}  // namespace Marrowby
