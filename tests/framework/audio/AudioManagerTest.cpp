// The audio service on the null device and game time: cue sheets loaded from bundles on first
// use, one music track at a time, voice-line callbacks, category volumes, the click sound of
// buttons and toggles, and the movie cache.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "../resources/ResourceTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/CueSheet.h"
#include "engine/audio/MoviePlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Lua.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/BindAudio.h"
#include "framework/audio/ButtonSoundEmitter.h"
#include "framework/audio/VideoCaches.h"
#include "framework/Startup.h"

using namespace Marrowby;
using engine::AtomStatus;

namespace {

// `seconds` of a quiet constant tone at 48 kHz, mono 16-bit.
std::vector<uint8_t> Wav(double seconds) {
    // The product is cut to whole frames. Wav(0.1) gives 4800 frames of 2 bytes, so 9600 data
    // bytes and 9644 bytes with the 44-byte header.
    const uint32_t frames = static_cast<uint32_t>(seconds * 48000);
    std::vector<uint8_t> out;
    out.reserve(44 + frames * 2);
    // Appends the low `bytes` bytes of v, lowest first, as RIFF needs: put(48000, 4) writes 80 BB
    // 00 00 in hexadecimal.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // This size leaves out the tag and the size field themselves, hence 36 and not 44. For 0.1 s
    // it is 9636 in a file of 9644 bytes.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    // The format block is 16 bytes long: PCM, one channel, 48000 frames a second, 96000 bytes a
    // second (48000 * 2), 2 bytes a frame, 16 bits a sample. A change of rate or sample width has
    // to be made in the dependent fields and in the data size too.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(48000, 4);
    put(96000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) put(1000, 2);
    return out;
}

// The names must match the ACB assets that SetUp writes. A sheet added there belongs here as well,
// or it could stay registered from one test to the next.
const char* const kSheets[] = {"BGM_Town", "Vocal_Ch1", "UI", "SE_Battle"};

// Each test gets a fresh manager, held by a scene object, and one small bundle per asset. Playing
// a cue therefore goes the whole way from bundle to sheet to source.
class AudioManagerTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        engine::Audio::Open(engine::AudioOutput::Null);
        // The sheet registry is reached through static calls and can outlive a test. A sheet left
        // in it would be found at once, and the load from the asset would go untested.
        for (auto* name : kSheets) engine::CueSheets::Remove(name);
        WriteManifest({});
        const std::vector<engine::Cue> music = {{"Day", "music", false, Wav(1.0)}, {"Night", "music", false, Wav(1.0)}};
        const std::vector<engine::Cue> voice = {{"Line01", "voice", false, Wav(0.5)}, {"Line02", "voice", false, Wav(0.5)}};
        const std::vector<engine::Cue> ui = {{"button_click", "effects", false, Wav(0.1)}, {"Tab", "effects", false, Wav(0.1)}};
        const std::vector<engine::Cue> battle = {{"Hit", "effects", false, Wav(0.1)}};
        AddAsset("ACB/BGM_Town", engine::AssetKind::ACB, engine::CueSheet::Write(music));
        AddAsset("ACB/Vocal_Ch1", engine::AssetKind::ACB, engine::CueSheet::Write(voice));
        AddAsset("ACB/UI", engine::AssetKind::ACB, engine::CueSheet::Write(ui));
        AddAsset("ACB/SE_Battle", engine::AssetKind::ACB, engine::CueSheet::Write(battle));
        AddAsset("Videos/op", engine::AssetKind::USM, std::vector<uint8_t>{'m', 'o', 'v', 'i', 'e'});
        InitEnv();
        manager = engine::SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `manager` without a null check.
        ASSERT_EQ(AudioManager::Instance(), manager);
    }
    void TearDown() override {
        // The movie cache is static and holds references to loaded assets, so it is emptied while
        // the resource fixture is still up.
        VideoCaches::Clean();
        ResourceTest::TearDown();
    }
    // Puts one asset into a bundle of its own, under the name that ResourceManager works out from
    // the full path. Callers pass the path below "Assets/ABResources/".
    void AddAsset(const std::string& path, engine::AssetKind kind, std::vector<uint8_t> bytes) {
        const std::string asset = "Assets/ABResources/" + path;
        const std::string bundle = ResourceManager::GetBundleName(asset, false);
        engine::BundleWriter w(bundle);
        w.Add(asset, kind, std::move(bytes));
        WriteBundle(w, bundle);
    }
    // Looks the key up without adding it, so a null result shows that the manager has made no
    // source under that key.
    engine::AtomSource* Source(const std::string& key) {
        auto it = manager->sources.find(key);
        return it == manager->sources.end() ? nullptr : it->second.Get();
    }
    // Steps `seconds` of game time in frames of 1/60 s.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // Not owned: the component goes with its scene object. It dangles once a test destroys that
    // object, and Source() must not be used after that.
    AudioManager* manager = nullptr;
};

}  // namespace

