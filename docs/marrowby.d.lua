---@meta
-- Host classes as Lua scripts see them. Generated from the bindings: do not edit.
-- Regenerate: MARROWBY_WRITE_LUA_DOCS=1 build/tests/framework_tests --gtest_filter='LuaAnnotations.*'

Marrowby = Marrowby or {}
QEN = QEN or {}

---@class ACBAsset : engine.DataAsset
ACBAsset = {}

---@class ACFAsset : engine.DataAsset
ACFAsset = {}

---@class AWBAsset : engine.DataAsset
AWBAsset = {}

---@class BinaryAsset : engine.DataAsset
BinaryAsset = {}

---@class LuaAsset : engine.Asset
---@field bytes string
LuaAsset = {}

---@class Marrowby.ABMap
---@field headInfo string
---@field origin string[]
---@field now string[]
Marrowby.ABMap = {}

---@class Marrowby.APPEnv
Marrowby.APPEnv = {}

function Marrowby.APPEnv.BootAPP() end

---@param a1 fun()|nil
function Marrowby.APPEnv.ReBootAPP(a1) end

---@class Marrowby.Anchor : engine.Component
---@field index integer
---@field row integer
---@field column integer
Marrowby.Anchor = {}

---@param a1 engine.SceneObject|nil
function Marrowby.Anchor:Set(a1) end

---@enum Marrowby.Anchor.Dir
Marrowby.Anchor.Dir = {
    none = 0,
    right = 1,
    left = 2,
}

---@enum Marrowby.Anchor.Type
Marrowby.Anchor.Type = {
    none = 0,
    front = 1,
    behind = 2,
}

---@class Marrowby.AnimatorEx : engine.Component
---@field mAnimator engine.Animator|nil
---@field Anima engine.Animator|nil (read-only)
---@field AnimaOverride engine.AnimatorOverrideController|nil (read-only)
Marrowby.AnimatorEx = {}

---@param a1 string
---@param a2 fun()
function Marrowby.AnimatorEx:AddEvent(a1, a2) end

function Marrowby.AnimatorEx:DeleteEvent() end

---@param a1 string
function Marrowby.AnimatorEx:OnEventTrigget(a1) end

---@class Marrowby.Area : engine.Component
---@field LT engine.SceneObject|nil
---@field scaler number
Marrowby.Area = {}

---@param a1 engine.SceneObject|nil
function Marrowby.Area:Set(a1) end

---@class Marrowby.Arena : engine.Component
---@field mainCamera engine.Camera|nil
---@field area Marrowby.Area|nil
---@field anchor engine.SceneObject|nil
---@field BG engine.SceneObject|nil
Marrowby.Arena = {}

---@param a1 engine.SceneObject|nil
function Marrowby.Arena:SetBG(a1) end

function Marrowby.Arena:Close() end

---@class Marrowby.Asr : Marrowby.Base
---@overload fun(a1: string, a2: string): Marrowby.Asr|nil
---@field UrlAsr string (read-only)
Marrowby.Asr = {}

---@param a1 engine.AudioClip|nil
---@return string
function Marrowby.Asr.ConvertAudioClipToPCM16(a1) end

---@param a1 string
---@param a2 fun(a1: Marrowby.AsrResponse)
---@param a3 integer|nil
function Marrowby.Asr:Recognize(a1, a2, a3) end

---@class Marrowby.AsrResponse
---@field err_no integer
---@field err_msg string
---@field sn string
---@field result string[]
Marrowby.AsrResponse = {}

---@class Marrowby.AudioClipSaver
---@overload fun(a1: integer|nil): Marrowby.AudioClipSaver|nil
---@field saver_max_number integer (read-only)
---@field listAudioNames string[] (read-only)
Marrowby.AudioClipSaver = {}

---@param a1 string
---@param a2 engine.AudioClip|nil
function Marrowby.AudioClipSaver:AddAudioClip(a1, a2) end

---@param a1 string
---@return engine.AudioClip|nil
function Marrowby.AudioClipSaver:GetAudioClip(a1) end

function Marrowby.AudioClipSaver:Disposed() end

---@class Marrowby.AudioManager : engine.Component
---@field Instance Marrowby.AudioManager|nil (read-only)
---@field audioId integer (read-only)
---@field bgmVolume number (read-only)
---@field voiceVolume number (read-only)
---@field sfxVolume number (read-only)
Marrowby.AudioManager = {}

---@param a1 string
function Marrowby.AudioManager.Online(a1) end

---@param a1 string
---@param a2 string
---@param a3 fun()|nil
function Marrowby.AudioManager:Play(a1, a2, a3) end

---@param a1 string
---@param a2 boolean
function Marrowby.AudioManager:Pause(a1, a2) end

---@param a1 string
function Marrowby.AudioManager:Stop(a1) end

function Marrowby.AudioManager:StopAll() end

---@param a1 number
function Marrowby.AudioManager:SetBGMVolume(a1) end

---@param a1 number
function Marrowby.AudioManager:SetVoiceVolume(a1) end

---@param a1 number
function Marrowby.AudioManager:SetSFXVolume(a1) end

function Marrowby.AudioManager:StopVoiceImmidietly() end

---@param a1 number
function Marrowby.AudioManager:ChangeSpeed(a1) end

function Marrowby.AudioManager:ClearParent() end

function Marrowby.AudioManager:Clear() end

---@class Marrowby.AutoSetRectSize : engine.Component
---@field rectw number (read-only)
---@field recth number (read-only)
---@field rectAspect number (read-only)
Marrowby.AutoSetRectSize = {}

function Marrowby.AutoSetRectSize:Fit() end

---@class Marrowby.BIClient : engine.Component
---@field Instance Marrowby.BIClient|nil (read-only)
---@field Ins Marrowby.BIClient|nil (read-only)
---@field _sendBuffer string (read-only)
Marrowby.BIClient = {}

---@return Marrowby.BIClient|nil
function Marrowby.BIClient.GetInstance() end

---@param a1 string
---@param a2 integer
function Marrowby.BIClient:Connect(a1, a2) end

---@param a1 string
---@param a2 integer
function Marrowby.BIClient:ConnectByHostName(a1, a2) end

---@param a1 string
function Marrowby.BIClient:SendBIData(a1) end

---@param a1 string
function Marrowby.BIClient:Send(a1) end

function Marrowby.BIClient:Close() end

---@class Marrowby.Base
---@field APIKey string (read-only)
---@field tokenFetchStatus integer (read-only)
Marrowby.Base = {}

function Marrowby.Base:GetAccessToken() end

---@class Marrowby.BattleEditorContent
Marrowby.BattleEditorContent = {}

---@return Marrowby.BattleEditorContent
function Marrowby.BattleEditorContent.New() end

---@param a1 string
---@return Marrowby.BattleEditorContent|nil
function Marrowby.BattleEditorContent.FromJson(a1) end

---@param a1 Marrowby.BattleEditorContent
---@return string
function Marrowby.BattleEditorContent.ToJson(a1) end

---@class Marrowby.BattleFieldContent
Marrowby.BattleFieldContent = {}

---@return Marrowby.BattleFieldContent
function Marrowby.BattleFieldContent.New() end

---@param a1 string
---@return Marrowby.BattleFieldContent|nil
function Marrowby.BattleFieldContent.FromJson(a1) end

---@param a1 Marrowby.BattleFieldContent
---@return string
function Marrowby.BattleFieldContent.ToJson(a1) end

---@class Marrowby.BattleUnit
Marrowby.BattleUnit = {}

---@return Marrowby.BattleUnit
function Marrowby.BattleUnit.New() end

---@param a1 string
---@return Marrowby.BattleUnit|nil
function Marrowby.BattleUnit.FromJson(a1) end

---@param a1 Marrowby.BattleUnit
---@return string
function Marrowby.BattleUnit.ToJson(a1) end

---@class Marrowby.Board : engine.Component
---@field type integer
---@field index integer
---@field anchors (Marrowby.Anchor|nil)[]
---@field center Marrowby.Anchor|nil
---@field rowMax integer
---@field colMax integer
Marrowby.Board = {}

---@param a1 integer
---@param a2 integer
---@return Marrowby.Anchor|nil
---@overload fun(a1: integer): Marrowby.Anchor|nil
function Marrowby.Board:Search(a1, a2) end

---@param a1 integer
---@return engine.Vector3
function Marrowby.Board:RowCenter(a1) end

---@param a1 integer
---@return engine.Vector3
function Marrowby.Board:ColumnCenter(a1) end

---@param a1 integer
---@return engine.Vector3
function Marrowby.Board:RowCenterPos(a1) end

---@param a1 integer
---@return engine.Vector3
function Marrowby.Board:ColumnCenterPos(a1) end

---@enum Marrowby.Board.Type
Marrowby.Board.Type = {
    none = 0,
    left = 1,
    right = 2,
}

---@class Marrowby.BonePoints : engine.Component
---@field anime engine.SkeletonAnimation|nil
---@field defaultBones string[]
---@field Datas Marrowby.BoneEntry[]
---@field Front engine.Vector3 (read-only)
Marrowby.BonePoints = {}

---@param a1 string
function Marrowby.BonePoints:InitSkeletonData(a1) end

---@param a1 string
---@param a2 string
function Marrowby.BonePoints:InitSkeletonDataWithSkin(a1, a2) end

---@param a1 string[]
---@param a2 string[]
function Marrowby.BonePoints:CreateBones(a1, a2) end

---@param a1 string
---@return engine.SceneObject|nil
function Marrowby.BonePoints:Get(a1) end

function Marrowby.BonePoints:HideAllBones() end

---@class Marrowby.BranchSelection : engine.Component
---@field btns (engine.Button|nil)[]
---@field texts (engine.Text|nil)[]
---@field countdownTxt engine.Text|nil
---@field countdownRoot engine.SceneObject|nil
---@field waitTime number
---@field waitTimeMark number
---@field oneSecondMark number
---@field endResultIndex integer
Marrowby.BranchSelection = {}

---@param a1 integer
---@param a2 string
---@param a3 fun()
function Marrowby.BranchSelection:SetMsg(a1, a2, a3) end

---@param a1 boolean
---@param a2 number
---@param a3 integer
function Marrowby.BranchSelection:SetCountdown(a1, a2, a3) end

---@param a1 integer
function Marrowby.BranchSelection:Hide(a1) end

function Marrowby.BranchSelection:Clear() end

---@class Marrowby.Buff : engine.Component
---@field Children table<integer, Marrowby.Effectx|nil> (read-only)
Marrowby.Buff = {}

---@param a1 engine.Vector3
function Marrowby.Buff:SetLocation(a1) end

---@param a1 engine.SceneObject|nil
function Marrowby.Buff:SetParent(a1) end

---@param a1 integer
---@param a2 engine.SceneObject|nil
function Marrowby.Buff:SetChildren(a1, a2) end

---@param a1 integer
---@param a2 number
function Marrowby.Buff:Active(a1, a2) end

---@param a1 number
function Marrowby.Buff:Delete(a1) end

function Marrowby.Buff:Hide() end

---@class Marrowby.BuilderHelper : engine.Component
---@field Instance Marrowby.BuilderHelper|nil (read-only)
---@field logoSprite engine.Sprite|nil
---@field supportLoginBGSprite boolean
---@field loginBGSprite engine.Sprite|nil
---@field Index integer
---@field appID integer
---@field openDebug boolean
---@field openLog boolean
---@field SkipBattle boolean
---@field skipPrelude boolean
---@field skipGuider boolean
---@field InvalidSDK boolean
---@field version string
---@field isLoginSDKShare boolean
---@field sharePlatforms string
---@field EditorLoadBundle boolean
---@field ABHeadInfo string
---@field OnInited fun()
Marrowby.BuilderHelper = {}

---@param a1 fun()|nil
function Marrowby.BuilderHelper:GetLogo(a1) end

---@param a1 fun()|nil
function Marrowby.BuilderHelper:GetLoginBG(a1) end

---@class Marrowby.ButtonClickHoldEx : engine.Button
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field onHold fun()
Marrowby.ButtonClickHoldEx = {}

---@class Marrowby.ButtonEnhanceItem : engine.CarouselItem
---@field uButton engine.Button|nil
Marrowby.ButtonEnhanceItem = {}

---@class Marrowby.ButtonEx : engine.Button
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field repeatTime number
---@field startRepeatWaitTime number
---@field startRepeatWaitMark number
---@field repeatMark number
Marrowby.ButtonEx = {}

function Marrowby.ButtonEx:StopAutoClick() end

---@class Marrowby.ButtonEx2 : engine.Button
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
Marrowby.ButtonEx2 = {}

---@class Marrowby.ButtonHoldEx : engine.Button
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field holdTime number
---@field holdMax number
---@field onHold engine.UIEvent|nil
---@field onHoldCancel engine.UIEvent|nil
---@field canTriggerHold boolean
---@field triggeredHold boolean
---@field CurrentEvn engine.UIEvent|nil
Marrowby.ButtonHoldEx = {}

function Marrowby.ButtonHoldEx:HoldCancel() end

---@class Marrowby.ButtonSlideEx : engine.Button
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field onHover engine.UIEvent|nil
Marrowby.ButtonSlideEx = {}

---@class Marrowby.ButtonSoundEmitter : engine.Component
---@field sfxName string
Marrowby.ButtonSoundEmitter = {}

function Marrowby.ButtonSoundEmitter:Play() end

---@param a1 boolean
function Marrowby.ButtonSoundEmitter:PlayToggle(a1) end

---@class Marrowby.COROUTINE : engine.Component
---@field Instance Marrowby.COROUTINE|nil (read-only)
---@field Ins Marrowby.COROUTINE|nil (read-only)
Marrowby.COROUTINE = {}

---@return Marrowby.COROUTINE|nil
function Marrowby.COROUTINE.GetInstance() end

---@param a1 any
function Marrowby.COROUTINE.Active(a1) end

---@class Marrowby.CSTool
Marrowby.CSTool = {}

---@param a1 string
---@param a2 string
function Marrowby.CSTool.SaveChat(a1, a2) end

---@param a1 string
---@return string
function Marrowby.CSTool.GetChat(a1) end

---@param a1 string
---@return boolean
function Marrowby.CSTool.IsEmoji(a1) end

---@param a1 string
---@return string
function Marrowby.CSTool.ReplaceSpace(a1) end

---@param a1 string
---@param a2 integer
---@return string
function Marrowby.CSTool.GetValidChatContent(a1, a2) end

---@param a1 string
---@param a2 integer
---@return string
function Marrowby.CSTool.ChatAutoBr(a1, a2) end

---@return integer
function Marrowby.CSTool.GetNanoTime() end

