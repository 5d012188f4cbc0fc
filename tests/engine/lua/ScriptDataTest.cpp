// What scripts do with web answers, JSON text and the settings store, run as a script would.
#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "LuaTestSupport.h"
#include "engine/core/Folders.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/NetTestUtil.h"

using namespace engine;
using namespace std::string_literals;
using testsupport::StepUntilReal;

namespace {

// The handlers send back what they received, so a test can check from the script's side what
// actually went over the wire. Tests start a request in Lua, step frames until the script sets
// `done`, and then read its globals with Eval.
class ScriptHttpTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        // The session header is derived from the client's header, so "7" comes back as "s-7"; the
        // body shows the content type and the text, split by a bar.
        http.server.Post("/login", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Session", "s-" + req.get_header_value("X-Client"));
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "application/json");
        });
        // Flattens every part to name=content(filename,type); so that one string comparison covers
        // the whole form.
        http.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("X-Token") + ":";
            for (const auto& [name, file] : req.files)
                out += name + "=" + file.content + "(" + file.filename + "," + file.content_type + ");";
            res.set_content(out, "text/plain");
        });
        http.server.Post("/refuse", [](const httplib::Request&, httplib::Response& res) {
            res.status = 403;
            res.set_content("{\"error\":\"bad receipt\"}", "application/json");
        });
    }
    // Steps frames until the script's global `done` is true.
    bool StepUntilDone() {
        // Comparing with true gives a proper boolean even while the global is still nil.
        return StepUntilReal([&] { return Eval<bool>("done == true"); });
    }
    // Destroyed with the fixture object, so it is still there while TearDown closes the state and
    // the engine.
    testsupport::HttpServer http;
};

}  // namespace

TEST_F(ScriptHttpTest, PostDeliversStatusHeadersAndBodyToTheCallback) {
    // The server's address is known only at run time, so it is handed to the script as a global.
    lua_pushstring(lua->L(), http.Url("").c_str());
    lua_setglobal(lua->L(), "base");
    // The callback copies what the test needs into a global table and sets `done` last, so a
    // finished wait means a complete answer.
    Run(R"(
        local req = engine.WebRequest.Post(base .. "/login", engine.Json.Encode({user = "ann"}),
                                           {["Content-Type"] = "application/json", ["X-Client"] = "7"}, 10)
        req:OnCompleted(function(r)
            answer = {status = r.responseCode, error = r.error, ok = r.isSuccess, body = r.text,
                      session = r.responseHeaders["x-session"], method = r.method}
            done = true
        end)
    )");
    ASSERT_TRUE(StepUntilDone());
    EXPECT_EQ(Eval<int64_t>("answer.status"), 200);
    EXPECT_TRUE(Eval<bool>("answer.ok"));
    EXPECT_EQ(Eval<std::string>("answer.error"), "");
    EXPECT_EQ(Eval<std::string>("answer.body"), "application/json|{\"user\":\"ann\"}");
    // The server sent "X-Session"; the script reads it under a lower-case key.
    EXPECT_EQ(Eval<std::string>("answer.session"), "s-7");
    EXPECT_EQ(Eval<std::string>("answer.method"), "POST");
}

