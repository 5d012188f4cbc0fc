/*
 * Joins the framework to the engine: it adds the script modules, component types, asset kinds and
 * timeline tracks to the engine's tables, and installs the callbacks that start, reload and shut
 * down the scripts. InitializeFramework is the entry point, and the functions before it are local
 * helpers. It starts no script itself; the script host is used later, when APPEnv::startScripts,
 * APPEnv::reloadScripts or the engine's reset hook is called. Script modules are added again at
 * each call, while the rest is done once per process.
 */
#include "framework/Startup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/lua/State.h"
#include "framework/app/APPEnv.h"
#include "framework/app/BindApp.h"
#include "framework/app/BindLive.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/BindAudio.h"
#include "framework/audio/BindVoiceMessage.h"
#include "framework/audio/VoiceMessageManager.h"
#include "framework/audio/ButtonSoundEmitter.h"
#include "framework/audio/MicrophoneManager.h"
#include "framework/audio/VideoCaches.h"
#include "framework/battle/BindBattle.h"
#include "framework/battle/SkeletonActor.h"
#include "framework/battle/Shaker.h"
#include "framework/battle/BattleLayout.h"
#include "framework/battle/EffectDriver.h"
#include "framework/battle/EffectParts.h"
#include "framework/battle/HudDriver.h"
#include "framework/battle/SkillTimeline.h"
#include "framework/app/Initializer.h"
#include "framework/boot/BindBoot.h"
#include "framework/boot/COROUTINE.h"
#include "framework/boot/Launcher.h"
#include "framework/boot/TID.h"
#include "framework/hotupdate/BindChecksums.h"
#include "framework/hotupdate/BindHotUpdate.h"
#include "framework/net/BindNet.h"
#include "framework/luahost/BindLuaHost.h"
#include "framework/luahost/LuaBehaviour.h"
#include "framework/luahost/LuaHost.h"
#include "framework/luahost/TestBattle.h"
#include "framework/mapeditor/BindMapEditor.h"
#include "framework/resources/BindResources.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"
#include "framework/scene/BindScene.h"
#include "framework/text/BindText.h"
#include "framework/ui/BindUI.h"
#include "framework/ui/Controls.h"
#include "framework/ui/EventTriggerListener.h"
#include "framework/ui/InputLengthLimit.h"
#include "framework/ui/FillBar.h"
#include "framework/ui/IMGAnime.h"
#include "framework/ui/IMGFade.h"
#include "framework/ui/IMGShaker.h"
#include "framework/ui/LabelRollAnimation.h"
#include "framework/ui/OutlineEx.h"
#include "framework/ui/ShaderMaskTest.h"
#include "framework/ui/TweenActivePlay.h"
#include "framework/ui/EmojiFont.h"
#include "framework/ui/SpriteAsset.h"
#include "framework/ui/SpriteGraphic.h"
#include "framework/text/WordsBlockHelper.h"
#include "framework/story/AnimatorEx.h"
#include "framework/story/BindStory.h"
#include "framework/story/BonePoints.h"
#include "framework/story/BranchSelection.h"
#include "framework/story/KanbanGirl.h"
#include "framework/story/TouchArea.h"
#include "framework/story/TouchAreaControl.h"
#include "framework/story/EventTrigger.h"
#include "framework/story/PreludeStory.h"
#include "framework/story/StoryPlayable.h"
#include "framework/story/TimelinePlayer.h"
#include "framework/story/TitleAnimEvent.h"
#include "framework/story/TypeWriter.h"
#include "framework/story/VTypeWriter.h"
#include "framework/input/BindInput.h"
#include "framework/input/CameraScaler.h"
#include "framework/input/GestureHelper.h"
#include "framework/input/GyroCamera.h"
#include "framework/input/GyroScope.h"
#include "framework/input/MainCamera.h"
#include "framework/input/testanimations.h"
#include "framework/platform/BindPlatform.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TakePhoto.h"
#include "framework/platform/TestWebView.h"
#include "framework/ui/AutoSetRectSize.h"
#include "framework/ui/ButtonEnhanceItem.h"
#include "framework/ui/DragBG.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/GUIDE.h"
#include "framework/ui/GuideAgents.h"
#include "framework/ui/I18nManager.h"
#include "framework/ui/LoopScrollPrefabSource.h"
#include "framework/ui/NoDrawGraphic.h"
#include "framework/ui/ScrollRectVEx.h"
#include "framework/ui/ScrollerEx.h"
#include "framework/ui/TapGroup.h"
#include "framework/ui/TextChange.h"
#include "framework/ui/UIHelper.h"

