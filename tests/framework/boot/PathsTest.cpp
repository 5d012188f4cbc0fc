/*
 * Checks path functions as pure text; no file is touched. Root folders are built from four
 * platform folders, two Format functions treat back-slashes differently, and dot segments are
 * resolved without asking the disk.
 */
#include <gtest/gtest.h>

#include "engine/core/Folders.h"
#include "framework/boot/PathExt.h"
#include "framework/boot/QENPath.h"
#include "support/EngineFixture.h"

using namespace Marrowby;

TEST(QENPathTest, RootsDeriveFromPlatformFolders) {
    engine::Folders::SetInstall("/inst");
    engine::Folders::SetPersistent("/pers");
    // The trailing slash is deliberate input: Join adds a separator only where none is present, so
    // the result is /tmpc/Download.
    engine::Folders::SetTemporaryCache("/tmpc/");
    engine::Folders::SetApplicationData("/appdata");
    EXPECT_EQ(QENPath::Streaming(), "/inst");
    EXPECT_EQ(QENPath::Src(), "/pers/src");
    EXPECT_EQ(QENPath::Resources(), "/pers/src/resources");
    EXPECT_EQ(QENPath::Code(), "/pers/src/code");
    EXPECT_EQ(QENPath::Download(), "/tmpc/Download");
    EXPECT_EQ(QENPath::Cache(), "/tmpc/Cache");
    EXPECT_EQ(QENPath::LocalLua(), "/appdata/EmmyLua/src");
    EXPECT_EQ(QENPath::Join("a/", "b"), "a/b");
    EXPECT_EQ(QENPath::Join("a\\", "b"), "a\\b");
    EXPECT_EQ(QENPath::Join("a", "b"), "a/b");
}

// Three back-slashes become "//": the first two make one slash and the third makes another.
TEST(QENPathTest, FormatTurnsBackSlashPairsIntoOneSlash) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\\\b", "a/b"}, {"a\\b", "a/b"}, {"a\\\\\\b", "a//b"}, {"plain/path", "plain/path"}, {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(QENPath::Format(c.in), c.out) << c.in;
    EXPECT_EQ(PathExt::Format("a\\\\b\\c"), "a//b/c") << "PathExt replaces each back-slash";
}

// A ".." removes the segment before it, but not another "..": in a/../../b the first cancels a,
// the second stays, giving ../b.
TEST(PathExtTest, RelativeToAbsoluteResolvesDotSegments) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/b/../c/./d", "a/c/d"},
        {"a\\b\\..\\c\\.\\d", "a/c/d"},
        {"x/./y/../z", "x/z"},
        {"/a/../b", "/b"},
        {"/../b", "b"},  // the empty first segment is cancelled by ".."
        {"../a", "../a"},  // nothing to cancel: kept
        {"../../x", "../../x"},
        {"a/../../b", "../b"},
        {"a//b", "a//b"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(PathExt::RelativeToAbsolute(std::string(c.in)), c.out) << c.in;
    EXPECT_EQ(PathExt::RelativeToAbsolute(std::nullopt), std::nullopt);
}