// The playback id tells a restart from a track that goes on: a new start brings a new id, and a
// play that is ignored leaves the id as it was.
TEST_F(AudioManagerTest, MusicPlaysOneTrackAndTheSameCueDoesNotRestart) {
    manager->Play("BGM_Town", "Day", nullptr);
    const uint32_t first = manager->playbackBGM.id;
    ASSERT_NE(first, 0u);
    // No frame has passed since the first play, so the manager has to recognise the cue before a
    // Step has moved the playback on.
    manager->Play("BGM_Town", "Day", nullptr);
    EXPECT_EQ(manager->playbackBGM.id, first) << "a second play in the same frame starts nothing";
    Seconds(0.25);
    EXPECT_EQ(manager->playbackBGM.GetStatus(), AtomStatus::Playing);
    manager->Play("BGM_Town", "Day", nullptr);
    EXPECT_EQ(manager->playbackBGM.id, first) << "the track that plays is not restarted";
    Step();
    EXPECT_EQ(engine::Audio::PlayingVoices(), 1u);
    EXPECT_EQ(Source("BGM_Town"), nullptr) << "music plays on the source under \"BGM\"";

    manager->Play("BGM_Town", "Night", nullptr);
    const uint32_t second = manager->playbackBGM.id;
    EXPECT_NE(second, first);
    // The manager's own handle already names the second track. The first one is asked for its
    // status through a handle rebuilt from the saved id.
    EXPECT_EQ(engine::AtomPlayback{first}.GetStatus(), AtomStatus::Stop) << "another cue stops the first track";
    Seconds(0.25);
    EXPECT_EQ(engine::Audio::PlayingVoices(), 1u);

    // A track that no longer plays starts again.
    manager->Stop("BGM");
    Step();
    manager->Play("BGM_Town", "Night", nullptr);
    // The cue is the same as before the stop, so the new id shows that the playback's status
    // counts as well as the cue name.
    EXPECT_NE(manager->playbackBGM.id, second);
    Step();
    EXPECT_EQ(manager->playbackBGM.GetStatus(), AtomStatus::Playing);
}

// Music lives under the fixed key "BGM" whatever sheet it comes from, while the other sheets'
// sources are found under the sheet name.
TEST_F(AudioManagerTest, PauseAndStopReachMusicOnlyUnderItsKey) {
    manager->Play("BGM_Town", "Day", nullptr);
    Step();
    engine::AtomSource* music = manager->atomSourceMusic.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetLoop());
    // These three calls name no source and must pass without effect. The checks after the Step
    // would show a pause or a stop that reached the music by mistake.
    manager->Pause("BGM_Town", true);
    manager->Stop("BGM_Town");
    manager->Stop("nothing");
    Step();
    EXPECT_FALSE(music->IsPaused()) << "the music sheet's own name is no source key";
    EXPECT_EQ(music->GetStatus(), AtomStatus::Playing);
    manager->Pause("BGM", true);
    // Pausing is visible on the source at once, with no Step in between. The stop further down is
    // checked after a frame.
    EXPECT_TRUE(music->IsPaused());
    manager->Pause("BGM", false);
    EXPECT_FALSE(music->IsPaused());
    manager->StopAll();
    Step();
    EXPECT_NE(music->GetStatus(), AtomStatus::Playing);
}

