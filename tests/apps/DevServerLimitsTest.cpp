// The dev services under hostile requests: bodies past their limits are refused unread.
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "apps/devserver/ContentServer.h"
#include "support/EngineFixture.h"

namespace {

TEST(DevServerLimitsTest, LoginRefusesABodyPastItsLimit) {
    testsupport::TempDir temp;
    devserver::ContentServer server(temp.Path().string());
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    auto ok = client.Post("/login", R"({"user": "ada"})", "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    // Past the limit: a body of '[' that once cost the server about 80 bytes per byte.
    std::string huge(devserver::ContentServer::MAX_LOGIN_BODY_BYTES + 1, '[');
    auto refused = client.Post("/login", huge, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
    // Within the limit but nested past the parser's depth: an ordinary 400.
    auto deep = client.Post("/login", std::string(60000, '['), "application/json");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->status, 400);
    server.Stop();
}

}  // namespace
