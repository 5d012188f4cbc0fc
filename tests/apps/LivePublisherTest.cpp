// The watching content tool's publishing step: a good pack becomes the next revision with only
// the changed files copied (the manifest after the bundles), a repeat of the same content
// publishes nothing, an overlay's files replace the content folder's, and a pack that fails
// leaves the server tree as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/pack/Watch.h"
#include "framework/app/LiveReload.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {
class LivePublisherTest : public testsupport::EngineTest {
protected:
    fs::path Content() const { return temp.Path() / "content"; }
    fs::path Overlay() const { return temp.Path() / "update"; }
    pack::PackOptions Options() const {
        pack::PackOptions o;
        o.content = Content().string();
        o.install = (temp.Path() / "install").string();
        o.server = (temp.Path() / "server").string();
        o.version = "1.0.0.1";
        return o;
    }
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        testsupport::WriteFile(path.string(), text);
    }
    std::string Marker() const {
        return testsupport::ReadFile((temp.Path() / "server" / Marrowby::LiveReload::REVISION_FILE).string());
    }
};
}  // namespace

TEST_F(LivePublisherTest, PublishesChangedFilesAsTheNextRevision) {
    Write(Content() / "appID.txt", "7");
    Write(Content() / "Assets/EmmyLua/src/APP.lua", "return {}\n");
    Write(Content() / "Assets/EmmyLua/src/Rules.lua", "return {v = 1}\n");
    Write(Overlay() / "Assets/EmmyLua/src/Rules.lua", "return {v = 2}\n");
    pack::LivePublisher publisher(Options(), {Overlay().string()});

    pack::PublishResult first = publisher.Publish();
    ASSERT_TRUE(first.pack.errors.empty()) << first.pack.errors[0];
    EXPECT_TRUE(first.published);
    EXPECT_EQ(first.revision, 1);
    EXPECT_EQ(Marker(), "1");
    ASSERT_FALSE(first.files.empty());
    EXPECT_EQ(first.files.back(), "src.json") << "the manifest goes after the bundles it names";

    pack::PublishResult same = publisher.Publish();
    EXPECT_FALSE(same.published);
    EXPECT_TRUE(same.files.empty()) << "packing is deterministic";
    EXPECT_EQ(Marker(), "1");

    // The overlay's copy is the one packed; changing it publishes the code bundle and the manifest.
    Write(Overlay() / "Assets/EmmyLua/src/Rules.lua", "return {v = 3}\n");
    pack::PublishResult next = publisher.Publish();
    EXPECT_TRUE(next.published);
    EXPECT_EQ(next.revision, 2);
    EXPECT_EQ(next.files, (std::vector<std::string>{"resources/code.ab", "src.json"}));

    // A save that does not pack publishes nothing.
    Write(Content() / "Assets/EmmyLua/src/APP.lua", "return {\n");
    pack::PublishResult broken = publisher.Publish();
    ASSERT_FALSE(broken.pack.errors.empty());
    EXPECT_NE(broken.pack.errors[0].find("Assets/EmmyLua/src/APP.lua:2:"), std::string::npos) << broken.pack.errors[0];
    EXPECT_FALSE(broken.published);
    EXPECT_EQ(broken.revision, 2);
    EXPECT_EQ(Marker(), "2");

    // A new publisher goes on from the revision in the tree.
    Write(Content() / "Assets/EmmyLua/src/APP.lua", "return {ok = true}\n");
    pack::LivePublisher again(Options(), {Overlay().string()});
    EXPECT_EQ(again.Publish().revision, 3);
}