TEST_F(AudioManagerTest, VoiceCallbacksRunOnceAtTheLineEnd) {
    int firstCalls = 0;
    int secondCalls = 0;
    manager->Play("Vocal_Ch1", "Line01", [&] { ++firstCalls; });
    // The line lasts 0.5 s. The checks fall at about 0.25 s, 0.75 s and 1.25 s: before the end,
    // after it, and late enough to catch a second report.
    Seconds(0.25);
    EXPECT_EQ(firstCalls, 0) << "the line is still playing";
    Seconds(0.5);
    EXPECT_EQ(firstCalls, 1);
    Seconds(0.5);
    EXPECT_EQ(firstCalls, 1) << "reported once";

    // The next line of the same sheet reports through its own callback.
    manager->Play("Vocal_Ch1", "Line02", [&] { ++secondCalls; });
    Seconds(1.0);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);

    // A line played over a pending one replaces its callback; the end is reported once.
    int replaced = 0;
    int replacing = 0;
    manager->Play("Vocal_Ch1", "Line01", [&] { ++replaced; });
    Step();
    // Line02 starts one frame into Line01. If the first callback were still kept, the wait of 1.0
    // s would be long enough to run it too.
    manager->Play("Vocal_Ch1", "Line02", [&] { ++replacing; });
    Seconds(1.0);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(replacing, 1);

    // A callback that plays the next line with a new callback (a dialogue chain).
    int chained = 0;
    manager->Play("Vocal_Ch1", "Line01", [&] { manager->Play("Vocal_Ch1", "Line02", [&] { ++chained; }); });
    // Two lines of 0.5 s need about 1 s, so 2 s leaves room for the frames between them. The inner
    // Play runs while the first end is being reported, so clearing the old callback must not take
    // the new one with it.
    Seconds(2.0);
    EXPECT_EQ(chained, 1);
    // Nothing may stay pending once the chain is over; a leftover entry could fire at the end of a
    // later line.
    EXPECT_TRUE(manager->overActions.empty());
}

TEST_F(AudioManagerTest, StoppingVoicesReportsPendingCallbacksAtOnce) {
    int calls = 0;
    manager->Play("Vocal_Ch1", "Line01", [&] { ++calls; });
    Step();
    manager->StopVoiceImmidietly();
    // The count is read before any Step, so the callback must have run inside the stopping call.
    // Stop and StopAll differ here: they drop the callback.
    EXPECT_EQ(calls, 1);
    Seconds(1.0);
    EXPECT_EQ(calls, 1) << "the per-frame watch does not report it again";

    // Clear drops a pending callback without calling it.
    manager->Play("Vocal_Ch1", "Line02", [&] { ++calls; });
    manager->Clear();
    // Twice the length of the line, so a callback that outlived Clear would have had time to run.
    Seconds(1.0);
    EXPECT_EQ(calls, 1);

    // Sound-effect sheets are not watched: their callback is kept, never called.
    manager->Play("UI", "Tab", [&] { ++calls; });
    // The effect is over after 0.1 s, so the count stays at 1 although the cue has ended.
    Seconds(0.5);
    EXPECT_EQ(calls, 1);
}

// A stopped or failed line drops its callback: it never runs, not even at the end of a later
// line of the same sheet played without one.
TEST_F(AudioManagerTest, StoppedOrFailedLinesDropTheirCallbacks) {
    // One way for a line to end early. An empty `end` stands for a line that fails to start,
    // because its cue is not in the sheet.
    struct Case {
        const char* name;
        std::function<void()> end;  // ends the line somehow, right after it started
    };
    const Case cases[] = {
        {"Stop", [&] { manager->Stop("Vocal_Ch1"); }},
        {"StopAll", [&] { manager->StopAll(); }},
        {"failed cue", nullptr},
    };
    // The cases share one manager, so a callback left behind by one case would also upset the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        manager->Play("Vocal_Ch1", c.end ? "Line01" : "NoSuchLine", [&] { ++calls; });
        Step();
        // The Step before this lets the line get going, and the one after it gives the manager a
        // frame in which a wrong report would show.
        if (c.end) c.end();
        Step();
        EXPECT_TRUE(manager->overActions.empty());
        // Played without a callback on purpose: had the earlier one been kept, the end of this
        // line would run it and `calls` would be 1.
        manager->Play("Vocal_Ch1", "Line02", nullptr);
        Seconds(1.0);
        EXPECT_EQ(calls, 0);
    }
}