TEST_F(ScriptHttpTest, FormPostCarriesFieldsFilesAndHeaders) {
    lua_pushstring(lua->L(), http.Url("/form").c_str());
    lua_setglobal(lua->L(), "url");
    // The yield suspends the task until the request has finished, so the fields read after it are
    // final. In the body expected below, plain fields have an empty file name and type, and
    // clip.amr, added without a type, arrives as application/octet-stream. The NUL in "a\0b" must
    // survive, hence the std::string literal on the C++ side.
    Run(R"(
        local form = engine.WebForm()
        form:AddField("time", "12")
        form:AddField("token", "t0k")
        form:AddBinaryData("uploadFile", "a\0b", "clip.amr")
        form:AddBinaryData("thumb", "png", "t.png", "image/png")
        -- A content type given by the script cannot replace the form's own (with its boundary).
        engine.StartTask(function()
            local req = engine.WebRequest.PostForm(url, form, {["X-Token"] = "h1", ["Content-Type"] = "text/plain"})
            coroutine.yield(req)
            body, ok = req.text, req.isSuccess
            done = true
        end)
    )");
    ASSERT_TRUE(StepUntilDone());
    EXPECT_TRUE(Eval<bool>("ok"));
    // (The test server lists the parts by name.)
    EXPECT_EQ(Eval<std::string>("body"),
              "h1:thumb=png(t.png,image/png);time=12(,);token=t0k(,);uploadFile=a\0b(clip.amr,application/octet-stream);"s);
}

TEST_F(ScriptHttpTest, FailuresReachTheCallbackWithTheirError) {
    // Starting a server and letting it go at the end of the block yields a port where nothing
    // should be listening any more, so connecting to it fails.
    int deadPort = 0;
    {
        testsupport::HttpServer gone;
        deadPort = gone.port;
    }
    lua_pushstring(lua->L(), http.Url("/refuse").c_str());
    lua_setglobal(lua->L(), "refuse");
    lua_pushstring(lua->L(), ("http://127.0.0.1:" + std::to_string(deadPort) + "/x").c_str());
    lua_setglobal(lua->L(), "dead");
    // The two answers may come in either order, so `done` waits for both. The ftp address takes
    // another path: the call itself raises an error, which pcall catches, and no request or
    // callback is involved.
    Run(R"(
        results = {}
        local function keep(name) return function(r)
            results[name] = {status = r.responseCode, error = r.error, body = r.text, ok = r.isSuccess}
            if results.refused and results.unreachable then done = true end
        end end
        engine.WebRequest.Post(refuse, "receipt"):OnCompleted(keep("refused"))
        engine.WebRequest.Post(dead, "x"):OnCompleted(keep("unreachable"))
        local ok, err = pcall(engine.WebRequest.Post, "ftp://example/x", "x")
        schemeRefused = not ok and err:find("only http and https addresses are allowed", 1, true) ~= nil
    )");
    ASSERT_TRUE(StepUntilDone());
    EXPECT_EQ(Eval<int64_t>("results.refused.status"), 403);
    EXPECT_EQ(Eval<std::string>("results.refused.error"), "HTTP error 403");
    EXPECT_EQ(Eval<std::string>("results.refused.body"), "{\"error\":\"bad receipt\"}") << "an error answer keeps its body";
    // A failed connection is checked just for having some error text, as opposed to the fixed
    // "HTTP error 403" above.
    EXPECT_FALSE(Eval<bool>("results.unreachable.ok"));
    EXPECT_NE(Eval<std::string>("results.unreachable.error"), "");
    EXPECT_TRUE(Eval<bool>("schemeRefused")) << "scripts reach http and https only";
}

TEST_F(ScriptHttpTest, CallbackOnAFinishedRequestRunsOnTheNextFrame) {
    int deadPort = 0;
    {
        testsupport::HttpServer gone;
        deadPort = gone.port;
    }
    lua_pushstring(lua->L(), ("http://127.0.0.1:" + std::to_string(deadPort) + "/x").c_str());
    lua_setglobal(lua->L(), "dead");
    Run(R"(
        req = engine.WebRequest.Post(dead, "")
        calls = 0
    )");
    // Waits with no callback registered, so the request is already finished when OnCompleted is
    // called below.
    ASSERT_TRUE(StepUntilReal([&] { return Eval<bool>("req.isDone"); }));
    ASSERT_TRUE(Eval<bool>("req.isDone"));
    Run("req:OnCompleted(function() calls = calls + 1 end)");
    EXPECT_EQ(Eval<int64_t>("calls"), 0) << "never called inside the registering call";
    Step();
    EXPECT_EQ(Eval<int64_t>("calls"), 1);
    // Further frames must not deliver the same completion again.
    Step(3);
    EXPECT_EQ(Eval<int64_t>("calls"), 1) << "once";
}

