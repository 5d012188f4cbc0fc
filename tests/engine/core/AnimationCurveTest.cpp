/*
 * Checks the values a keyed curve gives between and beyond its keys, and the order in which it
 * stores them.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"

using engine::AnimationCurve;

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsEnds) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    struct Case {
        float t, v;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}};
    for (auto& c : cases) EXPECT_NEAR(linear.Evaluate(c.t), c.v, 1e-5) << c.t;
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "eases in";
    EXPECT_NEAR(AnimationCurve().Evaluate(1), 0, 0);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndTimesAreUnique) {
    AnimationCurve c;
    // AddKey returns the index the key lands at, or -1 when its time is taken: time 0 goes in
    // front of time 1, and the refused 99 leaves 10 in place.
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 5), 0);
    EXPECT_EQ(c.AddKey(1, 99), -1);
    ASSERT_EQ(c.Length(), 2u);
    EXPECT_EQ(c.Keys()[1].value, 10);
}
