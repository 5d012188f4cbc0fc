/*
 * Checks the easing curves in two ways: known values of many of the families at chosen times, and
 * rules that hold for each ease listed by EaseNames. The first catches a wrong formula, the second
 * a listed ease that misses its ends or mishandles odd input. Both go through EaseValue alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Ease.h"

using engine::Ease;
using engine::EaseValue;

// Values of each family at chosen points, worked out from the curves' definitions.
TEST(EaseTest, FamiliesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},  {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    // The expected values are rounded to seven decimals or so, and 2e-5 leaves room for float
    // error on top. InExpo at 0.5, for example, is 2^(10 × 0.5 − 10) = 0.03125.
    for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-5) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseRunsFromZeroToOneAndClampsItsInput) {
    int n = 0;
    const engine::EaseName* names = engine::EaseNames(n);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        Ease e = names[i].ease;
        EXPECT_EQ(EaseValue(e, 0), 0) << names[i].name;
        EXPECT_EQ(EaseValue(e, 1), 1) << names[i].name;
        EXPECT_EQ(EaseValue(e, -3), 0) << names[i].name;
        EXPECT_EQ(EaseValue(e, 7), 1) << names[i].name;
        // NaN fails ordinary comparisons, so a clamp must treat it on purpose; it has to come out
        // as 0.
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0) << names[i].name;
        // Between the ends only finiteness is asked, as some curves leave 0..1: OutBack is
        // 1.0876975 at 0.5.
        for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_TRUE(std::isfinite(EaseValue(e, t))) << names[i].name << " " << t;
    }
}