// ---- JSON ---------------------------------------------------------------------------------------

using ScriptJsonTest = luatest::LuaTest;

TEST_F(ScriptJsonTest, ValuesRoundTripThroughText) {
    struct Case {
        const char* value;   // a Lua expression
        const char* text;    // its JSON text
        const char* check;   // true for the decoded value `v`
    };
    // Integers and floats stay apart: 3.0 is written with its fraction so that it decodes as a
    // float. An empty table is written as an array. A table with a gap, such as keys 1 and 3,
    // becomes an object whose keys come back as strings. JsonNull fills an array slot where nil
    // would leave a gap.
    const Case cases[] = {
        {"math.maxinteger", "9223372036854775807", "math.type(v) == 'integer' and v == math.maxinteger"},
        {"math.mininteger", "-9223372036854775808", "v == math.mininteger"},
        {"0.1", "0.1", "v == 0.1"},
        {"3.0", "3.0", "math.type(v) == 'float' and v == 3"},
        {"1e300", "1e+300", "v == 1e300"},
        {"'a\\0\"b\\n'", "\"a\\u0000\\\"b\\n\"", "v == 'a\\0\"b\\n'"},
        {"{}", "[]", "next(v) == nil"},
        {"{1, 'two', true}", "[1,\"two\",true]", "#v == 3 and v[2] == 'two' and v[3] == true"},
        {"{1, engine.JsonNull, 3}", "[1,null,3]", "#v == 3 and v[2] == engine.JsonNull"},
        {"{a = {b = {1.5}}}", "{\"a\":{\"b\":[1.5]}}", "v.a.b[1] == 1.5"},
        {"{[1] = 'x', [3] = 'y'}", "{\"1\":\"x\",\"3\":\"y\"}", "v['1'] == 'x' and v['3'] == 'y'"},
        {"nil", "null", "v == nil"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval<std::string>(std::string("engine.Json.Encode(") + c.value + ")"), c.text) << c.value;
        // Builds one Lua expression per case. For 0.1 it is (function(v) return v == 0.1
        // end)(engine.Json.Decode(engine.Json.Encode(0.1))).
        EXPECT_TRUE(Eval<bool>(std::string("(function(v) return ") + c.check + " end)(engine.Json.Decode(engine.Json.Encode(" +
                               c.value + ")))"))
            << c.value;
    }
    // The second argument is the number of spaces per indent level; without it the text is
    // compact, as in the cases above.
    EXPECT_EQ(Eval<std::string>("engine.Json.Encode({a = 1}, 2)"), "{\n  \"a\": 1\n}");
    // The number is 2^64 - 1, above the largest integer 2^63 - 1. As a double it rounds to 2^64,
    // and so does the literal it is compared with.
    EXPECT_TRUE(Eval<bool>("engine.Json.Decode('18446744073709551615') == 18446744073709551615.0"))
        << "beyond the integer range a number keeps its value as a float";
}

