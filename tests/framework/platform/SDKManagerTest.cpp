// The native command channel through the desktop platform and the engine's native bridge, and
// CSTool's platform members.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/device/NativeBridge.h"
#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "framework/platform/SDKLoginCmd.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/SDKPlatform_Windows.h"
#include "framework/text/CSTool.h"
#include "support/EngineFixture.h"

using namespace Marrowby;
using engine::LogLevel;

namespace {

// What the native side is sent.
struct SentTexts : engine::NativeBridge::NativeSide {
    // Not owned. It points at the fixture's vector, so the bridge can hold this object while the
    // test still reads what was recorded.
    std::vector<std::string>* sent;
    explicit SentTexts(std::vector<std::string>* s) : sent(s) {}
    void Receive(const std::string& text) override { sent->push_back(text); }
};

// Gives every test a fresh manager. Texts going to the native side end up in sent, and texts
// coming back to a callback made by Recorder end up in answers, so both directions can be checked
// separately.
class SDKManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InitializeFramework();
        manager = engine::SceneObject::Create("SDK")->AddComponent<SDKManager>();
        engine::NativeBridge::SetNativeSide(std::make_unique<SentTexts>(&sent));
    }
    SDKCommand Command(const std::string& type) {
        SDKCommand c;
        c.Set("type", type);
        return c;
    }
    // A callback recording the answers it gets.
    SDKManager::Callback Recorder() {
        // The callback holds a pointer to the fixture, so it may run at any time during the test,
        // including from a later Step.
        return [this](const std::string& a) { answers.push_back(a); };
    }
    SDKManager* manager = nullptr;
    std::vector<std::string> sent;
    std::vector<std::string> answers;
};

TEST_F(SDKManagerTest, CommandsGetRisingOpidsInPlaceAfterTheirMembersInInsertionOrder) {
    SDKCommand first = Command("Login");
    first.Set("accounttype", "guest");
    // The counter is raised before it is used: it stands at 1 in a new manager, so the first
    // command gets 2 and the next gets 3. Other tests rely on this when they write "2" or "4" as a
    // literal.
    EXPECT_EQ(manager->CallNative(first), 2);
    SDKCommand second;
    second.Set("zeta", "1");
    second.Set("opid", "old");  // overwritten where it stands
    second.Set("alpha", "2");
    // Setting a member that exists replaces its value without moving it, so opid stays between
    // zeta and alpha. The first command had no opid, so there it is appended at the end.
    EXPECT_EQ(manager->CallNative(second), 3);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], R"({"type":"Login","accounttype":"guest","opid":"2"})");
    EXPECT_EQ(sent[1], R"({"zeta":"1","opid":"3","alpha":"2"})");
    // The number is written into the caller's own command, not only into the text sent. That is
    // why the tests pass named commands and can send one again.
    EXPECT_EQ(second.Get("opid"), "3");
    // The login helpers only build a command. It carries no opid until CallNative numbers it, and
    // a bool argument becomes the text "1" or "0".
    EXPECT_EQ(SDKLoginCmd::login("phone").ToJson(), R"({"type":"Login","accounttype":"phone"})");
    EXPECT_EQ(SDKLoginCmd::loginout(true).Get("changeaccount"), "1");
    EXPECT_EQ(SDKLoginCmd::loginout(false).Get("changeaccount"), "0");
}

TEST_F(SDKManagerTest, OperationNumbersWrapAtTheTopOfThirtyTwoBits) {
    // The next number after 2147483647 must come out as -2147483648. Signed overflow is undefined
    // in C++, so the wrap has to be done in a way that does not depend on it.
    manager->_opid = std::numeric_limits<int32_t>::max();
    SDKCommand c = Command("x");
    EXPECT_EQ(manager->CallNative(c, Recorder()), std::numeric_limits<int32_t>::min());
    // The answer's opid is text, so its parser has to take a minus sign and the lowest 32-bit
    // value, or a callback registered after the wrap could never be reached.
    manager->NativeCall(R"({"opid":"-2147483648"})");
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SDKManagerTest, LifetimeDecidesWhetherTheCallbackStays) {
    struct Case {
        const char* lifetime;  // null: no member
        bool stays;
    };
    // Only "once" and an absent member drop the callback after its first answer. Any other text
    // keeps it, and the empty text counts as such a text, not as absent.
    for (const Case& c : {Case{"once", false}, Case{"forever", true}, Case{"", true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.lifetime ? c.lifetime : "(absent)");
        answers.clear();
        SDKCommand cmd = Command("Listen");
        int32_t n = manager->CallNative(cmd, Recorder());
        // The lifetime is placed in the answer and not in the command, because the manager decides
        // from each answer whether the callback stays registered.
        std::string answer = R"({"opid":")" + std::to_string(n) + "\"" +
                             (c.lifetime ? std::string(R"(,"lifetime":")") + c.lifetime + "\"" : "") + "}";
        manager->NativeCall(answer);
        // The same answer is routed twice. A callback that stays records it twice; one that was
        // dropped records it once, and the second delivery finds nothing under that number.
        manager->NativeCall(answer);
        EXPECT_EQ(answers, std::vector<std::string>(c.stays ? 2 : 1, answer));
        EXPECT_EQ(manager->HandleList.count(n), c.stays ? 1u : 0u);
    }
}

