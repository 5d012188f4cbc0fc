#pragma once
// What the networking binding files share (BindNet*.cpp): byte arrays as Lua strings, receive
// callbacks in both directions, and the RPC client as scripts hold it. For those files only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "framework/net/Network.h"
#include "framework/net/Packet.h"
#include "framework/net/SimpleRPC.h"

namespace Marrowby::bindnet {

using Net::ByteArray;
using Net::Simple::NetUserInfo;
using Net::Simple::Packet;
using Net::Simple::Request;
using Net::Simple::SimpleRPC;
using Bytes = std::vector<uint8_t>;
using OptBytes = std::optional<Bytes>;

// ---- byte arrays: Lua strings or nil ----------------------------------------------------------

inline ByteArray ToArray(OptBytes bytes) { return bytes ? std::make_shared<Bytes>(std::move(*bytes)) : nullptr; }
inline OptBytes FromArray(const ByteArray& array) { return array ? OptBytes(*array) : std::nullopt; }

// The receive callback as scripts give it: (command, body or nil). The body reaches Lua as a
// string made straight from the host's array.
using ScriptReceiver = std::function<void(int32_t, std::optional<std::string_view>)>;
using HostReceiver = std::function<void(int32_t, const ByteArray&)>;

inline HostReceiver ToHostReceiver(ScriptReceiver f) {
    if (!f) return nullptr;
    return [f = std::move(f)](int32_t cmd, const ByteArray& body) {
        if (body) f(cmd, std::string_view(reinterpret_cast<const char*>(body->data()), body->size()));
        else f(cmd, std::nullopt);
    };
}
// The receive callback read back by a script: a host function taking (command, body or nil).
inline std::function<void(int32_t, OptBytes)> ToScriptFunction(const HostReceiver& cb) {
    if (!cb) return {};
    return [cb](int32_t cmd, OptBytes body) { cb(cmd, ToArray(std::move(body))); };
}

// ---- the RPC client as scripts hold it ---------------------------------------------------------

// A script holds either a client it made itself (owned together with its Lua box, pumped by the
// script's own Update calls) or the client of the Network facade. The facade's client is looked
// up through the Network component on every use, so a script keeping it after the facade was
// destroyed gets an error instead of a dangling object.
class RpcRef {
public:
    explicit RpcRef(std::string name) : own_(std::make_shared<Owned>()) {
        own_->rpc = std::make_shared<SimpleRPC>(std::move(name));
    }
    explicit RpcRef(Network* net) : net_(net) {}

    SimpleRPC& Get() const {
        if (own_) return *own_->rpc;
        Network* net = net_.Get();
        if (!net || !net->rpc) throw std::runtime_error("the RPC client of Marrowby.Network is gone");
        return *net->rpc;
    }
    bool operator==(const RpcRef& other) const { return Target() == other.Target(); }

    // The facade initialises and pumps its own client every frame. A script client must not be
    // re-initialised or pumped again from inside its own Update (a callback runs there): Init
    // would destroy the socket object whose update is running.
    void CheckScriptDriven(const char* operation) const {
        if (!own_)
            throw std::runtime_error(std::string("Marrowby.Net.Simple.SimpleRPC:") + operation +
                                     ": this client is driven by Marrowby.Network");
        if (own_->updating)
            throw std::runtime_error(std::string("Marrowby.Net.Simple.SimpleRPC:") + operation +
                                     ": not allowed inside the client's own Update");
    }
    void Init(const std::string& encryptKey) {
        CheckScriptDriven("Init");
        own_->rpc->Init(encryptKey);
    }
    void Update() {
        CheckScriptDriven("Update");
        // The client stays alive until its update (and the callbacks it runs) has returned,
        // whatever the callbacks do with the script's references to it.
        std::shared_ptr<Owned> own = own_;
        own->updating = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{own->updating};
        own->rpc->Update();
    }

private:
    struct Owned {
        std::shared_ptr<SimpleRPC> rpc;
        bool updating = false;
    };
    const SimpleRPC* Target() const {
        if (own_) return own_->rpc.get();
        Network* net = net_.Get();
        return net ? net->rpc.get() : nullptr;
    }
    std::shared_ptr<Owned> own_;
    engine::Handle<Network> net_;
};

}  // namespace Marrowby::bindnet