TEST_F(ScriptJsonTest, BadTextAndUnencodableValuesAreReported) {
    // Decode reports bad text by returning nil and a message, while Encode, further down, raises
    // an error.
    Run("v, why = engine.Json.Decode('{\"a\": ')");
    EXPECT_TRUE(Eval<bool>("v == nil"));
    EXPECT_NE(Eval<std::string>("why").find("parse error"), std::string::npos);
    Run("deep, whyDeep = engine.Json.Decode(string.rep('[', 100000) .. string.rep(']', 100000))");
    EXPECT_TRUE(Eval<bool>("deep == nil"));
    EXPECT_EQ(Eval<std::string>("whyDeep"), "JSON nested deeper than 200 levels");
    // The limit is inclusive: 200 levels still decode. The outermost array holds one element, the
    // next array, so its length is 1.
    EXPECT_TRUE(Eval<bool>("#engine.Json.Decode(string.rep('[', 200) .. string.rep(']', 200)) == 1"));
    // The self-containing table is stopped by the depth limit. The last case needs little memory
    // in Lua, one 1 MiB string shared by 100 slots, but would write about 100 MiB of text, so the
    // output has to be limited as well as the input.
    const std::pair<const char*, const char*> refused[] = {
        {"0/0", "JSON has no infinity or NaN"},
        {"{x = math.huge}", "JSON has no infinity or NaN"},
        {"'\\xff'", "not valid UTF-8"},
        {"{print}", "cannot convert a function to JSON"},
        {"(function() local t = {} t.self = t return t end)()", "nested too deeply for JSON (or a cycle)"},
        // Shallow but exponential: 2^40 values from 40 small tables.
        {"(function() local t = {} for _ = 1, 40 do t = {t, t} end return t end)()", "more than 1000000 values"},
        {"(function() local s, t = string.rep('x', 1 << 20), {} for i = 1, 100 do t[i] = s end return t end)()",
         "bytes of text"},
    };
    for (const auto& [value, message] : refused) {
        std::string error = Error(std::string("engine.Json.Encode(") + value + ")");
        // A substring search, because the message also carries the chunk position and the
        // function's name, checked next.
        EXPECT_NE(error.find(message), std::string::npos) << value << ": " << error;
        EXPECT_NE(error.find("engine.Json.Encode"), std::string::npos) << error;
    }
}

// ---- settings -----------------------------------------------------------------------------------

class SettingsTest : public luatest::LuaTest {
protected:
    // Settings is reached through static functions, so an open store would outlast the test; it is
    // closed before the base class tears down the engine.
    void TearDown() override {
        Settings::Close();
        LuaTest::TearDown();
    }
};