// With every voice of the pool busy, the oldest sound effect gives its voice up first: the
// looping music and a voice line (with its callback) play on.
TEST_F(AudioManagerTest, AFullPoolTakesTheOldestSoundEffectFirst) {
    manager->Play("BGM_Town", "Day", nullptr);
    Step();
    int lineEnded = 0;
    manager->Play("Vocal_Ch1", "Line01", [&] { ++lineEnded; });
    Step();
    engine::AtomSource* ui = nullptr;
    // All these plays fall in one frame, so none has ended by itself. With the music and the line
    // they ask for VOICE_POOL_VOICES + 7 voices, and seven must give way. Both others started
    // before the effects, so going by age alone would take them first.
    for (int i = 0; i < AudioManager::VOICE_POOL_VOICES + 5; ++i) {
        manager->Play("UI", "Tab", nullptr);
        ui = Source("UI");
        ASSERT_NE(ui, nullptr);
    }
    Step();
    EXPECT_EQ(manager->playbackBGM.GetStatus(), AtomStatus::Playing);
    EXPECT_EQ(Source("Vocal_Ch1")->GetStatus(), AtomStatus::Playing);
    EXPECT_EQ(ui->GetStatus(), AtomStatus::Playing);
    // Longer than the 0.5 s line. Its callback must come from a natural end, which a line robbed
    // of its voice would not reach.
    Seconds(0.6);
    EXPECT_EQ(lineEnded, 1);
    EXPECT_EQ(manager->playbackBGM.GetStatus(), AtomStatus::Playing);
}

