// The parser for JSON from outside: size and depth are refused before they cost memory.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Timeline.h"
#include "engine/core/BoundedJson.h"

namespace {

TEST(BoundedJsonTest, RefusesTextsTooLargeOrTooDeepAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string text;
        engine::JsonLimits limits;
        std::string error;  // empty: accepted
    };
    engine::JsonLimits small{.maxBytes = 16, .maxDepth = 4};
    // A case meant to fail on depth needs a size limit its text passes. The nested objects are 26
    // bytes, over the 16 of small, so they get 64; the 60,000,000 brackets get 64 MiB, or
    // 67,108,864 bytes. The oversized text is 16 characters plus two quotes and two brackets, 20
    // bytes.
    const Case cases[] = {
        {"ordinary", R"({"a": [1, {"b": null}], "c": "d"})", {}, ""},
        {"at the depth limit", "[[[[1]]]]", small, ""},
        {"one level past it", "[[[[[1]]]]]", small, "JSON nested deeper than 4 levels"},
        {"objects count as levels too", R"({"a":{"b":{"c":{"d":{}}}}})", {.maxBytes = 64, .maxDepth = 4},
         "JSON nested deeper than 4 levels"},
        {"60 MB of '[' stops at the default depth", std::string(60'000'000, '['), {.maxBytes = size_t{64} << 20},
         "JSON nested deeper than 256 levels"},
        {"larger than the size limit", R"(["0123456789abcdef"])", small, "JSON text of 20 bytes is larger than the limit of 16"},
        {"not JSON", "[1,", {}, "not valid JSON"},
        {"trailing text", "[1] x", {}, "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        nlohmann::json value = engine::ParseBoundedJson(c.text, &error, c.limits);
        // A discarded value is the library's mark for a failed parse and differs from a JSON null,
        // which is a valid result.
        EXPECT_EQ(value.is_discarded(), !c.error.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error);
        }
    }
    // The default json type sorts its keys, so it would give a before z here.
    EXPECT_EQ(engine::ParseBoundedJson<nlohmann::ordered_json>(R"({"z":1,"a":2})").dump(), R"({"z":1,"a":2})")
        << "ordered documents keep their order";
    // 1000 levels are past the default limit of 256, and this variant reports that by throwing.
    EXPECT_THROW(engine::ParseBoundedJsonOrThrow(std::string(1000, '[')), std::runtime_error);
}

TEST(BoundedJsonTest, BundlePayloadsNestedPastTheLimitAreRefused) {
    // A hand-made timeline entry: a run of '[' used to cost about 80 times its size.
    std::string payload = R"({"duration": 1, "tracks": )" + std::string(10'000'000, '[');
    std::string error;
    EXPECT_FALSE(engine::ParseTimeline({reinterpret_cast<const uint8_t*>(payload.data()), payload.size()}, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
