/*
 * Runs the built marrowby-pack program through the shell and judges its map commands from outside,
 * by exit code, standard output, standard error and the files left on disk. Pack is the one path
 * to the program: it sends both streams to files in the test's temporary folder and returns their
 * text, so a test can hold one run's result while it starts the next. One test follows a workbook
 * from creation through saving to loading; the other feeds bad arguments and checks that the
 * workbook is untouched.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
struct CommandResult {
    int code = -1;
    std::string out, err;
};

// Runs marrowby-pack with `args` (already quoted) and collects its exit code and streams.
CommandResult Pack(const testsupport::TempDir& temp, const std::string& args) {
    // The same two files are reused by the next call with this folder, so their text is read into
    // the result before returning.
    std::string out = temp / "out.txt", err = temp / "err.txt";
    std::string command = std::string(MARROWBY_BIN_DIR) + "/marrowby-pack " + args + " > '" + out + "' 2> '" + err + "'";
    int status = std::system(command.c_str());
    CommandResult r;
    // std::system gives a wait status, not an exit code, so it must be unpacked before comparing
    // with 1 or 2. A shell that did not exit normally gives -1, which no test expects.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = testsupport::ReadFile(out);
    r.err = testsupport::ReadFile(err);
    return r;
}
}  // namespace

// The editing tool's three commands on a workbook of its own making, as a designer runs them.
TEST(MapCommand, NewSaveAndLoadWorkEndToEnd) {
    testsupport::TempDir temp;
    std::string book = temp / "雾海星阶地图编缉.xlsx";
    std::string config = temp / "config.lua";
    // Ids 12 down to 3 give ten tiles and id 20 the eleventh. They are added in descending order
    // so that ascending output cannot come from insertion order. Tile 7 carries characters that
    // are special in XML, which an xlsx file stores its cells in.
    testsupport::WriteFile(config, R"(
config = {}
for id = 12, 3, -1 do
    config[id] = { UniqueID = id, Posx = id % 4, PosY = id // 4, TileMainType = id % 3, StoryPath = id == 7 and "剧情/<七>&" or "" }
end
local made = Marrowby.MapConfig()
made.UniqueID, made.EffectParam = "20", "1,2"
config[20] = made
)");

    CommandResult made = Pack(temp, "map new '" + book + "'");
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_NE(made.out.find("wrote " + book), std::string::npos) << made.out;
    CommandResult again = Pack(temp, "map new '" + book + "'");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;

    CommandResult empty = Pack(temp, "map load '" + book + "'");
    ASSERT_EQ(empty.code, 0) << empty.err;
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::array());

    CommandResult saved = Pack(temp, "map save '" + config + "' '" + book + "'");
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_NE(saved.out.find("saved 11 tiles to " + book), std::string::npos) << saved.out;

    CommandResult loaded = Pack(temp, "map load '" + book + "'");
    ASSERT_EQ(loaded.code, 0) << loaded.err;
    nlohmann::json tiles = nlohmann::json::parse(loaded.out);
    ASSERT_EQ(tiles.size(), 11u);
    EXPECT_EQ(tiles[0]["UniqueID"], "3") << "tile-id order";
    // Ids 3, 4, 5, 6, 7 put tile 7 at index 4; its PosY is 7 // 4 = 1. Numbers come back as
    // strings.
    EXPECT_EQ(tiles[4]["UniqueID"], "7");
    EXPECT_EQ(tiles[4]["StoryPath"], "剧情/<七>&");
    EXPECT_EQ(tiles[4]["PosY"], "1");
    EXPECT_EQ(tiles[10]["UniqueID"], "20");
    EXPECT_EQ(tiles[10]["EffectParam"], "1,2");
    // The script never assigns Posx on tile 20, and an unset field loads as an empty string.
    EXPECT_EQ(tiles[10]["Posx"], "");
    // Column order is checked in the raw text because nlohmann::json sorts object keys when
    // parsing.
    size_t id = loaded.out.find("\"UniqueID\""), x = loaded.out.find("\"Posx\""), reset = loaded.out.find("\"ResetState\"");
    EXPECT_TRUE(id < x && x < reset) << "fields in column order: " << loaded.out;
}

TEST(MapCommand, FailuresExitNonZeroWithTheReason) {
    testsupport::TempDir temp;
    std::string book = temp / "map.xlsx";
    std::string bad = temp / "bad.lua";
    testsupport::WriteFile(bad, "config = { first = {} }");
    ASSERT_EQ(Pack(temp, "map new '" + book + "'").code, 0);
    // Bytes of the valid, empty workbook, compared again after the failing commands.
    std::string before = testsupport::ReadFile(book);
    struct Case {
        std::string args;
        int code;
        std::string err;
    } cases[] = {
        {"map load '" + (temp / "none.xlsx") + "'", 1, "error: excel not exists"},
        {"map save '" + bad + "' '" + (temp / "none.xlsx") + "'", 1, "error: config key \"first\" is not a tile id"},
        {"map save '" + bad + "' '" + book + "'", 1, "error: config key \"first\" is not a tile id (an integer); nothing was written"},
        {"map save '" + (temp / "missing.lua") + "' '" + book + "'", 1, "missing.lua"},
        {"map", 2, "usage: marrowby-pack map new FILE"},
        {"map load", 2, "usage:"},
        {"map frobnicate x", 2, "usage:"},
    };
    // Exit code 1 goes with a command that could not do its work, 2 with a wrong command line. In
    // the second case the workbook is absent as well, yet the bad key is what must be reported.
    for (const auto& c : cases) {
        CommandResult r = Pack(temp, c.args);
        EXPECT_EQ(r.code, c.code) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    }
    // Two failing saves were aimed at this workbook, so equal bytes show that neither wrote part
    // of its result.
    EXPECT_EQ(testsupport::ReadFile(book), before);
    EXPECT_FALSE(fs::exists(temp / "none.xlsx"));
}
