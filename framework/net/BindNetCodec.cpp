/*
 * Publishes the packet types and the byte-level helpers to Lua. Scripts pass byte strings in; the
 * lambdas here adapt them, with ToArray and FromArray converting where a byte array may be nil,
 * and hand them to the host classes, which do the actual work. Packets are shared objects that
 * requests then carry, while the helper tables hold plain functions. The key stored through
 * EncryptHelper's SetKey is state on the host side, shared by all scripts that use the table.
 */
#include "framework/net/BindNet.h"

#include <algorithm>
#include <tuple>

#include "engine/lua/Lua.h"
#include "framework/net/BigEndianHelper.h"
#include "framework/net/BindNetShared.h"
#include "framework/net/EncryptHelper.h"
#include "framework/net/ProtoHelper.h"

namespace Marrowby {

using namespace bindnet;

// Each class is registered before the one whose constructor takes it: NetUserInfo, then Packet,
// then Request. In the chains, a Doc or Names call describes the entry just before it, so a new
// entry must not be put between the two.
void BindNetCodec(lua::State& lua) {
    lua::Class<NetUserInfo>(lua, "Marrowby.Net.Simple.NetUserInfo")
        .ByValue()
        .Constructor([] { return NetUserInfo{}; })
        .Doc("User info (uid and sid) of a packet head.")
        .Constructor([](int64_t uid, int32_t sid) { return NetUserInfo{uid, sid}; })
        .Names({"uid", "sid"})
        .Field("Uid", &NetUserInfo::Uid)
        .Field("Sid", &NetUserInfo::Sid);

    // Both constructors return a shared_ptr, so a script and a Request can hold the same packet.
    // The overloads differ in their first argument: user info or nil for a packet to send, a byte
    // string for a received header. HeadBuffer and BodyBuffer convert on reading, so a loop should
    // keep the result in a local.
    lua::Class<Packet>(lua, "Marrowby.Net.Simple.Packet")
        .Constant("HEAD_SIZE", Packet::HEAD_SIZE)
        // Packet(userInfo, cmd, body): a packet for sending (userInfo may be nil; it takes no part).
        .Constructor([](const NetUserInfo* userInfo, int32_t cmd, OptBytes body) {
            // A nil userInfo arrives as a null pointer, so a default NetUserInfo is put in its
            // place rather than dereferencing it.
            return std::make_shared<Packet>(userInfo ? *userInfo : NetUserInfo{}, cmd, ToArray(std::move(body)));
        })
        .Doc("A packet from a user, command and body, or from a head and body.", {"userInfo", "cmd", "body"})
        // Packet(headBuffer, body): a received frame, the command read from the header.
        .Constructor([](const Bytes& head, OptBytes body) {
            // The copy below writes as many bytes as the string holds into a fixed-size header, so
            // the length has to match first: 21 bytes would run past the end, and 19 would leave a
            // trailing zero that passes for header data. The message spells out 20 literally, so
            // it must be changed together with HEAD_SIZE.
            if (head.size() != static_cast<size_t>(Packet::HEAD_SIZE))
                throw std::invalid_argument("Marrowby.Net.Simple.Packet: the header must be 20 bytes, got " +
                                            std::to_string(head.size()));
            Packet::Head h{};
            std::copy(head.begin(), head.end(), h.begin());
            return std::make_shared<Packet>(h, ToArray(std::move(body)));
        })
        .Names({"head", "body"})
        .Field("Cmd", &Packet::Cmd)
        .Property("TotalSize", &Packet::TotalSize)
        .Property("HeadSize", &Packet::HeadSize)
        .Property("BodySize", &Packet::BodySize)
        .Property("HeadBuffer", [](const Packet& p) { return Bytes(p.HeadBuffer().begin(), p.HeadBuffer().end()); })
        .Property("BodyBuffer", [](const Packet& p) { return FromArray(p.BodyBuffer()); });

    lua::Class<Request>(lua, "Marrowby.Net.Simple.Request")
        .Constructor([](int32_t seqID, uint16_t opcode, std::shared_ptr<Packet> pack) {
            // Only the lambda's own reference is moved into the request; the script's packet stays
            // usable and is the same object.
            return Request(seqID, opcode, std::move(pack));
        })
        .Doc("A request of a sequence id and opcode with its packet.", {"seqID", "opcode", "pack"})
        .Property("SeqID", &Request::SeqID)
        .Property("Opcode", &Request::Opcode)
        .Property("Pack", &Request::Pack);

    // The deployment settings (key prefix, DES IV) and the masking bytes stay with the host.
    lua::Namespace(lua, "Marrowby.Net.EncryptHelper")
        .Function("SetKey", &Net::EncryptHelper::SetKey)
        .Doc("Stores the server key and derives the masking key.", {"randKey"})
        .Function("NeedEncodeMsg", &Net::EncryptHelper::NeedEncodeMsg)
        .Doc("True when messages are masked.")
        // Returns the masked (or unmasked) bytes.
        .Function("EncodeMsgContent",
                  [](Bytes msg) {
                      // The helper changes its argument in place. msg is taken by value, so the
                      // change lands in this copy and a script must use the result, as in msg =
                      // EncodeMsgContent(msg).
                      Net::EncryptHelper::EncodeMsgContent(msg);
                      return msg;
                  })
        .Doc("Masks or unmasks a message (its own inverse).", {"msg"})
        .Function("EncryptDES",
                  [](const Bytes& buffer, const Bytes& key) {
                      // A failure reaches the script as nil, not as a Lua error, so the result
                      // must be tested before use.
                      return FromArray(Net::EncryptHelper::EncryptDES(buffer, key));
                  })
        .Doc("DES-CBC encryption; nil when it fails.", {"buffer", "key"})
        .Function("DecryptDES",
                  [](const Bytes& buffer, const Bytes& key) {
                      return FromArray(Net::EncryptHelper::DecryptDES(buffer, key));
                  })
        .Doc("DES-CBC decryption; nil when it fails.", {"buffer", "key"})
        .Function("DecryptDES", [](const Bytes& buffer, int start, int length, const Bytes& key) {
            // Decrypts a part of the buffer. start and length are passed on as given, with no
            // shift from Lua's 1-based positions. DES works in 8-byte blocks: of a 20-byte string
            // whose first 4 bytes are not ciphertext, length is 16, two blocks.
            return FromArray(Net::EncryptHelper::DecryptDES(buffer, start, length, key));
        })
        .Names({"buffer", "start", "length", "key"});

    lua::Namespace(lua, "Marrowby.ProtoHelper")
        .Function("AppendMsgByID",
                  [](OptBytes msg, uint32_t msgID) { return FromArray(ProtoHelper::AppendMsgByID(ToArray(std::move(msg)), msgID)); })
        .Doc("Prefixes a message with its id (the message itself for id 0).", {"msg", "msgID"})
        // Returns (content or nil, msgID).
        .Function("GetMsgCtxAndID", [](OptBytes msg) {
            // Both are output parameters of the call below. msgID starts at 0 so that the script
            // gets a defined number even if the helper leaves it alone.
            ByteArray result;
            uint32_t msgID = 0;
            ProtoHelper::GetMsgCtxAndID(ToArray(std::move(msg)), result, msgID);
            // The tuple becomes two Lua results: local content, id = GetMsgCtxAndID(msg).
            return std::make_tuple(FromArray(result), msgID);
        })
        .Doc("Splits a message into its content and id.", {"msg"});

    // Lua numbers carry no width: GetBytes takes a boolean (1 byte), an integer as a 32-bit int
    // (4 bytes) or a float as a double (8 bytes), as literals of those kinds are typed on the
    // host; the other widths have their own names. Indexes are 0-based byte offsets.
    using BE = Net::BigEndianHelper;
    // GetBytes is overloaded in C++, so each entry wraps it in a lambda whose parameter type picks
    // the width; the To readers have distinct names and are bound directly. GetBytes(1) gives 00
    // 00 00 01, but GetBytes(1.0) gives 3F F0 and six zero bytes, so packet code should prefer the
    // names that state a width. A reader throws when its bytes do not fit: ToInt32 on a 6-byte
    // string accepts startIndex 0 to 2.
    lua::Namespace(lua, "Marrowby.Net.BigEndianHelper")
        .Function("GetBytes", [](bool v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a value.", {"value"})
        .Function("GetBytes", [](int32_t v) { return BE::GetBytes(v); })
        .Names({"value"})
        .Function("GetBytes", [](double v) { return BE::GetBytes(v); })
        .Names({"value"})
        .Function("GetBytesBoolean", [](bool v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a boolean.", {"value"})
        .Function("GetBytesChar", [](char16_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a 16-bit character.", {"value"})
        .Function("GetBytesInt16", [](int16_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of an int16.", {"value"})
        .Function("GetBytesUInt16", [](uint16_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a uint16.", {"value"})
        .Function("GetBytesInt32", [](int32_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of an int32.", {"value"})
        .Function("GetBytesUInt32", [](uint32_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a uint32.", {"value"})
        .Function("GetBytesSingle", [](float v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a float.", {"value"})
        .Function("GetBytesInt64", [](int64_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of an int64.", {"value"})
        .Function("GetBytesUInt64", [](uint64_t v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a uint64.", {"value"})
        .Function("GetBytesDouble", [](double v) { return BE::GetBytes(v); })
        .Doc("Big-endian bytes of a double.", {"value"})
        .Function("ToBoolean", &BE::ToBoolean)
        .Doc("A boolean read at an offset.", {"bytes", "startIndex"})
        .Function("ToChar", &BE::ToChar)
        .Doc("A 16-bit character read at an offset.", {"bytes", "startIndex"})
        .Function("ToInt16", &BE::ToInt16)
        .Doc("An int16 read at an offset.", {"bytes", "startIndex"})
        .Function("ToUInt16", &BE::ToUInt16)
        .Doc("A uint16 read at an offset.", {"bytes", "startIndex"})
        .Function("ToInt32", &BE::ToInt32)
        .Doc("An int32 read at an offset.", {"bytes", "startIndex"})
        .Function("ToUInt32", &BE::ToUInt32)
        .Doc("A uint32 read at an offset.", {"bytes", "startIndex"})
        .Function("ToSingle", &BE::ToSingle)
        .Doc("A float read at an offset.", {"bytes", "startIndex"})
        .Function("ToInt64", &BE::ToInt64)
        .Doc("An int64 read at an offset.", {"bytes", "startIndex"})
        .Function("ToUInt64", &BE::ToUInt64)
        .Doc("A uint64 read at an offset.", {"bytes", "startIndex"})
        .Function("ToDouble", &BE::ToDouble)
        .Doc("A double read at an offset.", {"bytes", "startIndex"});
}

}  // namespace Marrowby
