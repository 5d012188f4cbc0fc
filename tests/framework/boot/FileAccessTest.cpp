/*
 * Exercises the synchronous file and folder helpers on real files in the fixture's temp folder,
 * and mostly checks the disk directly instead of through the calls under test. The failure styles
 * differ and callers depend on that: reading, writing and copying report to the log and return,
 * while deleting a folder throws. Deleting a file answers with a bool, or with a callback that
 * runs only if something was removed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/boot/QENFolder.h"
#include "framework/boot/QENIOSync.h"
#include "support/EngineFixture.h"

using namespace Marrowby;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {
class FileAccessTest : public testsupport::EngineTest {
protected:
    // Matches only the start of a line, since the text after the prefix may depend on the system.
    // An empty prefix accepts any line of that level.
    bool LoggedWithPrefix(engine::LogLevel level, const std::string& prefix) const {
        for (auto& l : log.Lines())
            if (l.level == level && l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
};
}  // namespace

TEST_F(FileAccessTest, ReadsOfMissingFiles) {
    EXPECT_EQ(QENIOSync::Read(temp / "missing.txt"), "");
    // Has to come before the byte read below, which does log.
    EXPECT_TRUE(log.Lines().empty()) << "the text read of a missing file logs nothing";
    // Filled beforehand to show that a failed read empties the caller's buffer instead of leaving
    // old data in it.
    std::vector<uint8_t> buffer{1, 2, 3};
    QENIOSync::Read(temp / "missing.bin", buffer);
    EXPECT_TRUE(buffer.empty());
    EXPECT_TRUE(LoggedWithPrefix(engine::LogLevel::Info, "QENIO.Read<T>(string) error: "));
}

// The first write also creates a/b/c. Later writes replace the whole content, and the byte form
// keeps a zero in the middle.
TEST_F(FileAccessTest, WriteCreatesFolderChainAndReplacesAtomically) {
    std::string path = temp / "a/b/c/file.txt";
    QENIOSync::Write(path, std::string("first"));
    QENIOSync::Write(path, std::string("second"));
    EXPECT_EQ(ReadFile(path), "second");
    QENIOSync::Write(path, std::vector<uint8_t>{'x', 0, 'y'});
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(ReadFile(path), std::string("x\0y", 3));
    // Only the target remains: no temporary file is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(temp / "a/b/c")) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(FileAccessTest, WriteFailureIsLoggedAndLeavesOldContent) {
    // A plain file stands where the write needs a folder, so the path cannot be created.
    WriteFile(temp / "blocker", "i am a file");
    QENIOSync::Write(temp / "blocker/inside.txt", std::string("x"));
    EXPECT_TRUE(LoggedWithPrefix(engine::LogLevel::Error, "QENIO.Write() error: "));
    EXPECT_EQ(ReadFile(temp / "blocker"), "i am a file");
}

TEST_F(FileAccessTest, TextReadHonoursByteOrderMarks) {
    // The UTF-16 rows are 8 bytes: a 2-byte mark and three characters of 2 bytes each. The
    // literals are split so that a digit is not read as part of the escape before it.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBF" "1.0.0.2", "1.0.0.2"},
        {std::string("\xFF\xFE" "1\0.\0" "2\0", 8), "1.2"},
        {std::string("\xFE\xFF\0" "1\0.\0" "2", 8), "1.2"},
        {"plain", "plain"},
    };
    for (auto& c : cases) {
        WriteFile(temp / "bom.txt", c.bytes);
        EXPECT_EQ(QENIOSync::Read(temp / "bom.txt"), c.text);
    }
}

TEST_F(FileAccessTest, DeleteFilesAndFolders) {
    WriteFile(temp / "f.txt", "x");
    EXPECT_TRUE(QENIOSync::Delete(temp / "f.txt"));
    EXPECT_FALSE(QENIOSync::Delete(temp / "f.txt"));

    int calls = 0;
    // The callback form runs its action before returning, so no step is needed. It takes files and
    // whole trees alike, and a null action is accepted.
    QENIOSync::Delete(temp / "nothing-here", [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "nothing to delete: no callback";
    WriteFile(temp / "tree/a/b.txt", "x");
    QENIOSync::Delete(temp / "tree", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fs::exists(temp / "tree"));
    WriteFile(temp / "single.txt", "x");
    QENIOSync::Delete(temp / "single.txt", nullptr);
    EXPECT_FALSE(fs::exists(temp / "single.txt"));
}

TEST_F(FileAccessTest, FolderMoveUsesPlainConcatenation) {
    WriteFile(temp / "from/x.ab", "1");
    WriteFile(temp / "from/sub/y.ab", "2");
    // Files are moved one by one and the target folders are made on the way, so the source folders
    // remain.
    QENFolder::Move(temp / "from", temp / "to");
    EXPECT_EQ(ReadFile(temp / "to/x.ab"), "1");
    EXPECT_EQ(ReadFile(temp / "to/sub/y.ab"), "2");
    EXPECT_FALSE(fs::exists(temp / "from/x.ab"));
    EXPECT_TRUE(fs::is_directory(temp / "from/sub")) << "empty folders stay behind";
    QENFolder::Move(temp / "absent", temp / "to");  // returns quietly
}

TEST_F(FileAccessTest, FolderCopyPicksBundlesByBaseNameAndNeverOverwrites) {
    WriteFile(temp / "from/ui_main.ab", "ui");
    WriteFile(temp / "from/ui_main.ab.manifest", "m");
    WriteFile(temp / "from/other.ab", "o");
    WriteFile(temp / "from/.hidden", "h");
    WriteFile(temp / "to/ui_main.ab", "old");
    // Names are compared up to the first dot, so "ui_main" picks both ui_main.ab and
    // ui_main.ab.manifest.
    QENFolder::Copy(temp / "from", temp / "to", {"ui_main", ".hidden"});
    EXPECT_EQ(ReadFile(temp / "to/ui_main.ab"), "old") << "existing files are not overwritten";
    EXPECT_EQ(ReadFile(temp / "to/ui_main.ab.manifest"), "m");
    EXPECT_EQ(ReadFile(temp / "to/.hidden"), "h") << "a leading dot does not start the extension";
    EXPECT_FALSE(fs::exists(temp / "to/other.ab"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, temp / "from"));
    EXPECT_TRUE(LoggedWithPrefix(engine::LogLevel::Error, ""));
}

TEST_F(FileAccessTest, FolderDeleteThrowsOnFailure) {
    WriteFile(temp / "full/a.txt", "x");
    // Without the recursive flag a folder that still has content is an error. A missing folder is
    // one even with the flag, unlike in Move.
    EXPECT_THROW(QENFolder::Delete(temp / "full", false), std::exception);
    QENFolder::Delete(temp / "full", true);
    EXPECT_FALSE(fs::exists(temp / "full"));
    EXPECT_THROW(QENFolder::Delete(temp / "full", true), std::exception);
}