namespace Marrowby {

namespace {
// Pairs each module name with the function that binds it, passing the function's address without
// calling it here. The names follow one pattern, the shared prefix plus what comes after "Bind" in
// the function's name, so BindAudio serves the module ending in ".Audio". The name is a plain
// string the compiler cannot check against the scripts, so renaming one means changing the scripts
// that use it too.
void RegisterScriptModules() {
    engine::lua::AddModule("Marrowby.Boot", &BindBoot);
    engine::lua::AddModule("Marrowby.App", &BindApp);
    engine::lua::AddModule("Marrowby.Live", &BindLive);
    engine::lua::AddModule("Marrowby.Resources", &BindResources);
    engine::lua::AddModule("Marrowby.LuaHost", &BindLuaHost);
    engine::lua::AddModule("Marrowby.Net", &BindNet);
    engine::lua::AddModule("Marrowby.Checksums", &BindChecksums);
    engine::lua::AddModule("Marrowby.HotUpdate", &BindHotUpdate);
    engine::lua::AddModule("Marrowby.Text", &BindText);
    engine::lua::AddModule("Marrowby.UI", &BindUI);
    engine::lua::AddModule("Marrowby.Audio", &BindAudio);
    engine::lua::AddModule("Marrowby.VoiceMessage", &BindVoiceMessage);
    engine::lua::AddModule("Marrowby.Battle", &BindBattle);
    engine::lua::AddModule("Marrowby.Scene", &BindScene);
    engine::lua::AddModule("Marrowby.MapEditor", &BindMapEditor);
    engine::lua::AddModule("Marrowby.Story", &BindStory);
    engine::lua::AddModule("Marrowby.Platform", &BindPlatform);
    engine::lua::AddModule("Marrowby.Input", &BindInput);
}

// Every framework component with authored fields or a script binding; each declares its
// type name and fields beside its class (kTypeName, DescribeFields).
void RegisterComponentTypes() {
    // The reference matters: the entries must land in the shared registry that Get returns, not in
    // a local copy that would vanish at the end of this function.
    auto& registry = engine::ComponentRegistry::Get();
    // The template argument is the C++ class, while the name it is known by comes from its
    // kTypeName. A class can therefore be renamed in C++ without touching authored data, as long
    // as that string stays the same.
    registry.Register<Launcher>();
    registry.Register<Initializer>();
    // Some classes, this one among them, have no header of their own name in the include list and
    // come in with a related class, so look for the class name rather than a file name.
    registry.Register<MaxFPS>();
    // The one entry that needs a namespace qualifier; the others are found by unqualified lookup
    // from here.
    registry.Register<QEN::TID>();
    registry.Register<Coroutine_Runner>();
    // No preprocessor switch surrounds the entries, so TestBattle, ShaderMaskTest, TestWebView and
    // testanimations are registered wherever this list is, alongside the rest.
    registry.Register<TestBattle>();
    registry.Register<LuaBehaviour>();
    registry.Register<AudioManager>();
    registry.Register<ButtonSoundEmitter>();
    registry.Register<MicrophoneManager>();
    registry.Register<VoiceMessageManager>();
    registry.Register<CameraShaker>();
    registry.Register<TransShaker>();
    registry.Register<ControlBase>();
    registry.Register<SwitchSlide>();
    registry.Register<EnterExitEvent>();
    registry.Register<RepeatTriggerButton>();
    registry.Register<ButtonEx>();
    registry.Register<ButtonHoldEx>();
    registry.Register<ButtonSlideEx>();
    // A numbered variant is a separate class with a separate entry: registering ButtonEx does
    // nothing for ButtonEx2, and the same goes for IMGMove2 and DirectorDriver2 further down.
    registry.Register<ButtonEx2>();
    registry.Register<ButtonClickHoldEx>();
    registry.Register<SkeletonMove>();
    registry.Register<SkeletonAnime>();
    registry.Register<SkeletonColor>();
    registry.Register<EventTriggerListener>();
    registry.Register<InputLengthLimit>();
    registry.Register<IMGAlpha>();
    registry.Register<IMGColor>();
    registry.Register<IMGMask>();
    registry.Register<IMGMove>();
    registry.Register<IMGMove2>();
    registry.Register<IMGScale>();
    registry.Register<IMGShaker>();
    registry.Register<IMGAnime>();
    registry.Register<FillBar>();
    registry.Register<FillExRawImage>();
    registry.Register<LabelRollAnimation>();
    registry.Register<TweenActivePlay>();
    registry.Register<OutlineEx>();
    registry.Register<ShaderMaskTest>();
    registry.Register<SpriteGraphic>();
    registry.Register<EmojiFont>();
    registry.Register<TypeWriter>();
    registry.Register<VTypeWriter>();
    registry.Register<PreludeSentence>();
    registry.Register<PreludeStory>();
    registry.Register<TitleAnimEvent>();
    registry.Register<BranchSelection>();
    registry.Register<LuaEventRelay>();
    registry.Register<TimelinePlayer>();
    registry.Register<DirectorDriver>();
    registry.Register<DirectorDriver2>();
    registry.Register<AnimatorEx>();
    registry.Register<SDKManager>();
    registry.Register<TakePhoto>();
    registry.Register<TestWebView>();
    // Battle presentation: pooled effects, HUD numbers, battlefield layout.
    registry.Register<Emiter>();
    registry.Register<EffectDriver>();
    registry.Register<Effectx>();
    registry.Register<Buff>();
    registry.Register<ParticleGroup>();
    registry.Register<EFFAnimEndCtrl>();
    registry.Register<DisSortArea>();
    registry.Register<HudUnit>();
    registry.Register<HudDriver>();
    registry.Register<Anchor>();
    registry.Register<Board>();
    registry.Register<Formation>();
    registry.Register<Arena>();
    registry.Register<Area>();
    registry.Register<Scenery>();
    registry.Register<ZProject>();
    // The UI kit's widgets.
    registry.Register<UIHelper>();
    registry.Register<NoDrawGraphic>();
    registry.Register<TextChange>();
    registry.Register<ImageChange>();
    registry.Register<I18nEffect>();
    registry.Register<LoopScrollPrefabSource>();
    registry.Register<ScrollerEx>();
    registry.Register<ScrollRectVEx>();
    registry.Register<AutoSetRectSize>();
    registry.Register<ButtonEnhanceItem>();
    // TapGroupItemBase is registered as a type in its own right, in addition to the more specific
    // items after it.
    registry.Register<TapGroupItemBase>();
    registry.Register<TapGroupItemNormal>();
    registry.Register<TapGroupItemI18nTexture>();
    registry.Register<TapGroupRoot>();
    registry.Register<TapGroupCloseItem>();
    registry.Register<TapGroup>();
    registry.Register<TapGroupClose>();
    registry.Register<DragBG>();
    registry.Register<DragItem>();
    registry.Register<DropItem>();
    registry.Register<DropItemContainer>();
    registry.Register<DropManager>();
    registry.Register<GUIDE>();
    registry.Register<GuideClickAgent>();
    registry.Register<GuiderBlowAgent>();
    registry.Register<GuideDragAgent>();
    // The companion figure's touch areas.
    registry.Register<TouchAreaControl>();
    registry.Register<KanbanGirl>();
    registry.Register<TouchArea>();
    registry.Register<BonePoints>();
    // Gestures, the gyroscope and camera fitting.
    registry.Register<GestureHelper>();
    registry.Register<GyroCamera>();
    registry.Register<GyroScope>();
    registry.Register<CameraScaler>();
    registry.Register<MainCamera>();
    registry.Register<testanimations>();
}

// The framework's own asset kinds, for the loader and the content tool alike.
void RegisterAssetKinds() { engine::AssetKinds::Register(SpriteAssetKind()); }

// The story track types, so timeline files can name them.
void RegisterTrackTypes() {
    // Track types are added through a static Register of their own class, not through the
    // component registry, so a new story track belongs here and not in the list above.
    StoryPlayableTrack::Register();
    LuaEventTrack::Register();
}

// The boot's end action starts the scripts; the restart's end action reopens their bundle.
void ConnectScriptHost() {
    // Neither this callback nor the next captures anything: each fetches the host through
    // Instance() when it runs, so installing them does not need the host to be ready, and no
    // reference can go stale between runs.
    APPEnv::startScripts = [] {
        LuaHost& host = LuaHost::Instance();
        // The scripts' folder must be set before Run, whose require has to find the module APP.
        // The path is put together when the scripts start, not at registration: with an
        // application data folder of /data/app it becomes /data/app/EmmyLua/src.
        host.Locate(engine::Folders::ApplicationData() + "/EmmyLua/src");
        // A failure is logged and goes no further, because the callback returns nothing: the
        // caller carries on, and whatever the script did before failing stays in place.
        if (!host.Run("require 'APP'", "chunk").ok)
            engine::Log::Error("the game's main script (module APP) failed: the game may be half started");
    };
    // Works on the same host instance and neither locates the folder nor runs APP again; it just
    // asks the host to reload its bundle.
    APPEnv::reloadScripts = [] { LuaHost::Instance().ReloadBundle(); };
    // A fresh engine (tests) starts with a fresh script environment and empty loader tables.
    engine::Engine::AddResetHook([] {
        // The script host goes first, so the caches and tables below are emptied when it has
        // already been shut down.
        LuaHost::Instance().Shutdown();
        VideoCaches::Clean();
        ResourceManager::Clean();
        SRC::Clean();
        // The bundle-name map belongs to a build (a protected one has it), not to a restart.
        SRC::abMap.reset();
        // Goes back to zero together with the map, so that a fresh engine has neither a map nor a
        // start index left from the previous run.
        SRC::abStartIndex = 0;
        WordsBlockHelper::Clean();
        // Clears the event hook as well, so one installed during the previous run is not called in
        // the next.
        StoryPlayableBehaviour::PlayLuaEvent = nullptr;
    });
}
}  // namespace

void InitializeFramework() {
    // The script modules are added on every call (adding one twice keeps one), so a program that
    // removed one (tests do) gets it back; the registrations below are made once.
    RegisterScriptModules();
    // Being local to the function, the flag cannot be cleared from outside, and an engine reset
    // leaves it set. If a test removes the Audio module and calls again, the line above puts the
    // module back, done is already true, and the function returns with components, tracks and
    // callbacks as the first call left them.
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call made during them would return at the check
    // instead of registering everything a second time.
    done = true;
    RegisterComponentTypes();
    RegisterAssetKinds();
    RegisterTrackTypes();
    RegisterSkillTracks();
    // Has to stay behind the flag, since each pass through it hands the engine another reset hook.
    ConnectScriptHost();
}

}  // namespace Marrowby