// Three sources exist before any volume changes, one for each category, so a setter that touched a
// foreign category would show in the table.
TEST_F(AudioManagerTest, CategoryVolumesReachTheirSourcesOnly) {
    manager->Play("UI", "Tab", nullptr);
    manager->Play("Vocal_Ch1", "Line01", nullptr);
    manager->Play("BGM_Town", "Day", nullptr);

    // Each step changes one category; the volumes of UI, SE_Battle, Vocal_Ch1 and BGM after it
    // (-1: no source yet).
    struct Case {
        const char* label;
        std::function<void()> change;
        float ui, battle, voice, music;
    };
    // The rows build on one another and must stay in this order. SE_Battle has no source in the
    // first row; in the second it is created after the change and must start at 0.5, which shows
    // that the effects volume is stored as well as handed to existing sources.
    const Case cases[] = {
        {"effects", [&] { manager->SetSFXVolume(0.5f); }, 0.5f, -1, 1, 1},
        {"effects sheet first played afterwards", [&] { manager->Play("SE_Battle", "Hit", nullptr); }, 0.5f, 0.5f, 1, 1},
        {"voice", [&] { manager->SetVoiceVolume(0.25f); }, 0.5f, 0.5f, 0.25f, 1},
        {"music", [&] { manager->SetBGMVolume(0.75f); }, 0.5f, 0.5f, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        const std::pair<const char*, float> expected[] = {
            {"UI", c.ui}, {"SE_Battle", c.battle}, {"Vocal_Ch1", c.voice}, {"BGM", c.music}};
        for (auto [key, volume] : expected) {
            // A negative volume cannot be a real expectation, so it marks a source that must not
            // exist yet.
            if (volume < 0) {
                EXPECT_EQ(Source(key), nullptr) << key;
                continue;
            }
            ASSERT_NE(Source(key), nullptr) << key;
            EXPECT_FLOAT_EQ(Source(key)->GetVolume(), volume) << key;
        }
    }
    EXPECT_FLOAT_EQ(manager->sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(manager->voiceVolume, 0.25f);
    EXPECT_FLOAT_EQ(manager->bgmVolume, 0.75f);

    // A sheet that cannot be found makes no source.
    manager->Play("Vocal_Ch2_missing", "Line01", nullptr);
    EXPECT_EQ(Source("Vocal_Ch2_missing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AudioManager: no cue sheet Vocal_Ch2_missing"));
    // Vocal_Ch1 is the one voice source, and UI and SE_Battle are the two effect sources. The
    // missing sheet must have added nothing to either list.
    EXPECT_EQ(manager->atomSourceVoices.size(), 1u);
    EXPECT_EQ(manager->atomSourceSEs.size(), 2u);
    // Every source plays through the manager's voice pool.
    for (auto& [key, source] : manager->sources) EXPECT_EQ(source->voicePoolId, int(manager->audioId)) << key;
}

TEST_F(AudioManagerTest, CueSheetsLoadFromTheirAssetOnFirstUse) {
    // This holds because SetUp took the sheet out of the registry, and creating the manager has
    // not brought it back.
    EXPECT_EQ(engine::CueSheets::Find("UI"), nullptr);
    manager->Play("UI", "Tab", nullptr);
    ASSERT_NE(engine::CueSheets::Find("UI"), nullptr);
    EXPECT_EQ(engine::CueSheets::Find("UI")->CueNames(), (std::vector<std::string>{"button_click", "Tab"}));
    Step();
    EXPECT_EQ(Source("UI")->GetStatus(), AtomStatus::Playing);
    // The asset was given back once the sheet was registered.
    const auto* entry = ResourceManager::FindLoaded("Assets/ABResources/ACB/UI");
    // Either outcome is right: the asset may be unloaded already, or still be loaded with no one
    // holding it.
    EXPECT_TRUE(entry == nullptr || entry->_refCount == 0);
}

TEST_F(AudioManagerTest, ButtonsAndTogglesPlayTheirClickCue) {
    auto* buttonObject = engine::SceneObject::Create("ok");
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* emitter = buttonObject->AddComponent<ButtonSoundEmitter>();
    auto* toggleObject = engine::SceneObject::Create("mute");
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    auto* toggleEmitter = toggleObject->AddComponent<ButtonSoundEmitter>();
    toggleEmitter->sfxName = "Tab";
    Step();  // the emitters register before their first frame
    // Registering a listener must not load the sheet or make a source; that waits for the first
    // click.
    EXPECT_EQ(Source("UI"), nullptr);

    button->Press();
    // Press runs its listeners at once, so the source is there without a Step. Its playing status
    // is read after one.
    ASSERT_NE(Source("UI"), nullptr);
    EXPECT_EQ(Source("UI")->cueName, "button_click");
    Step();
    EXPECT_EQ(Source("UI")->GetStatus(), AtomStatus::Playing);

    // A toggle sounds on and off alike.
    for (bool on : {!toggle->GetIsOn(), toggle->GetIsOn()}) {
        // Both values were read before the loop began, so the first pass flips the toggle and the
        // second puts it back. A toggle that starts off goes through true and then false.
        SCOPED_TRACE(on);
        // Waits out the previous 0.1 s cue, so that the Playing status below can come only from
        // this change of the toggle.
        Seconds(0.5);
        ASSERT_NE(Source("UI")->GetStatus(), AtomStatus::Playing);
        toggle->SetIsOn(on);
        EXPECT_EQ(Source("UI")->cueName, "Tab");
        Step();
        EXPECT_EQ(Source("UI")->GetStatus(), AtomStatus::Playing);
    }

    // An empty cue name is silent; a destroyed emitter takes its listener with it.
    emitter->sfxName = "";
    // The name was emptied long after the emitter registered, so it has to be read at each click.
    // The wait lets the toggle's cue end first.
    Seconds(0.5);
    button->Press();
    Step();
    EXPECT_NE(Source("UI")->GetStatus(), AtomStatus::Playing);
    button->onClick->AddListener([] {});
    // Destruction takes effect with the next Step, so the listeners are counted after it. The
    // empty listener added above must survive.
    engine::Destroy(emitter);
    Step();
    EXPECT_EQ(button->onClick->ListenerCount(), 1) << "only the emitter's own listener is removed";
}

TEST_F(AudioManagerTest, MoviesAreCachedClearedAndCachedAgain) {
    auto* player = engine::SceneObject::Create("movie")->AddComponent<engine::MoviePlayer>();
    const std::vector<uint8_t> movie = {'m', 'o', 'v', 'i', 'e'};

    // A failed load must leave no entry, or later plays would find an empty movie in the cache.
    VideoCaches::AddToCache("missing");
    EXPECT_EQ(VideoCaches::caches.count("missing"), 0u);
    VideoCaches::Play(player, "", true);
    EXPECT_TRUE(player->Data().empty());

    // Played without a handle: loaded for the call only.
    VideoCaches::Play(player, "op", false);
    // The player still has the bytes although the cache kept no entry for them.
    EXPECT_EQ(player->Data(), movie);
    EXPECT_EQ(VideoCaches::caches.count("op"), 0u);

    // The second round shows that a cleared movie can be loaded again, and that the count is back
    // at 1, not 2.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Empties the player, so that the data check below cannot pass on bytes left from an
        // earlier play.
        player->SetData({}, 0);
        VideoCaches::Play(player, "op", true);
        ASSERT_EQ(VideoCaches::caches.count("op"), 1u);
        EXPECT_EQ(player->Data(), movie);
        EXPECT_EQ(player->GetStatus(), engine::MovieStatus::Ready);
        const auto* entry = ResourceManager::FindLoaded("Assets/ABResources/Videos/op");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->_refCount, 1) << "the cache holds one reference";
        VideoCaches::ClearCache("op");
        EXPECT_EQ(VideoCaches::caches.count("op"), 0u);
        // Looked up afresh, because clearing may have unloaded the asset and the earlier pointer
        // may be stale.
        entry = ResourceManager::FindLoaded("Assets/ABResources/Videos/op");
        EXPECT_TRUE(entry == nullptr || entry->_refCount == 0);
    }
}

