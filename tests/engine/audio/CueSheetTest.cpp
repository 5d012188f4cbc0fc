// Cue sheets: the sheet format read back and refused when damaged, cues played by name through
// an AtomSource with their status over frames, and the categories as mixer groups.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/CueSheet.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace audiotest;

namespace {

// `seconds` of the constant `value` at 48 kHz as a 16-bit WAV file.
std::vector<uint8_t> ConstantWav(float value, double seconds) {
    return Wav({1, 1, 48000, 16}, std::vector<float>(static_cast<size_t>(seconds * 48000), value));
}

// Mixes WAV and Ogg Vorbis sounds in one sheet. "Tab" has to stay first, because the damaged
// sheets below are cut at byte offsets that fall within its entry.
std::vector<uint8_t> SheetBytes() {
    return CueSheet::Write({
        {"Tab", "effects", false, ConstantWav(0.5f, 0.25)},
        {"Line01", "voice", false, ConstantWav(0.5f, 1.0)},
        {"Theme", "music", true, Vorbis(Sine(0.5, 24000, 220, 0.4f), 24000)},
    });
}

class CueSheetTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Open(AudioOutput::Null);
        ASSERT_TRUE(CueSheets::Add("UI", SheetBytes()));
    }
    AtomSource* Source(const std::string& sheet) {
        auto* source = SceneObject::Create("atom")->AddComponent<AtomSource>();
        source->cueSheet = sheet;
        return source;
    }
};

TEST_F(CueSheetTest, SheetReadsBackAndDamagedSheetsAreRefused) {
    CueSheet* sheet = CueSheets::Find("UI");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->CueNames(), (std::vector<std::string>{"Tab", "Line01", "Theme"}));
    ASSERT_NE(sheet->FindCue("Theme"), nullptr);
    EXPECT_EQ(sheet->FindCue("Theme")->category, "music");
    EXPECT_TRUE(sheet->FindCue("Theme")->loop);
    EXPECT_EQ(sheet->FindCue("tab"), nullptr) << "cue names keep their case";

    const auto good = SheetBytes();
    auto badVersion = good;
    // The version is a little-endian number right after the four magic bytes, so byte 4 is its low
    // byte and the sheet now claims version 2.
    badVersion[4] = 2;
    auto trailing = good;
    trailing.push_back(0);
    // The one-byte sounds are not playable audio. The sheet is expected to be refused for the
    // repeated name, whatever the sounds hold.
    auto twice = CueSheet::Write({{"A", "effects", false, {1}}, {"A", "voice", false, {2}}});
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The header takes 12 bytes: magic, version and cue count. A cut at 14 leaves two bytes of the
    // first cue, and a cut at 40 reaches its sound. The claimed count of 0xFFFFFFFF has no cue
    // bytes behind it, so reading must stop at cue 0.
    const Case cases[] = {
        {"empty", {}, "not a cue sheet"},
        {"other magic", {'M', 'C', 'U', 'F', 1, 0, 0, 0, 0, 0, 0, 0}, "not a cue sheet"},
        {"version", badVersion, "cue sheet version 2 (1 is read)"},
        {"cut in a name", std::vector<uint8_t>(good.begin(), good.begin() + 14), "cue 0 cut short"},
        {"cut in a sound", std::vector<uint8_t>(good.begin(), good.begin() + 40), "sound of cue \"Tab\" cut short"},
        {"more cues claimed", {'M', 'C', 'U', 'E', 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "cue 0 cut short"},
        {"bytes after the last cue", trailing, "bytes after the last cue"},
        {"a cue twice", twice, "cue \"A\" appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Several cases expect the same message, so the log is emptied to keep an earlier case
        // from satisfying a later one.
        log.Clear();
        EXPECT_FALSE(CueSheets::Add("Bad", c.bytes));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("cue sheet \"Bad\" not registered: ") + c.error));
        EXPECT_EQ(CueSheets::Find("Bad"), nullptr);
    }
}

TEST_F(CueSheetTest, CuesPlayByNameWithTheirStatusOverFrames) {
    AtomSource* source = Source("UI");
    EXPECT_EQ(source->GetStatus(), AtomStatus::Stop) << "nothing played yet";
    source->cueName = "Tab";
    AtomPlayback tab = source->Play();
    EXPECT_EQ(tab.GetStatus(), AtomStatus::Prep) << "handed to the mixer, not mixed yet";
    EXPECT_EQ(source->GetStatus(), AtomStatus::Prep);
    Step();
    EXPECT_EQ(tab.GetStatus(), AtomStatus::Playing);
    EXPECT_EQ(source->GetStatus(), AtomStatus::Playing);
    // Together with the step above this makes 15 frames, exactly the cue's 12000 samples.
    Step(14);  // 0.25 s in all
    EXPECT_EQ(tab.GetStatus(), AtomStatus::PlayEnd);
    EXPECT_EQ(source->GetStatus(), AtomStatus::PlayEnd);

    // A second cue on the same source plays beside the first; the source plays while either does.
    source->cueName = "Line01";
    AtomPlayback line = source->Play();
    source->cueName = "Tab";
    AtomPlayback again = source->Play();
    // 20 frames are a third of a second: past the 0.25 s of "Tab" but well within the 1 s of
    // "Line01".
    Step(20);
    EXPECT_EQ(again.GetStatus(), AtomStatus::PlayEnd);
    EXPECT_EQ(line.GetStatus(), AtomStatus::Playing);
    EXPECT_EQ(source->GetStatus(), AtomStatus::Playing);

    // Pause holds every playback; Stop ends them, with the status Stop rather than PlayEnd.
    source->Pause(true);
    // "Line01" had 40 frames left, so 60 steps would have finished it if the pause did not hold.
    Step(60);
    EXPECT_EQ(line.GetStatus(), AtomStatus::Playing) << "a paused playback has not ended";
    source->Pause(false);
    source->Stop();
    // No step comes between Stop and this check, so the status has to change within the call.
    EXPECT_EQ(line.GetStatus(), AtomStatus::Stop);
    EXPECT_EQ(source->GetStatus(), AtomStatus::Stop);

    // One playback stopped by its handle leaves the others.
    source->cueName = "Line01";
    AtomPlayback first = source->Play();
    AtomPlayback second = source->Play();
    Step();
    first.Stop();
    Step();
    EXPECT_EQ(first.GetStatus(), AtomStatus::Stop);
    EXPECT_EQ(second.GetStatus(), AtomStatus::Playing);
    EXPECT_GT(second.GetTime(), 0.0f);

    // A looping cue (the sheet's flag) keeps playing past its length.
    AtomSource* music = Source("UI");
    music->cueName = "Theme";
    AtomPlayback theme = music->Play();
    // 1.5 s is three times the length of "Theme".
    Step(90);
    EXPECT_EQ(theme.GetStatus(), AtomStatus::Playing);
    // The playback handle outlives the source it came from and must still answer when asked for
    // its status.
    Destroy(music->GetSceneObject());
    Step();
    EXPECT_EQ(theme.GetStatus(), AtomStatus::Stop) << "a destroyed source stops its playbacks";
}

