// A cue-sheet folder through the content tool: packed into its own bundle, loaded as an ACB
// asset, registered and played by name; the tool's refusals name the cue and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "PackTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ByteAssets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/CueSheet.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A mono 16-bit WAV of `frames` frames of a constant at `rate`.
std::string Wav(int frames, int rate = 48000) {
    // The length 2 is given because the first byte is zero and would otherwise end the text. Each
    // pair is the little-endian sample 0x2000, that is 8192.
    std::string data;
    for (int i = 0; i < frames; ++i) data += std::string("\x00\x20", 2);
    // Both helpers write the lowest byte first, as WAV requires: u16(16) gives the bytes 16, 0.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 16 bytes of the format block: PCM, one channel, the rate, bytes per second, bytes per
    // frame, bits per sample. With one 2-byte sample per frame, a rate of 48000 makes 96000 bytes
    // per second.
    std::string fmt = u16(1) + u16(1) + u32(uint32_t(rate)) + u32(uint32_t(rate) * 2) + u16(2) + u16(16);
    std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(uint32_t(data.size())) + data;
    // The RIFF size counts what follows the size field. For 10 frames that is 36 bytes of headers
    // and 20 of samples, so 56.
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

class CueSheetPackTest : public testsupport::EngineTest {
protected:
    fs::path Content() {
        fs::path c = temp.Path() / "content";
        fs::remove_all(c);
        fs::copy(packtest::kDemo, c, fs::copy_options::recursive);
        return c;
    }
    int Pack(const fs::path& content) {
        // Removes the last result first, so a bundle found afterwards can only come from this run.
        fs::remove_all(install);
        return packtest::RunPackCommand({content.string(), "--install", install.string(), "--version", "1.0.0.1", "--quiet"},
                                        out, err);
    }
    fs::path install = temp.Path() / "install";
    std::ostringstream out, err;
};

TEST_F(CueSheetPackTest, FolderIsPackedLoadedAndPlayedByName) {
    fs::path content = Content();
    fs::path sheet = content / "Assets/ABResources/ACB/UI.acb";
    // The category at the top is for the whole sheet; Click names its own, and the check on
    // "voice" below shows that the cue's own value wins.
    testsupport::WriteFile((sheet / "cues.json").string(),
                           R"({"category": "effects", "cues": [{"name": "Tab", "file": "tab.wav"},
                               {"name": "Click", "file": "sub/click.wav", "category": "voice"}]})");
    // 24000 frames at the default rate of 48000 last 0.5 s, the length the playback check at the
    // end relies on.
    testsupport::WriteFile((sheet / "tab.wav").string(), Wav(24000));
    testsupport::WriteFile((sheet / "sub/click.wav").string(), Wav(4800));
    testsupport::WriteFile((sheet / "unused.wav").string(), Wav(10));
    ASSERT_EQ(Pack(content), 0) << err.str();

    AssetBundle* bundle = AssetBundle::LoadFromFile((install / "resources" / "assets_abresources_acb_ui.ab").string());
    ASSERT_NE(bundle, nullptr);
    auto* acb = bundle->LoadAsset<ACBAsset>("Assets/ABResources/ACB/UI");
    ASSERT_NE(acb, nullptr);
    // The sheet is registered under the name "UI", and the source below finds it by that name, not
    // through the loaded asset.
    ASSERT_TRUE(CueSheets::Add("UI", acb->datas));
    EXPECT_EQ(CueSheets::Find("UI")->CueNames(), (std::vector<std::string>{"Tab", "Click"}))
        << "the cues of the list, in its order; files it does not name are left out";
    EXPECT_EQ(CueSheets::Find("UI")->FindCue("Click")->category, "voice");

    // The null output needs no sound device, and playback advances with the frames the test steps,
    // so the end can be checked to the frame.
    Audio::Open(AudioOutput::Null);
    auto* source = SceneObject::Create("ui")->AddComponent<AtomSource>();
    source->cueSheet = "UI";
    source->cueName = "Tab";
    AtomPlayback tab = source->Play();
    // Play only prepares the sound; it takes the first step to reach Playing.
    EXPECT_EQ(tab.GetStatus(), AtomStatus::Prep);
    Step();
    EXPECT_EQ(tab.GetStatus(), AtomStatus::Playing);
    // With the step above this makes 30 frames, and 30/60 s is exactly the 0.5 s of the sound.
    Step(29);
    EXPECT_EQ(tab.GetStatus(), AtomStatus::PlayEnd) << "0.5 s of sound, ended after 30 frames of 1/60 s";
}

TEST_F(CueSheetPackTest, RefusalsNameTheCueAndTheFile) {
    struct Case {
        const char* label;
        std::string list;
        const char* error;
    };
    // One broken list for each refusal. An empty list text means that no cues.json is written at
    // all, not that an empty one is.
    const Case cases[] = {
        {"no list", "", "ACB/UI.acb: cue sheet folder without cues.json"},
        {"malformed list", "{\"cues\": 3}", "ACB/UI.acb: cues.json: expected an object with an array \"cues\""},
        {"missing file", R"({"cues": [{"name": "Tab", "file": "none.wav"}]})",
         "ACB/UI.acb: cue \"Tab\": no file \"none.wav\" in the folder"},
        {"bad sound", R"({"cues": [{"name": "Tab", "file": "bad.wav"}]})", "ACB/UI.acb: cue \"Tab\": bad.wav: neither a WAV nor an Ogg Vorbis file"},
        {"cue twice", R"({"cues": [{"name": "A", "file": "ok.wav"}, {"name": "A", "file": "ok.wav"}]})",
         "ACB/UI.acb: cues.json: cue \"A\" appears twice"},
        {"loop not a flag", R"({"cues": [{"name": "A", "file": "ok.wav", "loop": 1}]})",
         "ACB/UI.acb: cues.json: cue \"A\": \"loop\" must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a new copy of the content, so that the list of the case before
        // cannot remain, which matters most where a case has none.
        fs::path content = Content();
        fs::path sheet = content / "Assets/ABResources/ACB/UI.acb";
        // Both sounds are present in every case, so only the list decides the outcome; none.wav is
        // never created.
        testsupport::WriteFile((sheet / "ok.wav").string(), Wav(100));
        testsupport::WriteFile((sheet / "bad.wav").string(), "not a sound");
        if (!c.list.empty()) testsupport::WriteFile((sheet / "cues.json").string(), c.list);
        EXPECT_EQ(Pack(content), 1);
        // The expected texts all differ from one another, so a message of another case cannot
        // satisfy this check.
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

}  // namespace
