/*
 * Moves texts between the game and a native side through one shared state and one locked queue.
 * Send hands a text straight to the installed side, while answers enter the queue through Post and
 * leave it in DeliverPending, which calls the receiver on the thread that runs the frame. The
 * frame's step lets the side work first and delivers afterwards, so an answer posted inside the
 * side's Step arrives in that same frame. DevelopmentNativeSide plays the side from JSON rules:
 * Receive schedules an answer, and its Step counts the frames down and posts what is due.
 */
#include "engine/device/NativeBridge.h"

#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine::NativeBridge {

namespace {

// Has no lock, unlike the queue, so the side and the receiver belong to the main thread.
struct BridgeState {
    std::unique_ptr<NativeSide> side;
    std::function<void(const std::string&)> receiver;
};

// Answers may be posted from the native side's own threads: the queue has its own lock and
// outlives engine resets (a thread may post while a test resets the engine).
struct Queue {
    std::mutex mutex;
    std::deque<std::string> texts;
};
// Built on first use, which C++ makes thread-safe, so the first call may come from a native
// thread.
Queue& Pending() {
    static Queue queue;
    return queue;
}

void Step();

BridgeState& State() {
    static BridgeState state;
    return state;
}

void Step() {
    if (NativeSide* side = State().side.get()) side->Step();
    DeliverPending();
}

}  // namespace

void SetNativeSide(std::unique_ptr<NativeSide> side) { State().side = std::move(side); }
NativeSide* GetNativeSide() { return State().side.get(); }

void Send(const std::string& text) {
    if (NativeSide* side = State().side.get()) {
        side->Receive(text);
        return;
    }
    Log::Info("native bridge: no native side, dropped " + std::to_string(text.size()) + " bytes");
}

void SetReceiver(std::function<void(const std::string&)> receiver) { State().receiver = std::move(receiver); }

void Post(std::string text) {
    std::lock_guard lock(Pending().mutex);
    Pending().texts.push_back(std::move(text));
}

// Texts that a running DeliverPending has already swapped out are not counted.
size_t PendingCount() {
    std::lock_guard lock(Pending().mutex);
    return Pending().texts.size();
}

void DeliverPending() {
    // Only what was queued before this step: an answer posted by a receiver (or by the native
    // side it calls) waits for the next frame, so a chatty pair cannot hold the frame forever.
    std::deque<std::string> batch;
    {
        // The lock covers just the swap. A receiver that calls Post while this mutex was held
        // would deadlock, because std::mutex is not recursive.
        std::lock_guard lock(Pending().mutex);
        batch.swap(Pending().texts);
    }
    for (std::string& text : batch) {
        // A copy: the receiver may replace itself while it runs.
        auto receiver = State().receiver;
        if (receiver)
            receiver(text);
        else
            Log::Info("native bridge: no receiver, dropped an answer");
    }
}

// ---- development native side -----------------------------------------------------------------

struct DevelopmentNativeSide::Rules {
    struct Rule {
        int64_t frames = 1;
        nlohmann::json answer;
    };
    std::map<std::string, Rule> byType;
    struct Due {
        int64_t framesLeft;
        std::string text;
    };
    std::vector<Due> due;  // in the order the commands came
};

DevelopmentNativeSide::DevelopmentNativeSide() : rules_(std::make_unique<Rules>()) {}
DevelopmentNativeSide::~DevelopmentNativeSide() = default;

std::unique_ptr<DevelopmentNativeSide> DevelopmentNativeSide::FromJson(const std::string& json, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<DevelopmentNativeSide> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // The false turns parse exceptions off: broken text gives a discarded value, which is no
    // object either, so one test covers both cases.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return fail("the native answers are not a JSON object");
    std::unique_ptr<DevelopmentNativeSide> side(new DevelopmentNativeSide());
    for (auto& [type, rule] : doc.items()) {
        if (!rule.is_object()) return fail("the rule for \"" + type + "\" is not an object");
        Rules::Rule r;
        if (auto f = rule.find("frames"); f != rule.end()) {
            // The type test comes first because get would throw on a text. A 2.0 is refused too,
            // as it parses as a float.
            if (!f->is_number_integer() || f->get<int64_t>() < 0 || f->get<int64_t>() > MAX_DELAY_FRAMES)
                return fail("\"frames\" of \"" + type + "\" is not a whole number from 0 to " +
                            std::to_string(MAX_DELAY_FRAMES));
            r.frames = f->get<int64_t>();
        }
        if (auto a = rule.find("answer"); a != rule.end()) {
            if (!a->is_object()) return fail("\"answer\" of \"" + type + "\" is not an object");
            r.answer = *a;
        } else {
            // An empty object rather than null, so Receive can still add the "opid" and the
            // command is answered.
            r.answer = nlohmann::json::object();
        }
        side->rules_->byType[type] = std::move(r);
    }
    return side;
}

std::unique_ptr<DevelopmentNativeSide> DevelopmentNativeSide::FromFile(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, why)) {
        if (error) *error = path + ": " + why;
        return nullptr;
    }
    auto side = FromJson(std::string(bytes.begin(), bytes.end()), &why);
    if (!side && error) *error = path + ": " + why;
    return side;
}

void DevelopmentNativeSide::Receive(const std::string& text) {
    nlohmann::json command = nlohmann::json::parse(text, nullptr, false);
    if (!command.is_object()) return;
    auto type = command.find("type");
    if (type == command.end() || !type->is_string()) return;
    auto rule = rules_->byType.find(type->get<std::string>());
    if (rule == rules_->byType.end()) return;
    // A copy, so the "opid" of one command does not stay in the rule for the next.
    nlohmann::json answer = rule->second.answer;
    if (auto opid = command.find("opid"); opid != command.end()) answer["opid"] = *opid;
    rules_->due.push_back({rule->second.frames, answer.dump()});
}

void DevelopmentNativeSide::Step() {
    // Posted in the order the commands came among those due in the same frame.
    std::vector<Rules::Due> still;
    for (auto& d : rules_->due) {
        // With frames 2 the first Step leaves 1 and the second reaches 0 and posts; 0 drops to -1
        // and posts at the first Step, just as 1 does.
        if (--d.framesLeft <= 0)
            Post(std::move(d.text));
        else
            still.push_back(std::move(d));
    }
    rules_->due.swap(still);
}

}  // namespace engine::NativeBridge

namespace engine {

FrameSystem NativeBridgeFrameSystem() {
    return {FramePhase::Input, PhaseStage::NativeBridge, &NativeBridge::Step, [] {
                // The old side is destroyed before the queue is cleared and while the lock is
                // free, so texts it posts from its destructor neither deadlock nor survive the
                // reset.
                NativeBridge::State() = NativeBridge::BridgeState{};
                std::lock_guard lock(NativeBridge::Pending().mutex);
                NativeBridge::Pending().texts.clear();
            }};
}

}  // namespace engine
