/*
 * Drives the object, list and value pools from C++ and then from a Lua script, checking which
 * element each call hands out and what the counts say. An element moves between taken and idle:
 * Get pops the most recently released one or makes a new one, and Release puts it back and runs
 * the release action. Releases that would break this cycle, such as a repeat or a foreign element,
 * must leave counts and actions untouched and show up only in the captured log. ListPool and Pool
 * are reached through static calls, so their contents outlive a single test, while the ObjectPool
 * instances are local.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/ListPool.h"
#include "framework/ui/ObjectPool.h"
#include "framework/ui/Pool.h"
#include "support/EngineFixture.h"
#include "framework/Startup.h"

using Marrowby::ListPool;
using Marrowby::ObjectPool;
using Marrowby::Pool;
using Marrowby::POOL_DOUBLE_RELEASE_ERROR;

namespace {

// A new Record has an empty label, which is why the first get of an element is recorded as "get "
// with no name after it.
struct Record {
    int value = 0;
    std::string label;
};

class PoolTest : public ::testing::Test {
protected:
    // Built anew for each test, so the message counts below start from zero.
    testsupport::LogCapture log;
};

TEST_F(PoolTest, CountsAndHandsOutTheLastReleasedFirst) {
    std::vector<std::string> calls;
    // The get action runs for a newly made element as well as for a reused one, and it runs before
    // the caller has set any label. The lambdas hold calls by reference, so calls is declared
    // before the pool and outlives it.
    ObjectPool<Record> pool([&](const auto& r) { calls.push_back("get " + r->label); },
                            [&](const auto& r) { calls.push_back("release " + r->label); });
    auto a = pool.Get();
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
    a->label = "a";
    pool.Release(a);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);  // reused, not created
    EXPECT_EQ(pool.CountAll(), 1);

    // The idle stack is empty here because a is still taken, so this Get has to create a second
    // element and CountAll rises to 2.
    auto b = pool.Get();
    b->label = "b";
    EXPECT_EQ(pool.CountAll(), 2);
    // With a released first and b second, b lies on top of the stack and must come out first.
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.CountActive(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"get ", "release a", "get a", "get ", "release a", "release b", "get b",
                                               "get a"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PoolTest, ASecondReleaseOrAForeignOneIsReportedAndIgnored) {
    int releases = 0;
    ObjectPool<Record> pool({}, [&](const auto&) { ++releases; });
    auto a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.Count(POOL_DOUBLE_RELEASE_ERROR), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, POOL_DOUBLE_RELEASE_ERROR));
    // Neither the action nor the push ran again: the object has one taker only.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // The stack is empty after a was taken, so this makes a new element. No variable keeps it, and
    // it counts as active for the rest of the test.
    EXPECT_NE(pool.Get(), a);

    // A repeat with another release between is caught as well: A, B, A leaves A and B idle once.
    log.Clear();
    // Third element made: a, the unnamed one and b are all taken. Releasing a and b leaves 2 idle
    // and 1 active, and the repeated release of a must change neither number.
    auto b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(log.Count(POOL_DOUBLE_RELEASE_ERROR), 1u);
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountActive(), 1) << "the one taken above and never returned";
    // The two declarators are evaluated left to right, so first receives the top of the stack, b,
    // and second receives a.
    auto first = pool.Get(), second = pool.Get();
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_NE(pool.Get(), a) << "never handed to two takers";

    // An element the pool did not make is refused: the counts stay true.
    log.Clear();
    // At this point four elements were made and all are taken, so active is 4 and idle is 0.
    const int32_t active = pool.CountActive(), idle = pool.CountInactive();
    pool.Release(std::make_shared<Record>());
    EXPECT_EQ(log.Count(Marrowby::POOL_FOREIGN_RELEASE_ERROR), 1u);
    EXPECT_EQ(pool.CountActive(), active);
    EXPECT_EQ(pool.CountInactive(), idle);
    // One release of a in the first part plus a and b in the second make 3; the refused repeats
    // add nothing.
    EXPECT_EQ(releases, 3) << "no release action for a refused element";

    // Releasing none changes nothing.
    pool.Release(nullptr);
    EXPECT_EQ(pool.CountInactive(), idle);
}

TEST_F(PoolTest, ListPoolEmptiesListsAndPoolKeepsValues) {
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    // Returned so that the static pool does not keep an element marked as taken after the test.
    ListPool<int>::Release(again);
    // One pool per element type.
    EXPECT_NE(static_cast<void*>(&ListPool<int>::Instance()), static_cast<void*>(&ListPool<float>::Instance()));

    // Unlike the list above, a pooled value is not reset: whoever takes it next sees the old
    // fields and must overwrite them.
    auto record = Pool<Record>::Get();
    record->value = 7;
    record->label = "kept";
    Pool<Record>::Release(record);
    auto back = Pool<Record>::Get();
    EXPECT_EQ(back, record);
    EXPECT_EQ(back->value, 7);
    EXPECT_EQ(back->label, "kept");
    Pool<Record>::Release(back);
}

TEST_F(PoolTest, ScriptsUseThePools) {
    Marrowby::InitializeFramework();
    {
        // The inner scope destroys the Lua state, and with it the script's pools and callbacks,
        // before the log is examined.
        lua::State state(lua::Options::Sandboxed());
        auto run = state.Run(R"(
            local log = {}
            local pool = Marrowby.ObjectPool(function(o) log[#log + 1] = 'get' end,
                                             function(o) log[#log + 1] = 'release' end)
            local a = pool:Get()
            assert(type(a) == 'table')
            assert(pool.CountAll == 1 and pool.CountActive == 1 and pool.CountInactive == 0)
            pool:Release(a)
            assert(pool.CountActive == 0 and pool.CountInactive == 1)
            assert(rawequal(pool:Get(), a) and pool.CountAll == 1)
            local b = pool:Get()
            pool:Release(a); pool:Release(b)
            assert(rawequal(pool:Get(), b) and rawequal(pool:Get(), a))
            assert(table.concat(log, ' ') == 'get release get get release release get get', table.concat(log, ' '))

            -- a double release is ignored: the pool still holds the object once, also with
            -- another release between
            pool:Release(a); pool:Release(a)
            assert(pool.CountInactive == 1)
            assert(rawequal(pool:Get(), a) and not rawequal(pool:Get(), a))
            pool:Release(a); pool:Release(b); pool:Release(a)
            assert(pool.CountInactive == 2 and pool.CountActive == 1, pool.CountInactive)

            -- values the pool did not make are refused; actions are optional
            local plain = Marrowby.ObjectPool()
            plain:Release('text')
            plain:Release({})
            plain:Release(pool:Get())
            assert(plain.CountInactive == 0 and plain.CountActive == 0, plain.CountActive)
            local got = plain:Get()
            assert(type(got) == 'table' and plain.CountAll == 1)

            local list = Marrowby.ListPool.Get()
            list[1], list[2], list[3], list.extra = 'x', 'y', 'z', true
            Marrowby.ListPool.Release(list)
            local again = Marrowby.ListPool.Get()
            assert(rawequal(again, list) and next(again) == nil)

            local rec = Marrowby.Pool.Get()
            rec.value = 5
            Marrowby.Pool.Release(rec)
            assert(Marrowby.Pool.Get().value == 5)

            -- an action that fails is logged; the release still completes
            local failing = Marrowby.ObjectPool(nil, function() error('boom') end)
            local x = failing:Get()
            failing:Release(x)
            assert(failing.CountInactive == 1)
        )", "pools");
        // A failed assert in the script ends the run with ok false, and run.error then carries its
        // message.
        EXPECT_TRUE(run.ok) << run.error;
    }
    // Two repeats come from the script: a released twice in a row, and a again after b. The three
    // foreign releases are the text, the fresh table and an element taken from the other pool.
    EXPECT_EQ(log.Count(POOL_DOUBLE_RELEASE_ERROR), 2u);
    EXPECT_EQ(log.Count(Marrowby::POOL_FOREIGN_RELEASE_ERROR), 3u);
    bool actionError = false;
    // Searches for a part of the line because Lua's error puts the script position in front of the
    // message.
    for (const auto& line : log.Lines()) actionError |= line.text.find("boom") != std::string::npos;
    EXPECT_TRUE(actionError);
}

}  // namespace