TEST_F(SDKManagerTest, DesktopLogoutAnswersTheListenerWithItsOwnCommand) {
    SDKCommand logout = SDKLoginCmd::loginout(false);
    // The desktop platform answers a logout through the LoginOutListen callback, not through the
    // logout's own one. This recorder therefore stays silent here and also later, when the
    // listener is answered.
    manager->CallNative(logout, Recorder());
    EXPECT_TRUE(answers.empty()) << "no listener yet: nothing answers";

    SDKCommand listen = Command("LoginOutListen");
    // The desktop sends the listener's own command back as the answer, so this member returns with
    // it. As it is not "once", the listener survives the first logout and hears the second.
    listen.Set("lifetime", "always");
    manager->CallNative(listen, Recorder());
    // Taken after CallNative, so the text includes the opid under which the listener is
    // registered.
    std::string listenerText = sent.back();
    SDKCommand again = SDKLoginCmd::loginout(true);
    manager->CallNative(again);
    EXPECT_EQ(answers, std::vector<std::string>{listenerText});
    // Sending the same command object again overwrites its old opid with a new number, so reuse
    // needs no reset.
    manager->CallNative(again);
    EXPECT_EQ(answers.size(), 2u) << "the listener lasts";
    EXPECT_THROW(manager->RestartApp(), std::logic_error);
    EXPECT_EQ(manager->GetIMEI(), engine::Device::UniqueIdentifier());
}

TEST_F(SDKManagerTest, UnusableAnswersAreDroppedWithAWarningNamingOnlyTypeAndOpid) {
    // Registers a callback under number 2, which none of the answers below may reach or remove.
    SDKCommand cmd = Command("Login");
    manager->CallNative(cmd, Recorder());
    struct Case {
        const char* answer;
        bool warns;
    };
    // The first five are objects whose opid cannot be read: not a number, beyond 32 bits, a JSON
    // number instead of text, absent, or with a leading space. Each gives one warning. An array,
    // text that is not JSON and a well-formed number nobody waits for are dropped without one.
    for (const Case& c : {Case{R"({"type":"Login","opid":"x","password":"hunter2"})", true},
                          Case{R"({"type":"Login","opid":"99999999999","password":"hunter2"})", true},
                          Case{R"({"type":"Login","opid":2,"password":"hunter2"})", true},
                          Case{R"({"type":"Login","password":"hunter2"})", true},
                          Case{R"({"type":"Login","opid":" 2"})", true},
                          Case{R"(["opid","2"])", false},
                          Case{"not json", false},
                          Case{R"({"opid":"77"})", false}}) {
        SCOPED_TRACE(c.answer);
        log.Clear();
        EXPECT_NO_THROW(manager->NativeCall(c.answer));
        size_t warnings = 0;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Warning) {
                ++warnings;
                EXPECT_NE(line.text.find("Login"), std::string::npos) << line.text;
            }
            // Checked on lines of every level, because the answer itself is also logged at Info
            // level and must have its password hidden there too.
            EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << "a credential reached the log: " << line.text;
        }
        EXPECT_EQ(warnings, c.warns ? 1u : 0u);
    }
    EXPECT_TRUE(answers.empty());
    // The case with a bare 2 would have matched this callback by value. It is still registered
    // because only a text opid is accepted.
    EXPECT_EQ(manager->HandleList.count(2), 1u) << "still waiting for its answer";
}

TEST_F(SDKManagerTest, TheAnswerLineKeepsTheTextButHidesCredentials) {
    // No callback waits for 5, which shows that the line is written for an answer whether or not
    // somebody receives it.
    manager->NativeCall(R"({"opid":"5","name":"ann"})");
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"(NativeCall -----> {"opid":"5","name":"ann"})"));
    // Credentials are found by member name, also inside nested objects and in names with capital
    // letters. Only their values become ***, while the order of members and the harmless ones stay
    // as they came.
    manager->NativeCall(R"({"opid":"5","accessToken":"abc","user":{"Password":"p"},"sign":"s","name":"ann"})");
    EXPECT_TRUE(log.Contains(
        LogLevel::Info,
        R"(NativeCall -----> {"opid":"5","accessToken":"***","user":{"Password":"***"},"sign":"***","name":"ann"})"));
}