TEST_F(SettingsTest, ScriptValuesKeepTheirTypesAcrossARestart) {
    // Setting nil removes a key, so "gone" must be missing after the restart, while "muted" must
    // be told apart from a missing key although its value is false.
    Run(R"(
        local S = engine.Settings
        assert(S.Set("name", "a\0b"))
        assert(S.Set("level", 42))
        assert(S.Set("volume", 0.5))
        assert(S.Set("whole", 2.0))
        assert(S.Set("muted", false))
        assert(S.Set("gone", "x") and S.Set("gone", nil))
        assert(S.Set("level", 43), "a second write replaces the first")
    )");
    Settings::Close();  // a new run opens the file again
    // There is no explicit open: the first Get after Close opens the store. Keys come back in
    // alphabetical order, not in the order they were written.
    Run(R"(
        local S = engine.Settings
        assert(S.Get("name") == "a\0b")
        assert(math.type(S.Get("level")) == "integer" and S.Get("level") == 43)
        assert(S.Get("volume") == 0.5)
        assert(math.type(S.Get("whole")) == "float")
        assert(S.Get("muted") == false and S.Has("muted"))
        assert(S.Get("gone") == nil and not S.Has("gone"))
        assert(S.Get("gone", "fallback") == "fallback" and S.Get("level", 0) == 43)
        local keys = table.concat(S.Keys(), ",")
        assert(keys == "level,muted,name,volume,whole", keys)
        assert(S.Delete("name") and not S.Has("name"))
        assert(S.DeleteAll() and #S.Keys() == 0)
    )");
    EXPECT_TRUE(std::filesystem::exists(temp / ("persistent/" + std::string(Settings::FILE_NAME))));
    // A table raises an argument error, whereas the numbers refused below make Set return false
    // and leave no key behind.
    EXPECT_NE(Error("engine.Settings.Set('t', {})").find("bad argument #2 to 'engine.Settings.Set'"), std::string::npos);
    // Numbers the store would change (NaN reads back as 0.0) are refused.
    Run(R"(
        local S = engine.Settings
        assert(not S.Set("nan", 0/0) and not S.Has("nan"))
        assert(not S.Set("inf", math.huge) and not S.Set("inf", -math.huge) and not S.Has("inf"))
    )");
}

TEST_F(SettingsTest, EachPersistentFolderHasItsOwnStore) {
    ASSERT_TRUE(Settings::Set("who", std::string("first")));
    // The store follows the folder without a Close in between: the next call already looks in the
    // new place.
    Folders::SetPersistent(temp / "other");
    EXPECT_FALSE(Settings::Has("who"));
    ASSERT_TRUE(Settings::Set("who", std::string("second")));
    Folders::SetPersistent(temp / "persistent");
    EXPECT_EQ(std::get<std::string>(Settings::Get("who").value()), "first");
}

TEST_F(SettingsTest, UnwritableFolderActsEmptyAndSaysSo) {
    // A plain file at the folder's path makes it unusable even for a user whom permission bits
    // would not stop.
    testsupport::WriteFile(temp / "blocked", "a file where the folder should be");
    Folders::SetPersistent(temp / "blocked");
    // Callers get false or empty results here; the reason is found in the log.
    EXPECT_FALSE(Settings::Set("k", int64_t{1}));
    EXPECT_FALSE(Settings::Get("k").has_value());
    EXPECT_TRUE(Settings::Keys().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings: opening the store failed: unable to open database file"));
}

// A process killed while it writes leaves every change it finished and a sound file.
TEST_F(SettingsTest, KillWhileWritingKeepsEveryFinishedChange) {
    // An SQLite connection must not be carried across fork, so the store is closed first and each
    // process opens its own.
    Settings::Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // Writes forever; tells the parent after each finished change.
        for (int64_t i = 0;; ++i) {
            // The counter is written before the text, and i is reported after both. The text goes
            // round 50 keys, so old 4000-character values are constantly replaced. Leaving with
            // _exit skips the test runner's exit handlers, which the child has inherited.
            if (!Settings::Set("counter", i) || !Settings::Set("text" + std::to_string(i % 50), std::string(4000, 'a' + i % 26)))
                _exit(2);
            // Such a small write to a pipe is atomic, so the parent reads whole numbers even if
            // the kill comes at this point.
            if (write(ready[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // The parent must drop its own write end, or the loop that drains the pipe below would wait
    // forever instead of reaching the end.
    close(ready[1]);
    int64_t finished = -1;
    // After 200 reports each of the 50 text keys has been written four times, and the child is
    // still writing when it is killed.
    for (int n = 0; n < 200; ++n) ASSERT_EQ(read(ready[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child may have reported more changes between the last read and its death. Emptying the
    // pipe finds the latest one; the final read fails and leaves `reported` as it was.
    int64_t reported = finished;
    while (read(ready[0], &finished, sizeof finished) == static_cast<ssize_t>(sizeof finished)) reported = finished;
    close(ready[0]);
    // Confirms that the signal ended the child, and not one of its own _exit calls after a failed
    // write.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto counter = Settings::Get("counter");
    ASSERT_TRUE(counter.has_value());
    int64_t stored = std::get<int64_t>(*counter);
    // If 210 was the last report, the counter is 210, or 211 when the kill came after the next
    // counter was stored but before it was reported.
    EXPECT_GE(stored, reported) << "every change reported finished is there";
    EXPECT_LE(stored, reported + 1) << "at most the change in progress beyond it";
    // Opens the file directly with SQLite, so the check does not depend on the Settings code.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((temp / ("persistent/" + std::string(Settings::FILE_NAME))).c_str(), &db), SQLITE_OK);
    std::string check;
    // A sound database gives a single row, "ok"; otherwise the rows describe problems and the last
    // one is kept. Returning 0 lets sqlite3_exec go on to the next row.
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &check, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(check, "ok");
}
