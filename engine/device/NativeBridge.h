#pragma once
// The text channel to the phone's native layer (login, sharing, device services). The game sends
// texts to a native side; the native side answers with texts, from any thread, and the answers
// reach the one receiver on the main thread, in the order they were posted, in the frame's Input
// phase. Without a native side, sent texts go nowhere (a debug line says so).
//
// A development native side stands in for the phone on the desktop: a JSON file names, per
// command "type", the answer to send back and after how many frames (see DevelopmentNativeSide).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::NativeBridge {

class NativeSide {
public:
    virtual ~NativeSide() = default;
    // A text the game sent; called on the main thread.
    virtual void Receive(const std::string& text) = 0;
    // Called once per frame in the Input phase, before the posted answers are delivered.
    virtual void Step() {}
};

// Installs the native side (none: sent texts are dropped). A fresh engine starts without one.
void SetNativeSide(std::unique_ptr<NativeSide> side);
NativeSide* GetNativeSide();

// Hands `text` to the native side.
void Send(const std::string& text);

// The main-thread function that receives every answer (none: answers are dropped with a debug
// line). Replacing it while answers are delivered sends the rest of them to the new receiver.
void SetReceiver(std::function<void(const std::string&)> receiver);

// Queues an answer for the receiver; safe from any thread. Delivered in the next Input phase.
void Post(std::string text);
// Answers posted and not delivered yet.
size_t PendingCount();
// Delivers the queued answers now (the Input phase step; tests and benchmarks call it directly).
void DeliverPending();

// The development native side. The file is a JSON object from command type to a rule:
//   { "Share": { "frames": 2, "answer": { "result": "shared" } }, ... }
// For a sent command (a JSON object with a "type" string) whose type has a rule, the rule's
// answer object, with the command's "opid" copied in (when it has one), is posted `frames`
// frames later (0 and 1: the next frame). Commands without a rule, and texts that are not such
// objects, get no answer. "frames" is limited to MAX_DELAY_FRAMES.
class DevelopmentNativeSide : public NativeSide {
public:
    static constexpr int64_t MAX_DELAY_FRAMES = 100000;
    // None, with `error` set, when the text is not such an object.
    static std::unique_ptr<DevelopmentNativeSide> FromJson(const std::string& json, std::string* error = nullptr);
    // Reads the file; none with `error` set when it cannot be read or parsed.
    static std::unique_ptr<DevelopmentNativeSide> FromFile(const std::string& path, std::string* error = nullptr);
    ~DevelopmentNativeSide() override;

    void Receive(const std::string& text) override;
    void Step() override;

private:
    DevelopmentNativeSide();
    struct Rules;
    std::unique_ptr<Rules> rules_;
};

}  // namespace engine::NativeBridge