TEST_F(AudioManagerTest, ScriptsPlayLinesWithCallbacksAndSetVolumes) {
    // The script bindings are registered before the Lua state is created, so that the state can
    // offer them.
    Marrowby::InitializeFramework();
    engine::lua::State state(engine::lua::Options::Sandboxed());
    // `ended` is a global so that the second chunk can read it. The second Play shows that the
    // callback may be left out in Lua.
    auto run = state.Run(R"(
        ended = 0
        local am = Marrowby.AudioManager.Instance
        am:SetVoiceVolume(0.5)
        am:Play('Vocal_Ch1', 'Line01', function() ended = ended + 1 end)
        am:Play('UI', 'Tab')
        assert(am.voiceVolume == 0.5 and am.sfxVolume == 1 and am.audioId == 1)
    )", "play");
    ASSERT_TRUE(run.ok) << run.error;
    Seconds(1.0);
    run = state.Run("assert(ended == 1, tostring(ended))", "check");
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_FLOAT_EQ(Source("Vocal_Ch1")->GetVolume(), 0.5f);
}

TEST_F(AudioManagerTest, OnlineInstancesTheTemplateCarryingTheManager) {
    InitializeFramework();  // the component types templates name
    // Builds the template in memory: one root whose component is given by its type name. That name
    // has to be registered for the instance to get its AudioManager.
    engine::TemplateData data;
    engine::TemplateObject root;
    root.name = "AudioRoot";
    root.position = {3, 4, 5};
    root.components.push_back({AudioManager::FullTypeName, true, {}});
    data.objects.push_back(root);
    const std::string asset = "Assets/ABResources/Prefabs/AudioRoot";
    const std::string bundle = ResourceManager::GetBundleName(asset, false);
    engine::BundleWriter w(bundle);
    w.Add(asset, engine::AssetKind::Template, engine::SerializeTemplate(data));
    WriteBundle(w, bundle);

    // While one manager lives, a second one is refused.
    AudioManager::Online("Prefabs/AudioRoot");
    Step();
    // The refusal is logged, and the first manager stays the instance after the frame in which the
    // newcomer goes.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instance exists, destroy this: Marrowby.AudioManager"));
    EXPECT_EQ(AudioManager::Instance(), manager);

    // From here on `manager` dangles. The Step carries out the destruction, which must clear
    // Instance() before a new manager can take its place.
    engine::Destroy(manager->GetSceneObject());
    Step();
    ASSERT_EQ(AudioManager::Instance(), nullptr);
    AudioManager::Online("Prefabs/AudioRoot");
    // Read without a Step: Online must have made the object and its manager by the time it
    // returns.
    AudioManager* online = AudioManager::Instance();
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->GetSceneObject()->GetName(), "AudioRoot");
    EXPECT_NE(online->atomSourceMusic.Get(), nullptr);
    online->Play("UI", "Tab", nullptr);
    Step();
    // Goes through `online`, because Source() would look into the destroyed manager.
    EXPECT_EQ(online->sources.at("UI")->GetStatus(), AtomStatus::Playing);
}