TEST_F(SDKManagerTest, ACallbackMaySendAndChangeCallbacksWhileRouted) {
    SDKCommand cmd = Command("Step");
    // n is captured by reference because it gets its value only when CallNative returns. This
    // works since the callback first runs in the NativeCall below.
    int32_t n = manager->CallNative(cmd, [this, &n](const std::string& a) {
        answers.push_back(a);
        // The body goes on using its captured pointer after this erase. The manager must therefore
        // run a callable that outlives the list entry, or the function would be destroyed while it
        // is running.
        manager->HandleList.erase(n);  // removes itself (a listener)
        SDKCommand next = Command("Next");
        manager->CallNative(next, Recorder());
    });
    // With "keep" the manager itself would leave the callback registered, so its absence
    // afterwards is due to the erase inside the callback.
    manager->NativeCall(R"({"opid":")" + std::to_string(n) + R"(","lifetime":"keep"})");
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(manager->HandleList.count(n), 0u);
    EXPECT_EQ(manager->HandleList.count(n + 1), 1u);
    EXPECT_EQ(sent.back(), R"({"type":"Next","opid":")" + std::to_string(n + 1) + "\"}");
}

TEST_F(SDKManagerTest, AnswersThroughTheBridgeAndFocusNotices) {
    SDKCommand cmd = Command("Login");
    int32_t n = manager->CallNative(cmd, Recorder());
    // Post only queues the text. It reaches the manager during the next Step, so nothing has been
    // answered before that.
    engine::NativeBridge::Post(R"({"opid":")" + std::to_string(n) + R"(","uid":"7"})");
    EXPECT_TRUE(answers.empty());
    Step();
    EXPECT_EQ(answers.size(), 1u);

    // Each focus change gets its own Step, so two notices are sent: "2" for losing focus and "1"
    // for regaining it. They take numbers from the same counter as ordinary commands, here n + 1
    // and n + 2.
    engine::Engine::Get().ReportFocus(false);
    Step();
    engine::Engine::Get().ReportFocus(true);
    Step();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[sent.size() - 2], R"({"type":"appfocus","status":"2","opid":")" + std::to_string(n + 1) + "\"}");
    EXPECT_EQ(sent.back(), R"({"type":"appfocus","status":"1","opid":")" + std::to_string(n + 2) + "\"}");
}

