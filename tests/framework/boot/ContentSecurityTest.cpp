// Checks on outside input of the content update: entry names, addresses, digests, signatures,
// and the retry budget of a download slot.
#include <gtest/gtest.h>

#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/WebDownloader.h"
#include "framework/resources/SRC.h"
#include "support/EngineFixture.h"

using Marrowby::ContentSecurity;

TEST(ContentSecurityTest, EntryNamesMustBePlainRelativePaths) {
    // Dots count only when they make up a whole segment, so a..b and .hidden pass where a plain
    // search for dots would refuse them.
    for (const std::string ok : {"resources/ui_main", "a", "resources/a..b", "resources/.hidden", "x/y/z"})
        EXPECT_FALSE(ContentSecurity::RefuseName(ok)) << ok;
    // The entry a/ has an empty last segment and C:x has no slash at all, yet both must be
    // refused.
    for (const std::string bad : {"", "/abs", "../up", "a/../b", "a/./b", "a//b", "a/", "a\\b", "C:x", ".", ".."})
        EXPECT_TRUE(ContentSecurity::RefuseName(bad)) << bad;
    // The explicit length keeps the zero byte. Built from the bare literal, the string would end
    // after a, which is an accepted name.
    EXPECT_TRUE(ContentSecurity::RefuseName(std::string("a\0b", 3)));
}

TEST(ContentSecurityTest, AddressesPercentEncodeNames) {
    EXPECT_EQ(ContentSecurity::UrlEncodePath("resources/ui_main-1.x~"), "resources/ui_main-1.x~");
    // A space becomes %20 and a literal plus is escaped as well, so neither can be mistaken for
    // the other when the address is decoded.
    EXPECT_EQ(ContentSecurity::UrlEncodePath("a b+c?d#e%"), "a%20b%2Bc%3Fd%23e%25");
    EXPECT_EQ(ContentSecurity::UrlEncodePath("\xE4\xB8\xAD"), "%E4%B8%AD");
    // The question mark inside the name has to be escaped, or it would start the query before the
    // version parameter.
    EXPECT_EQ(ContentSecurity::ContentUrl("http://h:1/c", "resources/a b?.ab", "1.0.2.7"),
              "http://h:1/c/resources/a%20b%3F.ab?version=1.0.2.7");
}

TEST(ContentSecurityTest, DigestAndSignatureChecks) {
    EXPECT_EQ(ContentSecurity::Sha256Hex(std::vector<uint8_t>{'a', 'b', 'c'}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 8032, test 1: empty message.
    const std::string key = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
    const std::string sig =
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b";
    EXPECT_TRUE(ContentSecurity::VerifySignature(key, "", sig));
    EXPECT_FALSE(ContentSecurity::VerifySignature(key, "x", sig));
    // Cutting two hex digits leaves 63 bytes, one short of an Ed25519 signature.
    EXPECT_FALSE(ContentSecurity::VerifySignature(key, "", sig.substr(2)));
    // A malformed key yields false like a wrong signature, so callers need no separate error path.
    EXPECT_FALSE(ContentSecurity::VerifySignature("not a key", "", sig));
}

class WebDownloaderTest : public testsupport::EngineTest {};

TEST_F(WebDownloaderTest, AddressPathAndRetryBudget) {
    Marrowby::SRCFixer::SetURL("http://127.0.0.1:9");
    Marrowby::SRC::Local.folder = "/local/src";
    Marrowby::SRCRevision::Item item{"resources/ui_main", 10, "m", 7, 0};
    Marrowby::WebDownloader slot;
    slot.Request(&item, "1.0.2.7");
    EXPECT_EQ(slot.url, "http://127.0.0.1:9/resources/ui_main.ab?version=1.0.2.7");
    EXPECT_EQ(slot.savePath, "/local/src/resources/ui_main.ab");
    EXPECT_EQ(slot.crc, 7u);
    // Each TryAgain uses up one of three retries, so the fourth CanTryAgain answers false.
    for (int retries = 0; retries < 3; ++retries) {
        EXPECT_TRUE(slot.CanTryAgain());
        slot.TryAgain();
    }
    EXPECT_FALSE(slot.CanTryAgain());
    slot.Clear();
    EXPECT_EQ(slot.size, 0);
    EXPECT_TRUE(slot.url.empty());
    // Clear empties the address and the size but leaves the checksum of the last request in place.
    EXPECT_EQ(slot.crc, 7u);
    // SetURL changed static state, which would otherwise carry over into later tests.
    Marrowby::SRCFixer::Reset();
}