TEST_F(CueSheetTest, UnknownSheetsAndCuesGiveAnErrorStatus) {
    struct Case {
        const char* sheet;
        const char* cue;
        const char* warning;
    };
    const Case cases[] = {
        {"Vocal_01", "Line01", "AtomSource: cue sheet \"Vocal_01\" is not registered"},
        {"UI", "Nope", "AtomSource: cue sheet \"UI\" has no cue \"Nope\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        AtomSource* source = Source(c.sheet);
        source->cueName = c.cue;
        // A failed Play still returns a handle, which carries the Error status; the source reports
        // the same, and the reason goes to the log as a warning.
        AtomPlayback p = source->Play();
        EXPECT_EQ(p.GetStatus(), AtomStatus::Error);
        EXPECT_EQ(source->GetStatus(), AtomStatus::Error);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    }
    // A handle that never came from Play reads as stopped, not as an error.
    EXPECT_EQ(AtomPlayback{}.GetStatus(), AtomStatus::Stop);
}

TEST_F(CueSheetTest, AFullVoicePoolGivesTheOldestPlaybacksVoiceToTheNewOne) {
    // The pool with id 1 has two voices, so the third play below has to take one over.
    ASSERT_TRUE(AtomVoicePools::Create({1, 2, 3, 96000, true, false}));
    EXPECT_TRUE(AtomVoicePools::AttachTimeStretch(1));
    EXPECT_TRUE(AtomVoicePools::Find(1)->timeStretch);
    // Refused in turn: an id already in use, the id 0, and a pool without voices.
    for (const AtomVoicePool& bad : {AtomVoicePool{1, 4}, AtomVoicePool{0, 4}, AtomVoicePool{2, 0}})
        EXPECT_FALSE(AtomVoicePools::Create(bad)) << bad.id;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "voice pool 1 not made: id in use"));

    AtomSource* pooled = Source("UI");
    pooled->voicePoolId = 1;
    pooled->cueName = "Line01";
    AtomPlayback first = pooled->Play();
    AtomPlayback second = pooled->Play();
    Step();
    AtomPlayback third = pooled->Play();
    Step();
    // "Line01" lasts 1 s and only two frames have passed, so the first playback cannot have ended
    // by itself. Losing its voice also reads as Stop, where a natural end would read as PlayEnd.
    EXPECT_EQ(first.GetStatus(), AtomStatus::Stop) << "its voice went to the third";
    EXPECT_EQ(second.GetStatus(), AtomStatus::Playing);
    EXPECT_EQ(third.GetStatus(), AtomStatus::Playing);

    // Without a pool (or with an unknown id) nothing limits the playbacks.
    AtomSource* free = Source("UI");
    // No pool with id 7 is made in this test, so all five playbacks must sound at once.
    free->voicePoolId = 7;
    free->cueName = "Line01";
    std::vector<AtomPlayback> many;
    for (int i = 0; i < 5; ++i) many.push_back(free->Play());
    Step();
    for (auto& p : many) EXPECT_EQ(p.GetStatus(), AtomStatus::Playing);
}

TEST_F(CueSheetTest, ACueCategoryIsItsMixerGroup) {
    Audio::SetGroupVolume("voice", 0.5f);
    AtomSource* source = Source("UI");
    source->SetVolume(0.5f);
    struct Case {
        const char* cue;
        float expected;
    };
    // The sounds are constant 0.5 and the source volume is 0.5, which gives 0.25 for "Tab" in
    // "effects". "Line01" is in "voice", whose volume of 0.5 halves that to 0.125. The tolerance
    // leaves room for 16-bit rounding in the WAV data.
    for (const Case& c : {Case{"Tab", 0.25f}, Case{"Line01", 0.125f}}) {
        SCOPED_TRACE(c.cue);
        source->cueName = c.cue;
        source->Play();
        Audio::StartCapture();
        Step();
        std::vector<float> mixed = Audio::TakeCapture();
        ASSERT_FALSE(mixed.empty());
        EXPECT_NEAR(mixed.front(), c.expected, 1e-3f);
        // Both cues play on the same source, so the first is stopped and a frame stepped to keep
        // it out of the second capture.
        source->Stop();
        Step();
    }
}

}  // namespace