TEST_F(SDKManagerTest, ASecondManagerGoesAwayAndTheFirstKeepsTheAnswers) {
    engine::SceneObject::Create("SDK2")->AddComponent<SDKManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "instance exists, destroy this: Marrowby.SDKManager"));
    // The second manager is removed during this step. The instance must still be the first one
    // afterwards, and a posted answer must arrive there exactly once.
    Step();
    EXPECT_EQ(SDKManager::Instance(), manager);
    SDKCommand cmd = Command("Login");
    int32_t n = manager->CallNative(cmd, Recorder());
    engine::NativeBridge::Post(R"({"opid":")" + std::to_string(n) + "\"}");
    Step();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SDKManagerTest, ScriptsSendTablesAndDropCallbacksByOwner) {
    engine::lua::State lua;
    // The three sends get numbers 2, 3 and 4. Dropping by owner removes the first two, which
    // leaves a count of 1. The third belongs to a scene object, and once that is destroyed its
    // answer removes the callback without running it.
    auto r = lua.Run(R"(
        local m = Marrowby.SDKManager.Instance
        local got = {}
        local owner = {}
        m:CallNative({zed = '1', type = 'Share', alpha = '2'}, function(a) got[#got + 1] = a end, owner)
        m:CallNative(Marrowby.SDKLoginCmd.login('guest'), function(a) got[#got + 1] = a end, owner)
        local cmd = Marrowby.SDKCommand()
        cmd:Set('b', '1'); cmd:Set('a', '2'); cmd:Set('b', '3')
        local keys = cmd:Keys()
        assert(keys[1] == 'b' and keys[2] == 'a' and cmd:Get('b') == '3' and cmd:Get('none') == nil)
        local obj = engine.SceneObject('owner')
        m:CallNative(cmd, function(a) got[#got + 1] = a end, obj)
        assert(m.ListenCount == 3)
        m:DonotListern(owner)
        assert(m.ListenCount == 1)
        engine.Object.DestroyImmediate(obj)
        m:NativeCall('{"opid":"4"}')
        assert(#got == 0 and m.ListenCount == 0, 'a destroyed owner drops its callback')
        assert(Marrowby.CSTool.IsWindows() and not Marrowby.CSTool.IsAndroid())
        assert(Marrowby.CSTool.CsObjIsNull(nil) and Marrowby.CSTool.CsObjIsNull(obj))
        assert(not Marrowby.CSTool.CsObjIsNull(m) and not Marrowby.CSTool.CsObjIsNull({}))
    )",
                     "sdk");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(sent.size(), 1u);
    // A Lua table has no order of its own, so the text needs a fixed one: type comes first, then
    // the other members by name, and the opid last.
    EXPECT_EQ(sent[0], R"({"type":"Share","alpha":"2","zed":"1","opid":"2"})");
}

TEST(CSToolPlatform, MoveToInterpolatesTruncatesAndClamps) {
    struct Case {
        float start, target, rate;
        int32_t result;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The rate is held between 0 and 1, and NaN counts as 0. From 0 to 10 at 0.55 gives 5.5, which
    // is cut towards zero to 5, and the negative case gives -5. Results beyond 32 bits stop at the
    // limits, and a NaN result becomes 0.
    for (const Case& c : {Case{0, 10, 0.55f, 5}, Case{0, 10, 2, 10}, Case{0, -10, 0.55f, -5}, Case{3, 10, -1, 3},
                          Case{7, 10, nan, 7}, Case{0, 1e20f, 1, std::numeric_limits<int32_t>::max()},
                          Case{0, -inf, 1, std::numeric_limits<int32_t>::min()}, Case{nan, 5, 0, 0}}) {
        EXPECT_EQ(CSTool::MoveTo(c.start, c.target, c.rate), c.result) << c.start << " " << c.target << " " << c.rate;
    }
}

TEST(CSToolPlatform, StringFormatFillsNumberedPlaceholders) {
    testsupport::LogCapture log;
    struct Case {
        const char* format;
        const char* result;
        bool warns;
    };
    // Format and width parts such as :N2 and ,5 are accepted but have no effect, and doubled
    // braces give single ones. A number without an argument or a stray brace stays in the text.
    // Even with two such places, as in the fifth case, there is one warning for the call.
    for (const Case& c : {Case{"{0} and {1}, {0}", "a and b, a", false}, Case{"{1:N2}|{0,5}", "b|a", false},
                          Case{"{{0}} {0}", "{0} a", false}, Case{"{2} left", "{2} left", true},
                          Case{"{x} {", "{x} {", true}, Case{"a } b", "a } b", true}}) {
        log.Clear();
        EXPECT_EQ(CSTool::StringFormat(c.format, {"a", "b"}), c.result) << c.format;
        EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u) << c.format;
    }
}

class CSToolPlatformFiles : public testsupport::EngineTest {};

TEST_F(CSToolPlatformFiles, NetworkStatusAndTextFiles) {
    // Neither the loopback entry nor an eth0 whose first two flags are false counts as a
    // connection, so the status is 0. The second source sets those flags on eth0 and the status
    // becomes 2.
    engine::Device::SetNetworkInterfaceSource([] {
        return std::vector<engine::Device::NetworkInterface>{{"lo", true, true, true, true}, {"eth0", false, false, false, true}};
    });
    EXPECT_EQ(CSTool::CheckNetworkStatus(), 0);
    engine::Device::SetNetworkInterfaceSource([] {
        return std::vector<engine::Device::NetworkInterface>{{"eth0", true, true, false, true}};
    });
    EXPECT_EQ(CSTool::CheckNetworkStatus(), 2);
    // The source is set through a static call and would outlast this test, so it is cleared again.
    engine::Device::SetNetworkInterfaceSource({});

    engine::Folders::SetApplicationData(temp / "data");
    EXPECT_TRUE(CSTool::SaveTextToFile("logs/a.txt", "héllo"));
    EXPECT_EQ(testsupport::ReadFile(temp / "data/logs/a.txt"), "héllo");
    // Absolute names, names that climb out of the data folder and names that mean the folder
    // itself are refused. "a/../../x" enters a, then goes up twice, and would end beside the data
    // folder.
    for (const char* bad : {"/etc/x", "../x", "a/../../x", "", "."}) {
        log.Clear();
        EXPECT_FALSE(CSTool::SaveTextToFile(bad, "x")) << bad;
        ASSERT_EQ(log.Lines().size(), 1u) << bad;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text.rfind("CSTool.SaveTextToFile: ", 0), 0u) << log.Lines()[0].text;
    }
    // Both climbing names would have landed here, so this checks the disk and not only the return
    // value.
    EXPECT_FALSE(std::filesystem::exists(temp / "x"));
}

}  // namespace
