// The voice SDK's own rules: which file ids may reach a URL, how its completion events behave
// when handlers subscribe and unsubscribe while one fires, and that every completion, refusals
// included, arrives in a later poll rather than inside the call.
#include <gtest/gtest.h>

#include "engine/audio/VoiceSdk.h"
#include "support/EngineFixture.h"

using namespace engine::voice;

namespace {

class VoiceSdkTest : public testsupport::EngineTest {};

TEST_F(VoiceSdkTest, FileIdsOfTheCloudsFormOnly) {
    struct Case {
        std::string id;
        bool valid;
    };
    // Letters, digits, '_' and '-' pass, up to and including the maximum length. A percent escape
    // is refused as it stands and not decoded. The zero byte needs the explicit length 3, or the
    // string would end after "a" and be valid.
    const Case cases[] = {
        {"a", true},
        {"0f3a9c_B-7", true},
        {std::string(MAX_FILE_ID_LENGTH, 'z'), true},
        {std::string(MAX_FILE_ID_LENGTH + 1, 'z'), false},
        {"", false},
        {"..", false},
        {"a/b", false},
        {"a.silk", false},
        {"a%2Fb", false},
        {"a b", false},
        {"a?b=c", false},
        {std::string("a\0b", 3), false},
        {"\xe4\xbd\xa0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidFileId(c.id), c.valid) << c.id;
}

TEST_F(VoiceSdkTest, EventsReachTheSubscribersOfTheirStart) {
    Event<UploadResult> event;
    std::vector<std::string> calls;
    int second = 0;
    // The handler changes the list while it is being walked. It reads second through a reference,
    // because that id is assigned only after this subscription.
    int first = event.Subscribe([&](const UploadResult& r) {
        calls.push_back("first " + r.fileId);
        event.Unsubscribe(second);  // not reached in this firing
        event.Subscribe([&](const UploadResult& r2) { calls.push_back("late " + r2.fileId); });
    });
    second = event.Subscribe([&](const UploadResult& r) { calls.push_back("second " + r.fileId); });
    event.Fire({1, OK, "p", "x"});
    // "second" was removed before its turn and "late" was added during the firing, so neither runs
    // now.
    EXPECT_EQ(calls, (std::vector<std::string>{"first x"}));
    // Left subscribed, the first handler would run again and add another late subscriber.
    event.Unsubscribe(first);
    event.Fire({2, OK, "p", "y"});
    EXPECT_EQ(calls, (std::vector<std::string>{"first x", "late y"}));
}

TEST_F(VoiceSdkTest, RefusalsArriveInTheNextPoll) {
    PttController& ptt = Context::Get().GetPtt();
    std::vector<int> codes;
    ptt.onUploadComplete.Subscribe([&](const UploadResult& r) { codes.push_back(r.code); });
    ptt.onDownloadComplete.Subscribe([&](const DownloadResult& r) { codes.push_back(r.code); });
    // Init has not been called yet, so both requests are refused, but they still get distinct ids.
    uint32_t a = ptt.UploadFile("x.silk");
    uint32_t b = ptt.DownloadFile("id", "y.silk");
    EXPECT_NE(a, b);
    uint32_t request = 0;
    // StartRecording reports the refusal as its return value and raises no event, which is why the
    // poll below delivers two codes and not three.
    EXPECT_EQ(ptt.StartRecording("z.silk", request), NOT_INITIALISED);
    EXPECT_TRUE(codes.empty());
    Context::Get().Poll();
    EXPECT_EQ(codes, (std::vector<int>{NOT_INITIALISED, NOT_INITIALISED}));

    ASSERT_EQ(Context::Get().Init("1400000001", "7"), OK);
    EXPECT_EQ(Context::Get().Init("", "7"), INVALID_ARGUMENT);
    codes.clear();
    // After Init the arguments themselves are judged: first an id that would climb out of a path,
    // then a good id with no target file.
    ptt.DownloadFile("../x", "y.silk");
    ptt.DownloadFile("ok", "");
    Context::Get().Poll();
    EXPECT_EQ(codes, (std::vector<int>{INVALID_FILE_ID, INVALID_ARGUMENT}));
    // Refused requests are no longer pending once the poll has delivered them.
    EXPECT_EQ(Context::Get().PendingRequests(), 0u);
    // Both ends of the range are refused with an error code and not clamped to the nearest limit.
    EXPECT_EQ(ptt.SetMaxMessageLength(999), INVALID_ARGUMENT);
    EXPECT_EQ(ptt.SetMaxMessageLength(MAX_MESSAGE_MS + 1), INVALID_ARGUMENT);
    EXPECT_EQ(ptt.SetMaxMessageLength(15000), OK);
}

}  // namespace
