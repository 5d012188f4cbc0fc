// A mistyped option gets the nearest declared one; the content tool names only what is missing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/CommandLineHints.h"
#include "apps/pack/Pack.h"

namespace {

// The first element of each list takes the program name's place. In the second case the value is
// dropped, so --frams=3 is reported as --frams with --frames suggested. --zzzzzzzz resembles none
// of the three declared options, so its message ends without a suggestion.
TEST(CommandLineHints, AnUnknownOptionIsAnsweredWithTheNearestDeclaredOne) {
    CLI::App app;
    std::string install, persistent;
    int frames = 0;
    app.add_option("--install", install);
    app.add_option("--persistent", persistent);
    app.add_option("--frames", frames);
    struct Case {
        std::vector<const char*> args;
        std::string hint;
    } cases[] = {
        {{"p", "--instal", "x"}, "--instal: no such option; did you mean --install?"},
        {{"p", "--install", "x", "--frams=3"}, "--frams: no such option; did you mean --frames?"},
        {{"p", "--persistant", "y"}, "--persistant: no such option; did you mean --persistent?"},
        {{"p", "--zzzzzzzz"}, "--zzzzzzzz: no such option"},
        {{"p", "--install", "x", "-v"}, ""},  // short options and known ones give no hint
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(apps::UnknownOptionHint(app, static_cast<int>(c.args.size()), c.args.data()), c.hint);
    }
}

// The content folder and --version are given, so the message may name --install alone. The exit
// code must be 2, and the text is compared whole, down to its final newline.
TEST(CommandLineHints, TheContentToolNamesOnlyWhatIsMissing) {
    std::vector<std::string> args = {"marrowby-pack", "content", "--version", "1.0.0.1"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until RunPack returns.
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(pack::RunPack(static_cast<int>(argv.size()), argv.data(), out, err), 2);
    EXPECT_EQ(err.str(), "error: missing --install DIR (marrowby-pack CONTENT --install DIR --version a.b.c.d; --help shows every option)\n");
}

}  // namespace