---@param a1 string
---@param a2 string
---@return boolean
function Marrowby.CSTool.SubStringIsContainsInStr(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 string
---@return string
function Marrowby.CSTool.ReplaceStr(a1, a2, a3) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
---@param a3 string
---@param a4 boolean
---@param a5 fun()
function Marrowby.CSTool.PlaySkeletonGraphic(a1, a2, a3, a4, a5) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
---@param a3 string
---@param a4 boolean
---@param a5 number
function Marrowby.CSTool.AddPlaySkeletonGraphic(a1, a2, a3, a4, a5) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
function Marrowby.CSTool.ClearSkeletonGraphicTrack(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
function Marrowby.CSTool.SetSkeletionGraphicColor(a1, a2, a3, a4, a5) end

---@param a1 engine.SceneObject|nil
---@param a2 engine.Material|nil
function Marrowby.CSTool.SetSkeletionGraphicMaterial(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 boolean
function Marrowby.CSTool.SetSkeletionGraphicFreeze(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 number
function Marrowby.CSTool.UpdateGraphic(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
---@param a3 string
---@param a4 boolean
---@param a5 fun()
function Marrowby.CSTool.PlaySkeletonAnimation(a1, a2, a3, a4, a5) end

---@param a1 engine.SceneObject|nil
---@param a2 number
function Marrowby.CSTool.UpdateAnimation(a1, a2) end

---@param a1 engine.SceneObject|nil
---@return engine.Material|nil
function Marrowby.CSTool.OverrideSkeletonAnimationMaterial(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 string
---@return boolean
function Marrowby.CSTool.LoadDataFromGraphicToAnimation(a1, a2) end

---@param a1 engine.SceneObject|nil
function Marrowby.CSTool.InitStoryRole(a1) end

---@param a1 engine.SceneObject|nil
function Marrowby.CSTool.DestoryObj(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 string
---@param a3 boolean|nil
---@return (engine.Component|nil)[]
function Marrowby.CSTool.GetComponentsInChildren(a1, a2, a3) end

---@param a1 engine.Canvas|nil
---@param a2 engine.Vector3
---@return engine.Vector3
function Marrowby.CSTool.GetUIPosByScreenPos(a1, a2) end

---@param a1 engine.Canvas|nil
---@param a2 number
---@param a3 number
---@return number
---@return number
function Marrowby.CSTool.GetUIPosXYByScreenPos(a1, a2, a3) end

---@param a1 engine.Camera|nil
---@param a2 engine.Vector3
---@param a3 engine.Canvas|nil
---@return engine.Vector2
function Marrowby.CSTool.WorldPosToUIPos(a1, a2, a3) end

---@param a1 engine.Camera|nil
---@param a2 engine.SceneObject|nil
---@param a3 engine.Canvas|nil
---@return number
---@return number
function Marrowby.CSTool.TransWorldPosToUIPos(a1, a2, a3) end

---@param a1 engine.Camera|nil
---@param a2 engine.Vector3
---@param a3 engine.Canvas|nil
---@return engine.Vector3
function Marrowby.CSTool.UIPosToWorldPos(a1, a2, a3) end

---@param a1 engine.Camera|nil
---@param a2 number
---@param a3 number
---@return number
---@return number
function Marrowby.CSTool.ScreenToWorldPoint(a1, a2, a3) end

---@param a1 engine.SceneObject|nil
function Marrowby.CSTool.ResizeContent(a1) end

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@return number
---@return number
function Marrowby.CSTool.CalcAngelAndDistance(a1, a2, a3, a4) end

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@return number
function Marrowby.CSTool.DistanceFromPointToPoint(a1, a2, a3, a4) end

---@param a1 engine.Camera|nil
---@return string
function Marrowby.CSTool.GetRaycastName(a1) end

---@return integer
function Marrowby.CSTool.CheckNetworkStatus() end

---@param a1 string
---@return boolean
function Marrowby.CSTool.OpenUrl(a1) end

---@return boolean
function Marrowby.CSTool.IsEditor() end

---@return boolean
function Marrowby.CSTool.IsWindows() end

---@return boolean
function Marrowby.CSTool.IsAndroid() end

---@return boolean
function Marrowby.CSTool.IsIphone() end

---@param a1 any|nil
---@return boolean
function Marrowby.CSTool.CsObjIsNull(a1) end

---@param a1 string
---@param a2 string[]
---@return string
function Marrowby.CSTool.StringFormat(a1, a2) end

---@param a1 number
---@param a2 number
---@param a3 number
---@return integer
function Marrowby.CSTool.MoveTo(a1, a2, a3) end

---@param a1 string
---@param a2 string
---@return boolean
function Marrowby.CSTool.SaveTextToFile(a1, a2) end

---@class Marrowby.CameraRigFinder
---@field FindBrain engine.Component|nil
Marrowby.CameraRigFinder = {}

---@class Marrowby.CameraScaler : engine.Component
---@field scaleMode integer
---@field factor number
---@field width number
---@field height number
---@field mainCamera engine.Camera|nil
---@field screenw number
---@field screenh number
---@field wRatio number
---@field wSpace number
---@field hRatio number
---@field hSpace number
---@field finalRatio number
---@field size number
Marrowby.CameraScaler = {}

function Marrowby.CameraScaler:Fit() end

---@enum Marrowby.CameraScaler.Mode
Marrowby.CameraScaler.Mode = {
    baseOnWidth = 0,
    baseOnHeight = 1,
    Auto = 2,
}

---@class Marrowby.CameraShaker : engine.Component
---@field mainCamera engine.Camera|nil
---@field execute boolean
---@field duration number
---@field scaler number
---@field delay number
---@field space number
---@field spaceMax number
---@field offset number
---@field xCurve engine.AnimationCurve
---@field yCurve engine.AnimationCurve
Marrowby.CameraShaker = {}

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 string
---@param a6 string
---@return boolean
function Marrowby.CameraShaker:Play(a1, a2, a3, a4, a5, a6) end

function Marrowby.CameraShaker:Show() end

function Marrowby.CameraShaker:Hide() end

---@class Marrowby.Common
Marrowby.Common = {}

---@param a1 string
---@return engine.AnimationCurve
function Marrowby.Common.Json2Curve(a1) end

---@param a1 any
---@return engine.AnimationCurve
function Marrowby.Common.JsonData2Curve(a1) end

---@param a1 engine.AnimationCurve
---@return any
function Marrowby.Common.Curve2JsonData(a1) end

---@param a1 engine.AnimationCurve
---@return string
function Marrowby.Common.Curve2JsonString(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 engine.SceneObject|nil
---@param a3 string|nil
---@return engine.Object|nil
function Marrowby.Common.Copy(a1, a2, a3) end

---@class Marrowby.CompareValue
---@field equal integer (read-only)
---@field greater integer (read-only)
---@field less integer (read-only)
Marrowby.CompareValue = {}

---@class Marrowby.ControlBase : engine.Component
---@field id integer
Marrowby.ControlBase = {}

---@param a1 engine.PointerEventData|nil
function Marrowby.ControlBase:OnClick(a1) end

---@class Marrowby.Coroutine_Runner : engine.Component
Marrowby.Coroutine_Runner = {}

---@class Marrowby.Crc32Helper
Marrowby.Crc32Helper = {}

---@param a1 string
---@return integer
function Marrowby.Crc32Helper.GetCRC32(a1) end

---@param a1 string
---@return integer
---@overload fun(a1: string, a2: integer, a3: integer): integer
function Marrowby.Crc32Helper.FileCRC32(a1) end

---@class Marrowby.DEFINE
---@field ASSETBUNDLEMANIFEST string (read-only)
---@field SRCJSON string (read-only)
---@field VERSION string (read-only)
---@field DOWNLOADJSON string (read-only)
---@field REVISION string (read-only)
---@field EXTREVISION string (read-only)
---@field PATCH string (read-only)
---@field EMPTY string (read-only)
---@field CODE string (read-only)
---@field RESOURCES string (read-only)
---@field ASSETSEMMYLUASRC string (read-only)
---@field ASSETSABRESOURCES string (read-only)
---@field EXTRAFINISHMARK string (read-only)
---@field EXNAMELUA string (read-only)
---@field ABCAST string (read-only)
---@field splitExts string[] (read-only)
Marrowby.DEFINE = {}

---@class Marrowby.DebugLog
Marrowby.DebugLog = {}

---@param a1 any
function Marrowby.DebugLog.Info(a1) end

---@param a1 any
function Marrowby.DebugLog.Warn(a1) end

---@param a1 any
function Marrowby.DebugLog.Error(a1) end

---@param a1 string
---@param a2 string
function Marrowby.DebugLog.LogColor(a1, a2) end

---@class Marrowby.DirectorDriver : engine.Component
---@field Director engine.TimelineDirector|nil
Marrowby.DirectorDriver = {}

---@class Marrowby.DirectorDriver2 : engine.Component
---@field Director engine.TimelineDirector|nil
---@field Ticker number
---@field evaluate boolean
---@field time number
---@field playableAsset engine.TimelineAsset|nil
Marrowby.DirectorDriver2 = {}

---@param a1 number
function Marrowby.DirectorDriver2:AddNormalize(a1) end

function Marrowby.DirectorDriver2:Play() end

function Marrowby.DirectorDriver2:Resume() end

function Marrowby.DirectorDriver2:Pause() end

---@class Marrowby.DisSortArea : engine.Component
---@field horizon engine.SceneObject|nil
---@field scaler number
Marrowby.DisSortArea = {}

---@param a1 engine.SceneObject|nil
function Marrowby.DisSortArea:Set(a1) end

---@class Marrowby.DragBG : engine.Component
---@field horizontalDragable boolean
---@field verticalDragable boolean
---@field reverse boolean
---@field AllowDrag boolean
---@field minX number
---@field maxX number
---@field minY number
---@field maxY number
---@field originWidth number
---@field originHeight number
---@field scaleX number
---@field scaleY number
---@field scaleZ number
---@field offset engine.Vector3
---@field originPos engine.Vector3
---@field targetPos engine.Vector3
---@field graphic engine.Graphic|nil (read-only)
---@field rt engine.RectTransform|nil (read-only)
---@field rtParent engine.RectTransform|nil (read-only)
---@field onDragEnd fun()
Marrowby.DragBG = {}

function Marrowby.DragBG:UpdateRange() end

function Marrowby.DragBG:DragRangeLimit() end

---@param a1 engine.Vector3
function Marrowby.DragBG:SetPosition(a1) end

---@param a1 engine.Vector3
---@param a2 number
function Marrowby.DragBG:MoveToPosition(a1, a2) end

---@param a1 engine.Vector3
---@param a2 number
---@param a3 number
function Marrowby.DragBG:MoveToPositionAndScale(a1, a2, a3) end

---@param a1 engine.Vector3
---@param a2 number
function Marrowby.DragBG:LocatedPos(a1, a2) end

---@class Marrowby.DragItem : engine.Component
---@field _offset engine.Vector3
---@field overlayParent engine.RectTransform|nil
---@field dropItemContainer Marrowby.DropItemContainer|nil
---@field checkPoint engine.RectTransform|nil
---@field canDrag boolean
---@field index integer
---@field filter integer[] (read-only)
---@field OnDragBeginDrag fun(a1: integer, a2: integer)
---@field OnDragEnd fun(a1: integer, a2: integer)
---@field slot engine.RectTransform|nil (read-only)
Marrowby.DragItem = {}

---@param a1 integer[]
function Marrowby.DragItem:AddFilter(a1) end

function Marrowby.DragItem:MoveBack() end

function Marrowby.DragItem:BackImmediately() end

---@param a1 engine.RectTransform|nil
function Marrowby.DragItem:SettleIn(a1) end

---@class Marrowby.DropItem : engine.Component
---@field index integer
---@field rt engine.RectTransform|nil
Marrowby.DropItem = {}

---@param a1 engine.Vector3
---@return boolean
function Marrowby.DropItem:DropInArea(a1) end

---@class Marrowby.DropItemContainer : engine.Component
---@field items (Marrowby.DropItem|nil)[]
Marrowby.DropItemContainer = {}

---@class Marrowby.DropManager : engine.Component
---@field duration number
---@field highest number
---@field floorOffsetY number
---@field minRangeX number
---@field maxRangeX number
---@field flyDuration number
---@field flyDelay number
---@field downCurve engine.AnimationCurve
---@field template engine.SceneObject|nil
Marrowby.DropManager = {}

---@class Marrowby.EFFAnimEndCtrl : engine.Component
---@field time number
---@field timer number
---@field start_listen boolean
---@field EndAction fun()
Marrowby.EFFAnimEndCtrl = {}

---@class Marrowby.EffectDriver : engine.Component
---@field checkTimeSpacing number
---@field Instance Marrowby.EffectDriver|nil (read-only)
---@field CheckTimeSapcing number
Marrowby.EffectDriver = {}

---@param a1 string
---@param a2 Marrowby.Emiter|nil
function Marrowby.EffectDriver:CacheEffect(a1, a2) end

---@param a1 string
---@param a2 engine.SceneObject|nil
---@param a3 engine.Vector3
---@return Marrowby.EffectUnit|nil
function Marrowby.EffectDriver:ShowEffect(a1, a2, a3) end

---@param a1 string
---@return boolean
function Marrowby.EffectDriver:IsInCache(a1) end

---@class Marrowby.EffectUnit
---@field EffectName string (read-only)
---@field EmiterMB Marrowby.Emiter|nil (read-only)
---@field UseStatus integer (read-only)
---@field LifeTime number (read-only)
---@field TrackTime number (read-only)
---@field DynamicUseCnt integer (read-only)
Marrowby.EffectUnit = {}

---@param a1 engine.SceneObject|nil
---@param a2 engine.Vector3
function Marrowby.EffectUnit:Show(a1, a2) end

---@param a1 number
---@param a2 number
---@param a3 number
function Marrowby.EffectUnit:SetLocation(a1, a2, a3) end

function Marrowby.EffectUnit:TriggerDestroing() end

function Marrowby.EffectUnit:ResetDynamicUseCnt() end

---@class Marrowby.EffectUseStatus
---@field WaitUse integer (read-only)
---@field Using integer (read-only)
---@field Destroing integer (read-only)
Marrowby.EffectUseStatus = {}

---@class Marrowby.Effectx : engine.Component
---@field duration number
Marrowby.Effectx = {}

---@param a1 number
function Marrowby.Effectx:Active(a1) end

---@class Marrowby.Emiter : engine.Component
---@field duration number
---@field trackTime number
---@field Root engine.SceneObject|nil
---@field bullet engine.SceneObject|nil
---@field Target engine.Vector3
---@field trackCurve engine.AnimationCurve
---@field origin engine.Vector3
---@field destination engine.Vector3
---@field forward engine.Vector3
---@field direction engine.Vector3
---@field distance number
---@field sum number
---@field ticker number
---@field stay_idle boolean
---@field onReachCallBack fun(a1: engine.Vector3)
---@field onLifeTimeOver fun()
Marrowby.Emiter = {}

function Marrowby.Emiter:Show() end

function Marrowby.Emiter:Hide() end

---@param a1 number
---@param a2 number
function Marrowby.Emiter:SetTime(a1, a2) end

---@param a1 engine.SceneObject|nil
function Marrowby.Emiter:SetParent(a1) end

---@param a1 engine.SceneObject|nil
function Marrowby.Emiter:SetParent2(a1) end

---@param a1 engine.Vector3
function Marrowby.Emiter:SetLocation(a1) end

---@param a1 string
function Marrowby.Emiter:SetCurve(a1) end

---@param a1 engine.SceneObject|nil
function Marrowby.Emiter:SetBullet(a1) end

---@param a1 engine.Vector3
function Marrowby.Emiter:Rotate(a1) end

function Marrowby.Emiter:SyncPosition() end

function Marrowby.Emiter:SyncRotation() end

function Marrowby.Emiter:SyncScale() end

---@param a1 engine.Vector3
function Marrowby.Emiter:SetDirection(a1) end

---@param a1 engine.Vector3
function Marrowby.Emiter:SetForward(a1) end

---@param a1 engine.Vector3
function Marrowby.Emiter:SetFront(a1) end

---@param a1 engine.Vector3
function Marrowby.Emiter:SetAngle(a1) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@param a3 number
function Marrowby.Emiter:Launch(a1, a2, a3) end

---@class Marrowby.EmojiFont : engine.Text
---@field text string
---@field m_spriteGraphic Marrowby.SpriteGraphic|nil
---@field font engine.Font|nil
---@field fontSize integer
---@field fontStyle integer
---@field lineSpacing number
---@field alignment integer
---@field horizontalOverflow integer
---@field verticalOverflow integer
---@field resizeTextForBestFit boolean
---@field resizeTextMinSize integer
---@field resizeTextMaxSize integer
---@field richText boolean
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field rawText string (read-only)
---@field spriteInfo (Marrowby.SpriteTagInfo|nil)[] (read-only)
---@field preferredWidth number (read-only)
---@field preferredHeight number (read-only)
Marrowby.EmojiFont = {}

---@param a1 Marrowby.EmojiFont|nil
---@param a2 integer
---@param a3 (Marrowby.SpriteTagInfo|nil)[]|nil
---@param a4 boolean
function Marrowby.EmojiFont:UpdateTextInfo(a1, a2, a3, a4) end

---@param a1 integer
function Marrowby.EmojiFont:SetSize(a1) end

---@class Marrowby.EnginePollHelper : engine.Component
Marrowby.EnginePollHelper = {}

---@return Marrowby.EnginePollHelper|nil
function Marrowby.EnginePollHelper.CreateEnginePollHelper() end

---@param a1 Marrowby.EnginePollHelper|nil
---@return boolean
function Marrowby.EnginePollHelper.DestroyEnginePollHelper(a1) end

---@class Marrowby.EnterExitEvent : engine.Component
---@field onEnter fun()
---@field onExit fun()
Marrowby.EnterExitEvent = {}

---@class Marrowby.EventTriggerListener : engine.Component
---@field onClick fun(a1: engine.SceneObject|nil)
---@field onDown fun(a1: engine.SceneObject|nil)
---@field onEnter fun(a1: engine.SceneObject|nil)
---@field onExit fun(a1: engine.SceneObject|nil)
---@field onUp fun(a1: engine.SceneObject|nil)
---@field onSelect fun(a1: engine.SceneObject|nil)
---@field onUpdateSelect fun(a1: engine.SceneObject|nil)
---@field onBeginDrag fun(a1: engine.SceneObject|nil)
---@field onEndDrag fun(a1: engine.SceneObject|nil)
Marrowby.EventTriggerListener = {}

---@param a1 engine.SceneObject|nil
---@return Marrowby.EventTriggerListener|nil
function Marrowby.EventTriggerListener.Get(a1) end

---@class Marrowby.ExtentionTransform
---@field tempV3 engine.Vector3
---@field tempV2 engine.Vector2
Marrowby.ExtentionTransform = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number)
function Marrowby.ExtentionTransform.SetPosition(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@return number
---@return number
---@return number
---@overload fun(a1: engine.Component|nil): number, number, number
function Marrowby.ExtentionTransform.GetPosition(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number)
function Marrowby.ExtentionTransform.SetLocalPosition(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@return number
---@return number
---@return number
---@overload fun(a1: engine.Component|nil): number, number, number
function Marrowby.ExtentionTransform.GetLocalPosition(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number)
function Marrowby.ExtentionTransform.SetLocalScale(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@return number
---@return number
---@return number
---@overload fun(a1: engine.Component|nil): number, number, number
function Marrowby.ExtentionTransform.GetLocalScale(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number)
function Marrowby.ExtentionTransform.SetLocalEulerAngles(a1, a2, a3, a4) end

---@param a1 engine.Component|nil
---@param a2 number
---@param a3 number
---@overload fun(a1: engine.SceneObject|nil, a2: number, a3: number)
function Marrowby.ExtentionTransform.SetAnchorPosition(a1, a2, a3) end

---@param a1 engine.Component|nil
---@return number
---@return number
---@overload fun(a1: engine.SceneObject|nil): number, number
function Marrowby.ExtentionTransform.GetAnchorPosition(a1) end

---@param a1 engine.Component|nil
---@param a2 number
---@param a3 number
---@overload fun(a1: engine.SceneObject|nil, a2: number, a3: number)
function Marrowby.ExtentionTransform.SetSize(a1, a2, a3) end

---@param a1 engine.Component|nil
---@return number
---@return number
---@overload fun(a1: engine.SceneObject|nil): number, number
function Marrowby.ExtentionTransform.GetSize(a1) end

---@param a1 engine.Component|nil
---@param a2 integer
---@param a3 number
---@overload fun(a1: engine.SceneObject|nil, a2: integer, a3: number)
function Marrowby.ExtentionTransform.SetSizeByAxis(a1, a2, a3) end

---@param a1 engine.Component|nil
---@param a2 number
---@param a3 number
---@overload fun(a1: engine.SceneObject|nil, a2: number, a3: number)
function Marrowby.ExtentionTransform.SetPivot(a1, a2, a3) end

---@param a1 engine.Component|nil
---@return boolean
---@overload fun(a1: engine.SceneObject|nil): boolean
function Marrowby.ExtentionTransform.InCenter(a1) end

---@param a1 engine.Component|nil
---@param a2 engine.Component|nil
---@overload fun(a1: engine.SceneObject|nil, a2: engine.SceneObject|nil)
function Marrowby.ExtentionTransform.SetParent(a1, a2) end

---@param a1 engine.Component|nil
---@param a2 boolean
function Marrowby.ExtentionTransform.SetActive(a1, a2) end

---@param a1 engine.SceneObject|nil
---@return boolean
---@overload fun(a1: engine.Component|nil): boolean
function Marrowby.ExtentionTransform.IsActive(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 string
---@param a3 string|nil
---@return engine.Component|nil
---@overload fun(a1: engine.Component|nil, a2: string, a3: string|nil): engine.Component|nil
function Marrowby.ExtentionTransform.GetComponent(a1, a2, a3) end

---@param a1 engine.SceneObject|nil
---@param a2 string
---@param a3 boolean
---@param a4 string
---@return (engine.Component|nil)[]|nil
function Marrowby.ExtentionTransform.GetComponentsInChildrenWithTag(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
function Marrowby.ExtentionTransform.SetLayer(a1, a2) end

---@param a1 engine.SceneObject|nil
function Marrowby.ExtentionTransform.SetAsParentLayer(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
function Marrowby.ExtentionTransform.AddSortOrder(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 number
function Marrowby.ExtentionTransform.DestoryAfter(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 fun()
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number, a5: number, a6: fun())
function Marrowby.ExtentionTransform.SetTweenScale(a1, a2, a3, a4, a5, a6) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 fun()
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number, a5: number)
function Marrowby.ExtentionTransform.SetTweenPos(a1, a2, a3, a4, a5, a6) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 fun()
---@return engine.Tweener|nil
function Marrowby.ExtentionTransform.SetTweenPosX(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 fun()
---@return engine.Tweener|nil
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number, a5: number, a6: fun())
function Marrowby.ExtentionTransform.SetTweenRotation(a1, a2, a3, a4, a5, a6) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 fun()
---@overload fun(a1: engine.Component|nil, a2: number, a3: number, a4: number, a5: number)
function Marrowby.ExtentionTransform.SetTweenWorldPos(a1, a2, a3, a4, a5, a6) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 fun()
function Marrowby.ExtentionTransform.SetTweenFade(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
function Marrowby.ExtentionTransform.PauseTweenAnimation(a1) end

---@param a1 engine.Image|nil
---@param a2 string
function Marrowby.ExtentionTransform.SetImageColor(a1, a2) end

---@param a1 engine.Image|nil
function Marrowby.ExtentionTransform.Release(a1) end

---@class Marrowby.FillBar : engine.Component
---@field fillValue number
---@field duration number
---@field Max number
---@field Current number
---@field direction integer
---@field v number
---@field IMG engine.RawImage|nil (read-only)
---@field mat engine.Material|nil (read-only)
Marrowby.FillBar = {}

---@param a1 number
function Marrowby.FillBar:Fill(a1) end

---@param a1 number
---@param a2 number
function Marrowby.FillBar:Set(a1, a2) end

---@param a1 number
function Marrowby.FillBar:Shine(a1) end

---@class Marrowby.FillExRawImage : engine.RawImage
---@field texture engine.Texture2D|nil
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field uvRect engine.Rect
---@field direction integer
---@field Mat engine.Material|nil
Marrowby.FillExRawImage = {}

---@param a1 string
function Marrowby.FillExRawImage:SetMaterial(a1) end

---@param a1 string
---@param a2 number
function Marrowby.FillExRawImage:SetFloat(a1, a2) end

---@param a1 number
function Marrowby.FillExRawImage:Fill(a1) end

---@class Marrowby.FontUtil
Marrowby.FontUtil = {}

---@param a1 engine.SceneObject|nil
---@param a2 engine.Vector3
---@return engine.Vector3
function Marrowby.FontUtil.TransformPoint2World(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 engine.Vector3
---@return engine.Vector3
function Marrowby.FontUtil.TransformWorld2Point(a1, a2) end

---@class Marrowby.Formation : engine.Component
---@field boards (Marrowby.Board|nil)[]
---@field Debug boolean
Marrowby.Formation = {}

---@param a1 integer
---@param a2 integer
---@param a3 integer
---@return Marrowby.Anchor|nil
---@overload fun(a1: integer, a2: integer): Marrowby.Anchor|nil
function Marrowby.Formation:Search(a1, a2, a3) end

---@param a1 integer
---@return Marrowby.Anchor|nil
function Marrowby.Formation:Center(a1) end

---@param a1 integer
---@param a2 integer
---@return engine.Vector3
function Marrowby.Formation:RowCenter(a1, a2) end

---@param a1 integer
---@param a2 integer
---@return engine.Vector3
function Marrowby.Formation:ColumnCenter(a1, a2) end

---@param a1 integer
---@param a2 integer
---@return engine.Vector3
function Marrowby.Formation:RowCenterPos(a1, a2) end

---@param a1 integer
---@param a2 integer
---@return engine.Vector3
function Marrowby.Formation:ColumnCenterPos(a1, a2) end

function Marrowby.Formation:Mirror() end

---@class Marrowby.GUIDE : engine.Component
---@field roots (Marrowby.GUIDE|nil)[] (read-only)
---@field rootTmp engine.SceneObject|nil
Marrowby.GUIDE = {}

function Marrowby.GUIDE.Log() end

---@param a1 string
---@return engine.SceneObject|nil
function Marrowby.GUIDE.GetTrans(a1) end

---@param a1 string
---@param a2 string
---@param a3 integer
---@return engine.SceneObject|nil
function Marrowby.GUIDE.Search(a1, a2, a3) end

---@param a1 engine.SceneObject|nil
---@return engine.Button|nil
function Marrowby.GUIDE.CopyButton(a1) end

---@class Marrowby.GameUtility
Marrowby.GameUtility = {}

---@param a1 Version
---@param a2 Version
---@return integer
function Marrowby.GameUtility.Compare(a1, a2) end

---@param a1 Version
---@param a2 Version
---@return integer
function Marrowby.GameUtility.VersionCompare(a1, a2) end

---@param a1 integer
---@return string
function Marrowby.GameUtility.B2Unit(a1) end

---@param a1 Marrowby.SRCMain
---@param a2 Marrowby.SRCMain
---@return Marrowby.SRCMain|nil
function Marrowby.GameUtility.MakeDifference(a1, a2) end

---@param a1 Marrowby.SRCMain
---@param a2 boolean
---@return Marrowby.SRCRevision|nil
function Marrowby.GameUtility.MakeRevision(a1, a2) end

---@param a1 Marrowby.SRCMain
---@param a2 Marrowby.SRCRevision|nil
---@param a3 Marrowby.SRCMain
---@param a4 boolean
function Marrowby.GameUtility.CombineRevision(a1, a2, a3, a4) end

---@param a1 Marrowby.SRCRevision
---@return integer
function Marrowby.GameUtility.MakeSize(a1) end

---@param a1 Marrowby.SRCRevision
---@return integer
function Marrowby.GameUtility.MakeAllSize(a1) end

---@param a1 Marrowby.SRCMain
---@return Marrowby.SRCMain|nil
function Marrowby.GameUtility.CopySRCMain(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 integer
---@return engine.Canvas|nil
function Marrowby.GameUtility.AddCanvas(a1, a2) end

---@param a1 engine.SceneObject|nil
function Marrowby.GameUtility.CleanCanvas(a1) end

---@param a1 engine.SceneObject|nil
function Marrowby.GameUtility.ForceUpdateOutlineEx(a1) end

---@class Marrowby.GestureHelper : engine.Component
---@field text engine.Text|nil
---@field twistAction fun(a1: number)
---@field pinchAction fun(a1: number)
Marrowby.GestureHelper = {}

---@class Marrowby.GuideClickAgent : engine.Component
---@field hand Marrowby.IMGMove2|nil
Marrowby.GuideClickAgent = {}

---@param a1 number
---@param a2 number
---@param a3 number
function Marrowby.GuideClickAgent:Set(a1, a2, a3) end

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
function Marrowby.GuideClickAgent:Fade(a1, a2, a3, a4) end

---@param a1 number
---@param a2 number
---@param a3 number
function Marrowby.GuideClickAgent:Scale(a1, a2, a3) end

---@param a1 engine.Button|nil
function Marrowby.GuideClickAgent:AddButton(a1) end

---@param a1 boolean
function Marrowby.GuideClickAgent:ShowHand(a1) end

---@class Marrowby.GuideDragAgent : engine.Component
---@field hand Marrowby.IMGMove2|nil
Marrowby.GuideDragAgent = {}

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 number
---@param a7 number
function Marrowby.GuideDragAgent:Locate(a1, a2, a3, a4, a5, a6, a7) end

---@param a1 boolean
function Marrowby.GuideDragAgent:ShowHand(a1) end

---@class Marrowby.GuiderBlowAgent : Marrowby.GuideClickAgent
---@field hand Marrowby.IMGMove2|nil
Marrowby.GuiderBlowAgent = {}

---@class Marrowby.GyroCamera : engine.Component
---@field aix engine.SceneObject|nil
---@field defaultPosition engine.Vector3
---@field delta engine.Vector3
---@field Action boolean
---@field speed number
---@field offsetMax number
Marrowby.GyroCamera = {}

---@param a1 boolean
function Marrowby.GyroCamera:Switch(a1) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
function Marrowby.GyroCamera:SetDefaultAix(a1, a2) end

---@param a1 number
function Marrowby.GyroCamera:SetOffsetMax(a1) end

---@param a1 engine.SceneObject|nil
function Marrowby.GyroCamera:SetDefaultSurface(a1) end

---@param a1 number
function Marrowby.GyroCamera:SetYawMax(a1) end

---@param a1 number
---@param a2 number
---@return number
function Marrowby.GyroCamera:FloatCut(a1, a2) end

---@class Marrowby.GyroScope : engine.Component
---@field layers Marrowby.GyroScope.GyroScopeLayer[]
---@field tempR engine.Vector2
Marrowby.GyroScope = {}

---@class Marrowby.HudDriver : engine.Component
---@field hudUnitTemplate Marrowby.HudUnit|nil
---@field arrBattleFonts (engine.Font|nil)[]
---@field hudSpacing number
---@field mHUDUnitUseLimit integer
---@field Instance Marrowby.HudDriver|nil (read-only)
---@field HudUnitTemplate Marrowby.HudUnit|nil
---@field FreeCount integer (read-only)
---@field UsingCount integer (read-only)
Marrowby.HudDriver = {}

---@param a1 string[]
---@param a2 string[]
---@param a3 string[]
---@param a4 engine.SceneObject|nil
---@param a5 integer
function Marrowby.HudDriver:Init(a1, a2, a3, a4, a5) end

---@param a1 integer
---@param a2 string
---@param a3 engine.SceneObject|nil
---@param a4 integer
---@param a5 integer
---@param a6 number
---@param a7 number
---@return engine.SceneObject|nil
function Marrowby.HudDriver:Jump(a1, a2, a3, a4, a5, a6, a7) end

---@param a1 string
---@return engine.Font|nil
function Marrowby.HudDriver:GetFont(a1) end

function Marrowby.HudDriver:ReverseAllWorker() end

function Marrowby.HudDriver:ReduceTotalUnitsUseLimit() end

---@class Marrowby.HudUnit : engine.Component
---@field strJumpSlotPath string
---@field base_layer_id integer
---@field anim_controller_component_path string
---@field shown_stay_time number
---@field jump_type_param string
---@field leave_param string
---@field mEmptyAnimName string
---@field ActorPos integer
---@field SkeletonAnchor integer
---@field CurSelectSlotChild engine.SceneObject|nil (read-only)
---@field IsWaitToDeath boolean (read-only)
---@field unique_id integer (read-only)
---@field mHUDUseLimit integer (read-only)
Marrowby.HudUnit = {}

---@param a1 string[]
---@param a2 string[]
---@param a3 string[]
---@param a4 fun()
function Marrowby.HudUnit:InitHudUnit(a1, a2, a3, a4) end

---@param a1 number
---@param a2 number
function Marrowby.HudUnit:SetPos(a1, a2) end

---@param a1 integer
---@param a2 string
function Marrowby.HudUnit:Jump(a1, a2) end

---@return boolean
function Marrowby.HudUnit:IsAnimRunning() end

function Marrowby.HudUnit:Reverse() end

function Marrowby.HudUnit:AddUseLimit() end

function Marrowby.HudUnit:ReduceUseLimit() end

---@param a1 fun()
function Marrowby.HudUnit:SetAnimOverEvent(a1) end

---@class Marrowby.I18nEffect : engine.Component
---@field particles (engine.ParticleSystem|nil)[]
---@field paths string[]
Marrowby.I18nEffect = {}

---@class Marrowby.I18nManager
---@field curLanguage string
---@field pathFormat string
Marrowby.I18nManager = {}

---@param a1 string
---@return string
function Marrowby.I18nManager.GetTexturePath(a1) end

---@param a1 string
---@return engine.Texture2D|nil
function Marrowby.I18nManager.GetTexture(a1) end

---@param a1 string
---@return engine.Sprite|nil
function Marrowby.I18nManager.GetSprite(a1) end

---@class Marrowby.IMGAlpha : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startAlpha number
---@field targetAlpha number
---@field fadeAlpha number
---@field mask engine.Graphic|nil
Marrowby.IMGAlpha = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
function Marrowby.IMGAlpha.Set(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 number
function Marrowby.IMGAlpha.Set2(a1, a2) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 string
function Marrowby.IMGAlpha.Fade(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 string
function Marrowby.IMGAlpha.Fade2(a1, a2, a3, a4) end

---@class Marrowby.IMGAnime : engine.Component
---@field ticker number
---@field graphicAnime engine.Component|nil
---@field states Marrowby.IMGAnime.State[] (read-only)
Marrowby.IMGAnime = {}

---@param a1 engine.SceneObject|nil
---@param a2 string
---@param a3 integer
function Marrowby.IMGAnime.Idle(a1, a2, a3) end

---@param a1 engine.SceneObject|nil
---@param a2 string
---@param a3 integer
---@param a4 number
---@param a5 fun()|nil
function Marrowby.IMGAnime.Play(a1, a2, a3, a4, a5) end

---@class Marrowby.IMGAnime.State
---@field index integer (read-only)
---@field duration number
---@field loop boolean
---@field entry engine.TrackEntry|nil (read-only)
---@field onComplete fun()
Marrowby.IMGAnime.State = {}

---@class Marrowby.IMGColor : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startColor engine.Color
---@field targetColor engine.Color
---@field fadeColor engine.Color
---@field mask engine.Graphic|nil
Marrowby.IMGColor = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
function Marrowby.IMGColor.Set(a1, a2, a3, a4, a5) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
function Marrowby.IMGColor.Set2(a1, a2, a3, a4) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 string
---@overload fun(a1: engine.SceneObject|nil, a2: number, a3: number, a4: number, a5: number, a6: number)
function Marrowby.IMGColor.Fade(a1, a2, a3, a4, a5, a6) end

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 string
function Marrowby.IMGColor.Fade2(a1, a2, a3, a4, a5, a6) end

---@class Marrowby.IMGMask : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field mask engine.Graphic|nil
Marrowby.IMGMask = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 number
---@param a7 string
function Marrowby.IMGMask.Fade(a1, a2, a3, a4, a5, a6, a7) end

---@class Marrowby.IMGMove : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startPos engine.Vector3
---@field targetPos engine.Vector3
---@field fadePos engine.Vector3
Marrowby.IMGMove = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 string
function Marrowby.IMGMove.Fade(a1, a2, a3, a4, a5, a6) end

---@class Marrowby.IMGMove2 : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startPos engine.Vector3
---@field targetPos engine.Vector3
---@field fadePos engine.Vector3
---@field onOver fun()
Marrowby.IMGMove2 = {}

---@param a1 number
---@param a2 number
---@param a3 number
function Marrowby.IMGMove2:Set(a1, a2, a3) end

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@overload fun(a1: number, a2: number, a3: number, a4: number, a5: string)
function Marrowby.IMGMove2:Fade(a1, a2, a3, a4) end

---@class Marrowby.IMGScale : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startScale engine.Vector3
---@field targetScale engine.Vector3
---@field fadeScale engine.Vector3
Marrowby.IMGScale = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 string
function Marrowby.IMGScale.Fade(a1, a2, a3, a4, a5, a6) end

---@class Marrowby.IMGShaker : engine.Component
---@field execute boolean
---@field duration number
---@field scaler number
---@field delay number
---@field space number
---@field spaceMax number
---@field offset number
---@field anchor engine.Vector3
---@field xCurve engine.AnimationCurve
---@field yCurve engine.AnimationCurve
Marrowby.IMGShaker = {}

---@param a1 engine.SceneObject|nil
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 number
---@param a6 string
---@param a7 string
---@return boolean
function Marrowby.IMGShaker.Play(a1, a2, a3, a4, a5, a6, a7) end

---@class Marrowby.ImageChange : engine.Component
---@field image engine.Image|nil
---@field sprites (engine.Sprite|nil)[]
---@field colors engine.Color[]
Marrowby.ImageChange = {}

---@param a1 integer
function Marrowby.ImageChange:ShowImage(a1) end

---@class Marrowby.Initializer : engine.Component
Marrowby.Initializer = {}

---@class Marrowby.Injection
---@overload fun(a1: string, a2: engine.SceneObject|nil): Marrowby.Injection
---@field name string
---@field value engine.SceneObject|nil
Marrowby.Injection = {}

---@class Marrowby.InputLengthLimit : engine.Component
---@field input engine.InputField|nil
---@field CHARACTER_LIMIT integer
---@field m_SplitType integer
Marrowby.InputLengthLimit = {}

function Marrowby.InputLengthLimit:Check() end

---@param a1 integer
---@return string
function Marrowby.InputLengthLimit:GetSplitName(a1) end

---@enum Marrowby.InputLengthLimit.SplitType
Marrowby.InputLengthLimit.SplitType = {
    ASCII = 1,
    GB = 2,
    Unicode = 3,
    UTF8 = 4,
}

---@class Marrowby.KanbanGirl : engine.Component
---@field skeletonGraphic engine.SkeletonGraphic|nil
---@field defaultBones string[]
---@field Bones Marrowby.BoneEntry[]
---@field eventTriggers (Marrowby.EventTriggerListener|nil)[] (read-only)
Marrowby.KanbanGirl = {}

---@param a1 string[]
function Marrowby.KanbanGirl:CreateBones(a1) end

---@class Marrowby.LabelRollAnimation : engine.Component
---@field duration number
---@field interval number
---@field startValue integer
---@field endValue integer
---@field timer number
---@field beginTimer number
---@field state integer
Marrowby.LabelRollAnimation = {}

---@param a1 integer
---@param a2 integer
---@param a3 number
---@param a4 number
---@param a5 number
function Marrowby.LabelRollAnimation:BeginRoll(a1, a2, a3, a4, a5) end

---@class Marrowby.Launcher : engine.Component
---@field waitTime number
---@field launcherImg engine.Image|nil
Marrowby.Launcher = {}

function Marrowby.Launcher:GetLogo() end

---@class Marrowby.ListPool
Marrowby.ListPool = {}

---@return any
function Marrowby.ListPool.Get() end

---@param a1 any
function Marrowby.ListPool.Release(a1) end

---@class Marrowby.LoadingProgress
---@overload fun(): Marrowby.LoadingProgress|nil
---@field Progress number
---@field progress number
---@field lastUpdateTime integer
Marrowby.LoadingProgress = {}

---@class Marrowby.LocalAudioSaver
---@field _savePath string (read-only)
Marrowby.LocalAudioSaver = {}

---@param a1 string
---@return boolean
function Marrowby.LocalAudioSaver:IsExsitAudioFile(a1) end

---@param a1 string
---@return string|nil
function Marrowby.LocalAudioSaver:FileToBytes(a1) end

---@param a1 string
---@param a2 string
---@return boolean
function Marrowby.LocalAudioSaver:ByteToFile(a1, a2) end

function Marrowby.LocalAudioSaver:DeleteOutOdData() end

---@class Marrowby.LoopScrollPrefabSource : engine.LoopScrollCellSource
---@field Template engine.SceneObject|nil
---@field cachedCount integer (read-only)
---@field LoopScrollPool engine.SceneObject|nil (read-only)
Marrowby.LoopScrollPrefabSource = {}

---@return engine.SceneObject|nil
function Marrowby.LoopScrollPrefabSource:GetObject() end

---@param a1 engine.LoopScrollList|nil
---@param a2 engine.SceneObject|nil
function Marrowby.LoopScrollPrefabSource:ReturnObject(a1, a2) end

function Marrowby.LoopScrollPrefabSource:Clear() end

---@class Marrowby.LuaBehaviour : engine.Component
---@field luaScript LuaAsset|nil
---@field luaModule string
---@field injections Marrowby.Injection[]
---@field scriptEnv any (read-only)
---@field GCInterval number (read-only)
Marrowby.LuaBehaviour = {}

---Adds a behaviour running a module of the code bundle to an object, with named objects as injections.
---@param object engine.SceneObject
---@param module string
---@param injections table<string, engine.SceneObject|nil>|nil
---@return Marrowby.LuaBehaviour|nil
function Marrowby.LuaBehaviour.Add(object, module, injections) end

---@class Marrowby.LuaEventRelay : engine.Component
---@field index integer
---@field TriggerEvent engine.UIEventIntInt|nil
Marrowby.LuaEventRelay = {}

---@param a1 integer
function Marrowby.LuaEventRelay:Relay(a1) end

---@class Marrowby.LuaHost
---@field Folder string (read-only)
---@field runner engine.SceneObject|nil (read-only)
Marrowby.LuaHost = {}

---@param a1 string
function Marrowby.LuaHost.Locate(a1) end

function Marrowby.LuaHost.ReloadBundle() end

---@class Marrowby.MainCamera : engine.Component
---@field mainCamera engine.Camera|nil (read-only)
Marrowby.MainCamera = {}

---@class Marrowby.MapConfig
---@overload fun(): Marrowby.MapConfig
---@field UniqueID string
---@field Posx string
---@field PosY string
---@field BaseTileStyle string
---@field TileMainType string
---@field TileMinType string
---@field RewardDrop string
---@field EffectParam string
---@field StoryPath string
---@field TileTowards string
---@field InitState string
---@field OneTime string
---@field ResetState string
Marrowby.MapConfig = {}

---@return string
function Marrowby.MapConfig:ToString() end

---@class Marrowby.MapEditor
---@field dataCount integer (read-only)
---@field blow_headNameArray string[] (read-only)
---@field blow_headTypeArray string[] (read-only)
---@field blow_headAttrArray string[] (read-only)
---@field LoadMapDic table<integer, Marrowby.MapConfig> (read-only)
Marrowby.MapEditor = {}

---@return string
function Marrowby.MapEditor.WorkbookPath() end

---@return boolean
function Marrowby.MapEditor.Save() end

---@return boolean
function Marrowby.MapEditor.Load() end

---@class Marrowby.MaxFPS : engine.Component
---@field maxFPS integer
Marrowby.MaxFPS = {}

---@class Marrowby.MeshInfo
---@field Vertices engine.Vector3[] (read-only)
---@field UVs engine.Vector2[] (read-only)
---@field Colors engine.Color[] (read-only)
---@field Triangles integer[] (read-only)
---@field visable boolean (read-only)
---@field listsInitalized boolean (read-only)
Marrowby.MeshInfo = {}

---@class Marrowby.MicrophoneManager : engine.Component
---@field record_time integer
---@field record_rate integer
---@field audiClip_min_times integer
---@field audioClip_max_count integer
---@field Ins Marrowby.MicrophoneManager|nil (read-only)
---@field audioSource engine.AudioSource|nil
---@field list_devicesName string[] (read-only)
---@field isUpLoading boolean (read-only)
---@field localPath string (read-only)
---@field currentAudioClip engine.AudioClip|nil (read-only)
---@field Saver Marrowby.AudioClipSaver|nil (read-only)
---@field localAudioSaver Marrowby.LocalAudioSaver|nil (read-only)
---@field voiceTextSaver Marrowby.VoiceTextSaver|nil (read-only)
Marrowby.MicrophoneManager = {}

---@param a1 integer
---@param a2 integer
function Marrowby.MicrophoneManager:InitDataFromLua(a1, a2) end

function Marrowby.MicrophoneManager:InitMicrophone() end

---@param a1 string
---@param a2 string
function Marrowby.MicrophoneManager:InitBaiduAip(a1, a2) end

function Marrowby.MicrophoneManager:GetDevices() end

---@param a1 fun()|nil
function Marrowby.MicrophoneManager:StartRecord(a1) end

---@return boolean
function Marrowby.MicrophoneManager:IsRecorded() end

function Marrowby.MicrophoneManager:CancelRecord() end

---@param a1 string
---@param a2 integer
---@param a3 string
---@param a4 fun(a1: string|nil)|nil
function Marrowby.MicrophoneManager:StopRecord(a1, a2, a3, a4) end

---@param a1 string
---@return integer
function Marrowby.MicrophoneManager:GetAudioClipLength(a1) end

---@param a1 string
---@param a2 fun(a1: engine.AudioClip|nil)|nil
function Marrowby.MicrophoneManager:GetRecord(a1, a2) end

---@param a1 string
function Marrowby.MicrophoneManager:PlayRecord(a1) end

---@param a1 engine.AudioClip|nil
function Marrowby.MicrophoneManager:PlayRecordWithClip(a1) end

---@param a1 string
---@param a2 fun(a1: string|nil)|nil
function Marrowby.MicrophoneManager:VoiceToText(a1, a2) end

---@class Marrowby.Net
Marrowby.Net = {}

---@enum Marrowby.Net.AddressFamily
Marrowby.Net.AddressFamily = {
    InterNetwork = 2,
    InterNetworkV6 = 23,
}

---@class Marrowby.Net.BigEndianHelper
Marrowby.Net.BigEndianHelper = {}

---@param a1 boolean
---@return string
---@overload fun(a1: integer): string
---@overload fun(a1: number): string
function Marrowby.Net.BigEndianHelper.GetBytes(a1) end

---@param a1 boolean
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesBoolean(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesChar(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesInt16(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesUInt16(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesInt32(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesUInt32(a1) end

---@param a1 number
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesSingle(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesInt64(a1) end

---@param a1 integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesUInt64(a1) end

---@param a1 number
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesDouble(a1) end

---@param a1 string
---@param a2 integer
---@return boolean
function Marrowby.Net.BigEndianHelper.ToBoolean(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToChar(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToInt16(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToUInt16(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToInt32(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToUInt32(a1, a2) end

---@param a1 string
---@param a2 integer
---@return number
function Marrowby.Net.BigEndianHelper.ToSingle(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToInt64(a1, a2) end

---@param a1 string
---@param a2 integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToUInt64(a1, a2) end

---@param a1 string
---@param a2 integer
---@return number
function Marrowby.Net.BigEndianHelper.ToDouble(a1, a2) end

---@enum Marrowby.Net.ESocketState
Marrowby.Net.ESocketState = {
    Connecting = 0,
    Reconnecting = 1,
    Connected = 2,
    Disconnecting = 3,
    Disconnected = 4,
}

---@class Marrowby.Net.EncryptHelper
Marrowby.Net.EncryptHelper = {}

---@param a1 integer
function Marrowby.Net.EncryptHelper.SetKey(a1) end

---@return boolean
function Marrowby.Net.EncryptHelper.NeedEncodeMsg() end

---@param a1 string
---@return string
function Marrowby.Net.EncryptHelper.EncodeMsgContent(a1) end

---@param a1 string
---@param a2 string
---@return string|nil
function Marrowby.Net.EncryptHelper.EncryptDES(a1, a2) end

---@param a1 string
---@param a2 string
---@return string|nil
---@overload fun(a1: string, a2: integer, a3: integer, a4: string): string|nil
function Marrowby.Net.EncryptHelper.DecryptDES(a1, a2) end

---@class Marrowby.Net.IPv6SupportMidleware
Marrowby.Net.IPv6SupportMidleware = {}

---@param a1 string
---@param a2 string
---@return string
---@return integer
function Marrowby.Net.IPv6SupportMidleware.GetIPType(a1, a2) end

---@param a1 string
---@param a2 string
---@return string
function Marrowby.Net.IPv6SupportMidleware.GetIPv6(a1, a2) end

---@class Marrowby.Net.Simple
Marrowby.Net.Simple = {}

---@class Marrowby.Net.Simple.NetUserInfo
---@overload fun(): Marrowby.Net.Simple.NetUserInfo
---@overload fun(a1: integer, a2: integer): Marrowby.Net.Simple.NetUserInfo
---@field Uid integer
---@field Sid integer
Marrowby.Net.Simple.NetUserInfo = {}

---@class Marrowby.Net.Simple.Packet
---@field HEAD_SIZE integer (read-only)
---@overload fun(a1: Marrowby.Net.Simple.NetUserInfo|nil, a2: integer, a3: string|nil): Marrowby.Net.Simple.Packet|nil
---@overload fun(a1: string, a2: string|nil): Marrowby.Net.Simple.Packet|nil
---@field Cmd integer
---@field TotalSize integer (read-only)
---@field HeadSize integer (read-only)
---@field BodySize integer (read-only)
---@field HeadBuffer string (read-only)
---@field BodyBuffer string|nil (read-only)
Marrowby.Net.Simple.Packet = {}

---@class Marrowby.Net.Simple.Request
---@overload fun(a1: integer, a2: integer, a3: Marrowby.Net.Simple.Packet|nil): Marrowby.Net.Simple.Request
---@field SeqID integer (read-only)
---@field Opcode integer (read-only)
---@field Pack Marrowby.Net.Simple.Packet|nil (read-only)
Marrowby.Net.Simple.Request = {}

---@class Marrowby.Net.Simple.SimpleRPC
---@overload fun(a1: string): Marrowby.Net.Simple.SimpleRPC
---@field HEAD_SIZE integer (read-only)
---@field HEART_BEAT_INTERVAL number (read-only)
---@field RECV_BUFF_SIZE integer (read-only)
---@field SEND_BUFF_SIZE integer (read-only)
---@field CONNECTION_TIMEOUT number (read-only)
---@field Name string (read-only)
---@field IP string (read-only)
---@field Port integer (read-only)
---@field DelayTime number (read-only)
---@field IsConnected boolean (read-only)
---@field IsConnecting boolean (read-only)
---@field State integer (read-only)
---@field IsHeartBeatOpen boolean
---@field OnConnectEvent fun()
---@field OnReconnectEvent fun()
---@field OnDisconnectEvent fun()
---@field OnRecievedMsg fun(a1: integer, a2: string|nil)
---@field netUserInfo Marrowby.Net.Simple.NetUserInfo
---@field LastPacket Marrowby.Net.Simple.Packet|nil
Marrowby.Net.Simple.SimpleRPC = {}

---@param a1 integer
function Marrowby.Net.Simple.SimpleRPC.SetBufferSize(a1) end

---@param a1 number
function Marrowby.Net.Simple.SimpleRPC.SetTimeOut(a1) end

---@param a1 string|nil
function Marrowby.Net.Simple.SimpleRPC:Init(a1) end

---@param a1 integer
---@param a2 integer
function Marrowby.Net.Simple.SimpleRPC:SetPacketHeadInfo(a1, a2) end

---@param a1 string
---@param a2 integer
function Marrowby.Net.Simple.SimpleRPC:Connect(a1, a2) end

---@param a1 boolean
function Marrowby.Net.Simple.SimpleRPC:Reconnect(a1) end

---@param a1 fun()
---@param a2 fun()
function Marrowby.Net.Simple.SimpleRPC:SetConnectAction(a1, a2) end

---@param a1 string
---@param a2 integer
---@param a3 fun()
---@param a4 fun()
function Marrowby.Net.Simple.SimpleRPC:TryConnectCall(a1, a2, a3, a4) end

---@param a1 boolean
function Marrowby.Net.Simple.SimpleRPC:Disconnect(a1) end

---@param a1 integer
---@param a2 string|nil
function Marrowby.Net.Simple.SimpleRPC:Send(a1, a2) end

---@param a1 Marrowby.Net.Simple.Packet|nil
function Marrowby.Net.Simple.SimpleRPC:SendPacket(a1) end

function Marrowby.Net.Simple.SimpleRPC:Update() end

function Marrowby.Net.Simple.SimpleRPC:HeartBeatCallBack() end

function Marrowby.Net.Simple.SimpleRPC:HeartBeatReset() end

---@class Marrowby.Network : engine.Component
---@field Instance Marrowby.Network|nil (read-only)
---@field Ins Marrowby.Network|nil (read-only)
---@field OnRecievedMsg fun(a1: integer, a2: string|nil)
---@field rpc Marrowby.Net.Simple.SimpleRPC|nil (read-only)
Marrowby.Network = {}

---@return Marrowby.Network|nil
function Marrowby.Network.GetInstance() end

---@param a1 integer
function Marrowby.Network.SetBufferSize(a1) end

---@param a1 number
function Marrowby.Network.SetTimeOut(a1) end

---@param a1 string
---@param a2 integer
---@param a3 fun()
---@param a4 fun()
function Marrowby.Network:Connect(a1, a2, a3, a4) end

---@param a1 fun(a1: integer, a2: string|nil)
function Marrowby.Network:RegistOnRecievedMsg(a1) end

---@param a1 integer
---@param a2 string|nil
function Marrowby.Network:SendMsg(a1, a2) end

---@param a1 boolean
function Marrowby.Network:ShutDown(a1) end

---@param a1 string
---@param a2 string
---@param a3 table<string, string>|nil
function Marrowby.Network:SendPost(a1, a2, a3) end

---@class Marrowby.NoDrawGraphic : engine.Graphic
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
Marrowby.NoDrawGraphic = {}

---@class Marrowby.ObjectPool
---@overload fun(a1: fun(a1: any), a2: fun(a1: any)): Marrowby.ObjectPool|nil
---@field CountAll integer (read-only)
---@field CountActive integer (read-only)
---@field CountInactive integer (read-only)
Marrowby.ObjectPool = {}

---@return any
function Marrowby.ObjectPool:Get() end

---@param a1 any
function Marrowby.ObjectPool:Release(a1) end

---@class Marrowby.OutlineEx : engine.Component
---@field config OutlineExConfig
Marrowby.OutlineEx = {}

function Marrowby.OutlineEx:Refresh() end

---@class Marrowby.PKG
---@overload fun(): Marrowby.PKG
---@field type integer
---@field name string
---@field TDID string
---@field host string
---@field channel integer
Marrowby.PKG = {}

---@class Marrowby.ParticleGroup : engine.Component
---@field speedScale number
---@field particles (engine.ParticleSystem|nil)[] (read-only)
---@field speeds number[] (read-only)
Marrowby.ParticleGroup = {}

function Marrowby.ParticleGroup:Play() end

function Marrowby.ParticleGroup:Stop() end

---@class Marrowby.PathExt
Marrowby.PathExt = {}

---@param a1 string
---@return string
function Marrowby.PathExt.Format(a1) end

---@param a1 string|nil
---@return string|nil
function Marrowby.PathExt.RelativeToAbsolute(a1) end

---@class Marrowby.Pool
Marrowby.Pool = {}

---@return any
function Marrowby.Pool.Get() end

---@param a1 any
function Marrowby.Pool.Release(a1) end

---@class Marrowby.PrefabManager
---@field SuffixLengthClone integer (read-only)
Marrowby.PrefabManager = {}

---@param a1 string
---@param a2 engine.SceneObject|nil
---@param a3 boolean|nil
---@return engine.SceneObject|nil
function Marrowby.PrefabManager.Load(a1, a2, a3) end

---@param a1 string
---@param a2 fun(a1: engine.SceneObject|nil)
function Marrowby.PrefabManager.LoadAsync(a1, a2) end

---@param a1 string
---@return engine.Template|nil
function Marrowby.PrefabManager.GetPrefab(a1) end

---@param a1 engine.Template|nil
---@param a2 engine.SceneObject|nil
---@return engine.SceneObject|nil
function Marrowby.PrefabManager.GetInstance(a1, a2) end

---@class Marrowby.PreludeSentence : engine.Component
---@field anime engine.Animator|nil
---@field label engine.Text|nil
Marrowby.PreludeSentence = {}

---@class Marrowby.PreludeStory : engine.Component
---@field layer (engine.SceneObject|nil)[]
---@field sentence (Marrowby.PreludeSentence|nil)[]
---@field wordBase engine.SceneObject|nil
---@field wordArea engine.SceneObject|nil
Marrowby.PreludeStory = {}

---@param a1 string
function Marrowby.PreludeStory:AddSentence(a1) end

---@param a1 integer
---@param a2 string
function Marrowby.PreludeStory:PlaySenetence(a1, a2) end

function Marrowby.PreludeStory:Clear() end

function Marrowby.PreludeStory:Show() end

function Marrowby.PreludeStory:Hide() end

---@param a1 engine.SceneObject|nil
---@param a2 integer
---@param a3 number
---@param a4 number
---@param a5 number
function Marrowby.PreludeStory:SetDecorate(a1, a2, a3, a4, a5) end

---@class Marrowby.Pronouncer
---@field Female integer (read-only)
---@field Male integer (read-only)
---@field Duxiaoyao integer (read-only)
---@field Duyaya integer (read-only)
Marrowby.Pronouncer = {}

---@class Marrowby.ProtoHelper
Marrowby.ProtoHelper = {}

---@param a1 string|nil
---@param a2 integer
---@return string|nil
function Marrowby.ProtoHelper.AppendMsgByID(a1, a2) end

---@param a1 string|nil
---@return string|nil
---@return integer
function Marrowby.ProtoHelper.GetMsgCtxAndID(a1) end

---@class Marrowby.QENDebug
---@field words string[]
---@field onChange fun(a1: string)
Marrowby.QENDebug = {}

---@param a1 string
function Marrowby.QENDebug.Log(a1) end

function Marrowby.QENDebug.Clean() end

---@class Marrowby.QENFolder
Marrowby.QENFolder = {}

---@param a1 string
---@param a2 string
function Marrowby.QENFolder.Move(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 string[]
function Marrowby.QENFolder.Copy(a1, a2, a3) end

---@param a1 string
---@param a2 boolean
function Marrowby.QENFolder.Delete(a1, a2) end

---@class Marrowby.QENIOSync
Marrowby.QENIOSync = {}

---@param a1 string
---@param a2 fun()|nil
---@return boolean
function Marrowby.QENIOSync.Delete(a1, a2) end

---@param a1 string
---@param a2 string
function Marrowby.QENIOSync.Write(a1, a2) end

---@param a1 string
---@return string
function Marrowby.QENIOSync.Read(a1) end

---@param a1 string
---@return string
function Marrowby.QENIOSync.ReadBytes(a1) end

---@param a1 string
---@return string
function Marrowby.QENIOSync.Decode(a1) end

---@class Marrowby.QENMD5
Marrowby.QENMD5 = {}

---@param a1 string
---@param a2 string
---@return string
function Marrowby.QENMD5.From(a1, a2) end

---@class Marrowby.QENPath
---@field Streaming string (read-only)
---@field Persistent string (read-only)
---@field Src string (read-only)
---@field Resources string (read-only)
---@field Code string (read-only)
---@field Download string (read-only)
---@field Cache string (read-only)
---@field LocalLua string (read-only)
Marrowby.QENPath = {}

---@param a1 string
---@return string
function Marrowby.QENPath.Format(a1) end

---@class Marrowby.QENScenes
Marrowby.QENScenes = {}

function Marrowby.QENScenes.Online() end

---@param a1 string
function Marrowby.QENScenes.Active(a1) end

---@param a1 string
function Marrowby.QENScenes.Delete(a1) end

---@class Marrowby.RepeatTriggerButton : engine.Component
---@field delay number
---@field fastDelay number
---@field maxDelay number
---@field startFastTime number
---@field secondFastTime number
---@field isUseMaxSpeed boolean
---@field action fun()
---@field stopAction fun()
---@field upAction fun()
---@field isDown boolean
---@field duration number
---@field lastTriggerTime number
Marrowby.RepeatTriggerButton = {}

function Marrowby.RepeatTriggerButton:Stop() end

---@class Marrowby.ResourceManager : engine.Component
---@field Instance Marrowby.ResourceManager|nil (read-only)
---@field Ins Marrowby.ResourceManager|nil (read-only)
---@field UNLOAD_DELAY_TICK_BASE integer
---@field PrefabFileExt string (read-only)
---@field Dot string (read-only)
---@field EditorResPath string (read-only)
Marrowby.ResourceManager = {}

---@return Marrowby.ResourceManager|nil
function Marrowby.ResourceManager.GetInstance() end

---@param a1 string
---@return string
function Marrowby.ResourceManager.GetAssetName(a1) end

---@param a1 string
---@param a2 boolean
---@return string
function Marrowby.ResourceManager.GetBundleName(a1, a2) end

---@param a1 string
---@param a2 boolean
---@return string
function Marrowby.ResourceManager.GetBundleNameByAssetName(a1, a2) end

---@param a1 string
---@param a2 string|nil
---@param a3 boolean
---@param a4 integer|nil
---@return engine.Asset|nil
function Marrowby.ResourceManager.Load(a1, a2, a3, a4) end

---Loads an asset now from its bundle (opened as needed); nil when it is missing (logged).
---@param name string
---@param combine boolean
---@param kind integer|nil
---@return engine.Asset|nil
function Marrowby.ResourceManager.LoadSync(name, combine, kind) end

---Loads an asset on a worker; the callback gets it (or nil) on a later frame.
---@param file string
---@param combine boolean
---@param callback fun(name: string, asset: engine.Asset)
---@param kind integer|nil
function Marrowby.ResourceManager.LoadAsync(file, combine, callback, kind) end

---@param a1 string
---@param a2 boolean
---@param a3 fun(name: string, asset: engine.Asset)
---@param a4 integer|nil
function Marrowby.ResourceManager.LoadAsyncEx(a1, a2, a3, a4) end

---Gives back one reference to a loaded asset (its bundle closes when none is left).
---@param asset engine.Object|nil
function Marrowby.ResourceManager.Unload(asset) end

function Marrowby.ResourceManager.UnloadUnusedAssets() end

---@param a1 string[]
---@param a2 fun(a1: number, a2: number)
---@param a3 fun(a1: string, a2: engine.Template|nil)
---@param a4 fun()
function Marrowby.ResourceManager.LoadEffectAsync(a1, a2, a3, a4) end

function Marrowby.ResourceManager.Clean() end

---@param a1 string
---@return USMAsset|nil
function Marrowby.ResourceManager.LoadUSM(a1) end

---@param a1 string
---@return BinaryAsset|nil
function Marrowby.ResourceManager.LoadBinary(a1) end

---Loads the sprite of an image below Assets/ABResources ("UI/bg"); nil when missing (logged).
---@param name string
---@return engine.Sprite|nil
function Marrowby.ResourceManager.LoadSprite(name) end

---Loads the texture of an image below Assets/ABResources; nil when missing (logged).
---@param name string
---@return engine.Texture2D|nil
function Marrowby.ResourceManager.LoadTexture(name) end

---Loads an asset of any kind by its path below Assets/ABResources; nil when missing.
---@param name string
---@return engine.Asset|nil
function Marrowby.ResourceManager.LoadAsset(name) end

---Loads a template (not instantiated) by its path below Assets/ABResources.
---@param name string
---@return engine.Template|nil
function Marrowby.ResourceManager.LoadPrefab(name) end

---@param a1 string
---@param a2 fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager.LoadSpriteAsync(a1, a2) end

---@param a1 string
---@param a2 fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager.LoadTextureAsync(a1, a2) end

---@param a1 string
---@param a2 fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager.LoadPrefabAsync(a1, a2) end

---@param a1 string
---@param a2 fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager:RemoveCallBack(a1, a2) end

---@param a1 string
---@param a2 engine.Asset|nil
function Marrowby.ResourceManager:AddAsset(a1, a2) end

---@param a1 string
function Marrowby.ResourceManager:AddAssetRef(a1) end

---@class Marrowby.ResultOfCompare
---@field equal integer (read-only)
---@field greater integer (read-only)
---@field less integer (read-only)
Marrowby.ResultOfCompare = {}

---@class Marrowby.SDKCommand
---@overload fun(): Marrowby.SDKCommand|nil
---@field Count integer (read-only)
Marrowby.SDKCommand = {}

---@param a1 string
---@param a2 string
function Marrowby.SDKCommand:Set(a1, a2) end

---@param a1 string
---@return string|nil
function Marrowby.SDKCommand:Get(a1) end

---@param a1 string
---@return boolean
function Marrowby.SDKCommand:Has(a1) end

---@return string[]
function Marrowby.SDKCommand:Keys() end

---@return string
function Marrowby.SDKCommand:ToJson() end

---@class Marrowby.SDKLoginCmd
Marrowby.SDKLoginCmd = {}

---@param a1 string
---@return Marrowby.SDKCommand|nil
function Marrowby.SDKLoginCmd.login(a1) end

---@param a1 boolean
---@return Marrowby.SDKCommand|nil
function Marrowby.SDKLoginCmd.loginout(a1) end

---@class Marrowby.SDKManager : engine.Component
---@field Instance Marrowby.SDKManager|nil (read-only)
---@field _opid integer (read-only)
---@field ListenCount integer (read-only)
Marrowby.SDKManager = {}

---@param a1 Marrowby.SDKCommand|nil
---@param a2 fun(a1: string)|nil
---@param a3 any|nil
---@return integer
---@overload fun(a1: table<string, string>, a2: fun(a1: string)|nil, a3: any|nil): integer
function Marrowby.SDKManager:CallNative(a1, a2, a3) end

---@param a1 string
function Marrowby.SDKManager:NativeCall(a1) end

---@param a1 any|nil
function Marrowby.SDKManager:DonotListern(a1) end

function Marrowby.SDKManager:ClearAllListen() end

---@return string
function Marrowby.SDKManager:GetIMEI() end

function Marrowby.SDKManager:RestartApp() end

---@class Marrowby.SRC
---@field Source Marrowby.SRCEnv (read-only)
---@field Local Marrowby.SRCEnv (read-only)
---@field abMap Marrowby.ABMap|nil (read-only)
---@field abStartIndex integer (read-only)
---@field mainManifest engine.AssetBundleManifest|nil (read-only)
---@field MAX_LOADING_COUNT integer (read-only)
Marrowby.SRC = {}

---@param a1 fun()|nil
function Marrowby.SRC.InitEnv(a1) end

---@param a1 string
---@return engine.AssetBundle|nil
function Marrowby.SRC.GetBundle(a1) end

---@param a1 string[]|nil
function Marrowby.SRC.HandleAB(a1) end

---@param a1 string
---@return engine.AssetBundle|nil
function Marrowby.SRC.LoadSync(a1) end

---@param a1 string
---@param a2 fun(a1: engine.AssetBundle|nil)
function Marrowby.SRC.LoadAsync(a1, a2) end

---@param a1 string
function Marrowby.SRC.Unload(a1) end

function Marrowby.SRC.Update() end

function Marrowby.SRC.Clean() end

---@param a1 string
---@param a2 fun()|nil
---@param a3 fun()|nil
function Marrowby.SRC.DownloadABIfNoExist(a1, a2, a3) end

---@class Marrowby.SRC.HoldAB
---@field names string[]
Marrowby.SRC.HoldAB = {}

---@class Marrowby.SRCEntry
---@overload fun(): Marrowby.SRCEntry
---@field RelativeName string
---@field Size integer
---@field MD5 string
---@field crc integer
---@field sha256 string
Marrowby.SRCEntry = {}

---@class Marrowby.SRCEnv
---@field folder string
---@field version Version
---@field srcTxt string
---@field src Marrowby.SRCMain|nil
Marrowby.SRCEnv = {}

---@class Marrowby.SRCFixer
---@field Host string
---@field Folder string
---@field Max integer
---@field Size integer (read-only)
---@field downloadedOffset integer (read-only)
---@field downloadingSize integer (read-only)
---@field allSize integer (read-only)
---@field Revision Marrowby.SRCRevision|nil (read-only)
---@field Remote Marrowby.SRCEnv|nil (read-only)
---@field ExtRevision Marrowby.SRCRevision|nil (read-only)
---@field onComplete fun()
---@field onSuccess fun()
---@field onError fun(a1: string)
---@field isComplete boolean (read-only)
---@field downloadErrorHappen boolean (read-only)
---@field extraPackageDownloadedOver boolean (read-only)
---@field SavePerCount integer
Marrowby.SRCFixer = {}

---@param a1 string
function Marrowby.SRCFixer.SetURL(a1) end

---@param a1 fun(a1: integer)
---@param a2 fun()|nil
---@param a3 fun()|nil
function Marrowby.SRCFixer.NeedRevise(a1, a2, a3) end

function Marrowby.SRCFixer.Revise() end

---@return integer
function Marrowby.SRCFixer.GetCurOffset() end

function Marrowby.SRCFixer.Repair() end

function Marrowby.SRCFixer.SaveSrc() end

---@class Marrowby.SRCFixerExt
---@field ExtRevision Marrowby.SRCRevision|nil (read-only)
---@field Max integer
---@field Size integer (read-only)
---@field downloadedOffset integer (read-only)
---@field downloadingSize integer (read-only)
---@field allSize integer (read-only)
---@field isComplete boolean (read-only)
---@field downloadErrorHappen boolean (read-only)
---@field SavePerCount integer
Marrowby.SRCFixerExt = {}

---@param a1 Marrowby.SRCMain
function Marrowby.SRCFixerExt.CheckExtStatus(a1) end

---@return boolean
function Marrowby.SRCFixerExt.NeedDownloadingInPlay() end

---@param a1 boolean
function Marrowby.SRCFixerExt.SetPause(a1) end

---@return boolean
function Marrowby.SRCFixerExt.IsPause() end

function Marrowby.SRCFixerExt.Revise() end

---@return integer
function Marrowby.SRCFixerExt.GetCurOffset() end

---@param a1 boolean
function Marrowby.SRCFixerExt.SaveSrc(a1) end

---@class Marrowby.SRCMain
---@overload fun(): Marrowby.SRCMain|nil
---@field assetType integer
---@field version Version
---@field description string
---@field tag string
---@field entries Marrowby.SRCEntry[]
---@field extras Marrowby.SRCEntry[]
Marrowby.SRCMain = {}

---@return string
function Marrowby.SRCMain:ToJson() end

---@param a1 string
---@return Marrowby.SRCMain|nil
function Marrowby.SRCMain.FromJson(a1) end

---@class Marrowby.SRCRevision
---@overload fun(): Marrowby.SRCRevision|nil
---@field version Version
---@field overCount integer
---@field entries Marrowby.SRCRevision.Item[]
Marrowby.SRCRevision = {}

---@return boolean
function Marrowby.SRCRevision:AllDownloadOver() end

---@param a1 integer
function Marrowby.SRCRevision:DownloadOver(a1) end

---@return string
function Marrowby.SRCRevision:ToJson() end

---@param a1 string
---@return Marrowby.SRCRevision|nil
function Marrowby.SRCRevision.FromJson(a1) end

---@class Marrowby.SRCRevision.Item
---@overload fun(a1: string|nil, a2: integer|nil, a3: string|nil, a4: integer|nil, a5: integer|nil): Marrowby.SRCRevision.Item
---@field Name string
---@field Size integer
---@field MD5 string
---@field Crc integer
---@field Over integer
Marrowby.SRCRevision.Item = {}

---@class Marrowby.STREAMINGASSETS
Marrowby.STREAMINGASSETS = {}

---@param a1 string
---@param a2 fun(a1: string)
function Marrowby.STREAMINGASSETS.Get(a1, a2) end

---@class Marrowby.SceneLoader : Marrowby.LoadingProgress
---@overload fun(a1: engine.AsyncOperation|nil): Marrowby.SceneLoader|nil
---@field Progress number
---@field IsDone boolean (read-only)
Marrowby.SceneLoader = {}

---@param a1 engine.AsyncOperation|nil
function Marrowby.SceneLoader:SetAsyncOperation(a1) end

---@class Marrowby.Scenery : engine.Component
---@field LT engine.SceneObject|nil
---@field scaler number
Marrowby.Scenery = {}

---@param a1 engine.SceneObject|nil
function Marrowby.Scenery:Set(a1) end

---@class Marrowby.ScrollRectVEx : engine.ScrollRect
---@field content engine.RectTransform|nil
---@field viewport engine.RectTransform|nil
---@field horizontal boolean
---@field vertical boolean
---@field movementType integer
---@field elasticity number
---@field inertia boolean
---@field decelerationRate number
---@field scrollSensitivity number
---@field horizontalScrollbar engine.Scrollbar|nil
---@field verticalScrollbar engine.Scrollbar|nil
---@field delay number
---@field duration number
---@field action boolean
Marrowby.ScrollRectVEx = {}

---@param a1 number
function Marrowby.ScrollRectVEx:Scroll2End(a1) end

---@class Marrowby.ScrollerEx : engine.Component
---@field firstItemLength number
---@field currentIndex integer (read-only)
---@field totalItemNum integer (read-only)
---@field bilv number (read-only)
---@field currentBilv number (read-only)
Marrowby.ScrollerEx = {}

---@class Marrowby.ServerFileManager : engine.Component
---@field Instance Marrowby.ServerFileManager|nil (read-only)
---@field Ins Marrowby.ServerFileManager|nil (read-only)
---@field getUrl string
---@field uploadUrl string
Marrowby.ServerFileManager = {}

---@return Marrowby.ServerFileManager|nil
function Marrowby.ServerFileManager.GetInstance() end

---@param a1 string
---@param a2 string
function Marrowby.ServerFileManager:Init(a1, a2) end

---@param a1 string
---@param a2 fun(a1: engine.WebRequest|nil)
function Marrowby.ServerFileManager:GetFile(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 integer
---@param a4 string
---@param a5 fun()
function Marrowby.ServerFileManager:UploadFile(a1, a2, a3, a4, a5) end

---@class Marrowby.ShaderMaskTest : engine.Component
---@field myShader string
---@field material engine.Material|nil
---@field size number
---@field edgeBlurLength number
---@field pos engine.Vector2
Marrowby.ShaderMaskTest = {}

---@class Marrowby.ShareHelper
---@field MAX_SIDE integer (read-only)
Marrowby.ShareHelper = {}

---@param a1 engine.Camera|nil
---@param a2 integer
---@param a3 integer
---@return engine.Sprite|nil
function Marrowby.ShareHelper.Capture(a1, a2, a3) end

---@param a1 engine.Sprite|nil
---@param a2 string
---@return string
function Marrowby.ShareHelper.SaveFile(a1, a2) end

---@param a1 engine.Sprite|nil
---@param a2 string
---@return string|nil
function Marrowby.ShareHelper.SaveFileToDCIM(a1, a2) end

---@param a1 string
---@param a2 string
function Marrowby.ShareHelper.InitShareService(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 string
---@param a4 string
---@return boolean
function Marrowby.ShareHelper.Share(a1, a2, a3, a4) end

---@param a1 string
---@param a2 integer
---@param a3 integer
---@return engine.Sprite|nil
function Marrowby.ShareHelper.GenQRCode(a1, a2, a3) end

---@param a1 engine.Texture2D|nil
---@return string|nil
function Marrowby.ShareHelper.FromQR(a1) end

---@param a1 string
---@param a2 integer
---@param a3 integer
---@param a4 engine.Texture2D|nil
---@return engine.Texture2D|nil
function Marrowby.ShareHelper.GenerateQRWithLogo(a1, a2, a3, a4) end

---@class Marrowby.SkeletonAnime : engine.Component
---@field anime engine.SkeletonAnimation|nil
Marrowby.SkeletonAnime = {}

---@param a1 string
---@param a2 integer
---@param a3 boolean
function Marrowby.SkeletonAnime:Action(a1, a2, a3) end

---@param a1 string
---@param a2 integer
---@param a3 boolean
---@param a4 number
function Marrowby.SkeletonAnime:AddAction(a1, a2, a3, a4) end

---@class Marrowby.SkeletonColor : engine.Component
---@field mr engine.Renderer|nil
---@field target engine.Color
---@field myAlpha number
---@field mpb engine.MaterialPropertyBlock|nil (read-only)
Marrowby.SkeletonColor = {}

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 fun()
function Marrowby.SkeletonColor:ColorAsync(a1, a2, a3, a4) end

---@class Marrowby.SkeletonMove : engine.Component
---@field self engine.RectTransform|nil
---@field body engine.SceneObject|nil
---@field origin engine.Vector3
---@field destination engine.Vector3
---@field forward engine.Vector3
---@field direction engine.Vector3
---@field distance number
---@field sum number
---@field duration number
---@field ticker number
---@field trackCurve engine.AnimationCurve
---@field onReachCallBack fun(a1: engine.Vector3)
---@field Front engine.Vector3 (read-only)
Marrowby.SkeletonMove = {}

---@param a1 engine.Vector3
---@param a2 number
---@param a3 string
---@param a4 boolean
---@param a5 fun(a1: engine.Vector3)
function Marrowby.SkeletonMove:Move(a1, a2, a3, a4, a5) end

---@param a1 engine.Vector3
---@param a2 boolean
function Marrowby.SkeletonMove:Teleport(a1, a2) end

---@param a1 engine.Vector3
function Marrowby.SkeletonMove:Forward(a1) end

---@class Marrowby.SkillPlayer
---@field Instance Marrowby.SkillPlayer|nil (read-only)
---@field onAction fun(a1: string)
Marrowby.SkillPlayer = {}

function Marrowby.SkillPlayer:Online() end

---@class Marrowby.SpriteAsset : engine.Asset
---@field Id integer (read-only)
---@field TexSource engine.Texture2D|nil (read-only)
---@field Row integer (read-only)
---@field Column integer (read-only)
---@field ListSpriteGroup Marrowby.SpriteInforGroup[] (read-only)
Marrowby.SpriteAsset = {}

---@class Marrowby.SpriteGraphic : engine.Graphic
---@field m_spriteAsset Marrowby.SpriteAsset|nil
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field MeshInfo Marrowby.MeshInfo|nil
Marrowby.SpriteGraphic = {}

---@class Marrowby.SpriteInfor
---@field Id integer (read-only)
---@field Rect engine.Rect (read-only)
---@field DrawTexCoord engine.Rect (read-only)
---@field Uv engine.Vector2[] (read-only)
Marrowby.SpriteInfor = {}

---@class Marrowby.SpriteInforGroup
---@field Tag string (read-only)
---@field ListSpriteInfor Marrowby.SpriteInfor[] (read-only)
---@field Width number (read-only)
---@field Size number (read-only)
Marrowby.SpriteInforGroup = {}

---@class Marrowby.SpriteTagInfo
---@field Index integer (read-only)
---@field Id integer (read-only)
---@field Tag string (read-only)
---@field Size engine.Vector2 (read-only)
---@field Pos engine.Vector3[] (read-only)
---@field UVs engine.Vector2[] (read-only)
Marrowby.SpriteTagInfo = {}

---@class Marrowby.StoryPlayableBehaviour
---@field PlayLuaEvent fun(a1: string, a2: number, a3: string, a4: engine.AnimationCurve|nil)
Marrowby.StoryPlayableBehaviour = {}

---@class Marrowby.SwitchSlide : Marrowby.ControlBase
---@field id integer
---@field rectOn engine.RectTransform|nil
---@field rectOff engine.RectTransform|nil
---@field _Slider engine.Slider|nil
---@field result boolean
---@field onSwitchCallBack fun(a1: boolean)
---@field SwitchOn boolean
Marrowby.SwitchSlide = {}

---@class Marrowby.TakePhoto : engine.Component
Marrowby.TakePhoto = {}

---@param a1 engine.RenderTexture|nil
---@return engine.Texture2D|nil
function Marrowby.TakePhoto.CreateFrom(a1) end

---@param a1 string
---@param a2 engine.Texture2D|nil
---@return boolean
function Marrowby.TakePhoto.Save(a1, a2) end

---@class Marrowby.TapGroup : engine.Component
---@field selected integer
---@field template Marrowby.TapGroupItemBase|nil
---@field items (Marrowby.TapGroupItemBase|nil)[]
---@field Inited boolean
---@field OnClick fun(a1: integer)
Marrowby.TapGroup = {}

---@param a1 integer
---@return Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroup:Item(a1) end

---@param a1 integer
function Marrowby.TapGroup:SetTags(a1) end

---@param a1 integer
function Marrowby.TapGroup:SetShowIndex(a1) end

---@param a1 Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroup:Add(a1) end

---@param a1 integer
function Marrowby.TapGroup:SetCount(a1) end

function Marrowby.TapGroup:Restart() end

---@param a1 Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroup:onClick(a1) end

---@class Marrowby.TapGroupClose : engine.Component
---@field selected integer
---@field Sprite_UnSelect_Start engine.Sprite|nil
---@field Sprite_UnSelect_Middle engine.Sprite|nil
---@field Sprite_UnSelect_End engine.Sprite|nil
---@field Sprite_Selected_Start engine.Sprite|nil
---@field Sprite_Selected_Middle engine.Sprite|nil
---@field Sprite_Selected_End engine.Sprite|nil
---@field TextMaterial_UnSelect OutlineExConfig
---@field TextMaterial_Selected OutlineExConfig
---@field template Marrowby.TapGroupCloseItem|nil
---@field items (Marrowby.TapGroupCloseItem|nil)[]
---@field showNum integer
---@field Inited boolean
---@field OnClick fun(a1: integer)
Marrowby.TapGroupClose = {}

---@param a1 integer
---@return Marrowby.TapGroupCloseItem|nil
function Marrowby.TapGroupClose:Item(a1) end

---@param a1 integer
function Marrowby.TapGroupClose:SetTags(a1) end

---@param a1 Marrowby.TapGroupCloseItem|nil
function Marrowby.TapGroupClose:Add(a1) end

---@param a1 integer
function Marrowby.TapGroupClose:SetCount(a1) end

function Marrowby.TapGroupClose:Restart() end

---@param a1 Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroupClose:onClick(a1) end

---@class Marrowby.TapGroupCloseItem : Marrowby.TapGroupItemBase
---@field _button engine.Button|nil
---@field img engine.Image|nil
---@field text engine.Text|nil
Marrowby.TapGroupCloseItem = {}

---@class Marrowby.TapGroupItemBase : engine.Component
---@field _button engine.Button|nil
---@field button engine.Button|nil (read-only)
Marrowby.TapGroupItemBase = {}

function Marrowby.TapGroupItemBase:OnInit() end

---@param a1 boolean
function Marrowby.TapGroupItemBase:Fresh(a1) end

---@class Marrowby.TapGroupItemI18nTexture : Marrowby.TapGroupItemBase
---@field _button engine.Button|nil
---@field img engine.Image|nil
---@field Sprite_UnSelectPath string
---@field Sprite_SelectedPath string
---@field Sprite_UnSelect engine.Sprite|nil (read-only)
---@field Sprite_Selected engine.Sprite|nil (read-only)
Marrowby.TapGroupItemI18nTexture = {}

---@class Marrowby.TapGroupItemNormal : Marrowby.TapGroupItemBase
---@field _button engine.Button|nil
---@field img engine.Image|nil
---@field Sprite_UnSelect engine.Sprite|nil
---@field Sprite_Selected engine.Sprite|nil
---@field setNativeSize boolean
---@field ImgColor_UnSelect engine.Color
---@field ImgColor_Selected engine.Color
---@field text engine.Text|nil
---@field unselectOutline OutlineExConfig
---@field selectedOutline OutlineExConfig
---@field selectedActiveObjs (engine.SceneObject|nil)[]
---@field unSelectActiveObjs (engine.SceneObject|nil)[]
---@field vec_UnSelect engine.Vector2
---@field vec_Selected engine.Vector2
Marrowby.TapGroupItemNormal = {}

---@class Marrowby.TapGroupRoot : Marrowby.TapGroupItemBase
---@field _button engine.Button|nil
---@field UnSelectRoot engine.SceneObject|nil
---@field SelectedRoot engine.SceneObject|nil
Marrowby.TapGroupRoot = {}

---@class Marrowby.TestBattle : engine.Component
---@field IsMirror boolean
---@field heroes Marrowby.TestBattleUnit[]
---@field enemies Marrowby.TestBattleUnit[]
Marrowby.TestBattle = {}

---@class Marrowby.TestBattleUnit
---@overload fun(a1: integer|nil, a2: integer|nil, a3: integer|nil): Marrowby.TestBattleUnit
---@field id integer
---@field level integer
---@field startRage integer
Marrowby.TestBattleUnit = {}

---@class Marrowby.TestWebView : engine.Component
---@field webView engine.WebView|nil
---@field input engine.InputField|nil
---@field button engine.Button|nil
Marrowby.TestWebView = {}

function Marrowby.TestWebView:LoadTyped() end

---@class Marrowby.TextChange : engine.Component
---@field text engine.Text|nil
---@field colors engine.Color[]
---@field outlineConfigs OutlineExConfig[]
Marrowby.TextChange = {}

---@param a1 integer
function Marrowby.TextChange:ChangeStatus(a1) end

---@class Marrowby.TimelinePlayer : engine.Component
---@field scale number
---@field director engine.TimelineDirector|nil
---@field luaEventRelay Marrowby.LuaEventRelay|nil
---@field eventDatas Marrowby.TimelinePlayer.EventData[]
---@field pause boolean
---@field addTime number
Marrowby.TimelinePlayer = {}

---@param a1 number
function Marrowby.TimelinePlayer:SetScale(a1) end

---@param a1 number
function Marrowby.TimelinePlayer:SetAddTime(a1) end

---@param a1 integer
---@param a2 integer
function Marrowby.TimelinePlayer:AddEvent(a1, a2) end

function Marrowby.TimelinePlayer:ClearEvent() end

function Marrowby.TimelinePlayer:Pause() end

function Marrowby.TimelinePlayer:Resume() end

---@class Marrowby.TimerExtensions
Marrowby.TimerExtensions = {}

---@param a1 engine.Component|nil
---@param a2 number
---@param a3 fun()
---@param a4 fun(a1: number)
---@param a5 boolean|nil
---@param a6 boolean|nil
---@return engine.Timer|nil
function Marrowby.TimerExtensions.AttachTimer(a1, a2, a3, a4, a5, a6) end

---@class Marrowby.TitleAnimEvent : engine.Component
---@field titleTxt engine.Text|nil
---@field anim engine.Animator|nil
---@field waitTime number
---@field waitTimeMark number
---@field animController engine.AnimatorOverrideController|nil (read-only)
---@field outDo fun()
Marrowby.TitleAnimEvent = {}

---@param a1 string
---@param a2 number
---@param a3 fun()
function Marrowby.TitleAnimEvent:PlayTitle(a1, a2, a3) end

function Marrowby.TitleAnimEvent:OnTitleInComplete() end

function Marrowby.TitleAnimEvent:OnTitleOutComplete() end

---@class Marrowby.TokenFetchStatus
---@field NotFetched integer (read-only)
---@field Fetching integer (read-only)
---@field Success integer (read-only)
---@field Failed integer (read-only)
Marrowby.TokenFetchStatus = {}

---@class Marrowby.TokenResponse
---@field access_token string
Marrowby.TokenResponse = {}

---@class Marrowby.TouchArea : engine.Component
---@field amount number
---@field onPress fun(a1: engine.Vector2)
---@field onRelease fun(a1: engine.Vector2)
---@field onDrag fun(a1: engine.Vector2)
---@field onBeginDrag fun()
---@field onEndDrag fun()
Marrowby.TouchArea = {}

---@class Marrowby.TouchAreaControl : engine.Component
---@field isTestModel boolean
---@field skeletonGraphic engine.SkeletonGraphic|nil
---@field headRoot engine.SceneObject|nil
---@field ArmHandRoot engine.SceneObject|nil
---@field LegRoot engine.SceneObject|nil
---@field BodyRoot engine.SceneObject|nil
Marrowby.TouchAreaControl = {}

---@return engine.SkeletonGraphic|nil
function Marrowby.TouchAreaControl:GetSkeletonGraphic() end

---@param a1 string
---@param a2 number
---@param a3 number
---@return Marrowby.EventTriggerListener|nil
function Marrowby.TouchAreaControl:CreateTouchArea(a1, a2, a3) end

---@class Marrowby.TransShaker : engine.Component
---@field execute boolean
---@field duration number
---@field scaler number
---@field delay number
---@field space number
---@field spaceMax number
---@field offset number
---@field xCurve engine.AnimationCurve
---@field yCurve engine.AnimationCurve
Marrowby.TransShaker = {}

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@param a5 string
---@param a6 string
---@return boolean
function Marrowby.TransShaker:Play(a1, a2, a3, a4, a5, a6) end

function Marrowby.TransShaker:Show() end

function Marrowby.TransShaker:Hide() end

---@class Marrowby.Tts : Marrowby.Base
---@overload fun(a1: string, a2: string): Marrowby.Tts|nil
---@field UrlTts string (read-only)
Marrowby.Tts = {}

---@param a1 string
---@param a2 fun(a1: Marrowby.TtsResponse)
---@param a3 integer|nil
---@param a4 integer|nil
---@param a5 integer|nil
---@param a6 integer|nil
function Marrowby.Tts:Synthesis(a1, a2, a3, a4, a5, a6) end

---@class Marrowby.TtsResponse
---@field err_no integer
---@field err_msg string
---@field sn string
---@field idx integer
---@field clip engine.AudioClip|nil (read-only)
---@field Success boolean (read-only)
Marrowby.TtsResponse = {}

---@class Marrowby.TweenActivePlay : engine.Component
---@field anims (engine.TweenAnimation|nil)[] (read-only)
Marrowby.TweenActivePlay = {}

---@class Marrowby.TypeWriter : engine.Component
---@field showName engine.Text|nil
---@field text engine.Text|nil
---@field next engine.SceneObject|nil
---@field content engine.SceneObject|nil
---@field speed number
---@field delay number
---@field showCounter integer
---@field VMask engine.RectTransform|nil
---@field HMask engine.Image|nil
---@field heightOffset number
---@field waitTime number
---@field waitTimeMark number
---@field openAuto boolean
---@field curParam engine.Vector2
---@field time number
---@field play boolean
---@field inited boolean
---@field ignoreTouchTime number
---@field realSpeed number
---@field width number
---@field lineHeight number
---@field btn engine.Button|nil
---@field canvasScaler engine.CanvasScaler|nil
---@field heightRatio number
---@field onTypeOver fun()
Marrowby.TypeWriter = {}

---@param a1 string
---@param a2 string
---@param a3 number|nil
function Marrowby.TypeWriter:PlayString(a1, a2, a3) end

---@param a1 boolean
function Marrowby.TypeWriter:Show(a1) end

---@param a1 boolean
---@param a2 number
function Marrowby.TypeWriter:SetAutoPlay(a1, a2) end

---@param a1 fun()
function Marrowby.TypeWriter:SetPlayOverAction(a1) end

---@param a1 fun()
function Marrowby.TypeWriter:AddTypeOver(a1) end

---@param a1 fun()
function Marrowby.TypeWriter:SetEndAction(a1) end

---@class Marrowby.UIHelper : engine.Component
---@field Instance Marrowby.UIHelper|nil (read-only)
---@field grayMat engine.Material|nil
Marrowby.UIHelper = {}

---@param a1 engine.Image|nil
function Marrowby.UIHelper:SetImageGray(a1) end

---@param a1 engine.Image|nil
---@param a2 integer
---@param a3 integer
---@param a4 integer
function Marrowby.UIHelper:SetImageColor(a1, a2, a3, a4) end

---@param a1 engine.Text|nil
---@overload fun(a1: engine.Text|nil, a2: integer, a3: integer, a4: integer)
function Marrowby.UIHelper:SetTextGray(a1) end

---@class Marrowby.UpLoadingData
---@overload fun(a1: string, a2: integer, a3: string, a4: string, a5: fun(a1: string|nil)): Marrowby.UpLoadingData
---@field ClipName string
---@field time integer
---@field token string
---@field Bytes string
---@field CallBack fun(a1: string|nil)
Marrowby.UpLoadingData = {}

---@class Marrowby.UserConfig
Marrowby.UserConfig = {}

---@return boolean
function Marrowby.UserConfig.GetTestEnv() end

---@param a1 boolean
function Marrowby.UserConfig.SetTestEnv(a1) end

---@return string
function Marrowby.UserConfig.GetAppID() end

---@param a1 string
function Marrowby.UserConfig.SetAppID(a1) end

---@return string
function Marrowby.UserConfig.GetUserID() end

---@param a1 string
function Marrowby.UserConfig.SetUserID(a1) end

---@param a1 string
function Marrowby.UserConfig.SetAuthKey(a1) end

---@return string
function Marrowby.UserConfig.GetRoomID() end

---@param a1 string
function Marrowby.UserConfig.SetRoomID(a1) end

---@return integer
function Marrowby.UserConfig.GetRoomType() end

---@param a1 integer
function Marrowby.UserConfig.SetRoomType(a1) end

---@class Marrowby.VTypeWriter : engine.Component
---@field bg engine.Image|nil
---@field writeText engine.Text|nil
---@field vMask engine.Image|nil
---@field hMask engine.Image|nil
---@field nextFontTime number
---@field waitTimeMark number
---@field _k string
---@field _s string
---@field _colIndex string
---@field initSizeVMask engine.Vector2
---@field initSizeHMask engine.Vector2
---@field indexWidth number
---@field moveColIndex integer
---@field moveFontNum integer
---@field colsNumArray integer[]
---@field max integer
Marrowby.VTypeWriter = {}

---@param a1 string
---@param a2 engine.Sprite|nil
---@param a3 engine.Vector3
function Marrowby.VTypeWriter:PlayString(a1, a2, a3) end

function Marrowby.VTypeWriter:PlayEnd() end

---@param a1 fun()
function Marrowby.VTypeWriter:SetEndAction(a1) end

---@param a1 string
---@param a2 boolean
---@return string
function Marrowby.VTypeWriter:TransToVerticalText(a1, a2) end

---@class Marrowby.Version
Marrowby.Version = {}

---@param a1 string|nil
---@return integer
function Marrowby.Version.ToInt(a1) end

---@class Marrowby.VideoCaches
Marrowby.VideoCaches = {}

---@param a1 string
function Marrowby.VideoCaches.AddToCache(a1) end

---@param a1 string
function Marrowby.VideoCaches.ClearCache(a1) end

---@param a1 engine.MoviePlayer|nil
---@param a2 string
---@param a3 boolean
function Marrowby.VideoCaches.Play(a1, a2, a3) end

---@class Marrowby.VoiceMessageManager : engine.Component
---@field appId string
---@field userId string
---@field Ins Marrowby.VoiceMessageManager|nil (read-only)
---@field mIsRecording boolean (read-only)
---@field mIsPlaying boolean (read-only)
---@field sUid integer (read-only)
---@field max_length integer (read-only)
---@field save_path string (read-only)
---@field authKey string|nil
Marrowby.VoiceMessageManager = {}

---@param a1 integer
---@param a2 string
function Marrowby.VoiceMessageManager:InitDataFromLua(a1, a2) end

---@param a1 fun(a1: string)
---@param a2 fun(a1: integer)
function Marrowby.VoiceMessageManager:StardRecord(a1, a2) end

function Marrowby.VoiceMessageManager:StopRecord() end

function Marrowby.VoiceMessageManager:CancelRecord() end

---@param a1 string
---@param a2 fun(a1: string)
function Marrowby.VoiceMessageManager:UpLoadAudioFile(a1, a2) end

---@param a1 string
---@param a2 fun(a1: string)
function Marrowby.VoiceMessageManager:AudioConvertToText(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 fun(a1: string)
function Marrowby.VoiceMessageManager:DownloadAudioFile(a1, a2, a3) end

---@param a1 string
function Marrowby.VoiceMessageManager:PlayAudio(a1) end

---@param a1 string
function Marrowby.VoiceMessageManager:CopyFileFromAssetsToPersistent(a1) end

---@class Marrowby.VoiceTextSaver
---@overload fun(a1: integer): Marrowby.VoiceTextSaver|nil
---@field maxSaveCount integer (read-only)
Marrowby.VoiceTextSaver = {}

---@param a1 string
---@param a2 string
function Marrowby.VoiceTextSaver:Save(a1, a2) end

---@param a1 string
---@return boolean
---@return string
function Marrowby.VoiceTextSaver:TryGet(a1) end

function Marrowby.VoiceTextSaver:Disposed() end

---@class Marrowby.VoiceTimer : engine.Component
Marrowby.VoiceTimer = {}

---@return Marrowby.VoiceTimer|nil
function Marrowby.VoiceTimer.GetInstance() end

---@param a1 number
---@param a2 fun()
---@overload fun(a1: integer, a2: number, a3: fun())
function Marrowby.VoiceTimer:StartTimer(a1, a2) end

---@param a1 integer
function Marrowby.VoiceTimer:StopTimer(a1) end

---@class Marrowby.WWW2Files : engine.Component
---@field Instance Marrowby.WWW2Files|nil (read-only)
---@field Ins Marrowby.WWW2Files|nil (read-only)
---@field OnSuccess fun(a1: string)
---@field OnFailed fun(a1: string)
---@field OnSaveSuccess fun(a1: integer)
---@field OnSaveFailed fun(a1: Marrowby.SRCRevision.Item)
Marrowby.WWW2Files = {}

---@return Marrowby.WWW2Files|nil
function Marrowby.WWW2Files.GetInstance() end

---@param a1 string
---@param a2 integer
function Marrowby.WWW2Files:StartDownLoadText(a1, a2) end

---@param a1 Marrowby.SRCRevision.Item
---@param a2 string
---@param a3 integer
function Marrowby.WWW2Files:StartDownLoadAndSave(a1, a2, a3) end

---@return integer
function Marrowby.WWW2Files:DownloadingCnt() end

---@return integer
function Marrowby.WWW2Files:GetDownloadingOffset() end

---@class Marrowby.WWW2FilesEx : engine.Component
---@field Instance Marrowby.WWW2FilesEx|nil (read-only)
---@field Ins Marrowby.WWW2FilesEx|nil (read-only)
Marrowby.WWW2FilesEx = {}

---@return Marrowby.WWW2FilesEx|nil
function Marrowby.WWW2FilesEx.GetInstance() end

---@param a1 string
---@param a2 fun(a1: string)
---@param a3 fun(a1: string)
---@param a4 integer
function Marrowby.WWW2FilesEx:StartDownLoadText(a1, a2, a3, a4) end

---@param a1 string
---@param a2 fun(a1: string)
---@param a3 fun(a1: string)
---@param a4 integer
function Marrowby.WWW2FilesEx:StartDownLoadBinary(a1, a2, a3, a4) end

---@class Marrowby.WaitForResourceLoad
---@overload fun(a1: engine.Asset|nil): Marrowby.WaitForResourceLoad|nil
---@field Obj engine.Asset|nil (read-only)
---@field IsDone boolean (read-only)
---@field keepWaiting boolean (read-only)
Marrowby.WaitForResourceLoad = {}

---@param a1 engine.Asset|nil
function Marrowby.WaitForResourceLoad:SetObject(a1) end

---@class Marrowby.WavUtil
---@field HeaderSize integer (read-only)
---@field RescaleFactor integer (read-only)
Marrowby.WavUtil = {}

---@param a1 engine.AudioClip|nil
---@param a2 boolean
---@return string
---@return integer
function Marrowby.WavUtil.GetWav(a1, a2) end

---@param a1 string
---@param a2 integer
---@param a3 string
---@return engine.AudioClip|nil
function Marrowby.WavUtil.ToAudioClip(a1, a2, a3) end

---@param a1 integer
---@return string
function Marrowby.WavUtil.FormatCode(a1) end

---@param a1 string
---@param a2 engine.AudioClip|nil
---@param a3 boolean
---@return boolean
function Marrowby.WavUtil.Save(a1, a2, a3) end

---@class Marrowby.WordsBlockHelper
---@field path string (read-only)
Marrowby.WordsBlockHelper = {}

---@param a1 string
---@return string
function Marrowby.WordsBlockHelper.ShieldHref(a1) end

---@param a1 string
---@return string
function Marrowby.WordsBlockHelper.ConvertToFilterWords(a1) end

---@param a1 string
---@return boolean
function Marrowby.WordsBlockHelper.HasBlockWords(a1) end

---@param a1 string
---@return boolean
function Marrowby.WordsBlockHelper.HasBlockWordsByDelStr(a1) end

---@param a1 string
---@return string
function Marrowby.WordsBlockHelper.DelStr(a1) end

---@class Marrowby.ZERO
Marrowby.ZERO = {}

---@param a1 string
---@param a2 fun(a1: string)
---@param a3 fun(a1: string)
---@param a4 integer
function Marrowby.ZERO.Search(a1, a2, a3, a4) end

---@class Marrowby.ZProject : engine.Component
---@field depthBasic integer
---@field depthOffset integer
---@field renderers (engine.Renderer|nil)[]
Marrowby.ZProject = {}

---@param a1 engine.SceneObject|nil
function Marrowby.ZProject:Refresh(a1) end

---@class Marrowby.testanimations : engine.Component
---@field animationName string
Marrowby.testanimations = {}

---@class QEN.TID : engine.Component
---@field onUpdate fun()
---@field onLateUpdate fun()
---@field onFixedUpdate fun()
QEN.TID = {}

---@class USMAsset : engine.DataAsset
USMAsset = {}

---@class Version
---@overload fun(a1: string): Version
---@overload fun(a1: integer, a2: integer, a3: integer, a4: integer): Version
---@overload fun(a1: integer[]): Version
---@field Series integer[] (read-only)
---@field m_Series integer[]
---@field Name string (read-only)
Version = {}

---@return string
function Version:ToString() end

---@param a1 Version
---@return boolean
function Version:Larger(a1) end

---@param a1 Version|nil
---@return boolean
function Version:Same(a1) end

---@class engine
engine = {}

---@param a1 any
---@return boolean
function engine.IsNull(a1) end

---@param a1 fun(): boolean
---@return engine.WaitPredicate
function engine.WaitUntil(a1) end

---@param a1 fun(): boolean
---@return engine.WaitPredicate
function engine.WaitWhile(a1) end

---@param a1 function|thread
---@param a2 engine.Object|nil
---@return integer
function engine.StartTask(a1, a2) end

---@param a1 integer
function engine.StopTask(a1) end

---@class engine.AnimationCurve
---@overload fun(a1: engine.Keyframe[]|nil): engine.AnimationCurve
---@field keys engine.Keyframe[] (read-only)
---@field length integer (read-only)
engine.AnimationCurve = {}

---@param a1 number
---@param a2 number
---@return integer
function engine.AnimationCurve:AddKey(a1, a2) end

---@param a1 number
---@return number
function engine.AnimationCurve:Evaluate(a1) end

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@return engine.AnimationCurve
function engine.AnimationCurve.Linear(a1, a2, a3, a4) end

---@param a1 number
---@param a2 number
---@param a3 number
---@param a4 number
---@return engine.AnimationCurve
function engine.AnimationCurve.EaseInOut(a1, a2, a3, a4) end

---@class engine.AnimationState
---@field timeScale number
---@field defaultMix number
---@field trackCount integer (read-only)
engine.AnimationState = {}

---@param a1 integer
---@param a2 string
---@param a3 boolean
---@return engine.TrackEntry|nil
function engine.AnimationState:SetAnimation(a1, a2, a3) end

---@param a1 integer
---@param a2 string
---@param a3 boolean
---@param a4 number|nil
---@return engine.TrackEntry|nil
function engine.AnimationState:AddAnimation(a1, a2, a3, a4) end

---@param a1 integer
---@return engine.TrackEntry|nil
function engine.AnimationState:GetCurrent(a1) end

---@param a1 integer
function engine.AnimationState:ClearTrack(a1) end

function engine.AnimationState:ClearTracks() end

---@param a1 string
---@param a2 string
---@param a3 number
function engine.AnimationState:SetMix(a1, a2, a3) end

---@param a1 string
---@param a2 string
---@return number
function engine.AnimationState:GetMix(a1, a2) end

---@param a1 number
function engine.AnimationState:Update(a1) end

---@param a1 engine.Skeleton
function engine.AnimationState:Apply(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.AnimationState:OnStart(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.AnimationState:OnEnd(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.AnimationState:OnComplete(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil, a2: engine.SkeletonEvent)
---@return integer
function engine.AnimationState:OnEvent(a1) end

---@param a1 integer
function engine.AnimationState:RemoveListener(a1) end

---@class engine.Animator : engine.Component
---@field runtimeAnimatorController engine.AnimatorController|nil
---@field speed number
---@field unscaledTime boolean
---@field layerCount integer (read-only)
engine.Animator = {}

---@param a1 string
---@return integer
function engine.Animator.StringToHash(a1) end

---@param a1 string
---@param a2 number
---@overload fun(a1: integer, a2: number)
function engine.Animator:SetFloat(a1, a2) end

---@param a1 string
---@param a2 integer
---@overload fun(a1: integer, a2: integer)
function engine.Animator:SetInteger(a1, a2) end

---@param a1 string
---@param a2 boolean
---@overload fun(a1: integer, a2: boolean)
function engine.Animator:SetBool(a1, a2) end

---@param a1 string
---@overload fun(a1: integer)
function engine.Animator:SetTrigger(a1) end

---@param a1 string
---@overload fun(a1: integer)
function engine.Animator:ResetTrigger(a1) end

---@param a1 string
---@return number
---@overload fun(a1: integer): number
function engine.Animator:GetFloat(a1) end

---@param a1 string
---@return integer
---@overload fun(a1: integer): integer
function engine.Animator:GetInteger(a1) end

---@param a1 string
---@return boolean
---@overload fun(a1: integer): boolean
function engine.Animator:GetBool(a1) end

---@param a1 string
---@param a2 integer|nil
---@param a3 number|nil
---@return boolean
function engine.Animator:Play(a1, a2, a3) end

---@param a1 string
---@param a2 number
---@param a3 integer|nil
---@return boolean
function engine.Animator:CrossFade(a1, a2, a3) end

---@param a1 integer|nil
---@return string
function engine.Animator:GetCurrentStateName(a1) end

---@param a1 integer|nil
---@return number
function engine.Animator:GetCurrentNormalizedTime(a1) end

---@param a1 integer|nil
---@return boolean
function engine.Animator:IsInTransition(a1) end

---@param a1 integer
---@return number
function engine.Animator:GetLayerWeight(a1) end

---@param a1 integer
---@param a2 number
function engine.Animator:SetLayerWeight(a1, a2) end

function engine.Animator:Rebind() end

---@param a1 number
function engine.Animator:Update(a1) end

---@param a1 fun(a1: string, a2: string, a3: number, a4: integer, a5: number)
function engine.Animator:OnEvent(a1) end

---@class engine.AnimatorController : engine.Asset
---@field layerCount integer (read-only)
engine.AnimatorController = {}

---@param a1 string
---@return engine.AnimatorController|nil
function engine.AnimatorController.FromJson(a1) end

---@return string[]
function engine.AnimatorController:GetClipNames() end

---@class engine.AnimatorOverrideController : engine.AnimatorController
---@field baseController engine.AnimatorController|nil (read-only)
engine.AnimatorOverrideController = {}

---@param a1 engine.AnimatorController|nil
---@return engine.AnimatorOverrideController|nil
function engine.AnimatorOverrideController.Create(a1) end

---@param a1 string
---@param a2 engine.AnimatorController|nil
---@param a3 string|nil
---@return boolean
function engine.AnimatorOverrideController:SetClip(a1, a2, a3) end

---@class engine.Application
---@field targetFrameRate integer
---@field neverSleep boolean
---@field isFocused boolean (read-only)
---@field isPaused boolean (read-only)
engine.Application = {}

---@class engine.Asset : engine.Object
engine.Asset = {}

---@class engine.AssetBundle : engine.Object
---@field bundleName string (read-only)
engine.AssetBundle = {}

---@param a1 string
---@param a2 integer|nil
---@return engine.AssetBundle|nil
function engine.AssetBundle.LoadFromFile(a1, a2) end

---@param a1 string
---@param a2 integer|nil
---@return engine.AssetBundleCreateRequest|nil
function engine.AssetBundle.LoadFromFileAsync(a1, a2) end

---@param a1 boolean
function engine.AssetBundle.UnloadAllAssetBundles(a1) end

---@return (engine.AssetBundle|nil)[]
function engine.AssetBundle.GetAllLoadedAssetBundles() end

---@param a1 string
---@return boolean
function engine.AssetBundle:Contains(a1) end

---@return string[]
function engine.AssetBundle:GetAllAssetNames() end

---@param a1 string
---@param a2 integer|nil
---@return engine.Asset|nil
function engine.AssetBundle:LoadAsset(a1, a2) end

---@param a1 string
---@param a2 integer|nil
---@return engine.AssetBundleRequest|nil
function engine.AssetBundle:LoadAssetAsync(a1, a2) end

---@param a1 boolean
function engine.AssetBundle:Unload(a1) end

---@class engine.AssetBundleCreateRequest : engine.AsyncOperation
---@field assetBundle engine.AssetBundle|nil (read-only)
engine.AssetBundleCreateRequest = {}

---@class engine.AssetBundleManifest : engine.Asset
engine.AssetBundleManifest = {}

---@param a1 string
---@return string[]
function engine.AssetBundleManifest:GetAllDependencies(a1) end

---@return string[]
function engine.AssetBundleManifest:GetAllAssetBundles() end

---@class engine.AssetBundleRequest : engine.AsyncOperation
---@field asset engine.Asset|nil (read-only)
engine.AssetBundleRequest = {}

---@class engine.AssetKind
---@field Any integer (read-only)
---@field Text integer (read-only)
---@field Lua integer (read-only)
---@field Binary integer (read-only)
---@field ACB integer (read-only)
---@field ACF integer (read-only)
---@field AWB integer (read-only)
---@field USM integer (read-only)
---@field Texture integer (read-only)
---@field Sprite integer (read-only)
---@field Template integer (read-only)
---@field Manifest integer (read-only)
---@field AnimatorController integer (read-only)
---@field Timeline integer (read-only)
---@field SkeletonData integer (read-only)
---@field SpriteAtlas integer (read-only)
---@field AudioClip integer (read-only)
---@field Font integer (read-only)
---@field Material integer (read-only)
---@field SpriteAsset integer (read-only)
engine.AssetKind = {}

---@class engine.Assets
engine.Assets = {}

---@return integer
function engine.Assets.UnloadUnusedAssets() end

---@class engine.AsyncOperation
---@field isDone boolean (read-only)
---@field progress number (read-only)
engine.AsyncOperation = {}

---@class engine.AtomPlayback
---@field status integer (read-only)
---@field time number (read-only)
engine.AtomPlayback = {}

function engine.AtomPlayback:Stop() end

---@param a1 boolean
function engine.AtomPlayback:Pause(a1) end

---@class engine.AtomSource : engine.Component
---@field cueSheet string
---@field cueName string
---@field loop boolean
---@field use3dPositioning boolean
---@field volume number
---@field playOnStart boolean
---@field voicePoolId integer
---@field voicePriority integer
---@field isPaused boolean (read-only)
---@field status integer (read-only)
engine.AtomSource = {}

---@return engine.AtomPlayback
function engine.AtomSource:Play() end

function engine.AtomSource:Stop() end

---@param a1 boolean
function engine.AtomSource:Pause(a1) end

---@enum engine.AtomStatus
engine.AtomStatus = {
    Stop = 0,
    Prep = 1,
    Playing = 2,
    PlayEnd = 3,
    Error = 4,
}

---@class engine.AtomVoicePools
engine.AtomVoicePools = {}

---@param a1 integer
---@param a2 integer
---@param a3 integer
---@param a4 integer
---@param a5 boolean
---@return boolean
function engine.AtomVoicePools.Create(a1, a2, a3, a4, a5) end

---@param a1 integer
---@return boolean
function engine.AtomVoicePools.Contains(a1) end

---@param a1 integer
---@return boolean
function engine.AtomVoicePools.AttachTimeStretch(a1) end

---@class engine.Audio
---@field groups string[] (read-only)
---@field masterVolume number
---@field levelAnalysis boolean
---@field outputLevel number (read-only)
---@field outputSampleRate integer (read-only)
engine.Audio = {}

---@param a1 string
---@param a2 number
function engine.Audio.SetGroupVolume(a1, a2) end

---@param a1 string
---@return number
function engine.Audio.GetGroupVolume(a1) end

---@class engine.AudioClip : engine.Asset
---@field samples integer (read-only)
---@field channels integer (read-only)
---@field frequency integer (read-only)
---@field length number (read-only)
---@field isStreamed boolean (read-only)
engine.AudioClip = {}

---@param a1 string
---@param a2 integer
---@param a3 integer
---@param a4 integer
---@return engine.AudioClip|nil
function engine.AudioClip.Create(a1, a2, a3, a4) end

---@param a1 integer
---@param a2 integer|nil
---@return number[]|nil
function engine.AudioClip:GetData(a1, a2) end

---@param a1 number[]
---@param a2 integer|nil
---@return boolean
function engine.AudioClip:SetData(a1, a2) end

---@class engine.AudioSource : engine.Component
---@field clip engine.AudioClip|nil
---@field volume number
---@field pitch number
---@field loop boolean
---@field mute boolean
---@field playOnAwake boolean
---@field outputGroup string
---@field isPlaying boolean (read-only)
---@field time number
---@field timeSamples integer
engine.AudioSource = {}

function engine.AudioSource:Play() end

---@param a1 engine.AudioClip|nil
---@param a2 number|nil
function engine.AudioSource:PlayOneShot(a1, a2) end

function engine.AudioSource:Stop() end

function engine.AudioSource:Pause() end

function engine.AudioSource:UnPause() end

---@class engine.BoneFollower : engine.Component
---@field skeletonRenderer engine.SkeletonAnimation|nil
---@field boneName string
---@field followBoneRotation boolean
---@field followLocalScale boolean
engine.BoneFollower = {}

---@return boolean
function engine.BoneFollower:Follow() end

---@class engine.BoneFollowerGraphic : engine.Component
---@field skeletonGraphic engine.SkeletonGraphic|nil
---@field boneName string
---@field followBoneRotation boolean
---@field followLocalScale boolean
engine.BoneFollowerGraphic = {}

---@param a1 engine.SkeletonGraphic|nil
---@param a2 string
---@return boolean
function engine.BoneFollowerGraphic:SetBone(a1, a2) end

---@return boolean
function engine.BoneFollowerGraphic:Follow() end

---@class engine.BoxCollider2D : engine.Collider2D
---@field offset engine.Vector2
---@field isTrigger boolean
---@field size engine.Vector2
engine.BoxCollider2D = {}

---@class engine.Button : engine.Selectable
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field onClick engine.UIEvent|nil
engine.Button = {}

function engine.Button:Press() end

---@class engine.Camera : engine.Component
---@field orthographic boolean
---@field orthographicSize number
---@field fieldOfView number
---@field nearClipPlane number
---@field farClipPlane number
---@field clearFlags integer
---@field backgroundColor engine.Color
---@field depth number
---@field cullingMask integer
---@field pixelWidth integer (read-only)
---@field pixelHeight integer (read-only)
---@field aspect number (read-only)
---@field targetTexture engine.RenderTexture|nil
---@field main engine.Camera|nil (read-only)
---@field allCameras (engine.Camera|nil)[] (read-only)
engine.Camera = {}

---@param a1 engine.Vector3
---@return engine.Vector3
function engine.Camera:WorldToScreenPoint(a1) end

---@param a1 engine.Vector3
---@return engine.Vector3
function engine.Camera:ScreenToWorldPoint(a1) end

---@param a1 engine.Vector3
---@return engine.Ray
function engine.Camera:ScreenPointToRay(a1) end

function engine.Camera:Render() end

---@enum engine.Camera.ClearFlags
engine.Camera.ClearFlags = {
    SolidColor = 0,
    DepthOnly = 1,
    Nothing = 2,
}

---@class engine.CameraRigController : engine.Component
---@field blendTime number
---@field ActiveView engine.CameraRigView|nil (read-only)
---@field IsBlending boolean (read-only)
engine.CameraRigController = {}

---@class engine.CameraRigView : engine.Component
---@field priority integer
engine.CameraRigView = {}

---@class engine.Canvas : engine.Component
---@field renderMode integer
---@field worldCamera engine.Camera|nil
---@field planeDistance number
---@field sortingOrder integer
---@field overrideSorting boolean
---@field isRootCanvas boolean (read-only)
---@field rootCanvas engine.Canvas|nil (read-only)
---@field scaleFactor number (read-only)
engine.Canvas = {}

function engine.Canvas.ForceUpdateCanvases() end

---@enum engine.Canvas.RenderMode
engine.Canvas.RenderMode = {
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
}

---@class engine.CanvasGroup : engine.Component
---@field alpha number
---@field interactable boolean
---@field blocksRaycasts boolean
---@field ignoreParentGroups boolean
engine.CanvasGroup = {}

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.CanvasGroup:TweenFade(a1, a2) end

---@param a1 boolean|nil
---@return integer
function engine.CanvasGroup:KillTweens(a1) end

---@class engine.CanvasScaler : engine.Component
---@field uiScaleMode integer
---@field scaleFactor number
---@field referenceResolution engine.Vector2
---@field matchWidthOrHeight number
engine.CanvasScaler = {}

---@enum engine.CanvasScaler.ScaleMode
engine.CanvasScaler.ScaleMode = {
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
}

---@class engine.CarouselItem : engine.Component
---@field view engine.CarouselView|nil (read-only)
---@field index integer (read-only)
---@field depth number (read-only)
engine.CarouselItem = {}

function engine.CarouselItem:OnClick() end

---@class engine.CarouselView : engine.Component
---@field positionCurve engine.AnimationCurve
---@field scaleCurve engine.AnimationCurve
---@field depthCurve engine.AnimationCurve
---@field width number
---@field moveDuration number
---@field startIndex integer
---@field onMoved fun(a1: integer)
---@field currentIndex integer (read-only)
---@field itemCount integer (read-only)
---@field isMoving boolean (read-only)
engine.CarouselView = {}

---@param a1 integer
---@return engine.CarouselItem|nil
function engine.CarouselView:GetItem(a1) end

---@param a1 integer
function engine.CarouselView:MoveTo(a1) end

function engine.CarouselView:Refresh() end

---@class engine.CircleCollider2D : engine.Collider2D
---@field offset engine.Vector2
---@field isTrigger boolean
---@field radius number
engine.CircleCollider2D = {}

---@class engine.Collider2D : engine.Component
engine.Collider2D = {}

---@param a1 engine.Vector2
---@return boolean
function engine.Collider2D:OverlapPoint(a1) end

---@class engine.Color
---@overload fun(a1: number, a2: number, a3: number, a4: number|nil): engine.Color
---@field r number
---@field g number
---@field b number
---@field a number
---@field white engine.Color (read-only)
---@field black engine.Color (read-only)
---@field clear engine.Color (read-only)
---@operator add(engine.Color): engine.Color
---@operator sub(engine.Color): engine.Color
---@operator mul(engine.Color): engine.Color
---@operator mul(number): engine.Color
---@operator mul(engine.Color): engine.Color
engine.Color = {}

---@param a1 engine.Color
---@param a2 engine.Color
---@param a3 number
---@return engine.Color
function engine.Color.Lerp(a1, a2, a3) end

---@class engine.Component : engine.Object
---@field enabled boolean
---@field isActiveAndEnabled boolean (read-only)
---@field gameObject engine.SceneObject|nil (read-only)
---@field sceneObject engine.SceneObject|nil (read-only)
---@field transform engine.SceneObject|nil (read-only)
engine.Component = {}

---@param a1 string
---@return engine.Component|nil
function engine.Component:GetComponent(a1) end

function engine.Component:StopAllTasks() end

---@class engine.ContentSizeFitter : engine.Component
---@field horizontalFit integer
---@field verticalFit integer
engine.ContentSizeFitter = {}

---@enum engine.ContentSizeFitter.FitMode
engine.ContentSizeFitter.FitMode = {
    Unconstrained = 0,
    MinSize = 1,
    PreferredSize = 2,
}

---@class engine.CueSheets
---@field names string[] (read-only)
engine.CueSheets = {}

---@param a1 string
---@param a2 string
---@return boolean
function engine.CueSheets.Add(a1, a2) end

---@param a1 string
---@return boolean
function engine.CueSheets.Contains(a1) end

---@param a1 string
---@return string[]
function engine.CueSheets.CueNames(a1) end

---@param a1 string
function engine.CueSheets.Remove(a1) end

---@class engine.DataAsset : engine.Asset
---@field datas string
---@field num integer
engine.DataAsset = {}

---@class engine.Device
---@field uniqueIdentifier string (read-only)
---@field internetReachability integer (read-only)
engine.Device = {}

---@param a1 string
---@return boolean
function engine.Device.OpenURL(a1) end

---@enum engine.Ease
engine.Ease = {
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InBack = 23,
    OutBack = 24,
    InOutBack = 25,
    InElastic = 26,
    OutElastic = 27,
    InOutElastic = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
}

---@class engine.EventSystem : engine.Component
---@field pixelDragThreshold integer
---@field current engine.EventSystem|nil (read-only)
---@field REFERENCE_DPI number (read-only)
---@field dragThreshold number (read-only)
---@field currentSelectedGameObject engine.SceneObject|nil (read-only)
engine.EventSystem = {}

---@param a1 engine.SceneObject|nil
function engine.EventSystem:SetSelectedGameObject(a1) end

---@param a1 integer|nil
---@return boolean
function engine.EventSystem:IsPointerOverGameObject(a1) end

---@param a1 integer
---@return engine.PointerEventData|nil
function engine.EventSystem:GetPointerData(a1) end

---@param a1 engine.Vector2
---@return (engine.SceneObject|nil)[]
function engine.EventSystem:RaycastAll(a1) end

---@class engine.EventTrigger : engine.Component
engine.EventTrigger = {}

---@param a1 integer
---@return engine.UIEventPointer|nil
function engine.EventTrigger:Get(a1) end

---@param a1 integer
---@param a2 fun(a1: engine.PointerEventData)
function engine.EventTrigger:AddListener(a1, a2) end

---@enum engine.EventTrigger.Type
engine.EventTrigger.Type = {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    InitializePotentialDrag = 5,
    BeginDrag = 6,
    Drag = 7,
    EndDrag = 8,
    Drop = 9,
    Scroll = 10,
}

---@class engine.Folders
---@field install string (read-only)
---@field persistent string (read-only)
---@field temporaryCache string (read-only)
---@field applicationData string (read-only)
engine.Folders = {}

---@class engine.Font : engine.Asset
---@field familyName string (read-only)
---@field faceIndex integer (read-only)
---@field isBold boolean (read-only)
---@field isItalic boolean (read-only)
---@field fallbacks (engine.Font|nil)[]
engine.Font = {}

---@return engine.Font|nil
function engine.Font.Default() end

---@param a1 string
---@return boolean
function engine.Font:HasCharacter(a1) end

---@enum engine.FontStyle
engine.FontStyle = {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
}

---@enum engine.GesturePhase
engine.GesturePhase = {
    Started = 0,
    Updated = 1,
    Ended = 2,
    Cancelled = 3,
}

---@class engine.Gestures
engine.Gestures = {}

---@param a1 number
---@return number
function engine.Gestures.PixelsToCentimetres(a1) end

---@class engine.Graphic : engine.Component
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field material engine.Material|nil
---@field canvas engine.Canvas|nil (read-only)
---@field rectTransform engine.RectTransform|nil (read-only)
engine.Graphic = {}

function engine.Graphic:SetVerticesDirty() end

function engine.Graphic:SetMaterialDirty() end

function engine.Graphic:SetAllDirty() end

---@param a1 engine.Color
---@param a2 number
---@return engine.Tweener|nil
function engine.Graphic:TweenColor(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.Graphic:TweenFade(a1, a2) end

---@param a1 boolean|nil
---@return integer
function engine.Graphic:KillTweens(a1) end

---@class engine.GraphicRaycaster : engine.Component
---@field canvas engine.Canvas|nil (read-only)
engine.GraphicRaycaster = {}

---@class engine.GridLayoutGroup : engine.Component
---@field padding engine.RectOffset
---@field childAlignment integer
---@field cellSize engine.Vector2
---@field spacing engine.Vector2
---@field startCorner integer
---@field startAxis integer
---@field constraint integer
---@field constraintCount integer
engine.GridLayoutGroup = {}

---@enum engine.GridLayoutGroup.Axis
engine.GridLayoutGroup.Axis = {
    Horizontal = 0,
    Vertical = 1,
}

---@enum engine.GridLayoutGroup.Constraint
engine.GridLayoutGroup.Constraint = {
    Flexible = 0,
    FixedColumnCount = 1,
    FixedRowCount = 2,
}

---@enum engine.GridLayoutGroup.Corner
engine.GridLayoutGroup.Corner = {
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
}

---@class engine.HorizontalLayoutGroup : engine.Component
---@field padding engine.RectOffset
---@field childAlignment integer
---@field spacing number
---@field childControlWidth boolean
---@field childControlHeight boolean
---@field childForceExpandWidth boolean
---@field childForceExpandHeight boolean
---@field childScaleWidth boolean
---@field childScaleHeight boolean
---@field reverseArrangement boolean
engine.HorizontalLayoutGroup = {}

---@enum engine.HorizontalWrapMode
engine.HorizontalWrapMode = {
    Wrap = 0,
    Overflow = 1,
}

---@class engine.Image : engine.Graphic
---@field sprite engine.Sprite|nil
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field type integer
---@field preserveAspect boolean
---@field fillCenter boolean
---@field fillMethod integer
---@field fillOrigin integer
---@field fillAmount number
---@field fillClockwise boolean
---@field alpha number
---@field isFading boolean (read-only)
engine.Image = {}

---@param a1 number
---@param a2 number
---@param a3 boolean
function engine.Image:CrossFadeAlpha(a1, a2, a3) end

function engine.Image:SetNativeSize() end

---@enum engine.Image.FillMethod
engine.Image.FillMethod = {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
}

---@enum engine.Image.Origin180
engine.Image.Origin180 = {
    Bottom = 0,
    Left = 1,
    Top = 2,
    Right = 3,
}

---@enum engine.Image.Origin360
engine.Image.Origin360 = {
    Bottom = 0,
    Right = 1,
    Top = 2,
    Left = 3,
}

---@enum engine.Image.Origin90
engine.Image.Origin90 = {
    BottomLeft = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomRight = 3,
}

---@enum engine.Image.OriginHorizontal
engine.Image.OriginHorizontal = {
    Left = 0,
    Right = 1,
}

---@enum engine.Image.OriginVertical
engine.Image.OriginVertical = {
    Bottom = 0,
    Top = 1,
}

---@enum engine.Image.Type
engine.Image.Type = {
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
}

---@class engine.Input
---@field touchCount integer (read-only)
---@field mousePosition engine.Vector3 (read-only)
---@field mousePresent boolean (read-only)
---@field mouseScrollDelta engine.Vector2 (read-only)
---@field keyboardOpen boolean (read-only)
---@field inputString string (read-only)
---@field compositionString string (read-only)
engine.Input = {}

---@param a1 integer
---@return engine.Touch
function engine.Input.GetTouch(a1) end

---@param a1 integer
---@return boolean
function engine.Input.GetMouseButton(a1) end

---@param a1 integer
---@return boolean
function engine.Input.GetMouseButtonDown(a1) end

---@param a1 integer
---@return boolean
function engine.Input.GetMouseButtonUp(a1) end

---@class engine.Input.gyro
---@field enabled boolean
---@field rotationRate engine.Vector3 (read-only)
---@field rotationRateUnbiased engine.Vector3 (read-only)
---@field attitude engine.Quaternion (read-only)
---@field updateInterval number
engine.Input.gyro = {}

---@class engine.InputField : engine.Selectable
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field textComponent engine.Graphic|nil
---@field placeholder engine.Graphic|nil
---@field text string
---@field characterLimit integer
---@field contentType integer
---@field lineType integer
---@field readOnly boolean
---@field caretWidth number
---@field selectionColor engine.Color
---@field onValueChanged engine.UIEventString|nil
---@field onEndEdit engine.UIEventString|nil
---@field onValidateInput fun(a1: string, a2: integer, a3: string): string
---@field isFocused boolean (read-only)
---@field caretPosition integer
---@field selectionAnchorPosition integer
---@field compositionString string (read-only)
---@field displayText string (read-only)
engine.InputField = {}

function engine.InputField:ActivateInputField() end

function engine.InputField:DeactivateInputField() end

function engine.InputField:SelectAll() end

---@param a1 string
function engine.InputField:SetTextWithoutNotify(a1) end

---@enum engine.InputField.ContentType
engine.InputField.ContentType = {
    Standard = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    Email = 5,
    Password = 6,
    Pin = 7,
}

---@enum engine.InputField.LineType
engine.InputField.LineType = {
    SingleLine = 0,
    MultiLine = 1,
}

---@class engine.Json
engine.Json = {}

---@param a1 any
---@param a2 integer|nil
---@return string
function engine.Json.Encode(a1, a2) end

---@param a1 string
---@return any
---@return string|nil
function engine.Json.Decode(a1) end

---@class engine.Keyframe
---@overload fun(a1: number|nil, a2: number|nil, a3: number|nil, a4: number|nil): engine.Keyframe
---@field time number
---@field value number
---@field inTangent number
---@field outTangent number
engine.Keyframe = {}

---@class engine.LayerMask
---@field Everything integer (read-only)
engine.LayerMask = {}

---@param a1 string
---@return integer
function engine.LayerMask.NameToLayer(a1) end

---@param a1 integer
---@return string
function engine.LayerMask.LayerToName(a1) end

---@param a1 string[]
---@return integer
function engine.LayerMask.GetMask(a1) end

---@class engine.LayoutElement : engine.Component
---@field ignoreLayout boolean
---@field minWidth number
---@field minHeight number
---@field preferredWidth number
---@field preferredHeight number
---@field flexibleWidth number
---@field flexibleHeight number
---@field layoutPriority integer
engine.LayoutElement = {}

---@class engine.LayoutRebuilder
---@field rebuildCount number (read-only)
engine.LayoutRebuilder = {}

---@param a1 engine.RectTransform|nil
function engine.LayoutRebuilder.MarkLayoutForRebuild(a1) end

---@param a1 engine.RectTransform|nil
function engine.LayoutRebuilder.ForceRebuildLayoutImmediate(a1) end

---@class engine.LayoutUtility
engine.LayoutUtility = {}

---@param a1 engine.RectTransform|nil
---@param a2 integer
---@return number
function engine.LayoutUtility.GetMinSize(a1, a2) end

---@param a1 engine.RectTransform|nil
---@param a2 integer
---@return number
function engine.LayoutUtility.GetPreferredSize(a1, a2) end

---@param a1 engine.RectTransform|nil
---@param a2 integer
---@return number
function engine.LayoutUtility.GetFlexibleSize(a1, a2) end

---@class engine.Live
engine.Live = {}

---Calls the listener after each live revision is applied (--live), with the changed assets' names.
---@param listener fun(a1: string[])
function engine.Live.OnChanged(listener) end

---@enum engine.LoadSceneMode
engine.LoadSceneMode = {
    Single = 0,
    Additive = 1,
}

---@class engine.Log
engine.Log = {}

---@param a1 any
function engine.Log.Info(a1) end

---@param a1 any
function engine.Log.Warning(a1) end

---@param a1 any
function engine.Log.Error(a1) end

---@class engine.LoopScrollCellSource : engine.Component
engine.LoopScrollCellSource = {}

---@class engine.LoopScrollList : engine.Component
---@field cellTemplate engine.RectTransform|nil
---@field direction integer
---@field cellSize number
---@field spacing number
---@field cellSource engine.LoopScrollCellSource|nil
---@field totalCount integer
---@field onFillCell fun(a1: engine.SceneObject|nil, a2: integer)
---@field onReturnCell fun(a1: integer)
---@field cellCount integer (read-only)
---@field shownIndices integer[] (read-only)
engine.LoopScrollList = {}

---@param a1 integer
---@return engine.SceneObject|nil
function engine.LoopScrollList:GetCell(a1) end

---@param a1 integer|nil
function engine.LoopScrollList:RefillCells(a1) end

function engine.LoopScrollList:RefreshCells() end

---@param a1 integer
function engine.LoopScrollList:ScrollToCell(a1) end

---@enum engine.LoopScrollList.Direction
engine.LoopScrollList.Direction = {
    Vertical = 0,
    Horizontal = 1,
}

---@enum engine.LoopType
engine.LoopType = {
    Restart = 0,
    Yoyo = 1,
    Incremental = 2,
}

---@class engine.Mask : engine.Component
---@field showMaskGraphic boolean
engine.Mask = {}

---@class engine.Material : engine.Asset
---@overload fun(a1: string): engine.Material|nil
---@overload fun(a1: engine.Material): engine.Material|nil
---@field shader string
---@field color engine.Color
---@field mainTexture engine.Texture2D|nil
engine.Material = {}

---@param a1 string
---@return number
function engine.Material:GetFloat(a1) end

---@param a1 string
---@param a2 number
function engine.Material:SetFloat(a1, a2) end

---@param a1 string
---@return engine.Vector4
function engine.Material:GetVector(a1) end

---@param a1 string
---@param a2 engine.Vector4
function engine.Material:SetVector(a1, a2) end

---@param a1 string
---@return engine.Color
function engine.Material:GetColor(a1) end

---@param a1 string
---@param a2 engine.Color
function engine.Material:SetColor(a1, a2) end

---@param a1 string
---@return engine.Texture2D|nil
function engine.Material:GetTexture(a1) end

---@param a1 string
---@param a2 engine.Texture2D|nil
function engine.Material:SetTexture(a1, a2) end

---@param a1 string
---@return boolean
function engine.Material:HasProperty(a1) end

---@class engine.MaterialPropertyBlock
---@overload fun(): engine.MaterialPropertyBlock|nil
---@field isEmpty boolean (read-only)
engine.MaterialPropertyBlock = {}

function engine.MaterialPropertyBlock:Clear() end

---@param a1 string
---@return number
function engine.MaterialPropertyBlock:GetFloat(a1) end

---@param a1 string
---@param a2 number
function engine.MaterialPropertyBlock:SetFloat(a1, a2) end

---@param a1 string
---@return engine.Vector4
function engine.MaterialPropertyBlock:GetVector(a1) end

---@param a1 string
---@param a2 engine.Vector4
function engine.MaterialPropertyBlock:SetVector(a1, a2) end

---@param a1 string
---@return engine.Color
function engine.MaterialPropertyBlock:GetColor(a1) end

---@param a1 string
---@param a2 engine.Color
function engine.MaterialPropertyBlock:SetColor(a1, a2) end

---@param a1 string
---@return engine.Texture2D|nil
function engine.MaterialPropertyBlock:GetTexture(a1) end

---@param a1 string
---@param a2 engine.Texture2D|nil
function engine.MaterialPropertyBlock:SetTexture(a1, a2) end

---@param a1 string
---@return boolean
function engine.MaterialPropertyBlock:HasProperty(a1) end

---@class engine.Microphone
---@field devices string[] (read-only)
engine.Microphone = {}

---@param a1 string
---@param a2 boolean
---@param a3 integer
---@param a4 integer
---@return engine.AudioClip|nil
function engine.Microphone.Start(a1, a2, a3, a4) end

---@param a1 string
function engine.Microphone.End(a1) end

---@param a1 string
---@return boolean
function engine.Microphone.IsRecording(a1) end

---@param a1 string
---@return integer
function engine.Microphone.GetPosition(a1) end

---@class engine.MoviePlayer : engine.Component
---@field duration number
---@field loop boolean
---@field status integer (read-only)
---@field time number (read-only)
---@field length integer (read-only)
engine.MoviePlayer = {}

---@param a1 string
---@param a2 integer|nil
function engine.MoviePlayer:SetData(a1, a2) end

function engine.MoviePlayer:Play() end

function engine.MoviePlayer:Stop() end

---@enum engine.MovieStatus
engine.MovieStatus = {
    Stop = 0,
    Ready = 1,
    Playing = 2,
    PlayEnd = 3,
}

---@enum engine.NetworkReachability
engine.NetworkReachability = {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
}

---@class engine.Object
---@field name string
---@field typeName string (read-only)
engine.Object = {}

---@return integer
function engine.Object:GetInstanceID() end

function engine.Object:Destroy() end

---@param a1 engine.Object|nil
function engine.Object.Destroy(a1) end

---@param a1 engine.Object|nil
function engine.Object.DestroyImmediate(a1) end

---@param a1 string
---@param a2 boolean|nil
---@return (engine.Component|nil)[]
function engine.Object.FindObjectsOfType(a1, a2) end

---@class engine.Outline : engine.Shadow
---@field effectColor engine.Color
---@field effectDistance engine.Vector2
engine.Outline = {}

---@class engine.ParticleSystem : engine.Renderer
---@field duration number
---@field loop boolean
---@field prewarm boolean
---@field playOnAwake boolean
---@field startLifetime engine.ParticleCurve
---@field startSpeed engine.ParticleCurve
---@field startSize engine.ParticleCurve
---@field startRotation engine.ParticleCurve
---@field startColor engine.ParticleGradient
---@field gravityModifier number
---@field simulationSpace integer
---@field simulationSpeed number
---@field maxParticles integer
---@field rateOverTime engine.ParticleCurve
---@field bursts engine.ParticleBurst[]
---@field shapeType integer
---@field radius number
---@field angle number
---@field boxSize engine.Vector3
---@field sizeOverLifetime engine.ParticleCurve
---@field colorOverLifetime engine.ParticleGradient
---@field rotationOverLifetime engine.ParticleCurve
---@field randomSeed integer
---@field useAutoRandomSeed boolean
---@field sortingLayerName string
---@field sortingOrder integer
---@field sharedMaterial engine.Material|nil
---@field isPlaying boolean (read-only)
---@field isPaused boolean (read-only)
---@field isStopped boolean (read-only)
---@field isEmitting boolean (read-only)
---@field particleCount integer (read-only)
---@field time number (read-only)
---@field renderer engine.Renderer|nil (read-only)
engine.ParticleSystem = {}

function engine.ParticleSystem:Play() end

---@param a1 boolean|nil
function engine.ParticleSystem:Stop(a1) end

function engine.ParticleSystem:Pause() end

function engine.ParticleSystem:Clear() end

---@param a1 integer
function engine.ParticleSystem:Emit(a1) end

---@param a1 number
function engine.ParticleSystem:Simulate(a1) end

---@enum engine.ParticleSystem.CurveMode
engine.ParticleSystem.CurveMode = {
    Constant = 0,
    TwoConstants = 1,
    Curve = 2,
}

---@enum engine.ParticleSystem.GradientMode
engine.ParticleSystem.GradientMode = {
    Color = 0,
    TwoColors = 1,
    Gradient = 2,
}

---@enum engine.ParticleSystem.ShapeType
engine.ParticleSystem.ShapeType = {
    Point = 0,
    Circle = 1,
    Cone = 2,
    Box = 3,
}

---@enum engine.ParticleSystem.SimulationSpace
engine.ParticleSystem.SimulationSpace = {
    Local = 0,
    World = 1,
}

---@enum engine.PathType
engine.PathType = {
    Linear = 0,
    CatmullRom = 1,
}

---@class engine.Physics2D
---@field DefaultRaycastLayers integer (read-only)
---@field AllLayers integer (read-only)
---@field IgnoreRaycastLayer integer (read-only)
---@field queriesHitTriggers boolean
---@field queriesStartInColliders boolean
engine.Physics2D = {}

---@param a1 engine.Vector2
---@param a2 engine.Vector2
---@param a3 number|nil
---@param a4 integer|nil
---@return engine.RaycastHit2D
function engine.Physics2D.Raycast(a1, a2, a3, a4) end

---@param a1 engine.Vector2
---@param a2 engine.Vector2
---@param a3 number|nil
---@param a4 integer|nil
---@return engine.RaycastHit2D[]
function engine.Physics2D.RaycastAll(a1, a2, a3, a4) end

---@param a1 engine.Vector2
---@param a2 integer|nil
---@return engine.Collider2D|nil
function engine.Physics2D.OverlapPoint(a1, a2) end

---@param a1 engine.Vector2
---@param a2 integer|nil
---@return (engine.Collider2D|nil)[]
function engine.Physics2D.OverlapPointAll(a1, a2) end

---@param a1 engine.Ray
---@param a2 number|nil
---@param a3 integer|nil
---@return engine.RaycastHit2D
function engine.Physics2D.GetRayIntersection(a1, a2, a3) end

---@param a1 engine.Ray
---@param a2 number|nil
---@param a3 integer|nil
---@return engine.RaycastHit2D[]
function engine.Physics2D.GetRayIntersectionAll(a1, a2, a3) end

---@class engine.Physics2DRaycaster : engine.Component
---@field eventMask integer
engine.Physics2DRaycaster = {}

---@class engine.PinchGesture
---@field phase integer (read-only)
---@field delta number (read-only)
---@field gap number (read-only)
---@field focus engine.Vector2 (read-only)
engine.PinchGesture = {}

---@class engine.PinchRecognizer : engine.Component
---@field thresholdCentimetres number
---@field active boolean (read-only)
---@field onPinch fun(a1: engine.PinchGesture)
engine.PinchRecognizer = {}

---@class engine.PointerEventData
---@field pointerId integer
---@field button integer
---@field position engine.Vector2
---@field delta engine.Vector2
---@field pressPosition engine.Vector2
---@field clickCount integer
---@field pointerEnter engine.SceneObject|nil
---@field pointerPress engine.SceneObject|nil
---@field rawPointerPress engine.SceneObject|nil
---@field pointerDrag engine.SceneObject|nil
---@field dragging boolean
---@field eligibleForClick boolean
---@field useDragThreshold boolean
---@field scrollDelta engine.Vector2
---@field pointerCurrentRaycastObject engine.SceneObject|nil (read-only)
---@field pointerPressRaycastObject engine.SceneObject|nil (read-only)
engine.PointerEventData = {}

---@class engine.PolygonCollider2D : engine.Collider2D
---@field offset engine.Vector2
---@field isTrigger boolean
---@field points engine.Vector2[]
engine.PolygonCollider2D = {}

---@class engine.Quaternion
---@overload fun(a1: number, a2: number, a3: number, a4: number): engine.Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
---@field eulerAngles engine.Vector3 (read-only)
---@field identity engine.Quaternion (read-only)
---@operator mul(engine.Quaternion): engine.Quaternion
---@operator mul(engine.Vector3): engine.Vector3
engine.Quaternion = {}

---@param a1 number
---@param a2 number
---@param a3 number
---@return engine.Quaternion
---@overload fun(a1: engine.Vector3): engine.Quaternion
function engine.Quaternion.Euler(a1, a2, a3) end

---@param a1 number
---@param a2 engine.Vector3
---@return engine.Quaternion
function engine.Quaternion.AngleAxis(a1, a2) end

---@param a1 engine.Quaternion
---@return engine.Quaternion
function engine.Quaternion.Inverse(a1) end

---@class engine.RawImage : engine.Graphic
---@field texture engine.Texture2D|nil
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field uvRect engine.Rect
engine.RawImage = {}

---@class engine.Ray
---@overload fun(a1: engine.Vector3, a2: engine.Vector3): engine.Ray
---@field origin engine.Vector3
---@field direction engine.Vector3
engine.Ray = {}

---@param a1 number
---@return engine.Vector3
function engine.Ray:GetPoint(a1) end

---@class engine.Ray2D
---@overload fun(a1: engine.Vector2, a2: engine.Vector2): engine.Ray2D
---@field origin engine.Vector2
---@field direction engine.Vector2
engine.Ray2D = {}

---@param a1 number
---@return engine.Vector2
function engine.Ray2D:GetPoint(a1) end

---@class engine.RaycastHit2D
---@field collider engine.Collider2D|nil (read-only)
---@field point engine.Vector2 (read-only)
---@field normal engine.Vector2 (read-only)
---@field distance number (read-only)
---@field fraction number (read-only)
engine.RaycastHit2D = {}

---@class engine.Rect
---@overload fun(a1: number, a2: number, a3: number, a4: number): engine.Rect
---@field x number
---@field y number
---@field width number
---@field height number
engine.Rect = {}

---@class engine.RectMask2D : engine.Component
engine.RectMask2D = {}

---@class engine.RectOffset
---@overload fun(a1: integer, a2: integer, a3: integer, a4: integer): engine.RectOffset
---@field left integer
---@field right integer
---@field top integer
---@field bottom integer
---@field horizontal integer (read-only)
---@field vertical integer (read-only)
engine.RectOffset = {}

---@class engine.RectTransform : engine.Component
---@field anchorMin engine.Vector2
---@field anchorMax engine.Vector2
---@field pivot engine.Vector2
---@field sizeDelta engine.Vector2
---@field anchoredPosition engine.Vector2
---@field rect engine.Rect (read-only)
---@field changeCount number (read-only)
engine.RectTransform = {}

---@return engine.Vector3[]
function engine.RectTransform:GetLocalCorners() end

---@return engine.Vector3[]
function engine.RectTransform:GetWorldCorners() end

---@param a1 integer
---@param a2 number
function engine.RectTransform:SetSizeWithCurrentAnchors(a1, a2) end

---@param a1 integer
---@param a2 number
---@param a3 number
function engine.RectTransform:SetInsetAndSizeFromParentEdge(a1, a2, a3) end

function engine.RectTransform:Refresh() end

---@param a1 engine.RectTransform|nil
---@param a2 engine.Vector2
---@param a3 engine.Camera|nil
---@return boolean
---@return engine.Vector2
function engine.RectTransform.ScreenPointToLocalPointInRectangle(a1, a2, a3) end

---@param a1 engine.RectTransform|nil
---@param a2 engine.Vector2
---@param a3 engine.Camera|nil
---@return boolean
---@return engine.Vector3
function engine.RectTransform.ScreenPointToWorldPointInRectangle(a1, a2, a3) end

---@enum engine.RectTransform.Axis
engine.RectTransform.Axis = {
    Horizontal = 0,
    Vertical = 1,
}

---@enum engine.RectTransform.Edge
engine.RectTransform.Edge = {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
}

---@class engine.RenderTexture : engine.Asset
---@overload fun(a1: integer, a2: integer, a3: integer|nil): engine.RenderTexture|nil
---@field width integer (read-only)
---@field height integer (read-only)
---@field depth integer (read-only)
---@field active engine.RenderTexture|nil
engine.RenderTexture = {}

---@class engine.Renderer : engine.Component
---@field sortingLayerName string
---@field sortingLayerID integer
---@field sortingOrder integer
---@field sharedMaterial engine.Material|nil
---@field material engine.Material|nil
engine.Renderer = {}

---@param a1 engine.MaterialPropertyBlock|nil
function engine.Renderer:SetPropertyBlock(a1) end

---@param a1 engine.MaterialPropertyBlock
function engine.Renderer:GetPropertyBlock(a1) end

---@return boolean
function engine.Renderer:HasPropertyBlock() end

---@enum engine.RotateMode
engine.RotateMode = {
    Fast = 0,
    FastBeyond360 = 1,
}

---@class engine.Scene : engine.Object
---@field isLoaded boolean (read-only)
---@field handle integer (read-only)
engine.Scene = {}

---@return (engine.SceneObject|nil)[]
function engine.Scene:GetRootObjects() end

---@param a1 string
---@return engine.SceneObject|nil
function engine.Scene:FindRoot(a1) end

---@class engine.SceneLoadOperation : engine.AsyncOperation
---@field sceneName string (read-only)
engine.SceneLoadOperation = {}

---@class engine.SceneManager
---@field sceneCount integer (read-only)
engine.SceneManager = {}

---@param a1 string
---@param a2 integer|nil
---@return engine.SceneLoadOperation|nil
function engine.SceneManager.LoadSceneAsync(a1, a2) end

---@param a1 engine.Scene|nil
---@return engine.SceneLoadOperation|nil
function engine.SceneManager.UnloadSceneAsync(a1) end

---@param a1 string
---@return engine.Scene|nil
function engine.SceneManager.CreateScene(a1) end

---@return engine.Scene|nil
function engine.SceneManager.GetActiveScene() end

---@param a1 engine.Scene|nil
---@return boolean
function engine.SceneManager.SetActiveScene(a1) end

---@param a1 string
---@return engine.Scene|nil
function engine.SceneManager.GetSceneByName(a1) end

---@param a1 integer
---@return engine.Scene|nil
function engine.SceneManager.GetSceneAt(a1) end

---@param a1 engine.SceneObject|nil
function engine.SceneManager.DontDestroyOnLoad(a1) end

---@class engine.SceneObject : engine.Object
---@overload fun(a1: string|nil, a2: engine.SceneObject|nil): engine.SceneObject|nil
---@field layer integer
---@field tag string
---@field gameObject engine.SceneObject|nil (read-only)
---@field transform engine.SceneObject|nil (read-only)
---@field activeSelf boolean (read-only)
---@field activeInHierarchy boolean (read-only)
---@field parent engine.SceneObject|nil
---@field childCount integer (read-only)
---@field children (engine.SceneObject|nil)[] (read-only)
---@field siblingIndex integer
---@field root engine.SceneObject|nil (read-only)
---@field scene engine.Scene|nil (read-only)
---@field localPosition engine.Vector3
---@field localRotation engine.Quaternion
---@field localScale engine.Vector3
---@field position engine.Vector3
---@field rotation engine.Quaternion
---@field eulerAngles engine.Vector3
---@field localEulerAngles engine.Vector3
---@field lossyScale engine.Vector3 (read-only)
engine.SceneObject = {}

---@param a1 string
---@param a2 engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.SceneObject.Create(a1, a2) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject.Find(a1) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject.FindWithTag(a1) end

---@param a1 string
---@return (engine.SceneObject|nil)[]
function engine.SceneObject.FindGameObjectsWithTag(a1) end

---@param a1 string
---@return boolean
function engine.SceneObject:CompareTag(a1) end

---@param a1 boolean
function engine.SceneObject:SetActive(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 boolean|nil
function engine.SceneObject:SetParent(a1, a2) end

---@param a1 integer
---@return engine.SceneObject|nil
function engine.SceneObject:GetChild(a1) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject:Find(a1) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject:FindChild(a1) end

---@param a1 string
---@return engine.Component|nil
function engine.SceneObject:GetComponent(a1) end

---@param a1 string
---@return (engine.Component|nil)[]
function engine.SceneObject:GetComponents(a1) end

---@param a1 string
---@return engine.Component|nil
function engine.SceneObject:AddComponent(a1) end

---@param a1 engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.SceneObject:Clone(a1) end

function engine.SceneObject:DontDestroyOnLoad() end

---@param a1 engine.Vector3
---@return engine.Vector3
function engine.SceneObject:TransformPoint(a1) end

---@param a1 engine.Vector3
---@return engine.Vector3
function engine.SceneObject:InverseTransformPoint(a1) end

---@param a1 engine.Vector3
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMove(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMoveX(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMoveY(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMoveZ(a1, a2) end

---@param a1 engine.Vector3
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMove(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMoveX(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMoveY(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMoveZ(a1, a2) end

---@param a1 engine.Vector3
---@param a2 number
---@param a3 integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenRotate(a1, a2, a3) end

---@param a1 engine.Vector3
---@param a2 number
---@param a3 integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalRotate(a1, a2, a3) end

---@param a1 engine.Quaternion
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenRotateQuaternion(a1, a2) end

---@param a1 engine.Quaternion
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalRotateQuaternion(a1, a2) end

---@param a1 engine.Vector3
---@param a2 number
---@return engine.Tweener|nil
---@overload fun(a1: number, a2: number): engine.Tweener|nil
function engine.SceneObject:TweenScale(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenScaleX(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenScaleY(a1, a2) end

---@param a1 number
---@param a2 number
---@return engine.Tweener|nil
function engine.SceneObject:TweenScaleZ(a1, a2) end

---@param a1 engine.Vector3[]
---@param a2 number
---@param a3 integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenAlongPath(a1, a2, a3) end

---@param a1 engine.Vector3[]
---@param a2 number
---@param a3 integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenAlongLocalPath(a1, a2, a3) end

---@param a1 boolean|nil
---@return integer
function engine.SceneObject:KillTweens(a1) end

---@param a1 boolean|nil
---@return integer
function engine.SceneObject:CompleteTweens(a1) end

---@return integer
function engine.SceneObject:PauseTweens() end

---@return integer
function engine.SceneObject:PlayTweens() end

---@class engine.Screen
---@field width integer (read-only)
---@field height integer (read-only)
---@field dpi number (read-only)
---@field orientation integer (read-only)
engine.Screen = {}

---@enum engine.ScreenOrientation
engine.ScreenOrientation = {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
}

---@class engine.ScrollRect : engine.Component
---@field content engine.RectTransform|nil
---@field viewport engine.RectTransform|nil
---@field horizontal boolean
---@field vertical boolean
---@field movementType integer
---@field elasticity number
---@field inertia boolean
---@field decelerationRate number
---@field scrollSensitivity number
---@field horizontalScrollbar engine.Scrollbar|nil
---@field verticalScrollbar engine.Scrollbar|nil
---@field onValueChanged engine.UIEventVector2|nil
---@field velocity engine.Vector2
---@field normalizedPosition engine.Vector2
---@field horizontalNormalizedPosition number
---@field verticalNormalizedPosition number
engine.ScrollRect = {}

function engine.ScrollRect:StopMovement() end

---@enum engine.ScrollRect.MovementType
engine.ScrollRect.MovementType = {
    Unrestricted = 0,
    Elastic = 1,
    Clamped = 2,
}

---@class engine.Scrollbar : engine.Selectable
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field direction integer
---@field value number
---@field size number
---@field numberOfSteps integer
---@field handleRect engine.RectTransform|nil
---@field onValueChanged engine.UIEventFloat|nil
engine.Scrollbar = {}

---@param a1 number
function engine.Scrollbar:SetValueWithoutNotify(a1) end

---@enum engine.Scrollbar.Direction
engine.Scrollbar.Direction = {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
}

---@class engine.Selectable : engine.Component
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field currentSelectionState integer (read-only)
engine.Selectable = {}

---@return boolean
function engine.Selectable:IsInteractable() end

function engine.Selectable:Select() end

---@enum engine.Selectable.SelectionState
engine.Selectable.SelectionState = {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4,
}

---@enum engine.Selectable.Transition
engine.Selectable.Transition = {
    None = 0,
    ColorTint = 1,
}

---@class engine.Sequence : engine.Tween
engine.Sequence = {}

---@param a1 number
---@return engine.Sequence|nil
function engine.Sequence:SetDelay(a1) end

---@param a1 integer
---@param a2 integer|nil
---@return engine.Sequence|nil
function engine.Sequence:SetLoops(a1, a2) end

---@param a1 integer
---@return engine.Sequence|nil
---@overload fun(a1: engine.AnimationCurve): engine.Sequence|nil
function engine.Sequence:SetEase(a1) end

---@param a1 boolean
---@return engine.Sequence|nil
function engine.Sequence:SetUpdate(a1) end

---@param a1 string
---@return engine.Sequence|nil
function engine.Sequence:SetId(a1) end

---@param a1 engine.Object|nil
---@return engine.Sequence|nil
function engine.Sequence:SetTarget(a1) end

---@param a1 boolean|nil
---@return engine.Sequence|nil
function engine.Sequence:SetAutoKill(a1) end

---@param a1 number
---@return engine.Sequence|nil
function engine.Sequence:SetTimeScale(a1) end

---@param a1 fun()
---@return engine.Sequence|nil
function engine.Sequence:OnStart(a1) end

---@param a1 fun()
---@return engine.Sequence|nil
function engine.Sequence:OnUpdate(a1) end

---@param a1 fun()
---@return engine.Sequence|nil
function engine.Sequence:OnStepComplete(a1) end

---@param a1 fun()
---@return engine.Sequence|nil
function engine.Sequence:OnComplete(a1) end

---@param a1 fun()
---@return engine.Sequence|nil
function engine.Sequence:OnKill(a1) end

---@param a1 engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Append(a1) end

---@param a1 engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Prepend(a1) end

---@param a1 engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Join(a1) end

---@param a1 number
---@param a2 engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Insert(a1, a2) end

---@param a1 number
---@return engine.Sequence|nil
function engine.Sequence:AppendInterval(a1) end

---@param a1 number
---@return engine.Sequence|nil
function engine.Sequence:PrependInterval(a1) end

---@param a1 fun()
---@return engine.Sequence|nil
function engine.Sequence:AppendCallback(a1) end

---@param a1 number
---@param a2 fun()
---@return engine.Sequence|nil
function engine.Sequence:InsertCallback(a1, a2) end

---@class engine.Settings
---@field FILE_NAME string (read-only)
engine.Settings = {}

---@param a1 string
---@param a2 any
---@return any
function engine.Settings.Get(a1, a2) end

---@param a1 string
---@param a2 any
---@return boolean
function engine.Settings.Set(a1, a2) end

---@param a1 string
---@return boolean
function engine.Settings.Has(a1) end

---@param a1 string
---@return boolean
function engine.Settings.Delete(a1) end

---@return boolean
function engine.Settings.DeleteAll() end

---@return string[]
function engine.Settings.Keys() end

---@class engine.Shadow : engine.Component
---@field effectColor engine.Color
---@field effectDistance engine.Vector2
engine.Shadow = {}

---@class engine.Skeleton
---@field flipX boolean
---@field flipY boolean
---@field x number
---@field y number
---@field data engine.SkeletonData|nil (read-only)
---@field skinName string (read-only)
engine.Skeleton = {}

---@param a1 string
---@return boolean
function engine.Skeleton:SetSkin(a1) end

---@param a1 string
---@param a2 string|nil
---@return boolean
function engine.Skeleton:SetAttachment(a1, a2) end

---@param a1 string
---@return string|nil
function engine.Skeleton:GetAttachment(a1) end

function engine.Skeleton:SetToSetupPose() end

function engine.Skeleton:SetBonesToSetupPose() end

function engine.Skeleton:SetSlotsToSetupPose() end

function engine.Skeleton:UpdateWorldTransform() end

---@param a1 string
---@return engine.SkeletonBone|nil
function engine.Skeleton:FindBone(a1) end

---@return engine.SkeletonBone[]
function engine.Skeleton:GetBones() end

---@class engine.SkeletonAnimation : engine.Renderer
---@field skeletonDataAsset engine.SkeletonData|nil
---@field initialSkinName string
---@field initialFlipX boolean
---@field initialFlipY boolean
---@field AnimationName string
---@field loop boolean
---@field timeScale number
---@field freeze boolean
---@field color engine.Color
---@field scale number
---@field sortingLayerName string
---@field sortingOrder integer
---@field sharedMaterial engine.Material|nil
---@field Skeleton engine.Skeleton|nil (read-only)
---@field AnimationState engine.AnimationState|nil (read-only)
---@field valid boolean (read-only)
engine.SkeletonAnimation = {}

---@param a1 boolean|nil
---@return boolean
function engine.SkeletonAnimation:Initialize(a1) end

---@param a1 number
function engine.SkeletonAnimation:Update(a1) end

---@param a1 engine.Material|nil
---@param a2 engine.Material|nil
function engine.SkeletonAnimation:SetMaterialOverride(a1, a2) end

---@param a1 engine.Material|nil
---@return engine.Material|nil
function engine.SkeletonAnimation:GetMaterialOverride(a1) end

---@param a1 string
---@param a2 engine.Material|nil
function engine.SkeletonAnimation:SetAttachmentMaterial(a1, a2) end

---@class engine.SkeletonBone
---@field name string
---@field length number
---@field x number
---@field y number
---@field rotation number
---@field scaleX number
---@field scaleY number
---@field worldX number
---@field worldY number
---@field worldRotation number
---@field worldScaleX number
---@field worldScaleY number
engine.SkeletonBone = {}

---@class engine.SkeletonData : engine.Asset
---@field atlas engine.SpriteAtlas|nil (read-only)
engine.SkeletonData = {}

---@return string[]
function engine.SkeletonData:GetAnimationNames() end

---@param a1 string
---@return boolean
function engine.SkeletonData:HasAnimation(a1) end

---@param a1 string
---@return number|nil
function engine.SkeletonData:GetAnimationDuration(a1) end

---@return string[]
function engine.SkeletonData:GetBoneNames() end

---@return string[]
function engine.SkeletonData:GetSkinNames() end

---@class engine.SkeletonEvent
---@field name string
---@field time number
---@field intValue integer
---@field floatValue number
---@field stringValue string
engine.SkeletonEvent = {}

---@class engine.SkeletonGraphic : engine.Graphic
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field skeletonDataAsset engine.SkeletonData|nil
---@field initialSkinName string
---@field initialFlipX boolean
---@field initialFlipY boolean
---@field startingAnimation string
---@field startingLoop boolean
---@field timeScale number
---@field freeze boolean
---@field meshScale number
---@field Skeleton engine.Skeleton|nil (read-only)
---@field AnimationState engine.AnimationState|nil (read-only)
---@field valid boolean (read-only)
engine.SkeletonGraphic = {}

---@param a1 boolean|nil
---@return boolean
function engine.SkeletonGraphic:Initialize(a1) end

---@param a1 number
function engine.SkeletonGraphic:Update(a1) end

---@class engine.Slider : engine.Selectable
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field direction integer
---@field minValue number
---@field maxValue number
---@field wholeNumbers boolean
---@field value number
---@field fillRect engine.RectTransform|nil
---@field handleRect engine.RectTransform|nil
---@field onValueChanged engine.UIEventFloat|nil
---@field normalizedValue number
engine.Slider = {}

---@param a1 number
function engine.Slider:SetValueWithoutNotify(a1) end

---@enum engine.Slider.Direction
engine.Slider.Direction = {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
}

---@class engine.SortingLayer
engine.SortingLayer = {}

---@param a1 string
---@return integer
function engine.SortingLayer.NameToID(a1) end

---@param a1 integer
---@return string
function engine.SortingLayer.IDToName(a1) end

---@param a1 integer
---@return boolean
function engine.SortingLayer.IsValid(a1) end

---@param a1 integer
---@return integer
function engine.SortingLayer.GetLayerValueFromID(a1) end

---@return string[]
function engine.SortingLayer.GetLayerNames() end

---@class engine.Sprite : engine.Asset
---@field texture engine.Texture2D|nil (read-only)
---@field rect engine.Rect (read-only)
---@field pivot engine.Vector2 (read-only)
---@field border engine.Vector4 (read-only)
engine.Sprite = {}

---@param a1 engine.Texture2D|nil
---@param a2 engine.Rect
---@param a3 engine.Vector2|nil
---@param a4 engine.Vector4|nil
---@return engine.Sprite|nil
function engine.Sprite.Create(a1, a2, a3, a4) end

---@class engine.SpriteAtlas : engine.Asset
---@field spriteCount integer (read-only)
---@field texture engine.Texture2D|nil (read-only)
engine.SpriteAtlas = {}

---@param a1 string
---@return engine.Sprite|nil
function engine.SpriteAtlas:GetSprite(a1) end

---@return (engine.Sprite|nil)[]
function engine.SpriteAtlas:GetSprites() end

---@class engine.SpriteRenderer : engine.Renderer
---@field sprite engine.Sprite|nil
---@field color engine.Color
---@field flipX boolean
---@field flipY boolean
---@field pixelsPerUnit number
---@field sortingLayerName string
---@field sortingOrder integer
---@field sharedMaterial engine.Material|nil
engine.SpriteRenderer = {}

---@class engine.Template : engine.Asset
---@field rootName string (read-only)
engine.Template = {}

---@param a1 engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.Template:Instantiate(a1) end

---@class engine.Text : engine.Graphic
---@field text string
---@field font engine.Font|nil
---@field fontSize integer
---@field fontStyle integer
---@field lineSpacing number
---@field alignment integer
---@field horizontalOverflow integer
---@field verticalOverflow integer
---@field resizeTextForBestFit boolean
---@field resizeTextMinSize integer
---@field resizeTextMaxSize integer
---@field richText boolean
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field supportRichText boolean
---@field pixelsPerUnit number (read-only)
---@field preferredWidth number (read-only)
---@field preferredHeight number (read-only)
---@field lines engine.UILineInfo[] (read-only)
---@field lineCount integer (read-only)
---@field characterCount integer (read-only)
---@field extents engine.Rect (read-only)
---@field fontSizeUsedForBestFit integer (read-only)
engine.Text = {}

---@param a1 engine.Vector2
---@return engine.TextGenerationSettings
function engine.Text:GetGenerationSettings(a1) end

---@enum engine.TextAnchor
engine.TextAnchor = {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
}

---@class engine.TextAsset : engine.Asset
---@field text string (read-only)
---@field bytes string (read-only)
engine.TextAsset = {}

---@class engine.TextGenerationSettings
---@overload fun(): engine.TextGenerationSettings
---@field font engine.Font|nil
---@field fontSize integer
---@field fontStyle integer
---@field lineSpacing number
---@field textAnchor integer
---@field horizontalOverflow integer
---@field verticalOverflow integer
---@field resizeTextForBestFit boolean
---@field resizeTextMinSize integer
---@field resizeTextMaxSize integer
---@field richText boolean
---@field color engine.Color
---@field generationExtents engine.Vector2
---@field pivot engine.Vector2
engine.TextGenerationSettings = {}

---@class engine.TextGenerator
---@overload fun(): engine.TextGenerator|nil
---@field lines engine.UILineInfo[] (read-only)
---@field lineCount integer (read-only)
---@field characterCount integer (read-only)
---@field extents engine.Rect (read-only)
---@field fontSizeUsedForBestFit integer (read-only)
engine.TextGenerator = {}

---@param a1 string
---@param a2 engine.TextGenerationSettings
---@return boolean
function engine.TextGenerator:Populate(a1, a2) end

---@param a1 string
---@param a2 engine.TextGenerationSettings
---@return number
function engine.TextGenerator:GetPreferredWidth(a1, a2) end

---@param a1 string
---@param a2 engine.TextGenerationSettings
---@return number
function engine.TextGenerator:GetPreferredHeight(a1, a2) end

---@class engine.Texture2D : engine.Asset
---@overload fun(a1: integer, a2: integer, a3: integer|nil): engine.Texture2D|nil
---@field format integer (read-only)
---@field width integer (read-only)
---@field height integer (read-only)
engine.Texture2D = {}

---@param a1 engine.Rect
---@param a2 integer
---@param a3 integer
function engine.Texture2D:ReadPixels(a1, a2, a3) end

function engine.Texture2D:Apply() end

---@param a1 integer|nil
---@return string
function engine.Texture2D:EncodeToJPG(a1) end

---@param a1 integer
---@param a2 integer
---@return engine.Color
function engine.Texture2D:GetPixel(a1, a2) end

---@param a1 integer
---@param a2 integer
---@param a3 engine.Color
function engine.Texture2D:SetPixel(a1, a2, a3) end

---@param a1 string
---@return boolean
function engine.Texture2D:LoadImage(a1) end

---@return string
function engine.Texture2D:EncodeToPNG() end

---@enum engine.TextureFormat
engine.TextureFormat = {
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
}

---@class engine.Time
---@field time number (read-only)
---@field deltaTime number (read-only)
---@field unscaledTime number (read-only)
---@field unscaledDeltaTime number (read-only)
---@field fixedDeltaTime number
---@field fixedTime number (read-only)
---@field timeScale number
---@field realtimeSinceStartup number (read-only)
---@field frameCount integer (read-only)
---@field inFixedTimeStep boolean (read-only)
engine.Time = {}

---@class engine.TimelineAsset : engine.Asset
---@field duration number (read-only)
engine.TimelineAsset = {}

---@param a1 string
---@return engine.TimelineAsset|nil
function engine.TimelineAsset.FromJson(a1) end

---@return string[]
function engine.TimelineAsset:GetTrackNames() end

---@class engine.TimelineDirector : engine.Component
---@field playableAsset engine.TimelineAsset|nil
---@field wrapMode integer
---@field timeUpdateMode integer
---@field playOnAwake boolean
---@field initialTime number
---@field bindings engine.TrackBinding[]
---@field time number
---@field duration number (read-only)
---@field state integer (read-only)
engine.TimelineDirector = {}

function engine.TimelineDirector:Play() end

function engine.TimelineDirector:Pause() end

function engine.TimelineDirector:Resume() end

function engine.TimelineDirector:Stop() end

function engine.TimelineDirector:Evaluate() end

---@param a1 string
---@param a2 engine.SceneObject|nil
function engine.TimelineDirector:SetBinding(a1, a2) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.TimelineDirector:GetBinding(a1) end

---@param a1 string
function engine.TimelineDirector:ClearBinding(a1) end

---@param a1 fun(a1: engine.TimelineDirector|nil)
function engine.TimelineDirector:OnPlayed(a1) end

---@param a1 fun(a1: engine.TimelineDirector|nil)
function engine.TimelineDirector:OnPaused(a1) end

---@param a1 fun(a1: engine.TimelineDirector|nil)
function engine.TimelineDirector:OnStopped(a1) end

---@param a1 fun(a1: string, a2: string)
function engine.TimelineDirector:OnSignal(a1) end

---@enum engine.TimelineDirector.PlayState
engine.TimelineDirector.PlayState = {
    Stopped = 0,
    Playing = 1,
    Paused = 2,
}

---@enum engine.TimelineDirector.UpdateMode
engine.TimelineDirector.UpdateMode = {
    GameTime = 0,
    UnscaledGameTime = 1,
    Manual = 2,
}

---@enum engine.TimelineDirector.WrapMode
engine.TimelineDirector.WrapMode = {
    Hold = 0,
    Loop = 1,
    None = 2,
}

---@class engine.Timer
---@field isDone boolean (read-only)
---@field isCancelled boolean (read-only)
---@field isCompleted boolean (read-only)
---@field isPaused boolean (read-only)
---@field isLooped boolean (read-only)
---@field usesRealTime boolean (read-only)
---@field duration number (read-only)
engine.Timer = {}

function engine.Timer:Cancel() end

function engine.Timer:Pause() end

function engine.Timer:Resume() end

---@return number
function engine.Timer:GetTimeElapsed() end

---@return number
function engine.Timer:GetTimeRemaining() end

---@return number
function engine.Timer:GetRatioComplete() end

---@class engine.Timers
---@field runningCount integer (read-only)
engine.Timers = {}

---@param a1 number
---@param a2 fun()
---@param a3 fun(a1: number)
---@param a4 boolean|nil
---@param a5 boolean|nil
---@param a6 engine.Object|nil
---@return engine.Timer|nil
function engine.Timers.Register(a1, a2, a3, a4, a5, a6) end

function engine.Timers.CancelAll() end

---@class engine.Toggle : engine.Selectable
---@field interactable boolean
---@field transition integer
---@field targetGraphic engine.Graphic|nil
---@field normalColor engine.Color
---@field highlightedColor engine.Color
---@field pressedColor engine.Color
---@field selectedColor engine.Color
---@field disabledColor engine.Color
---@field colorMultiplier number
---@field isOn boolean
---@field group engine.ToggleGroup|nil
---@field graphic engine.Graphic|nil
---@field onValueChanged engine.UIEventBool|nil
engine.Toggle = {}

---@param a1 boolean
function engine.Toggle:SetIsOnWithoutNotify(a1) end

---@class engine.ToggleGroup : engine.Component
---@field allowSwitchOff boolean
engine.ToggleGroup = {}

---@return boolean
function engine.ToggleGroup:AnyTogglesOn() end

---@return (engine.Toggle|nil)[]
function engine.ToggleGroup:ActiveToggles() end

---@param a1 boolean|nil
function engine.ToggleGroup:SetAllTogglesOff(a1) end

---@class engine.Touch
---@field fingerId integer (read-only)
---@field position engine.Vector2 (read-only)
---@field deltaPosition engine.Vector2 (read-only)
---@field tapCount integer (read-only)
---@field phase integer (read-only)
engine.Touch = {}

---@enum engine.TouchPhase
engine.TouchPhase = {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
}

---@class engine.TrackBinding
---@overload fun(a1: string, a2: engine.SceneObject|nil): engine.TrackBinding
---@field track string
---@field object engine.SceneObject|nil
engine.TrackBinding = {}

---@class engine.TrackEntry
---@field animationName string (read-only)
---@field trackIndex integer (read-only)
---@field animationEnd number (read-only)
---@field animationTime number (read-only)
---@field isComplete boolean (read-only)
---@field next engine.TrackEntry|nil (read-only)
---@field mixingFrom engine.TrackEntry|nil (read-only)
---@field loop boolean
---@field delay number
---@field trackTime number
---@field timeScale number
---@field mixDuration number
---@field mixTime number
---@field alpha number
engine.TrackEntry = {}

---@param a1 fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.TrackEntry:OnStart(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.TrackEntry:OnEnd(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.TrackEntry:OnComplete(a1) end

---@param a1 fun(a1: engine.TrackEntry|nil, a2: engine.SkeletonEvent)
---@return integer
function engine.TrackEntry:OnEvent(a1) end

---@param a1 integer
function engine.TrackEntry:RemoveListener(a1) end

---@class engine.Tween
---@field isActive boolean (read-only)
---@field isPlaying boolean (read-only)
---@field isComplete boolean (read-only)
---@field id string (read-only)
---@field target engine.Object|nil (read-only)
---@field delay number (read-only)
engine.Tween = {}

---@param a1 number
---@return engine.Tween|nil
function engine.Tween:SetDelay(a1) end

---@param a1 integer
---@param a2 integer|nil
---@return engine.Tween|nil
function engine.Tween:SetLoops(a1, a2) end

---@param a1 integer
---@return engine.Tween|nil
---@overload fun(a1: engine.AnimationCurve): engine.Tween|nil
function engine.Tween:SetEase(a1) end

---@param a1 boolean
---@return engine.Tween|nil
function engine.Tween:SetUpdate(a1) end

---@param a1 string
---@return engine.Tween|nil
function engine.Tween:SetId(a1) end

---@param a1 engine.Object|nil
---@return engine.Tween|nil
function engine.Tween:SetTarget(a1) end

---@param a1 boolean|nil
---@return engine.Tween|nil
function engine.Tween:SetAutoKill(a1) end

---@param a1 number
---@return engine.Tween|nil
function engine.Tween:SetTimeScale(a1) end

---@param a1 fun()
---@return engine.Tween|nil
function engine.Tween:OnStart(a1) end

---@param a1 fun()
---@return engine.Tween|nil
function engine.Tween:OnUpdate(a1) end

---@param a1 fun()
---@return engine.Tween|nil
function engine.Tween:OnStepComplete(a1) end

---@param a1 fun()
---@return engine.Tween|nil
function engine.Tween:OnComplete(a1) end

---@param a1 fun()
---@return engine.Tween|nil
function engine.Tween:OnKill(a1) end

function engine.Tween:Play() end

function engine.Tween:Pause() end

function engine.Tween:TogglePause() end

function engine.Tween:Restart() end

function engine.Tween:Rewind() end

---@param a1 boolean|nil
function engine.Tween:Complete(a1) end

---@param a1 boolean|nil
function engine.Tween:Kill(a1) end

---@param a1 number
---@param a2 boolean|nil
function engine.Tween:Goto(a1, a2) end

---@param a1 boolean|nil
---@return number
function engine.Tween:Duration(a1) end

---@param a1 boolean|nil
---@return number
function engine.Tween:Elapsed(a1) end

---@param a1 boolean|nil
---@return number
function engine.Tween:ElapsedPercentage(a1) end

---@return integer
function engine.Tween:CompletedLoops() end

---@return integer
function engine.Tween:Loops() end

---@class engine.TweenAnimation : engine.Component
---@field animationType integer
---@field duration number
---@field delay number
---@field easeType integer
---@field loops integer
---@field loopType integer
---@field endValueV3 engine.Vector3
---@field endValueFloat number
---@field endValueColor engine.Color
---@field isRelative boolean
---@field isFrom boolean
---@field isIndependentUpdate boolean
---@field autoPlay boolean
---@field autoKill boolean
---@field id string
---@field tween engine.Tween|nil (read-only)
engine.TweenAnimation = {}

function engine.TweenAnimation:PlayTweens() end

function engine.TweenAnimation:PauseTweens() end

function engine.TweenAnimation:RestartTweens() end

function engine.TweenAnimation:RewindTweens() end

function engine.TweenAnimation:CompleteTweens() end

function engine.TweenAnimation:KillTweens() end

---@enum engine.TweenAnimation.Type
engine.TweenAnimation.Type = {
    Move = 0,
    LocalMove = 1,
    Rotate = 2,
    LocalRotate = 3,
    Scale = 4,
    Color = 5,
    Fade = 6,
}

---@class engine.Tweener : engine.Tween
engine.Tweener = {}

---@param a1 number
---@return engine.Tweener|nil
function engine.Tweener:SetDelay(a1) end

---@param a1 integer
---@param a2 integer|nil
---@return engine.Tweener|nil
function engine.Tweener:SetLoops(a1, a2) end

---@param a1 integer
---@return engine.Tweener|nil
---@overload fun(a1: engine.AnimationCurve): engine.Tweener|nil
function engine.Tweener:SetEase(a1) end

---@param a1 boolean
---@return engine.Tweener|nil
function engine.Tweener:SetUpdate(a1) end

---@param a1 string
---@return engine.Tweener|nil
function engine.Tweener:SetId(a1) end

---@param a1 engine.Object|nil
---@return engine.Tweener|nil
function engine.Tweener:SetTarget(a1) end

---@param a1 boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:SetAutoKill(a1) end

---@param a1 number
---@return engine.Tweener|nil
function engine.Tweener:SetTimeScale(a1) end

---@param a1 fun()
---@return engine.Tweener|nil
function engine.Tweener:OnStart(a1) end

---@param a1 fun()
---@return engine.Tweener|nil
function engine.Tweener:OnUpdate(a1) end

---@param a1 fun()
---@return engine.Tweener|nil
function engine.Tweener:OnStepComplete(a1) end

---@param a1 fun()
---@return engine.Tweener|nil
function engine.Tweener:OnComplete(a1) end

---@param a1 fun()
---@return engine.Tweener|nil
function engine.Tweener:OnKill(a1) end

---@param a1 boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:SetRelative(a1) end

---@param a1 boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:SetSpeedBased(a1) end

---@param a1 boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:From(a1) end

---@class engine.Tweens
---@field runningCount integer (read-only)
---@field defaultEase integer (read-only)
engine.Tweens = {}

---@param a1 fun(): number
---@param a2 fun(a1: number)
---@param a3 number
---@param a4 number
---@return engine.Tweener|nil
---@overload fun(a1: fun(): engine.Vector2, a2: fun(a1: engine.Vector2), a3: engine.Vector2, a4: number): engine.Tweener|nil
---@overload fun(a1: fun(): engine.Vector3, a2: fun(a1: engine.Vector3), a3: engine.Vector3, a4: number): engine.Tweener|nil
---@overload fun(a1: fun(): engine.Color, a2: fun(a1: engine.Color), a3: engine.Color, a4: number): engine.Tweener|nil
function engine.Tweens.To(a1, a2, a3, a4) end

---@return engine.Sequence|nil
function engine.Tweens.Sequence() end

---@param a1 engine.Object|nil
---@param a2 boolean|nil
---@return integer
---@overload fun(a1: string, a2: boolean|nil): integer
function engine.Tweens.Kill(a1, a2) end

---@param a1 boolean|nil
---@return integer
function engine.Tweens.KillAll(a1) end

---@param a1 engine.Object|nil
---@param a2 boolean|nil
---@return integer
function engine.Tweens.Complete(a1, a2) end

---@param a1 engine.Object|nil
---@return integer
---@overload fun(a1: string): integer
function engine.Tweens.Pause(a1) end

---@param a1 engine.Object|nil
---@return integer
---@overload fun(a1: string): integer
function engine.Tweens.Play(a1) end

---@param a1 engine.Object|nil
---@return (engine.Tween|nil)[]
function engine.Tweens.TweensOf(a1) end

---@class engine.TwistGesture
---@field phase integer (read-only)
---@field deltaRotation number (read-only)
---@field totalRotation number (read-only)
---@field focus engine.Vector2 (read-only)
engine.TwistGesture = {}

---@class engine.TwistRecognizer : engine.Component
---@field thresholdDegrees number
---@field active boolean (read-only)
---@field onTwist fun(a1: engine.TwistGesture)
engine.TwistRecognizer = {}

---@class engine.UIEvent
---@overload fun(): engine.UIEvent|nil
---@field listenerCount integer (read-only)
engine.UIEvent = {}

---@param a1 fun()
function engine.UIEvent:AddListener(a1) end

---@param a1 fun()
---@return boolean
function engine.UIEvent:RemoveListener(a1) end

function engine.UIEvent:RemoveAllListeners() end

function engine.UIEvent:Invoke() end

---@class engine.UIEventBool
---@overload fun(): engine.UIEventBool|nil
---@field listenerCount integer (read-only)
engine.UIEventBool = {}

---@param a1 fun(a1: boolean)
function engine.UIEventBool:AddListener(a1) end

---@param a1 fun(a1: boolean)
---@return boolean
function engine.UIEventBool:RemoveListener(a1) end

function engine.UIEventBool:RemoveAllListeners() end

---@param a1 boolean
function engine.UIEventBool:Invoke(a1) end

---@class engine.UIEventFloat
---@overload fun(): engine.UIEventFloat|nil
---@field listenerCount integer (read-only)
engine.UIEventFloat = {}

---@param a1 fun(a1: number)
function engine.UIEventFloat:AddListener(a1) end

---@param a1 fun(a1: number)
---@return boolean
function engine.UIEventFloat:RemoveListener(a1) end

function engine.UIEventFloat:RemoveAllListeners() end

---@param a1 number
function engine.UIEventFloat:Invoke(a1) end

---@class engine.UIEventIntInt
---@overload fun(): engine.UIEventIntInt|nil
---@field listenerCount integer (read-only)
engine.UIEventIntInt = {}

---@param a1 fun(a1: integer, a2: integer)
function engine.UIEventIntInt:AddListener(a1) end

---@param a1 fun(a1: integer, a2: integer)
---@return boolean
function engine.UIEventIntInt:RemoveListener(a1) end

function engine.UIEventIntInt:RemoveAllListeners() end

---@param a1 integer
---@param a2 integer
function engine.UIEventIntInt:Invoke(a1, a2) end

---@class engine.UIEventPointer
---@overload fun(): engine.UIEventPointer|nil
---@field listenerCount integer (read-only)
engine.UIEventPointer = {}

---@param a1 fun(a1: engine.PointerEventData)
function engine.UIEventPointer:AddListener(a1) end

---@param a1 fun(a1: engine.PointerEventData)
---@return boolean
function engine.UIEventPointer:RemoveListener(a1) end

function engine.UIEventPointer:RemoveAllListeners() end

---@param a1 engine.PointerEventData
function engine.UIEventPointer:Invoke(a1) end

---@class engine.UIEventString
---@overload fun(): engine.UIEventString|nil
---@field listenerCount integer (read-only)
engine.UIEventString = {}

---@param a1 fun(a1: string)
function engine.UIEventString:AddListener(a1) end

---@param a1 fun(a1: string)
---@return boolean
function engine.UIEventString:RemoveListener(a1) end

function engine.UIEventString:RemoveAllListeners() end

---@param a1 string
function engine.UIEventString:Invoke(a1) end

---@class engine.UIEventVector2
---@overload fun(): engine.UIEventVector2|nil
---@field listenerCount integer (read-only)
engine.UIEventVector2 = {}

---@param a1 fun(a1: engine.Vector2)
function engine.UIEventVector2:AddListener(a1) end

---@param a1 fun(a1: engine.Vector2)
---@return boolean
function engine.UIEventVector2:RemoveListener(a1) end

function engine.UIEventVector2:RemoveAllListeners() end

---@param a1 engine.Vector2
function engine.UIEventVector2:Invoke(a1) end

---@class engine.UILineInfo
---@field startCharIdx integer (read-only)
---@field height number (read-only)
---@field topY number (read-only)
engine.UILineInfo = {}

---@class engine.Vector2
---@overload fun(a1: number|nil, a2: number|nil): engine.Vector2
---@field x number
---@field y number
---@field magnitude number (read-only)
---@field zero engine.Vector2 (read-only)
---@field one engine.Vector2 (read-only)
---@operator add(engine.Vector2): engine.Vector2
---@operator sub(engine.Vector2): engine.Vector2
---@operator mul(number): engine.Vector2
---@operator mul(engine.Vector2): engine.Vector2
---@operator div(number): engine.Vector2
---@operator unm: engine.Vector2
engine.Vector2 = {}

---@class engine.Vector3
---@overload fun(a1: number|nil, a2: number|nil, a3: number|nil): engine.Vector3
---@field x number
---@field y number
---@field z number
---@field magnitude number (read-only)
---@field normalized engine.Vector3 (read-only)
---@field zero engine.Vector3 (read-only)
---@field one engine.Vector3 (read-only)
---@field up engine.Vector3 (read-only)
---@field right engine.Vector3 (read-only)
---@field forward engine.Vector3 (read-only)
---@operator add(engine.Vector3): engine.Vector3
---@operator sub(engine.Vector3): engine.Vector3
---@operator mul(number): engine.Vector3
---@operator mul(engine.Vector3): engine.Vector3
---@operator div(number): engine.Vector3
---@operator unm: engine.Vector3
engine.Vector3 = {}

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return number
function engine.Vector3.Dot(a1, a2) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return engine.Vector3
function engine.Vector3.Cross(a1, a2) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return number
function engine.Vector3.Distance(a1, a2) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@param a3 number
---@return engine.Vector3
function engine.Vector3.Lerp(a1, a2, a3) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return engine.Vector3
function engine.Vector3.Scale(a1, a2) end

---@class engine.Vector4
---@overload fun(a1: number|nil, a2: number|nil, a3: number|nil, a4: number|nil): engine.Vector4
---@field x number
---@field y number
---@field z number
---@field w number
engine.Vector4 = {}

---@class engine.VerticalLayoutGroup : engine.Component
---@field padding engine.RectOffset
---@field childAlignment integer
---@field spacing number
---@field childControlWidth boolean
---@field childControlHeight boolean
---@field childForceExpandWidth boolean
---@field childForceExpandHeight boolean
---@field childScaleWidth boolean
---@field childScaleHeight boolean
---@field reverseArrangement boolean
engine.VerticalLayoutGroup = {}

---@enum engine.VerticalWrapMode
engine.VerticalWrapMode = {
    Truncate = 0,
    Overflow = 1,
}

---@class engine.WaitForSeconds
---@overload fun(a1: number): engine.WaitForSeconds
---@field seconds number
engine.WaitForSeconds = {}

---@class engine.WaitForSecondsRealtime
---@overload fun(a1: number): engine.WaitForSecondsRealtime
---@field seconds number
engine.WaitForSecondsRealtime = {}

---@class engine.WaitPredicate
engine.WaitPredicate = {}

---@class engine.WebForm
---@overload fun(): engine.WebForm|nil
engine.WebForm = {}

---@param a1 string
---@param a2 string
function engine.WebForm:AddField(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 string
---@param a4 string|nil
function engine.WebForm:AddBinaryData(a1, a2, a3, a4) end

---@class engine.WebRequest : engine.AsyncOperation
---@field method string (read-only)
---@field uri string (read-only)
---@field error string (read-only)
---@field isSuccess boolean (read-only)
---@field responseCode integer (read-only)
---@field data string (read-only)
---@field text string (read-only)
---@field downloadedBytes integer (read-only)
---@field expectedBytes integer (read-only)
---@field responseHeaders table<string, string> (read-only)
engine.WebRequest = {}

---@param a1 string
---@param a2 integer|nil
---@return engine.WebRequest|nil
function engine.WebRequest.Get(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 table<string, string>|nil
---@param a4 integer|nil
---@return engine.WebRequest|nil
function engine.WebRequest.Post(a1, a2, a3, a4) end

---@param a1 string
---@param a2 engine.WebForm
---@param a3 table<string, string>|nil
---@param a4 integer|nil
---@return engine.WebRequest|nil
function engine.WebRequest.PostForm(a1, a2, a3, a4) end

---@param a1 string
---@return string
function engine.WebRequest:GetResponseHeader(a1) end

function engine.WebRequest:Abort() end

---@param a1 fun(a1: engine.WebRequest|nil)
function engine.WebRequest:OnCompleted(a1) end

---@class engine.WebView : engine.Component
---@field url string
---@field onLoaded fun(a1: string)
engine.WebView = {}

---@param a1 string
---@return boolean
function engine.WebView:LoadURL(a1) end

---@class Marrowby.GyroScope.GyroScopeLayer
---@field root engine.RectTransform|nil
---@field sensitivity engine.Vector2
---@field maxChange engine.Vector2

---@class Marrowby.TimelinePlayer.EventData
---@field frame integer
---@field eventID integer
---@field triggered boolean

---@class OutlineExConfig
---@field outlineWidth integer
---@field font engine.Font|nil
---@field sharedMaterial engine.Material|nil
---@field overrideFace boolean
---@field face engine.Color
---@field outline engine.Color
---@field useGradual boolean
---@field tl engine.Color
---@field tr engine.Color
---@field bl engine.Color
---@field br engine.Color

---@class engine.GradientKey
---@field time number
---@field color engine.Color

---@class engine.ParticleBurst
---@field time number
---@field count integer
---@field cycleCount integer
---@field repeatInterval number

---@class engine.ParticleCurve
---@field mode integer
---@field constant number
---@field constantMin number
---@field constantMax number
---@field curve engine.AnimationCurve
---@field curveMultiplier number

---@class engine.ParticleGradient
---@field mode integer
---@field color engine.Color
---@field colorMin engine.Color
---@field colorMax engine.Color
---@field gradient engine.GradientKey[]

