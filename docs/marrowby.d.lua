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

---Creates the asset loader, initialises the content environments and starts the scripts.
function Marrowby.APPEnv.BootAPP() end

---Boots the scripts again after new content; calls `endAction` when done.
---@param endAction fun()|nil
function Marrowby.APPEnv.ReBootAPP(endAction) end

---@class Marrowby.Anchor : engine.Component
---@field index integer
---@field row integer
---@field column integer
Marrowby.Anchor = {}

---Moves `rootTrans` to this anchor's world position.
---@param rootTrans engine.SceneObject|nil
function Marrowby.Anchor:Set(rootTrans) end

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

---Accepted and ignored (animation events reach scripts elsewhere).
---@param eventName string
---@param callback fun()
function Marrowby.AnimatorEx:AddEvent(eventName, callback) end

---Removes the event listeners.
function Marrowby.AnimatorEx:DeleteEvent() end

---Logs an animation event's name.
---@param eventName string
function Marrowby.AnimatorEx:OnEventTrigget(eventName) end

---@class Marrowby.Area : engine.Component
---@field LT engine.SceneObject|nil
---@field scaler number
Marrowby.Area = {}

---Moves `rootTrans` to the area's world position.
---@param rootTrans engine.SceneObject|nil
function Marrowby.Area:Set(rootTrans) end

---@class Marrowby.Arena : engine.Component
---@field mainCamera engine.Camera|nil
---@field area Marrowby.Area|nil
---@field anchor engine.SceneObject|nil
---@field BG engine.SceneObject|nil
Marrowby.Arena = {}

---Puts `target` under BG, keeping its local position, rotation and scale.
---@param target engine.SceneObject|nil
function Marrowby.Arena:SetBG(target) end

---Destroys the arena object.
function Marrowby.Arena:Close() end

---A speech recogniser with the service's keys.
---@class Marrowby.Asr : Marrowby.Base
---@overload fun(apiKey: string, secretKey: string): Marrowby.Asr|nil
---@field UrlAsr string (read-only)
Marrowby.Asr = {}

---The clip as 16-bit little-endian PCM.
---@param clip engine.AudioClip|nil
---@return string
function Marrowby.Asr.ConvertAudioClipToPCM16(clip) end

---Sends PCM speech for recognition; the callback gets the response.
---@param data string
---@param callback fun(a1: Marrowby.AsrResponse)
---@param rate integer|nil
function Marrowby.Asr:Recognize(data, callback, rate) end

---@class Marrowby.AsrResponse
---@field err_no integer
---@field err_msg string
---@field sn string
---@field result string[]
Marrowby.AsrResponse = {}

---A store of up to `max` recorded clips by name.
---@class Marrowby.AudioClipSaver
---@overload fun(max: integer|nil): Marrowby.AudioClipSaver|nil
---@field saver_max_number integer (read-only)
---@field listAudioNames string[] (read-only)
Marrowby.AudioClipSaver = {}

---Keeps a clip under a name (nothing when disposed, for no clip, or for a name held already).
---@param clipName string
---@param clip engine.AudioClip|nil
function Marrowby.AudioClipSaver:AddAudioClip(clipName, clip) end

---The clip kept under a name, or none.
---@param clipName string
---@return engine.AudioClip|nil
function Marrowby.AudioClipSaver:GetAudioClip(clipName) end

---Empties the store for good.
function Marrowby.AudioClipSaver:Disposed() end

---@class Marrowby.AudioManager : engine.Component
---@field Instance Marrowby.AudioManager|nil (read-only)
---@field audioId integer (read-only)
---@field bgmVolume number (read-only)
---@field voiceVolume number (read-only)
---@field sfxVolume number (read-only)
Marrowby.AudioManager = {}

---Instances the template at `modFullName` (it carries the manager).
---@param modFullName string
function Marrowby.AudioManager.Online(modFullName) end

---Plays a cue of a cue sheet on a named player; calls `overAction` when it ends.
---@param atomName string
---@param cueName string
---@param overAction fun()|nil
function Marrowby.AudioManager:Play(atomName, cueName, overAction) end

---Pauses or resumes a named player.
---@param atomName string
---@param pause boolean
function Marrowby.AudioManager:Pause(atomName, pause) end

---Stops a named player.
---@param atomName string
function Marrowby.AudioManager:Stop(atomName) end

---Stops every player.
function Marrowby.AudioManager:StopAll() end

---Sets the music volume (0..1).
---@param volume number
function Marrowby.AudioManager:SetBGMVolume(volume) end

---Sets the voice volume (0..1).
---@param volume number
function Marrowby.AudioManager:SetVoiceVolume(volume) end

---Sets the sound effects' volume (0..1).
---@param volume number
function Marrowby.AudioManager:SetSFXVolume(volume) end

---Stops the playing voice at once.
function Marrowby.AudioManager:StopVoiceImmidietly() end

---Sets the playback speed (kept for the scripts).
---@param speedRate number
function Marrowby.AudioManager:ChangeSpeed(speedRate) end

---Moves the manager back to the root.
function Marrowby.AudioManager:ClearParent() end

---Drops every pending voice callback without calling it.
function Marrowby.AudioManager:Clear() end

---@class Marrowby.AutoSetRectSize : engine.Component
---@field rectw number (read-only)
---@field recth number (read-only)
---@field rectAspect number (read-only)
Marrowby.AutoSetRectSize = {}

---Fits to the container's current size.
function Marrowby.AutoSetRectSize:Fit() end

---@class Marrowby.BIClient : engine.Component
---@field Instance Marrowby.BIClient|nil (read-only)
---@field Ins Marrowby.BIClient|nil (read-only)
---@field _sendBuffer string (read-only)
Marrowby.BIClient = {}

---The analytics client, made on first use.
---@return Marrowby.BIClient|nil
function Marrowby.BIClient.GetInstance() end

---Connects to the analytics server.
---@param ip string
---@param port integer
function Marrowby.BIClient:Connect(ip, port) end

---Connects to the analytics server by host name.
---@param hostName string
---@param port integer
function Marrowby.BIClient:ConnectByHostName(hostName, port) end

---Sends an analytics record.
---@param info string
function Marrowby.BIClient:SendBIData(info) end

---Sends a datagram.
---@param dgram string
function Marrowby.BIClient:Send(dgram) end

---Closes the connection.
function Marrowby.BIClient:Close() end

---@class Marrowby.Base
---@field APIKey string (read-only)
---@field tokenFetchStatus integer (read-only)
Marrowby.Base = {}

---Fetches the token (one GET of the token endpoint) and sets the state.
function Marrowby.Base:GetAccessToken() end

---@class Marrowby.BattleEditorContent
Marrowby.BattleEditorContent = {}

---An empty record.
---@return Marrowby.BattleEditorContent
function Marrowby.BattleEditorContent.New() end

---The record from JSON text, or nil when it does not read.
---@param text string
---@return Marrowby.BattleEditorContent|nil
function Marrowby.BattleEditorContent.FromJson(text) end

---The record as JSON text.
---@param record Marrowby.BattleEditorContent
---@return string
function Marrowby.BattleEditorContent.ToJson(record) end

---@class Marrowby.BattleFieldContent
Marrowby.BattleFieldContent = {}

---An empty record.
---@return Marrowby.BattleFieldContent
function Marrowby.BattleFieldContent.New() end

---The record from JSON text, or nil when it does not read.
---@param text string
---@return Marrowby.BattleFieldContent|nil
function Marrowby.BattleFieldContent.FromJson(text) end

---The record as JSON text.
---@param record Marrowby.BattleFieldContent
---@return string
function Marrowby.BattleFieldContent.ToJson(record) end

---@class Marrowby.BattleUnit
Marrowby.BattleUnit = {}

---An empty record.
---@return Marrowby.BattleUnit
function Marrowby.BattleUnit.New() end

---The record from JSON text, or nil when it does not read.
---@param text string
---@return Marrowby.BattleUnit|nil
function Marrowby.BattleUnit.FromJson(text) end

---The record as JSON text.
---@param record Marrowby.BattleUnit
---@return string
function Marrowby.BattleUnit.ToJson(record) end

---@class Marrowby.Board : engine.Component
---@field type integer
---@field index integer
---@field anchors (Marrowby.Anchor|nil)[]
---@field center Marrowby.Anchor|nil
---@field rowMax integer
---@field colMax integer
Marrowby.Board = {}

---The anchor at a row and column (or an index), or none.
---@param row integer
---@param column integer
---@return Marrowby.Anchor|nil
---@overload fun(index: integer): Marrowby.Anchor|nil
function Marrowby.Board:Search(row, column) end

---Mean world position of a row's anchors.
---@param row integer
---@return engine.Vector3
function Marrowby.Board:RowCenter(row) end

---Mean world position of a column's anchors.
---@param column integer
---@return engine.Vector3
function Marrowby.Board:ColumnCenter(column) end

---Mid-point of anchor `pos` and its partner in the other column.
---@param pos integer
---@return engine.Vector3
function Marrowby.Board:RowCenterPos(pos) end

---The middle anchor of anchor `pos`'s column.
---@param pos integer
---@return engine.Vector3
function Marrowby.Board:ColumnCenterPos(pos) end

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

---Gives the skeleton the data and flip of the template's UI skeleton and lists its bones.
---@param fullName string
function Marrowby.BonePoints:InitSkeletonData(fullName) end

---The same with a skin.
---@param fullName string
---@param skinName string
function Marrowby.BonePoints:InitSkeletonDataWithSkin(fullName, skinName) end

---A point for the bone names[i] under keys[i], for every i.
---@param keys string[]
---@param names string[]
function Marrowby.BonePoints:CreateBones(keys, names) end

---The point under `key` while it exists, else this component's own object.
---@param key string
---@return engine.SceneObject|nil
function Marrowby.BonePoints:Get(key) end

---Deactivates every bone point.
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

---Sets a choice's text and its action (a slot outside 0..3 is logged and ignored).
---@param index integer
---@param msg string
---@param action fun()
function Marrowby.BranchSelection:SetMsg(index, msg, action) end

---Opens or closes the countdown; at its end choice `endResultIndex` is taken.
---@param isOpen boolean
---@param waitSecond number
---@param endResultIndex integer
function Marrowby.BranchSelection:SetCountdown(isOpen, waitSecond, endResultIndex) end

---Hides a choice.
---@param index integer
function Marrowby.BranchSelection:Hide(index) end

---Hides every choice and stops the countdown.
function Marrowby.BranchSelection:Clear() end

---@class Marrowby.Buff : engine.Component
---@field Children table<integer, Marrowby.Effectx|nil> (read-only)
Marrowby.Buff = {}

---Moves the buff to a world position.
---@param location engine.Vector3
function Marrowby.Buff:SetLocation(location) end

---Reparents the buff under `target`, keeping its world pose.
---@param target engine.SceneObject|nil
function Marrowby.Buff:SetParent(target) end

---Makes `target` the child effect `index` (under the buff, at its origin).
---@param index integer
---@param target engine.SceneObject|nil
function Marrowby.Buff:SetChildren(index, target) end

---Shows child `index` for `duration` seconds (0 or less: until hidden).
---@param index integer
---@param duration number
function Marrowby.Buff:Active(index, duration) end

---Destroys the buff's object after `delay` seconds of game time.
---@param delay number
function Marrowby.Buff:Delete(delay) end

---Hides every child.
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

---Requests the launcher picture of the install folder and shows it; calls `callback` when shown.
---@param callback fun()|nil
function Marrowby.BuilderHelper:GetLogo(callback) end

---Requests the login background and shows it; calls `callback` when shown.
---@param callback fun()|nil
function Marrowby.BuilderHelper:GetLoginBG(callback) end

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

---Stops the automatic clicks.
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

---Cancels the hold.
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

---Plays the button's sound.
function Marrowby.ButtonSoundEmitter:Play() end

---Plays the toggle's sound for selected or not.
---@param select boolean
function Marrowby.ButtonSoundEmitter:PlayToggle(select) end

---@class Marrowby.COROUTINE : engine.Component
---@field Instance Marrowby.COROUTINE|nil (read-only)
---@field Ins Marrowby.COROUTINE|nil (read-only)
Marrowby.COROUTINE = {}

---The coroutine runner, made on first use.
---@return Marrowby.COROUTINE|nil
function Marrowby.COROUTINE.GetInstance() end

---Runs a function or coroutine as a task of the runner.
---@param routine any
function Marrowby.COROUTINE.Active(routine) end

---@class Marrowby.CSTool
Marrowby.CSTool = {}

---Writes chat text to a file of the persistent folder.
---@param path string
---@param context string
function Marrowby.CSTool.SaveChat(path, context) end

---The text of a chat file.
---@param path string
---@return string
function Marrowby.CSTool.GetChat(path) end

---True when the text holds an emoji.
---@param text string
---@return boolean
function Marrowby.CSTool.IsEmoji(text) end

---The text without leading and trailing NUL characters.
---@param content string
---@return string
function Marrowby.CSTool.ReplaceSpace(content) end

---The text clipped to `number` visible characters.
---@param content string
---@param number integer
---@return string
function Marrowby.CSTool.GetValidChatContent(content, number) end

---The text with a line break after the first `brNumber` characters.
---@param content string
---@param brNumber integer
---@return string
function Marrowby.CSTool.ChatAutoBr(content, brNumber) end

---Nanoseconds since 1970, in steps of 100.
---@return integer
function Marrowby.CSTool.GetNanoTime() end

---True when `subString` occurs in `str`.
---@param str string
---@param subString string
---@return boolean
function Marrowby.CSTool.SubStringIsContainsInStr(str, subString) end

---Every occurrence of `oldStr` replaced by `newStr`.
---@param str string
---@param oldStr string
---@param newStr string
---@return string
function Marrowby.CSTool.ReplaceStr(str, oldStr, newStr) end

---Plays an animation on the UI skeleton under `trans`; calls `endCallback` when it completes.
---@param trans engine.SceneObject|nil
---@param trackIndex integer
---@param animationName string
---@param loop boolean
---@param endCallback fun()
function Marrowby.CSTool.PlaySkeletonGraphic(trans, trackIndex, animationName, loop, endCallback) end

---Queues an animation on the UI skeleton under `trans`.
---@param trans engine.SceneObject|nil
---@param trackIndex integer
---@param animationName string
---@param loop boolean
---@param delay number
function Marrowby.CSTool.AddPlaySkeletonGraphic(trans, trackIndex, animationName, loop, delay) end

---Stops a track of the UI skeleton under `trans`.
---@param trans engine.SceneObject|nil
---@param trackIndex integer
function Marrowby.CSTool.ClearSkeletonGraphicTrack(trans, trackIndex) end

---Tints the UI skeleton under `trans`.
---@param trans engine.SceneObject|nil
---@param r number
---@param g number
---@param b number
---@param a number
function Marrowby.CSTool.SetSkeletionGraphicColor(trans, r, g, b, a) end

---Sets the material of the UI skeleton under `trans`.
---@param trans engine.SceneObject|nil
---@param material engine.Material|nil
function Marrowby.CSTool.SetSkeletionGraphicMaterial(trans, material) end

---Freezes or unfreezes the UI skeleton under `trans`.
---@param trans engine.SceneObject|nil
---@param freeze boolean
function Marrowby.CSTool.SetSkeletionGraphicFreeze(trans, freeze) end

---Advances the UI skeleton under `trans` by `delta` seconds.
---@param trans engine.SceneObject|nil
---@param delta number
function Marrowby.CSTool.UpdateGraphic(trans, delta) end

---Plays an animation on the world skeleton under `trans`; calls `endCallback` when it completes.
---@param trans engine.SceneObject|nil
---@param trackIndex integer
---@param animationName string
---@param loop boolean
---@param endCallback fun()
function Marrowby.CSTool.PlaySkeletonAnimation(trans, trackIndex, animationName, loop, endCallback) end

---Advances the world skeleton under `trans` by `delta` seconds.
---@param trans engine.SceneObject|nil
---@param delta number
function Marrowby.CSTool.UpdateAnimation(trans, delta) end

---A copy of the skeleton's material that it draws instead (to change per object).
---@param trans engine.SceneObject|nil
---@return engine.Material|nil
function Marrowby.CSTool.OverrideSkeletonAnimationMaterial(trans) end

---Gives the world skeleton the data and flip of the template's UI skeleton; false when missing.
---@param anime engine.SceneObject|nil
---@param fullName string
---@return boolean
function Marrowby.CSTool.LoadDataFromGraphicToAnimation(anime, fullName) end

---Adds the story role components (colour, alpha, move, scale, animation, shaker).
---@param role engine.SceneObject|nil
function Marrowby.CSTool.InitStoryRole(role) end

---Destroys the object at the end of the frame.
---@param obj engine.SceneObject|nil
function Marrowby.CSTool.DestoryObj(obj) end

---The components of a type under an object.
---@param object engine.SceneObject|nil
---@param typeName string
---@param includeInactive boolean|nil
---@return (engine.Component|nil)[]
function Marrowby.CSTool.GetComponentsInChildren(object, typeName, includeInactive) end

---A screen point in the canvas's space.
---@param canvas engine.Canvas|nil
---@param screenPoint engine.Vector3
---@return engine.Vector3
function Marrowby.CSTool.GetUIPosByScreenPos(canvas, screenPoint) end

---A screen point in the canvas's space, as x and y.
---@param canvas engine.Canvas|nil
---@param screenX number
---@param screenY number
---@return number
---@return number
function Marrowby.CSTool.GetUIPosXYByScreenPos(canvas, screenX, screenY) end

---A world point in the canvas's space.
---@param sceneCamera engine.Camera|nil
---@param world engine.Vector3
---@param canvas engine.Canvas|nil
---@return engine.Vector2
function Marrowby.CSTool.WorldPosToUIPos(sceneCamera, world, canvas) end

---An object's world position in the canvas's space, as x and y.
---@param sceneCamera engine.Camera|nil
---@param transform engine.SceneObject|nil
---@param canvas engine.Canvas|nil
---@return number
---@return number
function Marrowby.CSTool.TransWorldPosToUIPos(sceneCamera, transform, canvas) end

---A UI element's world point in the scene camera's world.
---@param sceneCamera engine.Camera|nil
---@param uiWorldPoint engine.Vector3
---@param canvas engine.Canvas|nil
---@return engine.Vector3
function Marrowby.CSTool.UIPosToWorldPos(sceneCamera, uiWorldPoint, canvas) end

---A screen point at depth 0 in world space, as x and y.
---@param camera engine.Camera|nil
---@param screenX number
---@param screenY number
---@return number
---@return number
function Marrowby.CSTool.ScreenToWorldPoint(camera, screenX, screenY) end

---Rebuilds the layout of an object with a content-size fitter at once.
---@param transform engine.SceneObject|nil
function Marrowby.CSTool.ResizeContent(transform) end

---The angle and distance from start to end.
---@param startX number
---@param startY number
---@param endX number
---@param endY number
---@return number
---@return number
function Marrowby.CSTool.CalcAngelAndDistance(startX, startY, endX, endY) end

---The distance between two points.
---@param startX number
---@param startY number
---@param endX number
---@param endY number
---@return number
function Marrowby.CSTool.DistanceFromPointToPoint(startX, startY, endX, endY) end

---The name of the object whose 2D collider is under the pointer (empty when none).
---@param camera engine.Camera|nil
---@return string
function Marrowby.CSTool.GetRaycastName(camera) end

---The network reachability: 1 through a carrier's data network, 2 through a local network, 0 none.
---@return integer
function Marrowby.CSTool.CheckNetworkStatus() end

---Opens the address with the system's handler (http and https only).
---@param url string
---@return boolean
function Marrowby.CSTool.OpenUrl(url) end

---True on this desktop player.
---@return boolean
function Marrowby.CSTool.IsEditor() end

---True on Windows.
---@return boolean
function Marrowby.CSTool.IsWindows() end

---True on Android.
---@return boolean
function Marrowby.CSTool.IsAndroid() end

---True on iOS.
---@return boolean
function Marrowby.CSTool.IsIphone() end

---True for nil, none and destroyed host objects.
---@param value any|nil
---@return boolean
function Marrowby.CSTool.CsObjIsNull(value) end

---Fills "{0}" placeholders of `basestring` with the values.
---@param baseString string
---@param values string[]
---@return string
function Marrowby.CSTool.StringFormat(baseString, values) end

---start + (target - start) * rate (rate clamped to 0..1), truncated to an integer.
---@param start number
---@param target number
---@param rate number
---@return integer
function Marrowby.CSTool.MoveTo(start, target, rate) end

---Writes text to a file of the application data folder; false when it fails.
---@param path string
---@param content string
---@return boolean
function Marrowby.CSTool.SaveTextToFile(path, content) end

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

---Fits the camera now (the late update does the same).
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

---Shakes the camera along two curves (JSON) for a duration after a delay; false when a curve does not read.
---@param duration number
---@param delay number
---@param space number
---@param offset number
---@param jsonCurveX string
---@param jsonCurveY string
---@return boolean
function Marrowby.CameraShaker:Play(duration, delay, space, offset, jsonCurveX, jsonCurveY) end

---Shows the shaker's object.
function Marrowby.CameraShaker:Show() end

---Hides the shaker's object.
function Marrowby.CameraShaker:Hide() end

---@class Marrowby.Common
Marrowby.Common = {}

---A curve from its JSON text.
---@param json string
---@return engine.AnimationCurve
function Marrowby.Common.Json2Curve(json) end

---A curve from decoded JSON keys.
---@param keys any
---@return engine.AnimationCurve
function Marrowby.Common.JsonData2Curve(keys) end

---A curve's keys as JSON data.
---@param curve engine.AnimationCurve
---@return any
function Marrowby.Common.Curve2JsonData(curve) end

---A curve as JSON text.
---@param curve engine.AnimationCurve
---@return string
function Marrowby.Common.Curve2JsonString(curve) end

---A copy of `original` under `parent` (the component of `typeName` when given).
---@param original engine.SceneObject|nil
---@param parent engine.SceneObject|nil
---@param typeName string|nil
---@return engine.Object|nil
function Marrowby.Common.Copy(original, parent, typeName) end

---@class Marrowby.CompareValue
---@field equal integer (read-only)
---@field greater integer (read-only)
---@field less integer (read-only)
Marrowby.CompareValue = {}

---@class Marrowby.ControlBase : engine.Component
---@field id integer
Marrowby.ControlBase = {}

---Runs the control's click (with pointer data when given).
---@param eventData engine.PointerEventData|nil
function Marrowby.ControlBase:OnClick(eventData) end

---@class Marrowby.Coroutine_Runner : engine.Component
Marrowby.Coroutine_Runner = {}

---@class Marrowby.Crc32Helper
Marrowby.Crc32Helper = {}

---The CRC-32 of the bytes.
---@param bytes string
---@return integer
function Marrowby.Crc32Helper.GetCRC32(bytes) end

---The CRC-32 of the bytes (or of `count` bytes from `offset`).
---@param bytes string
---@return integer
---@overload fun(bytes: string, offset: integer, count: integer): integer
function Marrowby.Crc32Helper.FileCRC32(bytes) end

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

---Writes the values to the log at info level.
---@param message any
function Marrowby.DebugLog.Info(message) end

---Writes the values to the log at warning level.
---@param message any
function Marrowby.DebugLog.Warn(message) end

---Writes the values to the log at error level.
---@param message any
function Marrowby.DebugLog.Error(message) end

---Writes `message` at info level (the colour is for editors).
---@param color string
---@param message string
function Marrowby.DebugLog.LogColor(color, message) end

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

---Moves the playhead by a share of the duration (either sign).
---@param duration number
function Marrowby.DirectorDriver2:AddNormalize(duration) end

---Plays the timeline from the start.
function Marrowby.DirectorDriver2:Play() end

---Resumes the timeline.
function Marrowby.DirectorDriver2:Resume() end

---Pauses the timeline.
function Marrowby.DirectorDriver2:Pause() end

---@class Marrowby.DisSortArea : engine.Component
---@field horizon engine.SceneObject|nil
---@field scaler number
Marrowby.DisSortArea = {}

---Reparents `target` under the area, keeping its world pose.
---@param target engine.SceneObject|nil
function Marrowby.DisSortArea:Set(target) end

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

---Takes the drag range from the picture's size again.
function Marrowby.DragBG:UpdateRange() end

---Keeps the picture inside its drag range.
function Marrowby.DragBG:DragRangeLimit() end

---Moves the picture to a position.
---@param pos engine.Vector3
function Marrowby.DragBG:SetPosition(pos) end

---Moves the picture over `duration` seconds.
---@param pos engine.Vector3
---@param duration number
function Marrowby.DragBG:MoveToPosition(pos, duration) end

---Zooms to `scale` while moving to `pos`.
---@param pos engine.Vector3
---@param duration number
---@param scale number
function Marrowby.DragBG:MoveToPositionAndScale(pos, duration, scale) end

---Places the picture at a position and scale.
---@param pos engine.Vector3
---@param scale number
function Marrowby.DragBG:LocatedPos(pos, scale) end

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

---Sets the drop areas the item accepts.
---@param filter integer[]
function Marrowby.DragItem:AddFilter(filter) end

---Moves the item back to where it was picked up (its slot, once it has settled in one).
function Marrowby.DragItem:MoveBack() end

---Puts the item back at once.
function Marrowby.DragItem:BackImmediately() end

---Makes the slot the item was dropped on its home: later moves back return it there.
---@param slot engine.RectTransform|nil
function Marrowby.DragItem:SettleIn(slot) end

---@class Marrowby.DropItem : engine.Component
---@field index integer
---@field rt engine.RectTransform|nil
Marrowby.DropItem = {}

---True when the world point lies in the area's rectangle.
---@param pos engine.Vector3
---@return boolean
function Marrowby.DropItem:DropInArea(pos) end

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

---Registers an emitter under a name.
---@param effectName string
---@param emiter Marrowby.Emiter|nil
function Marrowby.EffectDriver:CacheEffect(effectName, emiter) end

---Lends out a cached effect under `parent` at a position; none when not cached.
---@param effectName string
---@param parent engine.SceneObject|nil
---@param position engine.Vector3
---@return Marrowby.EffectUnit|nil
function Marrowby.EffectDriver:ShowEffect(effectName, parent, position) end

---True when an effect of that name is cached.
---@param effectName string
---@return boolean
function Marrowby.EffectDriver:IsInCache(effectName) end

---@class Marrowby.EffectUnit
---@field EffectName string (read-only)
---@field EmiterMB Marrowby.Emiter|nil (read-only)
---@field UseStatus integer (read-only)
---@field LifeTime number (read-only)
---@field TrackTime number (read-only)
---@field DynamicUseCnt integer (read-only)
Marrowby.EffectUnit = {}

---Lends the effect out under `parent` at world `position`.
---@param parent engine.SceneObject|nil
---@param position engine.Vector3
function Marrowby.EffectUnit:Show(parent, position) end

---Moves the effect to a world position.
---@param x number
---@param y number
---@param z number
function Marrowby.EffectUnit:SetLocation(x, y, z) end

---Marks the effect to be destroyed once its uses are spent.
function Marrowby.EffectUnit:TriggerDestroing() end

---Resets the effect's use count.
function Marrowby.EffectUnit:ResetDynamicUseCnt() end

---@class Marrowby.EffectUseStatus
---@field WaitUse integer (read-only)
---@field Using integer (read-only)
---@field Destroing integer (read-only)
Marrowby.EffectUseStatus = {}

---@class Marrowby.Effectx : engine.Component
---@field duration number
Marrowby.Effectx = {}

---Shows the effect for `duration` seconds (0 or less: until hidden).
---@param duration number
function Marrowby.Effectx:Active(duration) end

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

---Shows the emitter's object.
function Marrowby.Emiter:Show() end

---Hides the emitter's object.
function Marrowby.Emiter:Hide() end

---Sets the flight's duration and the playhead.
---@param duration number
---@param time number
function Marrowby.Emiter:SetTime(duration, time) end

---Moves the emitter under `parent`, keeping its world pose.
---@param parent engine.SceneObject|nil
function Marrowby.Emiter:SetParent(parent) end

---Moves the emitter under `parent` at its origin.
---@param parent engine.SceneObject|nil
function Marrowby.Emiter:SetParent2(parent) end

---Moves the emitter to a world position.
---@param position engine.Vector3
function Marrowby.Emiter:SetLocation(position) end

---Sets the flight curve from JSON; an error for text that does not parse.
---@param json string
function Marrowby.Emiter:SetCurve(json) end

---Sets the object flown as the bullet.
---@param bullet engine.SceneObject|nil
function Marrowby.Emiter:SetBullet(bullet) end

---Turns the emitter by Euler angles.
---@param euler engine.Vector3
function Marrowby.Emiter:Rotate(euler) end

---Copies the root's position to the emitter.
function Marrowby.Emiter:SyncPosition() end

---Copies the root's rotation to the emitter.
function Marrowby.Emiter:SyncRotation() end

---Copies the root's scale to the emitter.
function Marrowby.Emiter:SyncScale() end

---Sets the root's local scale to `forward` (a mirror).
---@param forward engine.Vector3
function Marrowby.Emiter:SetDirection(forward) end

---Faces the root by the front's x.
---@param front engine.Vector3
function Marrowby.Emiter:SetForward(front) end

---Faces the root to (front.x, 1, 1).
---@param front engine.Vector3
function Marrowby.Emiter:SetFront(front) end

---Sets the launch angle.
---@param angle engine.Vector3
function Marrowby.Emiter:SetAngle(angle) end

---Launches towards `target` (plus `offset`) after `delay` seconds.
---@param target engine.Vector3
---@param offset engine.Vector3
---@param delay number
function Marrowby.Emiter:Launch(target, offset, delay) end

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

---Updates the emoji sprites placed for a text.
---@param key Marrowby.EmojiFont|nil
---@param id integer
---@param value (Marrowby.SpriteTagInfo|nil)[]|nil
---@param visible boolean
function Marrowby.EmojiFont:UpdateTextInfo(key, id, value, visible) end

---The font size of the next conversion.
---@param fontSize integer
function Marrowby.EmojiFont:SetSize(fontSize) end

---@class Marrowby.EnginePollHelper : engine.Component
Marrowby.EnginePollHelper = {}

---Makes the helper that polls the voice service each frame.
---@return Marrowby.EnginePollHelper|nil
function Marrowby.EnginePollHelper.CreateEnginePollHelper() end

---Destroys the helper's object (nothing when there is none).
---@param helper Marrowby.EnginePollHelper|nil
---@return boolean
function Marrowby.EnginePollHelper.DestroyEnginePollHelper(helper) end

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

---The listener on an object, added when there is none.
---@param object engine.SceneObject|nil
---@return Marrowby.EventTriggerListener|nil
function Marrowby.EventTriggerListener.Get(object) end

---@class Marrowby.ExtentionTransform
---@field tempV3 engine.Vector3
---@field tempV2 engine.Vector2
Marrowby.ExtentionTransform = {}

---Sets the world position of an object (or a component's object).
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number)
function Marrowby.ExtentionTransform.SetPosition(target, x, y, z) end

---The world position of an object (or a component's object).
---@param target engine.SceneObject|nil
---@return number
---@return number
---@return number
---@overload fun(target: engine.Component|nil): number, number, number
function Marrowby.ExtentionTransform.GetPosition(target) end

---Sets the local position.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number)
function Marrowby.ExtentionTransform.SetLocalPosition(target, x, y, z) end

---The local position.
---@param target engine.SceneObject|nil
---@return number
---@return number
---@return number
---@overload fun(target: engine.Component|nil): number, number, number
function Marrowby.ExtentionTransform.GetLocalPosition(target) end

---Sets the local scale.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number)
function Marrowby.ExtentionTransform.SetLocalScale(target, x, y, z) end

---The local scale.
---@param target engine.SceneObject|nil
---@return number
---@return number
---@return number
---@overload fun(target: engine.Component|nil): number, number, number
function Marrowby.ExtentionTransform.GetLocalScale(target) end

---Sets the local Euler angles.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number)
function Marrowby.ExtentionTransform.SetLocalEulerAngles(target, x, y, z) end

---Sets the anchored position of a UI object.
---@param target engine.Component|nil
---@param x number
---@param y number
---@overload fun(target: engine.SceneObject|nil, x: number, y: number)
function Marrowby.ExtentionTransform.SetAnchorPosition(target, x, y) end

---The anchored position of a UI object.
---@param target engine.Component|nil
---@return number
---@return number
---@overload fun(target: engine.SceneObject|nil): number, number
function Marrowby.ExtentionTransform.GetAnchorPosition(target) end

---Sets the size of a UI object.
---@param target engine.Component|nil
---@param width number
---@param height number
---@overload fun(target: engine.SceneObject|nil, width: number, height: number)
function Marrowby.ExtentionTransform.SetSize(target, width, height) end

---The size of a UI object.
---@param target engine.Component|nil
---@return number
---@return number
---@overload fun(target: engine.SceneObject|nil): number, number
function Marrowby.ExtentionTransform.GetSize(target) end

---Sets the size of a UI object along an axis.
---@param target engine.Component|nil
---@param axis integer
---@param size number
---@overload fun(target: engine.SceneObject|nil, axis: integer, size: number)
function Marrowby.ExtentionTransform.SetSizeByAxis(target, axis, size) end

---Sets the pivot of a UI object.
---@param target engine.Component|nil
---@param x number
---@param y number
---@overload fun(target: engine.SceneObject|nil, x: number, y: number)
function Marrowby.ExtentionTransform.SetPivot(target, x, y) end

---True when the UI object's anchors are at the centre.
---@param target engine.Component|nil
---@return boolean
---@overload fun(target: engine.SceneObject|nil): boolean
function Marrowby.ExtentionTransform.InCenter(target) end

---Moves an object under another, keeping its world pose.
---@param child engine.Component|nil
---@param parent engine.Component|nil
---@overload fun(child: engine.SceneObject|nil, parent: engine.SceneObject|nil)
function Marrowby.ExtentionTransform.SetParent(child, parent) end

---Activates or deactivates a component's object.
---@param target engine.Component|nil
---@param active boolean
function Marrowby.ExtentionTransform.SetActive(target, active) end

---True when the object is active in the hierarchy.
---@param target engine.SceneObject|nil
---@return boolean
---@overload fun(target: engine.Component|nil): boolean
function Marrowby.ExtentionTransform.IsActive(target) end

---A component of a type on the object (or at a path below it), or none.
---@param target engine.SceneObject|nil
---@param typeName string
---@param path string|nil
---@return engine.Component|nil
---@overload fun(target: engine.Component|nil, typeName: string, path: string|nil): engine.Component|nil
function Marrowby.ExtentionTransform.GetComponent(target, typeName, path) end

---The components of a type under objects with a tag.
---@param target engine.SceneObject|nil
---@param typeName string
---@param includeInactive boolean
---@param tag string
---@return (engine.Component|nil)[]|nil
function Marrowby.ExtentionTransform.GetComponentsInChildrenWithTag(target, typeName, includeInactive, tag) end

---Sets the layer of the object and its children.
---@param target engine.SceneObject|nil
---@param layer integer
function Marrowby.ExtentionTransform.SetLayer(target, layer) end

---Gives the object its parent's layer.
---@param target engine.SceneObject|nil
function Marrowby.ExtentionTransform.SetAsParentLayer(target) end

---Adds to the sorting order of every renderer under the object.
---@param target engine.SceneObject|nil
---@param amount integer
function Marrowby.ExtentionTransform.AddSortOrder(target, amount) end

---Destroys the object after `seconds`.
---@param target engine.SceneObject|nil
---@param seconds number
function Marrowby.ExtentionTransform.DestoryAfter(target, seconds) end

---Tweens the local scale over `time`, then calls `callback`.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@param time number
---@param callback fun()
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number, time: number, callback: fun())
function Marrowby.ExtentionTransform.SetTweenScale(target, x, y, z, time, callback) end

---Tweens the local position over `time`, then calls `callback`.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@param time number
---@param callback fun()
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number, time: number)
function Marrowby.ExtentionTransform.SetTweenPos(target, x, y, z, time, callback) end

---Tweens the local x over `duration`, then calls `callback`.
---@param target engine.SceneObject|nil
---@param x number
---@param duration number
---@param callback fun()
---@return engine.Tweener|nil
function Marrowby.ExtentionTransform.SetTweenPosX(target, x, duration, callback) end

---Tweens the local rotation over `time`, then calls `callback`.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@param time number
---@param callback fun()
---@return engine.Tweener|nil
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number, time: number, callback: fun())
function Marrowby.ExtentionTransform.SetTweenRotation(target, x, y, z, time, callback) end

---Tweens the world position over `time`, then calls `callback`.
---@param target engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@param time number
---@param callback fun()
---@overload fun(target: engine.Component|nil, x: number, y: number, z: number, time: number)
function Marrowby.ExtentionTransform.SetTweenWorldPos(target, x, y, z, time, callback) end

---Tweens the alpha of the object's graphic over `time`, then calls `callback`.
---@param target engine.SceneObject|nil
---@param alpha number
---@param time number
---@param callback fun()
function Marrowby.ExtentionTransform.SetTweenFade(target, alpha, time, callback) end

---Pauses the object's tween animations.
---@param target engine.SceneObject|nil
function Marrowby.ExtentionTransform.PauseTweenAnimation(target) end

---Sets an image's colour from hex text ("#RRGGBB").
---@param image engine.Image|nil
---@param color string
function Marrowby.ExtentionTransform.SetImageColor(image, color) end

---Gives back the image's sprite.
---@param image engine.Image|nil
function Marrowby.ExtentionTransform.Release(image) end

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

---Fills the bar to a value (0..1).
---@param value number
function Marrowby.FillBar:Fill(value) end

---Accepted and ignored (the scripts keep max and current themselves).
---@param max number
---@param current number
function Marrowby.FillBar:Set(max, current) end

---Glows with `power`.
---@param power number
function Marrowby.FillBar:Shine(power) end

---@class Marrowby.FillExRawImage : engine.RawImage
---@field texture engine.Texture2D|nil
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field uvRect engine.Rect
---@field direction integer
---@field Mat engine.Material|nil
Marrowby.FillExRawImage = {}

---Gives the image a new material of the named shader.
---@param shaderName string
function Marrowby.FillExRawImage:SetMaterial(shaderName) end

---Sets a float property of the image's material.
---@param propertyName string
---@param value number
function Marrowby.FillExRawImage:SetFloat(propertyName, value) end

---Fills the image to a value (0..1).
---@param value number
function Marrowby.FillExRawImage:Fill(value) end

---@class Marrowby.FontUtil
Marrowby.FontUtil = {}

---A local point of the object in world space.
---@param transform engine.SceneObject|nil
---@param point engine.Vector3
---@return engine.Vector3
function Marrowby.FontUtil.TransformPoint2World(transform, point) end

---A world point in the object's local space.
---@param transform engine.SceneObject|nil
---@param point engine.Vector3
---@return engine.Vector3
function Marrowby.FontUtil.TransformWorld2Point(transform, point) end

---@class Marrowby.Formation : engine.Component
---@field boards (Marrowby.Board|nil)[]
---@field Debug boolean
Marrowby.Formation = {}

---The anchor of a camp at a row and column (or an index), or none.
---@param camp integer
---@param row integer
---@param column integer
---@return Marrowby.Anchor|nil
---@overload fun(camp: integer, index: integer): Marrowby.Anchor|nil
function Marrowby.Formation:Search(camp, row, column) end

---The centre anchor of a camp, or none.
---@param camp integer
---@return Marrowby.Anchor|nil
function Marrowby.Formation:Center(camp) end

---Mean world position of a camp's row.
---@param camp integer
---@param row integer
---@return engine.Vector3
function Marrowby.Formation:RowCenter(camp, row) end

---Mean world position of a camp's column.
---@param camp integer
---@param column integer
---@return engine.Vector3
function Marrowby.Formation:ColumnCenter(camp, column) end

---Mid-point of a camp's anchor `pos` and its partner in the other column.
---@param camp integer
---@param pos integer
---@return engine.Vector3
function Marrowby.Formation:RowCenterPos(camp, pos) end

---The middle anchor of a camp's column.
---@param camp integer
---@param pos integer
---@return engine.Vector3
function Marrowby.Formation:ColumnCenterPos(camp, pos) end

---Turns the formation object by 180 degrees about its vertical axis.
function Marrowby.Formation:Mirror() end

---@class Marrowby.GUIDE : engine.Component
---@field roots (Marrowby.GUIDE|nil)[] (read-only)
---@field rootTmp engine.SceneObject|nil
Marrowby.GUIDE = {}

---Logs the name of every guide root.
function Marrowby.GUIDE.Log() end

---The object at a full path, or none.
---@param fullPath string
---@return engine.SceneObject|nil
function Marrowby.GUIDE.GetTrans(fullPath) end

---The `index`-th object at `path` under the first active root named `head`.
---@param head string
---@param path string
---@param index integer
---@return engine.SceneObject|nil
function Marrowby.GUIDE.Search(head, path, index) end

---A copy of a button beside it whose click calls the original.
---@param originalGO engine.SceneObject|nil
---@return engine.Button|nil
function Marrowby.GUIDE.CopyButton(originalGO) end

---@class Marrowby.GameUtility
Marrowby.GameUtility = {}

---1 when `target` is newer than `current`, -1 when older, 0 when equal.
---@param current Version
---@param target Version
---@return integer
function Marrowby.GameUtility.Compare(current, target) end

---1 when `target` is newer than `current`, -1 when older, 0 when equal (by the version's rule).
---@param current Version
---@param target Version
---@return integer
function Marrowby.GameUtility.VersionCompare(current, target) end

---A byte count with its unit ("1.5 KB", "1 MB").
---@param count integer
---@return string
function Marrowby.GameUtility.B2Unit(count) end

---The entries of `target` that differ from `current`.
---@param current Marrowby.SRCMain
---@param target Marrowby.SRCMain
---@return Marrowby.SRCMain|nil
function Marrowby.GameUtility.MakeDifference(current, target) end

---One pending item per entry of `patch` (its extras when `ext`).
---@param patch Marrowby.SRCMain
---@param ext boolean
---@return Marrowby.SRCRevision|nil
function Marrowby.GameUtility.MakeRevision(patch, ext) end

---Updates a half-done revision in place for a new patch.
---@param current Marrowby.SRCMain
---@param revision Marrowby.SRCRevision|nil
---@param patch Marrowby.SRCMain
---@param ext boolean
function Marrowby.GameUtility.CombineRevision(current, revision, patch, ext) end

---Bytes still to fetch.
---@param revision Marrowby.SRCRevision
---@return integer
function Marrowby.GameUtility.MakeSize(revision) end

---Bytes of every item.
---@param revision Marrowby.SRCRevision
---@return integer
function Marrowby.GameUtility.MakeAllSize(revision) end

---A copy of a manifest.
---@param target Marrowby.SRCMain
---@return Marrowby.SRCMain|nil
function Marrowby.GameUtility.CopySRCMain(target) end

---Adds a sorting canvas of an order to an object.
---@param target engine.SceneObject|nil
---@param order integer
---@return engine.Canvas|nil
function Marrowby.GameUtility.AddCanvas(target, order) end

---Removes the sorting canvas.
---@param target engine.SceneObject|nil
function Marrowby.GameUtility.CleanCanvas(target) end

---Rebuilds every outline under an object.
---@param target engine.SceneObject|nil
function Marrowby.GameUtility.ForceUpdateOutlineEx(target) end

---@class Marrowby.GestureHelper : engine.Component
---@field text engine.Text|nil
---@field twistAction fun(a1: number)
---@field pinchAction fun(a1: number)
Marrowby.GestureHelper = {}

---@class Marrowby.GuideClickAgent : engine.Component
---@field hand Marrowby.IMGMove2|nil
Marrowby.GuideClickAgent = {}

---Places the hand.
---@param x number
---@param y number
---@param z number
function Marrowby.GuideClickAgent:Set(x, y, z) end

---Moves the hand over `duration`.
---@param x number
---@param y number
---@param z number
---@param duration number
function Marrowby.GuideClickAgent:Fade(x, y, z, duration) end

---Scales the hand.
---@param x number
---@param y number
---@param z number
function Marrowby.GuideClickAgent:Scale(x, y, z) end

---Makes a button the target.
---@param target engine.Button|nil
function Marrowby.GuideClickAgent:AddButton(target) end

---Shows or hides the hand.
---@param visible boolean
function Marrowby.GuideClickAgent:ShowHand(visible) end

---@class Marrowby.GuideDragAgent : engine.Component
---@field hand Marrowby.IMGMove2|nil
Marrowby.GuideDragAgent = {}

---Moves the hand from one point to another over `duration`.
---@param fromX number
---@param fromY number
---@param fromZ number
---@param toX number
---@param toY number
---@param toZ number
---@param duration number
function Marrowby.GuideDragAgent:Locate(fromX, fromY, fromZ, toX, toY, toZ, duration) end

---Shows or hides the hand.
---@param visible boolean
function Marrowby.GuideDragAgent:ShowHand(visible) end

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

---Turns the gyroscope on or off.
---@param enabled boolean
function Marrowby.GyroCamera:Switch(enabled) end

---The rest position and angle.
---@param offset engine.Vector3
---@param angle engine.Vector3
function Marrowby.GyroCamera:SetDefaultAix(offset, angle) end

---The largest offset.
---@param range number
function Marrowby.GyroCamera:SetOffsetMax(range) end

---The object the camera rests on.
---@param surface engine.SceneObject|nil
function Marrowby.GyroCamera:SetDefaultSurface(surface) end

---The largest yaw, in degrees.
---@param yawMax number
function Marrowby.GyroCamera:SetYawMax(yawMax) end

---`target` truncated toward zero to a multiple of `pattern`.
---@param target number
---@param pattern number
---@return number
function Marrowby.GyroCamera:FloatCut(target, pattern) end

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

---Prepares `initSize` units from a template with the animation lists.
---@param listJumpAnims string[]
---@param listLeaveAnims string[]
---@param listJumpObjNames string[]
---@param templateObject engine.SceneObject|nil
---@param initSize integer
function Marrowby.HudDriver:Init(listJumpAnims, listLeaveAnims, listJumpObjNames, templateObject, initSize) end

---Shows a damage number of a kind and look under `parent` at (posX, posY), stacked on the live ones.
---@param animPathIndex integer
---@param slotChildSelect string
---@param parent engine.SceneObject|nil
---@param actorPos integer
---@param skeletonAnchor integer
---@param posX number
---@param posY number
---@return engine.SceneObject|nil
function Marrowby.HudDriver:Jump(animPathIndex, slotChildSelect, parent, actorPos, skeletonAnchor, posX, posY) end

---A font of the HUD by name, or none.
---@param fontName string
---@return engine.Font|nil
function Marrowby.HudDriver:GetFont(fontName) end

---Hands back every unit in use, then destroys the free units marked for destruction.
function Marrowby.HudDriver:ReverseAllWorker() end

---Ages every free unit by one pass.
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

---Sets the unit's jump and leave animations and objects; `onActionOver` runs at each end.
---@param arrJumpAnims string[]
---@param arrLeaveAnimNames string[]
---@param arrJumpObjNames string[]
---@param onActionOver fun()
function Marrowby.HudUnit:InitHudUnit(arrJumpAnims, arrLeaveAnimNames, arrJumpObjNames, onActionOver) end

---Places the unit at (x, y) under its parent, scale 1, no rotation.
---@param x number
---@param y number
function Marrowby.HudUnit:SetPos(x, y) end

---Starts jump animation `selectAnimIndex` with the look `slotChildName` (not while running).
---@param selectAnimIndex integer
---@param slotChildName string
function Marrowby.HudUnit:Jump(selectAnimIndex, slotChildName) end

---True while the unit's animation runs.
---@return boolean
function Marrowby.HudUnit:IsAnimRunning() end

---Hands the unit back early.
function Marrowby.HudUnit:Reverse() end

---Raises the unit's use limit.
function Marrowby.HudUnit:AddUseLimit() end

---Lowers the unit's use limit.
function Marrowby.HudUnit:ReduceUseLimit() end

---Sets the function called when the animation ends.
---@param callback fun()
function Marrowby.HudUnit:SetAnimOverEvent(callback) end

---@class Marrowby.I18nEffect : engine.Component
---@field particles (engine.ParticleSystem|nil)[]
---@field paths string[]
Marrowby.I18nEffect = {}

---@class Marrowby.I18nManager
---@field curLanguage string
---@field pathFormat string
Marrowby.I18nManager = {}

---The localised path of a texture.
---@param path string
---@return string
function Marrowby.I18nManager.GetTexturePath(path) end

---The localised texture, or none.
---@param path string
---@return engine.Texture2D|nil
function Marrowby.I18nManager.GetTexture(path) end

---The localised sprite, or none.
---@param path string
---@return engine.Sprite|nil
function Marrowby.I18nManager.GetSprite(path) end

---@class Marrowby.IMGAlpha : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startAlpha number
---@field targetAlpha number
---@field fadeAlpha number
---@field mask engine.Graphic|nil
Marrowby.IMGAlpha = {}

---Sets the graphic's alpha, keeping its colour.
---@param obj engine.SceneObject|nil
---@param alpha number
function Marrowby.IMGAlpha.Set(obj, alpha) end

---Sets the graphic's alpha, keeping its colour.
---@param obj engine.SceneObject|nil
---@param alpha number
function Marrowby.IMGAlpha.Set2(obj, alpha) end

---Fades the alpha to `alpha` along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param alpha number
---@param duration number
---@param jsonCurve string
function Marrowby.IMGAlpha.Fade(obj, alpha, duration, jsonCurve) end

---Fades the alpha from 0 to `alpha` along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param alpha number
---@param duration number
---@param jsonCurve string
function Marrowby.IMGAlpha.Fade2(obj, alpha, duration, jsonCurve) end

---@class Marrowby.IMGAnime : engine.Component
---@field ticker number
---@field graphicAnime engine.Component|nil
---@field states Marrowby.IMGAnime.State[] (read-only)
Marrowby.IMGAnime = {}

---Loops an animation of the object's skeleton.
---@param obj engine.SceneObject|nil
---@param animeName string
---@param layer integer
function Marrowby.IMGAnime.Idle(obj, animeName, layer) end

---Plays an animation of the object's skeleton for `duration`, then calls `onComplete`.
---@param obj engine.SceneObject|nil
---@param animeName string
---@param layer integer
---@param duration number
---@param onComplete fun()|nil
function Marrowby.IMGAnime.Play(obj, animeName, layer, duration, onComplete) end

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

---Sets the graphic's colour.
---@param obj engine.SceneObject|nil
---@param r number
---@param g number
---@param b number
---@param a number
function Marrowby.IMGColor.Set(obj, r, g, b, a) end

---Sets the graphic's red, green and blue.
---@param obj engine.SceneObject|nil
---@param r number
---@param g number
---@param b number
function Marrowby.IMGColor.Set2(obj, r, g, b) end

---Fades the colour to (r, g, b) along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param r number
---@param g number
---@param b number
---@param duration number
---@param jsonCurve string
---@overload fun(obj: engine.SceneObject|nil, r: number, g: number, b: number, a: number, duration: number)
function Marrowby.IMGColor.Fade(obj, r, g, b, duration, jsonCurve) end

---Fades the colour from black to (r, g, b) along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param r number
---@param g number
---@param b number
---@param duration number
---@param jsonCurve string
function Marrowby.IMGColor.Fade2(obj, r, g, b, duration, jsonCurve) end

---@class Marrowby.IMGMask : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field mask engine.Graphic|nil
Marrowby.IMGMask = {}

---Fades the mask's colour along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param r number
---@param g number
---@param b number
---@param a number
---@param duration number
---@param alphaCurve string
function Marrowby.IMGMask.Fade(obj, r, g, b, a, duration, alphaCurve) end

---@class Marrowby.IMGMove : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startPos engine.Vector3
---@field targetPos engine.Vector3
---@field fadePos engine.Vector3
Marrowby.IMGMove = {}

---Moves the object to (x, y, z) along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@param duration number
---@param jsonCurve string
function Marrowby.IMGMove.Fade(obj, x, y, z, duration, jsonCurve) end

---@class Marrowby.IMGMove2 : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startPos engine.Vector3
---@field targetPos engine.Vector3
---@field fadePos engine.Vector3
---@field onOver fun()
Marrowby.IMGMove2 = {}

---Sets the world position.
---@param x number
---@param y number
---@param z number
function Marrowby.IMGMove2:Set(x, y, z) end

---Moves to (x, y, z) over `duration` (along a curve when given).
---@param x number
---@param y number
---@param z number
---@param duration number
---@overload fun(x: number, y: number, z: number, duration: number, jsonCurve: string)
function Marrowby.IMGMove2:Fade(x, y, z, duration) end

---@class Marrowby.IMGScale : engine.Component
---@field curve engine.AnimationCurve
---@field ticker number
---@field scaler number
---@field startScale engine.Vector3
---@field targetScale engine.Vector3
---@field fadeScale engine.Vector3
Marrowby.IMGScale = {}

---Scales the object to (x, y, z) along a curve (JSON).
---@param obj engine.SceneObject|nil
---@param x number
---@param y number
---@param z number
---@param duration number
---@param jsonCurve string
function Marrowby.IMGScale.Fade(obj, x, y, z, duration, jsonCurve) end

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

---Shakes the object along two curves (JSON) after a delay.
---@param obj engine.SceneObject|nil
---@param duration number
---@param delay number
---@param space number
---@param offset number
---@param jsonCurveX string
---@param jsonCurveY string
---@return boolean
function Marrowby.IMGShaker.Play(obj, duration, delay, space, offset, jsonCurveX, jsonCurveY) end

---@class Marrowby.ImageChange : engine.Component
---@field image engine.Image|nil
---@field sprites (engine.Sprite|nil)[]
---@field colors engine.Color[]
Marrowby.ImageChange = {}

---Shows image `index`.
---@param index integer
function Marrowby.ImageChange:ShowImage(index) end

---@class Marrowby.Initializer : engine.Component
Marrowby.Initializer = {}

---A named object injected into a behaviour.
---@class Marrowby.Injection
---@overload fun(name: string, value: engine.SceneObject|nil): Marrowby.Injection
---@field name string
---@field value engine.SceneObject|nil
Marrowby.Injection = {}

---@class Marrowby.InputLengthLimit : engine.Component
---@field input engine.InputField|nil
---@field CHARACTER_LIMIT integer
---@field m_SplitType integer
Marrowby.InputLengthLimit = {}

---Cuts the field's text by its rule.
function Marrowby.InputLengthLimit:Check() end

---The field's text cut by rule `checkType` (1 to 4).
---@param checkType integer
---@return string
function Marrowby.InputLengthLimit:GetSplitName(checkType) end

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

---Touch areas for the named bones.
---@param filterNames string[]
function Marrowby.KanbanGirl:CreateBones(filterNames) end

---@class Marrowby.LabelRollAnimation : engine.Component
---@field duration number
---@field interval number
---@field startValue integer
---@field endValue integer
---@field timer number
---@field beginTimer number
---@field state integer
Marrowby.LabelRollAnimation = {}

---Rolls the label's number from start to end over `duration`, stepping every `interval`, after `delay`.
---@param startValue integer
---@param endValue integer
---@param duration number
---@param interval number
---@param delay number
function Marrowby.LabelRollAnimation:BeginRoll(startValue, endValue, duration, interval, delay) end

---@class Marrowby.Launcher : engine.Component
---@field waitTime number
---@field launcherImg engine.Image|nil
Marrowby.Launcher = {}

---Requests the launcher picture of the install folder and shows it when it arrives.
function Marrowby.Launcher:GetLogo() end

---@class Marrowby.ListPool
Marrowby.ListPool = {}

---A list from the pool.
---@return any
function Marrowby.ListPool.Get() end

---Gives a list back to the pool.
---@param toRelease any
function Marrowby.ListPool.Release(toRelease) end

---An empty loading progress.
---@class Marrowby.LoadingProgress
---@overload fun(): Marrowby.LoadingProgress|nil
---@field Progress number
---@field progress number
---@field lastUpdateTime integer
Marrowby.LoadingProgress = {}

---@class Marrowby.LocalAudioSaver
---@field _savePath string (read-only)
Marrowby.LocalAudioSaver = {}

---True when a saved audio file of that name exists.
---@param name string
---@return boolean
function Marrowby.LocalAudioSaver:IsExsitAudioFile(name) end

---The bytes of a saved audio file, or nil.
---@param name string
---@return string|nil
function Marrowby.LocalAudioSaver:FileToBytes(name) end

---Writes (replaces) a saved audio file.
---@param name string
---@param bytes string
---@return boolean
function Marrowby.LocalAudioSaver:ByteToFile(name, bytes) end

---Removes saved audio files past their age.
function Marrowby.LocalAudioSaver:DeleteOutOdData() end

---@class Marrowby.LoopScrollPrefabSource : engine.LoopScrollCellSource
---@field Template engine.SceneObject|nil
---@field cachedCount integer (read-only)
---@field LoopScrollPool engine.SceneObject|nil (read-only)
Marrowby.LoopScrollPrefabSource = {}

---A cell from the pool (made when it is empty).
---@return engine.SceneObject|nil
function Marrowby.LoopScrollPrefabSource:GetObject() end

---Gives a cell that left a list's view back to the pool.
---@param list engine.LoopScrollList|nil
---@param cell engine.SceneObject|nil
function Marrowby.LoopScrollPrefabSource:ReturnObject(list, cell) end

---Destroys every cached cell.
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

---Raises the event with its id to the script listeners.
---@param eventId integer
function Marrowby.LuaEventRelay:Relay(eventId) end

---@class Marrowby.LuaHost
---@field Folder string (read-only)
---@field runner engine.SceneObject|nil (read-only)
Marrowby.LuaHost = {}

---Sets the folder the code bundle is read from.
---@param folder string
function Marrowby.LuaHost.Locate(folder) end

---Reads the code bundle again.
function Marrowby.LuaHost.ReloadBundle() end

---@class Marrowby.MainCamera : engine.Component
---@field mainCamera engine.Camera|nil (read-only)
Marrowby.MainCamera = {}

---An empty map configuration.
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

---The configuration as comma-separated key and value pairs.
---@return string
function Marrowby.MapConfig:ToString() end

---@class Marrowby.MapEditor
---@field dataCount integer (read-only)
---@field blow_headNameArray string[] (read-only)
---@field blow_headTypeArray string[] (read-only)
---@field blow_headAttrArray string[] (read-only)
---@field LoadMapDic table<integer, Marrowby.MapConfig> (read-only)
Marrowby.MapEditor = {}

---The workbook's path.
---@return string
function Marrowby.MapEditor.WorkbookPath() end

---Saves the map workbook; false when it fails.
---@return boolean
function Marrowby.MapEditor.Save() end

---Loads the map workbook; false when it fails.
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

---Sets the recording limits: shortest time and most clips kept.
---@param minTimes integer
---@param maxCount integer
function Marrowby.MicrophoneManager:InitDataFromLua(minTimes, maxCount) end

---Opens the microphone.
function Marrowby.MicrophoneManager:InitMicrophone() end

---Sets the speech service's keys.
---@param apiKey string
---@param secretKey string
function Marrowby.MicrophoneManager:InitBaiduAip(apiKey, secretKey) end

---Lists the recording devices (logged).
function Marrowby.MicrophoneManager:GetDevices() end

---Starts recording; calls the function when it starts.
---@param callBackAction fun()|nil
function Marrowby.MicrophoneManager:StartRecord(callBackAction) end

---True when a recording is held.
---@return boolean
function Marrowby.MicrophoneManager:IsRecorded() end

---Cancels the recording.
function Marrowby.MicrophoneManager:CancelRecord() end

---Stops recording and keeps the clip under a name; asks `isAllowUpload` before uploading.
---@param clipName string
---@param time integer
---@param token string
---@param isAllowUpload fun(a1: string|nil)|nil
function Marrowby.MicrophoneManager:StopRecord(clipName, time, token, isAllowUpload) end

---The length in seconds of a kept clip.
---@param clipName string
---@return integer
function Marrowby.MicrophoneManager:GetAudioClipLength(clipName) end

---Gives a kept clip (or nil) to the callback.
---@param clipName string
---@param callBackAction fun(a1: engine.AudioClip|nil)|nil
function Marrowby.MicrophoneManager:GetRecord(clipName, callBackAction) end

---Plays a kept clip.
---@param clipName string
function Marrowby.MicrophoneManager:PlayRecord(clipName) end

---Plays a clip.
---@param clip engine.AudioClip|nil
function Marrowby.MicrophoneManager:PlayRecordWithClip(clip) end

---Recognises a kept clip's speech; the callback gets the text or nil.
---@param clipName string
---@param callBackAction fun(a1: string|nil)|nil
function Marrowby.MicrophoneManager:VoiceToText(clipName, callBackAction) end

---@class Marrowby.Net
Marrowby.Net = {}

---@enum Marrowby.Net.AddressFamily
Marrowby.Net.AddressFamily = {
    InterNetwork = 2,
    InterNetworkV6 = 23,
}

---@class Marrowby.Net.BigEndianHelper
Marrowby.Net.BigEndianHelper = {}

---Big-endian bytes of a value.
---@param value boolean
---@return string
---@overload fun(value: integer): string
---@overload fun(value: number): string
function Marrowby.Net.BigEndianHelper.GetBytes(value) end

---Big-endian bytes of a boolean.
---@param value boolean
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesBoolean(value) end

---Big-endian bytes of a 16-bit character.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesChar(value) end

---Big-endian bytes of an int16.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesInt16(value) end

---Big-endian bytes of a uint16.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesUInt16(value) end

---Big-endian bytes of an int32.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesInt32(value) end

---Big-endian bytes of a uint32.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesUInt32(value) end

---Big-endian bytes of a float.
---@param value number
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesSingle(value) end

---Big-endian bytes of an int64.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesInt64(value) end

---Big-endian bytes of a uint64.
---@param value integer
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesUInt64(value) end

---Big-endian bytes of a double.
---@param value number
---@return string
function Marrowby.Net.BigEndianHelper.GetBytesDouble(value) end

---A boolean read at an offset.
---@param bytes string
---@param startIndex integer
---@return boolean
function Marrowby.Net.BigEndianHelper.ToBoolean(bytes, startIndex) end

---A 16-bit character read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToChar(bytes, startIndex) end

---An int16 read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToInt16(bytes, startIndex) end

---A uint16 read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToUInt16(bytes, startIndex) end

---An int32 read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToInt32(bytes, startIndex) end

---A uint32 read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToUInt32(bytes, startIndex) end

---A float read at an offset.
---@param bytes string
---@param startIndex integer
---@return number
function Marrowby.Net.BigEndianHelper.ToSingle(bytes, startIndex) end

---An int64 read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToInt64(bytes, startIndex) end

---A uint64 read at an offset.
---@param bytes string
---@param startIndex integer
---@return integer
function Marrowby.Net.BigEndianHelper.ToUInt64(bytes, startIndex) end

---A double read at an offset.
---@param bytes string
---@param startIndex integer
---@return number
function Marrowby.Net.BigEndianHelper.ToDouble(bytes, startIndex) end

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

---Stores the server key and derives the masking key.
---@param randKey integer
function Marrowby.Net.EncryptHelper.SetKey(randKey) end

---True when messages are masked.
---@return boolean
function Marrowby.Net.EncryptHelper.NeedEncodeMsg() end

---Masks or unmasks a message (its own inverse).
---@param msg string
---@return string
function Marrowby.Net.EncryptHelper.EncodeMsgContent(msg) end

---DES-CBC encryption; nil when it fails.
---@param buffer string
---@param key string
---@return string|nil
function Marrowby.Net.EncryptHelper.EncryptDES(buffer, key) end

---DES-CBC decryption; nil when it fails.
---@param buffer string
---@param key string
---@return string|nil
---@overload fun(buffer: string, start: integer, length: integer, key: string): string|nil
function Marrowby.Net.EncryptHelper.DecryptDES(buffer, key) end

---@class Marrowby.Net.IPv6SupportMidleware
Marrowby.Net.IPv6SupportMidleware = {}

---The address family and address to use for a host.
---@param host string
---@param port string
---@return string
---@return integer
function Marrowby.Net.IPv6SupportMidleware.GetIPType(host, port) end

---The IPv6 form of a host's address.
---@param mHost string
---@param mPort string
---@return string
function Marrowby.Net.IPv6SupportMidleware.GetIPv6(mHost, mPort) end

---@class Marrowby.Net.Simple
Marrowby.Net.Simple = {}

---User info (uid and sid) of a packet head.
---@class Marrowby.Net.Simple.NetUserInfo
---@overload fun(): Marrowby.Net.Simple.NetUserInfo
---@overload fun(uid: integer, sid: integer): Marrowby.Net.Simple.NetUserInfo
---@field Uid integer
---@field Sid integer
Marrowby.Net.Simple.NetUserInfo = {}

---A packet from a user, command and body, or from a head and body.
---@class Marrowby.Net.Simple.Packet
---@field HEAD_SIZE integer (read-only)
---@overload fun(userInfo: Marrowby.Net.Simple.NetUserInfo|nil, cmd: integer, body: string|nil): Marrowby.Net.Simple.Packet|nil
---@overload fun(head: string, body: string|nil): Marrowby.Net.Simple.Packet|nil
---@field Cmd integer
---@field TotalSize integer (read-only)
---@field HeadSize integer (read-only)
---@field BodySize integer (read-only)
---@field HeadBuffer string (read-only)
---@field BodyBuffer string|nil (read-only)
Marrowby.Net.Simple.Packet = {}

---A request of a sequence id and opcode with its packet.
---@class Marrowby.Net.Simple.Request
---@overload fun(seqID: integer, opcode: integer, pack: Marrowby.Net.Simple.Packet|nil): Marrowby.Net.Simple.Request
---@field SeqID integer (read-only)
---@field Opcode integer (read-only)
---@field Pack Marrowby.Net.Simple.Packet|nil (read-only)
Marrowby.Net.Simple.Request = {}

---The RPC client of a name.
---@class Marrowby.Net.Simple.SimpleRPC
---@overload fun(name: string): Marrowby.Net.Simple.SimpleRPC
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

---Sets the buffer size for clients set up afterwards.
---@param size integer
function Marrowby.Net.Simple.SimpleRPC.SetBufferSize(size) end

---Sets the connect timeout for clients connecting afterwards.
---@param timeout number
function Marrowby.Net.Simple.SimpleRPC.SetTimeOut(timeout) end

---Sets up the client (with an encryption key).
---@param key string|nil
function Marrowby.Net.Simple.SimpleRPC:Init(key) end

---Sets the user and session ids of packet heads.
---@param uid integer
---@param sid integer
function Marrowby.Net.Simple.SimpleRPC:SetPacketHeadInfo(uid, sid) end

---Connects to the server.
---@param ip string
---@param port integer
function Marrowby.Net.Simple.SimpleRPC:Connect(ip, port) end

---Connects again to the last server (calling the last request again when asked).
---@param lastReqRecall boolean
function Marrowby.Net.Simple.SimpleRPC:Reconnect(lastReqRecall) end

---Sets the functions called on connect and disconnect.
---@param onConnect fun()
---@param onDisconnect fun()
function Marrowby.Net.Simple.SimpleRPC:SetConnectAction(onConnect, onDisconnect) end

---Connects and calls `onConnect`, or `onDisconnect` when it fails.
---@param ip string
---@param port integer
---@param onConnect fun()
---@param onDisconnect fun()
function Marrowby.Net.Simple.SimpleRPC:TryConnectCall(ip, port, onConnect, onDisconnect) end

---Closes the connection (without the disconnect callback when `ignoreEvent`).
---@param ignoreEvent boolean
function Marrowby.Net.Simple.SimpleRPC:Disconnect(ignoreEvent) end

---Sends a message of a command and body.
---@param cmd integer
---@param body string|nil
function Marrowby.Net.Simple.SimpleRPC:Send(cmd, body) end

---Sends a packet.
---@param pack Marrowby.Net.Simple.Packet|nil
function Marrowby.Net.Simple.SimpleRPC:SendPacket(pack) end

---Runs the client's frame step.
function Marrowby.Net.Simple.SimpleRPC:Update() end

---Answers a heartbeat.
function Marrowby.Net.Simple.SimpleRPC:HeartBeatCallBack() end

---Restarts the heartbeat timer.
function Marrowby.Net.Simple.SimpleRPC:HeartBeatReset() end

---@class Marrowby.Network : engine.Component
---@field Instance Marrowby.Network|nil (read-only)
---@field Ins Marrowby.Network|nil (read-only)
---@field OnRecievedMsg fun(a1: integer, a2: string|nil)
---@field rpc Marrowby.Net.Simple.SimpleRPC|nil (read-only)
Marrowby.Network = {}

---The network client, made on first use.
---@return Marrowby.Network|nil
function Marrowby.Network.GetInstance() end

---Sets the receive buffer size.
---@param size integer
function Marrowby.Network.SetBufferSize(size) end

---Sets the connect timeout in seconds.
---@param timeout number
function Marrowby.Network.SetTimeOut(timeout) end

---Connects to the game server; the callbacks run on connect and disconnect.
---@param ip string
---@param port integer
---@param onConnect fun()
---@param onDisconnect fun()
function Marrowby.Network:Connect(ip, port, onConnect, onDisconnect) end

---Sets the function called with each received message (command, body).
---@param receiver fun(a1: integer, a2: string|nil)
function Marrowby.Network:RegistOnRecievedMsg(receiver) end

---Sends a message (after Connect).
---@param cmd integer
---@param body string|nil
function Marrowby.Network:SendMsg(cmd, body) end

---Closes the connection (without the disconnect callback when `ignoreEvent`).
---@param ignoreEvent boolean
function Marrowby.Network:ShutDown(ignoreEvent) end

---POSTs data with header fields.
---@param url string
---@param data string
---@param header table<string, string>|nil
function Marrowby.Network:SendPost(url, data, header) end

---@class Marrowby.NoDrawGraphic : engine.Graphic
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
Marrowby.NoDrawGraphic = {}

---A pool of script objects with functions called on get and release.
---@class Marrowby.ObjectPool
---@overload fun(actionOnGet: fun(a1: any), actionOnRelease: fun(a1: any)): Marrowby.ObjectPool|nil
---@field CountAll integer (read-only)
---@field CountActive integer (read-only)
---@field CountInactive integer (read-only)
Marrowby.ObjectPool = {}

---An object from the pool (made when it is empty).
---@return any
function Marrowby.ObjectPool:Get() end

---Gives an object back to the pool.
---@param element any
function Marrowby.ObjectPool:Release(element) end

---@class Marrowby.OutlineEx : engine.Component
---@field config OutlineExConfig
Marrowby.OutlineEx = {}

---Applies the style's font and material to the graphic and rebuilds it.
function Marrowby.OutlineEx:Refresh() end

---An empty package record.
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

---Plays every particle system of the group.
function Marrowby.ParticleGroup:Play() end

---Stops every particle system of the group.
function Marrowby.ParticleGroup:Stop() end

---@class Marrowby.PathExt
Marrowby.PathExt = {}

---Replaces every back-slash by "/".
---@param input string
---@return string
function Marrowby.PathExt.Format(input) end

---Resolves "." and ".." segments of a path; nil for nil.
---@param relativePath string|nil
---@return string|nil
function Marrowby.PathExt.RelativeToAbsolute(relativePath) end

---@class Marrowby.Pool
Marrowby.Pool = {}

---An object from the pool.
---@return any
function Marrowby.Pool.Get() end

---Gives an object back to the pool.
---@param element any
function Marrowby.Pool.Release(element) end

---@class Marrowby.PrefabManager
---@field SuffixLengthClone integer (read-only)
Marrowby.PrefabManager = {}

---A copy of a template by path under `parent` (active or not); none when missing.
---@param path string
---@param parent engine.SceneObject|nil
---@param active boolean|nil
---@return engine.SceneObject|nil
function Marrowby.PrefabManager.Load(path, parent, active) end

---Loads a template on a worker; the callback gets its copy.
---@param path string
---@param callback fun(a1: engine.SceneObject|nil)
function Marrowby.PrefabManager.LoadAsync(path, callback) end

---The template itself, or none.
---@param path string
---@return engine.Template|nil
function Marrowby.PrefabManager.GetPrefab(path) end

---An active copy of a loaded template under `parent`.
---@param prefab engine.Template|nil
---@param parent engine.SceneObject|nil
---@return engine.SceneObject|nil
function Marrowby.PrefabManager.GetInstance(prefab, parent) end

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

---Adds a sentence of a template path.
---@param str string
function Marrowby.PreludeStory:AddSentence(str) end

---Plays sentence `index` with its text.
---@param index integer
---@param text string
function Marrowby.PreludeStory:PlaySenetence(index, text) end

---Removes every sentence.
function Marrowby.PreludeStory:Clear() end

---Shows the prelude.
function Marrowby.PreludeStory:Show() end

---Hides the prelude.
function Marrowby.PreludeStory:Hide() end

---Places a decoration at a layer and position.
---@param target engine.SceneObject|nil
---@param layer integer
---@param x number
---@param y number
---@param z number
function Marrowby.PreludeStory:SetDecorate(target, layer, x, y, z) end

---@class Marrowby.Pronouncer
---@field Female integer (read-only)
---@field Male integer (read-only)
---@field Duxiaoyao integer (read-only)
---@field Duyaya integer (read-only)
Marrowby.Pronouncer = {}

---@class Marrowby.ProtoHelper
Marrowby.ProtoHelper = {}

---Prefixes a message with its id (the message itself for id 0).
---@param msg string|nil
---@param msgID integer
---@return string|nil
function Marrowby.ProtoHelper.AppendMsgByID(msg, msgID) end

---Splits a message into its content and id.
---@param msg string|nil
---@return string|nil
---@return integer
function Marrowby.ProtoHelper.GetMsgCtxAndID(msg) end

---@class Marrowby.QENDebug
---@field words string[]
---@field onChange fun(a1: string)
Marrowby.QENDebug = {}

---Writes a line to the debug log.
---@param word string
function Marrowby.QENDebug.Log(word) end

---Empties the debug log.
function Marrowby.QENDebug.Clean() end

---@class Marrowby.QENFolder
Marrowby.QENFolder = {}

---Moves every file below `from` to the same place below `to`.
---@param from string
---@param to string
function Marrowby.QENFolder.Move(from, to) end

---Copies the files below `from` whose base name is in `abNames`.
---@param from string
---@param to string
---@param abNames string[]
function Marrowby.QENFolder.Copy(from, to, abNames) end

---Deletes the folder (with its content when `recursive`).
---@param folder string
---@param recursive boolean
function Marrowby.QENFolder.Delete(folder, recursive) end

---@class Marrowby.QENIOSync
Marrowby.QENIOSync = {}

---Deletes a file when it exists; calls `onComplete` after.
---@param path string
---@param onComplete fun()|nil
---@return boolean
function Marrowby.QENIOSync.Delete(path, onComplete) end

---Replaces the file's whole content, creating missing parent folders.
---@param fileName string
---@param data string
function Marrowby.QENIOSync.Write(fileName, data) end

---Reads the whole file as text.
---@param fileName string
---@return string
function Marrowby.QENIOSync.Read(fileName) end

---Reads the whole file as bytes.
---@param fileName string
---@return string
function Marrowby.QENIOSync.ReadBytes(fileName) end

---Decodes stored text.
---@param data string
---@return string
function Marrowby.QENIOSync.Decode(data) end

---@class Marrowby.QENMD5
Marrowby.QENMD5 = {}

---The MD5 of the data as text, in the form `type` names.
---@param data string
---@param type string
---@return string
function Marrowby.QENMD5.From(data, type) end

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

---Replaces every pair of back-slashes by "/", then every remaining back-slash by "/".
---@param target string
---@return string
function Marrowby.QENPath.Format(target) end

---@class Marrowby.QENScenes
Marrowby.QENScenes = {}

---Takes the engine's active scene as the current container.
function Marrowby.QENScenes.Online() end

---Switches to a new empty scene `name` (nothing when it is current already).
---@param name string
function Marrowby.QENScenes.Active(name) end

---Starts unloading the scene called `name`.
---@param name string
function Marrowby.QENScenes.Delete(name) end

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

---Stops repeating (calls stopAction if pressed).
function Marrowby.RepeatTriggerButton:Stop() end

---@class Marrowby.ResourceManager : engine.Component
---@field Instance Marrowby.ResourceManager|nil (read-only)
---@field Ins Marrowby.ResourceManager|nil (read-only)
---@field UNLOAD_DELAY_TICK_BASE integer
---@field PrefabFileExt string (read-only)
---@field Dot string (read-only)
---@field EditorResPath string (read-only)
Marrowby.ResourceManager = {}

---The resource manager, made on first use.
---@return Marrowby.ResourceManager|nil
function Marrowby.ResourceManager.GetInstance() end

---The asset's name of a full name (its file name without extension).
---@param fullName string
---@return string
function Marrowby.ResourceManager.GetAssetName(fullName) end

---The bundle an asset goes in.
---@param assetName string
---@param combineBundle boolean
---@return string
function Marrowby.ResourceManager.GetBundleName(assetName, combineBundle) end

---The bundle an asset goes in, from its full name.
---@param fullName string
---@param combineBundle boolean
---@return string
function Marrowby.ResourceManager.GetBundleNameByAssetName(fullName, combineBundle) end

---Loads an asset now by file name; nil when missing (logged).
---@param file string
---@param type string|nil
---@param combine boolean
---@param kind integer|nil
---@return engine.Asset|nil
function Marrowby.ResourceManager.Load(file, type, combine, kind) end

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

---Loads an asset on a worker; the callback gets its name and asset.
---@param name string
---@param combine boolean
---@param callback fun(name: string, asset: engine.Asset)
---@param kind integer|nil
function Marrowby.ResourceManager.LoadAsyncEx(name, combine, callback, kind) end

---Gives back one reference to a loaded asset (its bundle closes when none is left).
---@param asset engine.Object|nil
function Marrowby.ResourceManager.Unload(asset) end

---Frees the assets nothing refers to.
function Marrowby.ResourceManager.UnloadUnusedAssets() end

---Loads effect templates on a worker, reporting progress and each template, then calls `onFinish`.
---@param fullNames string[]
---@param onProgress fun(a1: number, a2: number)
---@param onGetedd fun(a1: string, a2: engine.Template|nil)
---@param onOver fun()
function Marrowby.ResourceManager.LoadEffectAsync(fullNames, onProgress, onGetedd, onOver) end

---Forgets everything (the restart).
function Marrowby.ResourceManager.Clean() end

---Loads a movie asset by path; nil when missing.
---@param resourcesPath string
---@return USMAsset|nil
function Marrowby.ResourceManager.LoadUSM(resourcesPath) end

---Loads a binary asset by path; nil when missing.
---@param resourcesPath string
---@return BinaryAsset|nil
function Marrowby.ResourceManager.LoadBinary(resourcesPath) end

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

---Loads a sprite on a worker; the callback gets its name and asset.
---@param fullName string
---@param callback fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager.LoadSpriteAsync(fullName, callback) end

---Loads a texture on a worker; the callback gets its name and asset.
---@param fullName string
---@param callback fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager.LoadTextureAsync(fullName, callback) end

---Loads a template on a worker; the callback gets its name and asset.
---@param fullName string
---@param callback fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager.LoadPrefabAsync(fullName, callback) end

---Removes a pending callback of an asset.
---@param assetName string
---@param callback fun(name: string, asset: engine.Asset)
function Marrowby.ResourceManager:RemoveCallBack(assetName, callback) end

---Keeps an asset under a name.
---@param assetName string
---@param asset engine.Asset|nil
function Marrowby.ResourceManager:AddAsset(assetName, asset) end

---Adds a reference to a kept asset.
---@param assetName string
function Marrowby.ResourceManager:AddAssetRef(assetName) end

---@class Marrowby.ResultOfCompare
---@field equal integer (read-only)
---@field greater integer (read-only)
---@field less integer (read-only)
Marrowby.ResultOfCompare = {}

---An empty native command.
---@class Marrowby.SDKCommand
---@overload fun(): Marrowby.SDKCommand|nil
---@field Count integer (read-only)
Marrowby.SDKCommand = {}

---Sets a field of the command.
---@param key string
---@param value string
function Marrowby.SDKCommand:Set(key, value) end

---A field of the command, or nil.
---@param key string
---@return string|nil
function Marrowby.SDKCommand:Get(key) end

---True when the command has the field.
---@param key string
---@return boolean
function Marrowby.SDKCommand:Has(key) end

---The command's field names, in order.
---@return string[]
function Marrowby.SDKCommand:Keys() end

---The command as one JSON object of strings, in order.
---@return string
function Marrowby.SDKCommand:ToJson() end

---@class Marrowby.SDKLoginCmd
Marrowby.SDKLoginCmd = {}

---The login command for a login type.
---@param type string
---@return Marrowby.SDKCommand|nil
function Marrowby.SDKLoginCmd.login(type) end

---The logout command (switching account when `change`).
---@param change boolean
---@return Marrowby.SDKCommand|nil
function Marrowby.SDKLoginCmd.loginout(change) end

---@class Marrowby.SDKManager : engine.Component
---@field Instance Marrowby.SDKManager|nil (read-only)
---@field _opid integer (read-only)
---@field ListenCount integer (read-only)
Marrowby.SDKManager = {}

---Sends a command to the native side; `callback` gets the answer (kept under `owner`); gives the call's id.
---@param command Marrowby.SDKCommand|nil
---@param callback fun(a1: string)|nil
---@param owner any|nil
---@return integer
---@overload fun(fields: table<string, string>, callback: fun(a1: string)|nil, owner: any|nil): integer
function Marrowby.SDKManager:CallNative(command, callback, owner) end

---Hands an answer of the native side to its callback.
---@param answer string
function Marrowby.SDKManager:NativeCall(answer) end

---Removes every callback registered with this owner.
---@param owner any|nil
function Marrowby.SDKManager:DonotListern(owner) end

---Removes every callback.
function Marrowby.SDKManager:ClearAllListen() end

---The device id.
---@return string
function Marrowby.SDKManager:GetIMEI() end

---Restarts the app (an error on this desktop player).
function Marrowby.SDKManager:RestartApp() end

---@class Marrowby.SRC
---@field Source Marrowby.SRCEnv (read-only)
---@field Local Marrowby.SRCEnv (read-only)
---@field abMap Marrowby.ABMap|nil (read-only)
---@field abStartIndex integer (read-only)
---@field mainManifest engine.AssetBundleManifest|nil (read-only)
---@field MAX_LOADING_COUNT integer (read-only)
Marrowby.SRC = {}

---Sets up the content environments, then calls `endAction`.
---@param endAction fun()|nil
function Marrowby.SRC.InitEnv(endAction) end

---A newly opened bundle or none (not counted).
---@param name string
---@return engine.AssetBundle|nil
function Marrowby.SRC.GetBundle(name) end

---Opens each named bundle and keeps it open.
---@param names string[]|nil
function Marrowby.SRC.HandleAB(names) end

---Opens a bundle now (counted); none when missing.
---@param name string
---@return engine.AssetBundle|nil
function Marrowby.SRC.LoadSync(name) end

---Opens a bundle on a worker (counted); the callback gets it.
---@param name string
---@param callback fun(a1: engine.AssetBundle|nil)
function Marrowby.SRC.LoadAsync(name, callback) end

---Gives back one reference to a bundle.
---@param bundleName string
function Marrowby.SRC.Unload(bundleName) end

---The per-frame step of the bundle loader.
function Marrowby.SRC.Update() end

---Closes every bundle.
function Marrowby.SRC.Clean() end

---Fetches the bundle of an asset from the content server when no copy exists.
---@param fullName string
---@param ok fun()|nil
---@param fail fun()|nil
function Marrowby.SRC.DownloadABIfNoExist(fullName, ok, fail) end

---@class Marrowby.SRC.HoldAB
---@field names string[]
Marrowby.SRC.HoldAB = {}

---An empty manifest entry.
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

---Sets the content server's address.
---@param host string
function Marrowby.SRCFixer.SetURL(host) end

---Checks for an update: `onNeed` gets the bytes to fetch, else `onNeedNot` or `onFail` runs.
---@param onNeed fun(a1: integer)
---@param onNeedNot fun()|nil
---@param onFail fun()|nil
function Marrowby.SRCFixer.NeedRevise(onNeed, onNeedNot, onFail) end

---Downloads the pending items.
function Marrowby.SRCFixer.Revise() end

---Bytes downloaded so far.
---@return integer
function Marrowby.SRCFixer.GetCurOffset() end

---Deletes the revision record so the next check starts afresh.
function Marrowby.SRCFixer.Repair() end

---Installs the server manifest and version (the end of a successful run).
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

---Prepares the extension download from a check's difference.
---@param patch Marrowby.SRCMain
function Marrowby.SRCFixerExt.CheckExtStatus(patch) end

---True when extension items are waiting.
---@return boolean
function Marrowby.SRCFixerExt.NeedDownloadingInPlay() end

---Pauses or resumes the extension download.
---@param pause boolean
function Marrowby.SRCFixerExt.SetPause(pause) end

---True while paused.
---@return boolean
function Marrowby.SRCFixerExt.IsPause() end

---Downloads the extension items.
function Marrowby.SRCFixerExt.Revise() end

---Bytes of the extension downloaded so far.
---@return integer
function Marrowby.SRCFixerExt.GetCurOffset() end

---Adds the downloaded files to the local manifest and writes it.
---@param copyVersionNum boolean
function Marrowby.SRCFixerExt.SaveSrc(copyVersionNum) end

---An empty manifest.
---@class Marrowby.SRCMain
---@overload fun(): Marrowby.SRCMain|nil
---@field assetType integer
---@field version Version
---@field description string
---@field tag string
---@field entries Marrowby.SRCEntry[]
---@field extras Marrowby.SRCEntry[]
Marrowby.SRCMain = {}

---The manifest as JSON text.
---@return string
function Marrowby.SRCMain:ToJson() end

---A manifest from JSON text; an error when it does not read.
---@param text string
---@return Marrowby.SRCMain|nil
function Marrowby.SRCMain.FromJson(text) end

---An empty revision.
---@class Marrowby.SRCRevision
---@overload fun(): Marrowby.SRCRevision|nil
---@field version Version
---@field overCount integer
---@field entries Marrowby.SRCRevision.Item[]
Marrowby.SRCRevision = {}

---True when every item is downloaded.
---@return boolean
function Marrowby.SRCRevision:AllDownloadOver() end

---Marks item `index` downloaded.
---@param index integer
function Marrowby.SRCRevision:DownloadOver(index) end

---The revision as JSON text.
---@return string
function Marrowby.SRCRevision:ToJson() end

---A revision from JSON text; an error when it does not read.
---@param text string
---@return Marrowby.SRCRevision|nil
function Marrowby.SRCRevision.FromJson(text) end

---A revision item: name, size, MD5, CRC and whether it is downloaded.
---@class Marrowby.SRCRevision.Item
---@overload fun(name: string|nil, size: integer|nil, md5: string|nil, crc: integer|nil, over: integer|nil): Marrowby.SRCRevision.Item
---@field Name string
---@field Size integer
---@field MD5 string
---@field Crc integer
---@field Over integer
Marrowby.SRCRevision.Item = {}

---@class Marrowby.STREAMINGASSETS
Marrowby.STREAMINGASSETS = {}

---Reads a file of the install folder; the callback gets its bytes.
---@param fullName string
---@param onComplete fun(a1: string)
function Marrowby.STREAMINGASSETS.Get(fullName, onComplete) end

---Loading progress of an operation.
---@class Marrowby.SceneLoader : Marrowby.LoadingProgress
---@overload fun(operation: engine.AsyncOperation|nil): Marrowby.SceneLoader|nil
---@field Progress number
---@field IsDone boolean (read-only)
Marrowby.SceneLoader = {}

---Sets the operation watched.
---@param operation engine.AsyncOperation|nil
function Marrowby.SceneLoader:SetAsyncOperation(operation) end

---@class Marrowby.Scenery : engine.Component
---@field LT engine.SceneObject|nil
---@field scaler number
Marrowby.Scenery = {}

---Moves `rootTrans` to the scenery's world position.
---@param rootTrans engine.SceneObject|nil
function Marrowby.Scenery:Set(rootTrans) end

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

---Scrolls to the end over `duration` seconds.
---@param duration number
function Marrowby.ScrollRectVEx:Scroll2End(duration) end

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

---The file server client, made on first use.
---@return Marrowby.ServerFileManager|nil
function Marrowby.ServerFileManager.GetInstance() end

---Sets the upload and download addresses.
---@param uploadUrl string
---@param getUrl string
function Marrowby.ServerFileManager:Init(uploadUrl, getUrl) end

---GETs a file; the callback gets the request.
---@param fileName string
---@param callback fun(a1: engine.WebRequest|nil)
function Marrowby.ServerFileManager:GetFile(fileName, callback) end

---Uploads a file; the callback runs when done.
---@param fileName string
---@param data string
---@param time integer
---@param token string
---@param callback fun()
function Marrowby.ServerFileManager:UploadFile(fileName, data, time, token, callback) end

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

---What `camera` draws into a width x height sprite, or none.
---@param camera engine.Camera|nil
---@param width integer
---@param height integer
---@return engine.Sprite|nil
function Marrowby.ShareHelper.Capture(camera, width, height) end

---Saves the sprite as JPEG in the persistent folder; gives the path.
---@param sprite engine.Sprite|nil
---@param fileName string
---@return string
function Marrowby.ShareHelper.SaveFile(sprite, fileName) end

---Saves the sprite as JPEG in the shared screenshot folder; gives the path or nil.
---@param sprite engine.Sprite|nil
---@param fileName string
---@return string|nil
function Marrowby.ShareHelper.SaveFileToDCIM(sprite, fileName) end

---Sets the share service's keys.
---@param appKey string
---@param appSecret string
function Marrowby.ShareHelper.InitShareService(appKey, appSecret) end

---Shares a picture, text and address on a platform; false when it cannot.
---@param platform string
---@param imgUrl string
---@param text string
---@param url string
---@return boolean
function Marrowby.ShareHelper.Share(platform, imgUrl, text, url) end

---A width x height sprite of the QR code of `text`.
---@param text string
---@param width integer
---@param height integer
---@return engine.Sprite|nil
function Marrowby.ShareHelper.GenQRCode(text, width, height) end

---The text of the first QR code in the texture, or nil.
---@param texture engine.Texture2D|nil
---@return string|nil
function Marrowby.ShareHelper.FromQR(texture) end

---A width x height QR code texture with a logo in its middle.
---@param content string
---@param width integer
---@param height integer
---@param icon engine.Texture2D|nil
---@return engine.Texture2D|nil
function Marrowby.ShareHelper.GenerateQRWithLogo(content, width, height, icon) end

---@class Marrowby.SkeletonAnime : engine.Component
---@field anime engine.SkeletonAnimation|nil
Marrowby.SkeletonAnime = {}

---Plays an animation on a track now.
---@param name string
---@param layer integer
---@param loop boolean
function Marrowby.SkeletonAnime:Action(name, layer, loop) end

---Queues an animation on a track after `delay` seconds.
---@param name string
---@param layer integer
---@param loop boolean
---@param delay number
function Marrowby.SkeletonAnime:AddAction(name, layer, loop, delay) end

---@class Marrowby.SkeletonColor : engine.Component
---@field mr engine.Renderer|nil
---@field target engine.Color
---@field myAlpha number
---@field mpb engine.MaterialPropertyBlock|nil (read-only)
Marrowby.SkeletonColor = {}

---Tweens the alpha to `target` over `duration` after `delay`, then calls `onComplete`.
---@param alpha number
---@param duration number
---@param delay number
---@param onComplete fun()
function Marrowby.SkeletonColor:ColorAsync(alpha, duration, delay, onComplete) end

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

---Moves the skeleton to a position over `duration` along a curve (JSON), turning to face the way when `look`.
---@param position engine.Vector3
---@param duration number
---@param curveJson string
---@param look boolean
---@param callback fun(a1: engine.Vector3)
function Marrowby.SkeletonMove:Move(position, duration, curveJson, look, callback) end

---Turns by the sign of the point's own x (if `look`) and stands there at once.
---@param position engine.Vector3
---@param look boolean
function Marrowby.SkeletonMove:Teleport(position, look) end

---Faces left or right by the direction's x.
---@param direction engine.Vector3
function Marrowby.SkeletonMove:Forward(direction) end

---@class Marrowby.SkillPlayer
---@field Instance Marrowby.SkillPlayer|nil (read-only)
---@field onAction fun(a1: string)
Marrowby.SkillPlayer = {}

---Starts the skill player.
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

---A new texture with the render texture's pixels.
---@param renderTexture engine.RenderTexture|nil
---@return engine.Texture2D|nil
function Marrowby.TakePhoto.CreateFrom(renderTexture) end

---Writes the texture as PNG to a path, atomically; false when it fails.
---@param path string
---@param texture engine.Texture2D|nil
---@return boolean
function Marrowby.TakePhoto.Save(path, texture) end

---@class Marrowby.TapGroup : engine.Component
---@field selected integer
---@field template Marrowby.TapGroupItemBase|nil
---@field items (Marrowby.TapGroupItemBase|nil)[]
---@field Inited boolean
---@field OnClick fun(a1: integer)
Marrowby.TapGroup = {}

---The item at an index, or none.
---@param index integer
---@return Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroup:Item(index) end

---Selects a tab.
---@param index integer
function Marrowby.TapGroup:SetTags(index) end

---Shows the selected tab.
---@param selected integer
function Marrowby.TapGroup:SetShowIndex(selected) end

---Adds an item.
---@param item Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroup:Add(item) end

---Sets the number of items.
---@param newCount integer
function Marrowby.TapGroup:SetCount(newCount) end

---Selects the first tab again.
function Marrowby.TapGroup:Restart() end

---Selects the clicked item.
---@param sender Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroup:onClick(sender) end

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

---The item at an index, or none.
---@param index integer
---@return Marrowby.TapGroupCloseItem|nil
function Marrowby.TapGroupClose:Item(index) end

---Selects a tab.
---@param index integer
function Marrowby.TapGroupClose:SetTags(index) end

---Adds an item.
---@param item Marrowby.TapGroupCloseItem|nil
function Marrowby.TapGroupClose:Add(item) end

---Sets the number of items.
---@param newCount integer
function Marrowby.TapGroupClose:SetCount(newCount) end

---Selects the first tab again.
function Marrowby.TapGroupClose:Restart() end

---Selects the clicked item.
---@param sender Marrowby.TapGroupItemBase|nil
function Marrowby.TapGroupClose:onClick(sender) end

---@class Marrowby.TapGroupCloseItem : Marrowby.TapGroupItemBase
---@field _button engine.Button|nil
---@field img engine.Image|nil
---@field text engine.Text|nil
Marrowby.TapGroupCloseItem = {}

---@class Marrowby.TapGroupItemBase : engine.Component
---@field _button engine.Button|nil
---@field button engine.Button|nil (read-only)
Marrowby.TapGroupItemBase = {}

---Sets the item up.
function Marrowby.TapGroupItemBase:OnInit() end

---Shows the item selected or not.
---@param isSelected boolean
function Marrowby.TapGroupItemBase:Fresh(isSelected) end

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

---A test battle unit.
---@class Marrowby.TestBattleUnit
---@overload fun(id: integer|nil, level: integer|nil, rage: integer|nil): Marrowby.TestBattleUnit
---@field id integer
---@field level integer
---@field startRage integer
Marrowby.TestBattleUnit = {}

---@class Marrowby.TestWebView : engine.Component
---@field webView engine.WebView|nil
---@field input engine.InputField|nil
---@field button engine.Button|nil
Marrowby.TestWebView = {}

---Loads the typed address (what a click does).
function Marrowby.TestWebView:LoadTyped() end

---@class Marrowby.TextChange : engine.Component
---@field text engine.Text|nil
---@field colors engine.Color[]
---@field outlineConfigs OutlineExConfig[]
Marrowby.TextChange = {}

---Shows text state `index` (its colour and outline).
---@param index integer
function Marrowby.TextChange:ChangeStatus(index) end

---@class Marrowby.TimelinePlayer : engine.Component
---@field scale number
---@field director engine.TimelineDirector|nil
---@field luaEventRelay Marrowby.LuaEventRelay|nil
---@field eventDatas Marrowby.TimelinePlayer.EventData[]
---@field pause boolean
---@field addTime number
Marrowby.TimelinePlayer = {}

---Sets the playback speed (non-finite values are refused).
---@param scale number
function Marrowby.TimelinePlayer:SetScale(scale) end

---Adds time to the playhead.
---@param addTime number
function Marrowby.TimelinePlayer:SetAddTime(addTime) end

---Adds an event at a frame.
---@param frame integer
---@param eventID integer
function Marrowby.TimelinePlayer:AddEvent(frame, eventID) end

---Removes every event.
function Marrowby.TimelinePlayer:ClearEvent() end

---Pauses the playback.
function Marrowby.TimelinePlayer:Pause() end

---Resumes the playback.
function Marrowby.TimelinePlayer:Resume() end

---@class Marrowby.TimerExtensions
Marrowby.TimerExtensions = {}

---Starts a timer owned by a behaviour (it ends with it).
---@param behaviour engine.Component|nil
---@param duration number
---@param onComplete fun()
---@param onUpdate fun(a1: number)
---@param isLooped boolean|nil
---@param useRealTime boolean|nil
---@return engine.Timer|nil
function Marrowby.TimerExtensions.AttachTimer(behaviour, duration, onComplete, onUpdate, isLooped, useRealTime) end

---@class Marrowby.TitleAnimEvent : engine.Component
---@field titleTxt engine.Text|nil
---@field anim engine.Animator|nil
---@field waitTime number
---@field waitTimeMark number
---@field animController engine.AnimatorOverrideController|nil (read-only)
---@field outDo fun()
Marrowby.TitleAnimEvent = {}

---Shows a title for `waitSecond` seconds, then calls `outDo`.
---@param title string
---@param waitSecond number
---@param outDo fun()
function Marrowby.TitleAnimEvent:PlayTitle(title, waitSecond, outDo) end

---Called when the title's entry ends.
function Marrowby.TitleAnimEvent:OnTitleInComplete() end

---Called when the title's exit ends.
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

---The skeleton graphic of this object, or none.
---@return engine.SkeletonGraphic|nil
function Marrowby.TouchAreaControl:GetSkeletonGraphic() end

---A touch area following a bone, of a size.
---@param boneName string
---@param areaWidth number
---@param areaHeight number
---@return Marrowby.EventTriggerListener|nil
function Marrowby.TouchAreaControl:CreateTouchArea(boneName, areaWidth, areaHeight) end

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

---Shakes the camera along two curves (JSON) for a duration after a delay; false when a curve does not read.
---@param duration number
---@param delay number
---@param space number
---@param offset number
---@param jsonCurveX string
---@param jsonCurveY string
---@return boolean
function Marrowby.TransShaker:Play(duration, delay, space, offset, jsonCurveX, jsonCurveY) end

---Shows the shaker's object.
function Marrowby.TransShaker:Show() end

---Hides the shaker's object.
function Marrowby.TransShaker:Hide() end

---A speech synthesiser with the service's keys.
---@class Marrowby.Tts : Marrowby.Base
---@overload fun(apiKey: string, secretKey: string): Marrowby.Tts|nil
---@field UrlTts string (read-only)
Marrowby.Tts = {}

---Synthesises text to speech; the callback gets the response.
---@param text string
---@param callback fun(a1: Marrowby.TtsResponse)
---@param speed integer|nil
---@param pitch integer|nil
---@param volume integer|nil
---@param person integer|nil
function Marrowby.Tts:Synthesis(text, callback, speed, pitch, volume, person) end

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

---Types a speaker's name and line (touches ignored for `ignoreTouchTime` seconds).
---@param name string
---@param text string
---@param ignoreTouchTime number|nil
function Marrowby.TypeWriter:PlayString(name, text, ignoreTouchTime) end

---Shows or hides the writer.
---@param visible boolean
function Marrowby.TypeWriter:Show(visible) end

---Plays on by itself after `waitTime` seconds when `openAuto`.
---@param openAuto boolean
---@param waitTime number
function Marrowby.TypeWriter:SetAutoPlay(openAuto, waitTime) end

---Sets the function called when a line is done.
---@param callback fun()
function Marrowby.TypeWriter:SetPlayOverAction(callback) end

---Adds a function called when typing ends.
---@param callback fun()
function Marrowby.TypeWriter:AddTypeOver(callback) end

---Sets the function called at the end.
---@param callback fun()
function Marrowby.TypeWriter:SetEndAction(callback) end

---@class Marrowby.UIHelper : engine.Component
---@field Instance Marrowby.UIHelper|nil (read-only)
---@field grayMat engine.Material|nil
Marrowby.UIHelper = {}

---Draws the image grey.
---@param image engine.Image|nil
function Marrowby.UIHelper:SetImageGray(image) end

---Sets the image's colour to (R/255, G/255, B/255, 1).
---@param image engine.Image|nil
---@param r integer
---@param g integer
---@param b integer
function Marrowby.UIHelper:SetImageColor(image, r, g, b) end

---Draws the text grey (or in a colour).
---@param text engine.Text|nil
---@overload fun(text: engine.Text|nil, r: integer, g: integer, b: integer)
function Marrowby.UIHelper:SetTextGray(text) end

---An upload: the clip's name, length and token, its bytes and the callback.
---@class Marrowby.UpLoadingData
---@overload fun(clipName: string, time: integer, token: string, data: string, callback: fun(a1: string|nil)): Marrowby.UpLoadingData
---@field ClipName string
---@field time integer
---@field token string
---@field Bytes string
---@field CallBack fun(a1: string|nil)
Marrowby.UpLoadingData = {}

---@class Marrowby.UserConfig
Marrowby.UserConfig = {}

---True in the test environment.
---@return boolean
function Marrowby.UserConfig.GetTestEnv() end

---Chooses the test environment.
---@param test boolean
function Marrowby.UserConfig.SetTestEnv(test) end

---The app id of the settings.
---@return string
function Marrowby.UserConfig.GetAppID() end

---Sets the app id.
---@param appID string
function Marrowby.UserConfig.SetAppID(appID) end

---The stored user id, or a new one (18 decimal digits) drawn and stored now.
---@return string
function Marrowby.UserConfig.GetUserID() end

---Sets the user id.
---@param userID string
function Marrowby.UserConfig.SetUserID(userID) end

---Sets the authorisation key.
---@param authKey string
function Marrowby.UserConfig.SetAuthKey(authKey) end

---The room id.
---@return string
function Marrowby.UserConfig.GetRoomID() end

---Sets the room id.
---@param roomID string
function Marrowby.UserConfig.SetRoomID(roomID) end

---The room type.
---@return integer
function Marrowby.UserConfig.GetRoomType() end

---Sets the room type.
---@param roomType integer
function Marrowby.UserConfig.SetRoomType(roomType) end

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

---Types a line vertically on a background at a position.
---@param text string
---@param background engine.Sprite|nil
---@param localPosition engine.Vector3
function Marrowby.VTypeWriter:PlayString(text, background, localPosition) end

---Ends the line.
function Marrowby.VTypeWriter:PlayEnd() end

---Sets the function called at the end.
---@param callback fun()
function Marrowby.VTypeWriter:SetEndAction(callback) end

---The text laid out for vertical writing.
---@param inputText string
---@param isLeft boolean
---@return string
function Marrowby.VTypeWriter:TransToVerticalText(inputText, isLeft) end

---@class Marrowby.Version
Marrowby.Version = {}

---10000 times the first number of a three-part text ("2.5.7" gives 20000).
---@param version string|nil
---@return integer
function Marrowby.Version.ToInt(version) end

---@class Marrowby.VideoCaches
Marrowby.VideoCaches = {}

---Loads "Videos/<movieName>" and keeps it.
---@param movieName string
function Marrowby.VideoCaches.AddToCache(movieName) end

---Drops a kept movie.
---@param movieName string
function Marrowby.VideoCaches.ClearCache(movieName) end

---Hands the kept movie's bytes to a player and plays it.
---@param player engine.MoviePlayer|nil
---@param movieName string
---@param needHandle boolean
function Marrowby.VideoCaches.Play(player, movieName, needHandle) end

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

---Sets the longest recording and the folder recordings go to.
---@param maxLength integer
---@param savePath string
function Marrowby.VoiceMessageManager:InitDataFromLua(maxLength, savePath) end

---Starts recording a voice message; the callbacks get the file or an error code.
---@param onSuccessed fun(a1: string)
---@param onFail fun(a1: integer)
function Marrowby.VoiceMessageManager:StardRecord(onSuccessed, onFail) end

---Stops recording and hands the file to the success callback.
function Marrowby.VoiceMessageManager:StopRecord() end

---Cancels the recording.
function Marrowby.VoiceMessageManager:CancelRecord() end

---Uploads a voice file; the callback gets its file id.
---@param file string
---@param onSuccessed fun(a1: string)
function Marrowby.VoiceMessageManager:UpLoadAudioFile(file, onSuccessed) end

---Converts an uploaded voice file to text; the callback gets the text.
---@param fileId string
---@param onSuccessed fun(a1: string)
function Marrowby.VoiceMessageManager:AudioConvertToText(fileId, onSuccessed) end

---Downloads a voice file by id to a path; the callback gets the path.
---@param fileId string
---@param savePath string
---@param onSuccessed fun(a1: string)
function Marrowby.VoiceMessageManager:DownloadAudioFile(fileId, savePath, onSuccessed) end

---Plays a voice file.
---@param path string
function Marrowby.VoiceMessageManager:PlayAudio(path) end

---Copies a file of the install folder to the persistent folder.
---@param fileName string
function Marrowby.VoiceMessageManager:CopyFileFromAssetsToPersistent(fileName) end

---A store of up to `max` voice texts by clip name.
---@class Marrowby.VoiceTextSaver
---@overload fun(max: integer): Marrowby.VoiceTextSaver|nil
---@field maxSaveCount integer (read-only)
Marrowby.VoiceTextSaver = {}

---Keeps the recognised text of a clip.
---@param clipName string
---@param voiceText string
function Marrowby.VoiceTextSaver:Save(clipName, voiceText) end

---True with the text for a held name.
---@param name string
---@return boolean
---@return string
function Marrowby.VoiceTextSaver:TryGet(name) end

---Empties the store for good.
function Marrowby.VoiceTextSaver:Disposed() end

---@class Marrowby.VoiceTimer : engine.Component
Marrowby.VoiceTimer = {}

---The voice timer, made on first use.
---@return Marrowby.VoiceTimer|nil
function Marrowby.VoiceTimer.GetInstance() end

---Calls `endFunction` once after `time` seconds of game time (under an id to stop it by).
---@param time number
---@param endFunction fun()
---@overload fun(timerId: integer, time: number, endFunction: fun())
function Marrowby.VoiceTimer:StartTimer(time, endFunction) end

---Stops the timer kept under `timerId` (nothing when none is).
---@param timerId integer
function Marrowby.VoiceTimer:StopTimer(timerId) end

---@class Marrowby.WWW2Files : engine.Component
---@field Instance Marrowby.WWW2Files|nil (read-only)
---@field Ins Marrowby.WWW2Files|nil (read-only)
---@field OnSuccess fun(a1: string)
---@field OnFailed fun(a1: string)
---@field OnSaveSuccess fun(a1: integer)
---@field OnSaveFailed fun(a1: Marrowby.SRCRevision.Item)
Marrowby.WWW2Files = {}

---The downloader, made on first use.
---@return Marrowby.WWW2Files|nil
function Marrowby.WWW2Files.GetInstance() end

---Starts a GET of a text.
---@param url string
---@param timeout integer
function Marrowby.WWW2Files:StartDownLoadText(url, timeout) end

---Starts a GET of a bundle and saves it.
---@param item Marrowby.SRCRevision.Item
---@param versionCode string
---@param timeout integer
function Marrowby.WWW2Files:StartDownLoadAndSave(item, versionCode, timeout) end

---Number of downloads running.
---@return integer
function Marrowby.WWW2Files:DownloadingCnt() end

---Bytes received so far by the running downloads.
---@return integer
function Marrowby.WWW2Files:GetDownloadingOffset() end

---@class Marrowby.WWW2FilesEx : engine.Component
---@field Instance Marrowby.WWW2FilesEx|nil (read-only)
---@field Ins Marrowby.WWW2FilesEx|nil (read-only)
Marrowby.WWW2FilesEx = {}

---The downloader, made on first use.
---@return Marrowby.WWW2FilesEx|nil
function Marrowby.WWW2FilesEx.GetInstance() end

---GETs a text; `ok` gets it, `failed` the error.
---@param url string
---@param ok fun(a1: string)
---@param failed fun(a1: string)
---@param timeout integer
function Marrowby.WWW2FilesEx:StartDownLoadText(url, ok, failed, timeout) end

---GETs bytes; `ok` gets them, `failed` the error.
---@param url string
---@param ok fun(a1: string)
---@param failed fun(a1: string)
---@param timeout integer
function Marrowby.WWW2FilesEx:StartDownLoadBinary(url, ok, failed, timeout) end

---A wait (yield it from a task) until an asset is loaded.
---@class Marrowby.WaitForResourceLoad
---@overload fun(asset: engine.Asset|nil): Marrowby.WaitForResourceLoad|nil
---@field Obj engine.Asset|nil (read-only)
---@field IsDone boolean (read-only)
---@field keepWaiting boolean (read-only)
Marrowby.WaitForResourceLoad = {}

---Sets the asset waited for.
---@param asset engine.Asset|nil
function Marrowby.WaitForResourceLoad:SetObject(asset) end

---@class Marrowby.WavUtil
---@field HeaderSize integer (read-only)
---@field RescaleFactor integer (read-only)
Marrowby.WavUtil = {}

---The clip as a WAV file, its silence trimmed when asked; gives the bytes and their length.
---@param clip engine.AudioClip|nil
---@param trim boolean
---@return string
---@return integer
function Marrowby.WavUtil.GetWav(clip, trim) end

---A clip named `name` from WAV bytes (8, 16, 24 or 32-bit samples).
---@param bytes string
---@param offsetSamples integer
---@param name string
---@return engine.AudioClip|nil
function Marrowby.WavUtil.ToAudioClip(bytes, offsetSamples, name) end

---The name of a WAV format code.
---@param code integer
---@return string
function Marrowby.WavUtil.FormatCode(code) end

---Writes the clip as a WAV file below the application data's Download/Music folder; false when it fails.
---@param filename string
---@param clip engine.AudioClip|nil
---@param trim boolean
---@return boolean
function Marrowby.WavUtil.Save(filename, clip, trim) end

---@class Marrowby.WordsBlockHelper
---@field path string (read-only)
Marrowby.WordsBlockHelper = {}

---The text with every link tag replaced by "***".
---@param txt string
---@return string
function Marrowby.WordsBlockHelper.ShieldHref(txt) end

---The text in the form the word filter compares.
---@param raw string
---@return string
function Marrowby.WordsBlockHelper.ConvertToFilterWords(raw) end

---True when the text holds a blocked word.
---@param raw string
---@return boolean
function Marrowby.WordsBlockHelper.HasBlockWords(raw) end

---True when the text, reduced to letters and digits, holds a blocked word.
---@param raw string
---@return boolean
function Marrowby.WordsBlockHelper.HasBlockWordsByDelStr(raw) end

---Only CJK ideographs and ASCII letters and digits of the text, in order.
---@param str string
---@return string
function Marrowby.WordsBlockHelper.DelStr(str) end

---@class Marrowby.ZERO
Marrowby.ZERO = {}

---Fetches the zero configuration; `ok` gets it, `failed` the error.
---@param zeroConfigPath string
---@param ok fun(a1: string)
---@param failed fun(a1: string)
---@param timeout integer
function Marrowby.ZERO.Search(zeroConfigPath, ok, failed, timeout) end

---@class Marrowby.ZProject : engine.Component
---@field depthBasic integer
---@field depthOffset integer
---@field renderers (engine.Renderer|nil)[]
Marrowby.ZProject = {}

---Sets every renderer's sorting order from its vertical distance to LT.
---@param LT engine.SceneObject|nil
function Marrowby.ZProject:Refresh(LT) end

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

---A version from text ("1.2.3.4") or four numbers.
---@class Version
---@overload fun(text: string): Version
---@overload fun(major: integer, minor: integer, build: integer, revision: integer): Version
---@overload fun(parts: integer[]): Version
---@field Series integer[] (read-only)
---@field m_Series integer[]
---@field Name string (read-only)
Version = {}

---The version as "a.b.c.d".
---@return string
function Version:ToString() end

---True when at least as new as `version`.
---@param version Version
---@return boolean
function Version:Larger(version) end

---True when all four numbers are equal.
---@param other Version|nil
---@return boolean
function Version:Same(other) end

---@class engine
engine = {}

---True for nil, none, and a destroyed engine object.
---@param value any
---@return boolean
function engine.IsNull(value) end

---A wait that ends on the first frame the function gives true (yield it from a task).
---@param predicate fun(): boolean
---@return engine.WaitPredicate
function engine.WaitUntil(predicate) end

---A wait that lasts while the function gives true (yield it from a task).
---@param predicate fun(): boolean
---@return engine.WaitPredicate
function engine.WaitWhile(predicate) end

---Runs a function or coroutine as a task (ended with `owner` when given); gives its id.
---@param task function|thread
---@param owner engine.Object|nil
---@return integer
function engine.StartTask(task, owner) end

---Stops a task by its id.
---@param id integer
function engine.StopTask(id) end

---A curve through the keys (sorted by time).
---@class engine.AnimationCurve
---@overload fun(keys: engine.Keyframe[]|nil): engine.AnimationCurve
---@field keys engine.Keyframe[] (read-only)
---@field length integer (read-only)
engine.AnimationCurve = {}

---Inserts a key in time order; gives its index.
---@param time number
---@param value number
---@return integer
function engine.AnimationCurve:AddKey(time, value) end

---The curve's value at a time.
---@param time number
---@return number
function engine.AnimationCurve:Evaluate(time) end

---A straight curve between two points.
---@param timeStart number
---@param valueStart number
---@param timeEnd number
---@param valueEnd number
---@return engine.AnimationCurve
function engine.AnimationCurve.Linear(timeStart, valueStart, timeEnd, valueEnd) end

---An eased (smooth-step) curve between two points.
---@param timeStart number
---@param valueStart number
---@param timeEnd number
---@param valueEnd number
---@return engine.AnimationCurve
function engine.AnimationCurve.EaseInOut(timeStart, valueStart, timeEnd, valueEnd) end

---@class engine.AnimationState
---@field timeScale number
---@field defaultMix number
---@field trackCount integer (read-only)
engine.AnimationState = {}

---Plays an animation on a track now; none (with an error log) for an unknown one.
---@param trackIndex integer
---@param name string
---@param loop boolean
---@return engine.TrackEntry|nil
function engine.AnimationState:SetAnimation(trackIndex, name, loop) end

---Queues an animation on a track after the current one (and `delay` seconds).
---@param trackIndex integer
---@param name string
---@param loop boolean
---@param delay number|nil
---@return engine.TrackEntry|nil
function engine.AnimationState:AddAnimation(trackIndex, name, loop, delay) end

---The entry playing on a track, or none.
---@param trackIndex integer
---@return engine.TrackEntry|nil
function engine.AnimationState:GetCurrent(trackIndex) end

---Stops a track.
---@param trackIndex integer
function engine.AnimationState:ClearTrack(trackIndex) end

---Stops every track.
function engine.AnimationState:ClearTracks() end

---Sets the mix duration from one animation to another (both by name).
---@param from string
---@param to string
---@param duration number
function engine.AnimationState:SetMix(from, to, duration) end

---The mix duration from one animation to another.
---@param from string
---@param to string
---@return number
function engine.AnimationState:GetMix(from, to) end

---Advances every track by `seconds` times timeScale and then hands out the queued events.
---@param seconds number
function engine.AnimationState:Update(seconds) end

---Poses a skeleton with the tracks' current animations.
---@param skeleton engine.Skeleton
function engine.AnimationState:Apply(skeleton) end

---Calls the function when the entry starts; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.AnimationState:OnStart(listener) end

---Calls the function when the entry ends; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.AnimationState:OnEnd(listener) end

---Calls the function each time the entry's animation completes a loop; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.AnimationState:OnComplete(listener) end

---Calls the function for each event of the entry's animation; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil, a2: engine.SkeletonEvent)
---@return integer
function engine.AnimationState:OnEvent(listener) end

---Removes a listener by its id.
---@param id integer
function engine.AnimationState:RemoveListener(id) end

---@class engine.Animator : engine.Component
---@field runtimeAnimatorController engine.AnimatorController|nil
---@field speed number
---@field unscaledTime boolean
---@field layerCount integer (read-only)
engine.Animator = {}

---The hash of a parameter or state name (for the hash overloads).
---@param name string
---@return integer
function engine.Animator.StringToHash(name) end

---Sets a float parameter by name or hash.
---@param name string
---@param value number
---@overload fun(hash: integer, value: number)
function engine.Animator:SetFloat(name, value) end

---Sets an integer parameter by name or hash.
---@param name string
---@param value integer
---@overload fun(hash: integer, value: integer)
function engine.Animator:SetInteger(name, value) end

---Sets a boolean parameter by name or hash.
---@param name string
---@param value boolean
---@overload fun(hash: integer, value: boolean)
function engine.Animator:SetBool(name, value) end

---Sets a trigger by name or hash.
---@param name string
---@overload fun(hash: integer)
function engine.Animator:SetTrigger(name) end

---Resets a trigger by name or hash.
---@param name string
---@overload fun(hash: integer)
function engine.Animator:ResetTrigger(name) end

---A float parameter by name or hash.
---@param name string
---@return number
---@overload fun(hash: integer): number
function engine.Animator:GetFloat(name) end

---An integer parameter by name or hash.
---@param name string
---@return integer
---@overload fun(hash: integer): integer
function engine.Animator:GetInteger(name) end

---A boolean parameter by name or hash.
---@param name string
---@return boolean
---@overload fun(hash: integer): boolean
function engine.Animator:GetBool(name) end

---Plays a state of a layer (0 by default) from a normalized time; false for an unknown state.
---@param stateName string
---@param layer integer|nil
---@param normalizedTime number|nil
---@return boolean
function engine.Animator:Play(stateName, layer, normalizedTime) end

---Cross-fades to a state over `duration` seconds; false for an unknown state.
---@param stateName string
---@param duration number
---@param layer integer|nil
---@return boolean
function engine.Animator:CrossFade(stateName, duration, layer) end

---The current state's name of a layer (empty without a controller).
---@param layer integer|nil
---@return string
function engine.Animator:GetCurrentStateName(layer) end

---The current state's time in lengths of its clip.
---@param layer integer|nil
---@return number
function engine.Animator:GetCurrentNormalizedTime(layer) end

---True while the layer moves between two states.
---@param layer integer|nil
---@return boolean
function engine.Animator:IsInTransition(layer) end

---The weight of a layer.
---@param layer integer
---@return number
function engine.Animator:GetLayerWeight(layer) end

---Sets the weight of a layer.
---@param layer integer
---@param weight number
function engine.Animator:SetLayerWeight(layer, weight) end

---Binds the current controller again (after the hierarchy changed or clips were overridden).
function engine.Animator:Rebind() end

---Advances the state by `seconds` (unless frozen) and poses the skeleton.
---@param seconds number
function engine.Animator:Update(seconds) end

---Calls the function for each animation event (name, text, float, integer, time); nil removes it.
---@param listener fun(a1: string, a2: string, a3: number, a4: integer, a5: number)
function engine.Animator:OnEvent(listener) end

---@class engine.AnimatorController : engine.Asset
---@field layerCount integer (read-only)
engine.AnimatorController = {}

---A controller made by code from the JSON form (owned by the asset store); an error when it does not read.
---@param text string
---@return engine.AnimatorController|nil
function engine.AnimatorController.FromJson(text) end

---The names of the controller's clips.
---@return string[]
function engine.AnimatorController:GetClipNames() end

---@class engine.AnimatorOverrideController : engine.AnimatorController
---@field baseController engine.AnimatorController|nil (read-only)
engine.AnimatorOverrideController = {}

---An override controller over `base`, made by code and owned by the asset store.
---@param base engine.AnimatorController|nil
---@return engine.AnimatorOverrideController|nil
function engine.AnimatorOverrideController.Create(base) end

---Plays the clip `clipName` of `from` in place of the original clip; false when either is missing.
---@param original string
---@param from engine.AnimatorController|nil
---@param clipName string|nil
---@return boolean
function engine.AnimatorOverrideController:SetClip(original, from, clipName) end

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

---Opens the bundle in file `path` whose archive starts at byte `offset`; none when it fails.
---@param path string
---@param offset integer|nil
---@return engine.AssetBundle|nil
function engine.AssetBundle.LoadFromFile(path, offset) end

---Opens a bundle on a worker thread; the request gives the bundle when done.
---@param path string
---@param offset integer|nil
---@return engine.AssetBundleCreateRequest|nil
function engine.AssetBundle.LoadFromFileAsync(path, offset) end

---Closes every open bundle (destroying their loaded assets when asked).
---@param unloadAllObjects boolean
function engine.AssetBundle.UnloadAllAssetBundles(unloadAllObjects) end

---Every open bundle.
---@return (engine.AssetBundle|nil)[]
function engine.AssetBundle.GetAllLoadedAssetBundles() end

---True when the bundle holds an asset of that name.
---@param name string
---@return boolean
function engine.AssetBundle:Contains(name) end

---The names of every asset in the bundle.
---@return string[]
function engine.AssetBundle:GetAllAssetNames() end

---Loads an asset of the bundle by name (and kind); none when missing.
---@param name string
---@param kind integer|nil
---@return engine.Asset|nil
function engine.AssetBundle:LoadAsset(name, kind) end

---Loads an asset of the bundle on a worker.
---@param name string
---@param kind integer|nil
---@return engine.AssetBundleRequest|nil
function engine.AssetBundle:LoadAssetAsync(name, kind) end

---Closes the bundle (destroying its loaded assets when asked).
---@param unloadAllLoadedObjects boolean
function engine.AssetBundle:Unload(unloadAllLoadedObjects) end

---@class engine.AssetBundleCreateRequest : engine.AsyncOperation
---@field assetBundle engine.AssetBundle|nil (read-only)
engine.AssetBundleCreateRequest = {}

---@class engine.AssetBundleManifest : engine.Asset
engine.AssetBundleManifest = {}

---All bundles `bundleName` depends on (transitively).
---@param bundleName string
---@return string[]
function engine.AssetBundleManifest:GetAllDependencies(bundleName) end

---Every bundle the manifest lists, sorted by name.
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

---Frees the assets nothing refers to; gives how many.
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

---Stops the playback.
function engine.AtomPlayback:Stop() end

---Pauses or resumes the playback.
---@param paused boolean
function engine.AtomPlayback:Pause(paused) end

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

---Plays the source's cue; gives its playback.
---@return engine.AtomPlayback
function engine.AtomSource:Play() end

---Stops every playback of the source.
function engine.AtomSource:Stop() end

---Pauses or resumes every playback of the source.
---@param paused boolean
function engine.AtomSource:Pause(paused) end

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

---Adds a voice pool with its limits; false for a bad id or an existing one.
---@param id integer
---@param maxVoices integer
---@param maxChannels integer
---@param maxSamplingRate integer
---@param streaming boolean
---@return boolean
function engine.AtomVoicePools.Create(id, maxVoices, maxChannels, maxSamplingRate, streaming) end

---True when a pool of that id exists.
---@param id integer
---@return boolean
function engine.AtomVoicePools.Contains(id) end

---Attaches the time-stretch effect to a pool (false when there is none of that id).
---@param id integer
---@return boolean
function engine.AtomVoicePools.AttachTimeStretch(id) end

---@class engine.Audio
---@field groups string[] (read-only)
---@field masterVolume number
---@field levelAnalysis boolean
---@field outputLevel number (read-only)
---@field outputSampleRate integer (read-only)
engine.Audio = {}

---Sets the volume of a mixer group (0..1).
---@param group string
---@param volume number
function engine.Audio.SetGroupVolume(group, volume) end

---The volume of a mixer group.
---@param group string
---@return number
function engine.Audio.GetGroupVolume(group) end

---@class engine.AudioClip : engine.Asset
---@field samples integer (read-only)
---@field channels integer (read-only)
---@field frequency integer (read-only)
---@field length number (read-only)
---@field isStreamed boolean (read-only)
engine.AudioClip = {}

---A silent clip of `lengthSamples` frames, owned by the asset store.
---@param name string
---@param lengthSamples integer
---@param channels integer
---@param frequency integer
---@return engine.AudioClip|nil
function engine.AudioClip.Create(name, lengthSamples, channels, frequency) end

---Reads `count` values from frame `offset` on (channels interleaved); nil when out of range.
---@param count integer
---@param offset integer|nil
---@return number[]|nil
function engine.AudioClip:GetData(count, offset) end

---Writes values from frame `offset` on (channels interleaved); false when out of range.
---@param values number[]
---@param offset integer|nil
---@return boolean
function engine.AudioClip:SetData(values, offset) end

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

---Plays the clip from the start (or from the time set while stopped).
function engine.AudioSource:Play() end

---Plays `clip` once over whatever plays, at volume times `scale`.
---@param clip engine.AudioClip|nil
---@param volumeScale number|nil
function engine.AudioSource:PlayOneShot(clip, volumeScale) end

---Stops the clip.
function engine.AudioSource:Stop() end

---Pauses the clip.
function engine.AudioSource:Pause() end

---Plays a paused clip on.
function engine.AudioSource:UnPause() end

---@class engine.BoneFollower : engine.Component
---@field skeletonRenderer engine.SkeletonAnimation|nil
---@field boneName string
---@field followBoneRotation boolean
---@field followLocalScale boolean
engine.BoneFollower = {}

---Moves the object to its bone now; false when the bone is not found.
---@return boolean
function engine.BoneFollower:Follow() end

---@class engine.BoneFollowerGraphic : engine.Component
---@field skeletonGraphic engine.SkeletonGraphic|nil
---@field boneName string
---@field followBoneRotation boolean
---@field followLocalScale boolean
engine.BoneFollowerGraphic = {}

---Binds to a skeleton graphic and bone by name; false when the bone is not found.
---@param graphic engine.SkeletonGraphic|nil
---@param bone string
---@return boolean
function engine.BoneFollowerGraphic:SetBone(graphic, bone) end

---Moves the object to its bone now; false when the bone is not found.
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

---Runs onClick if the button is active and interactable.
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

---A world point in screen pixels (z: the distance from the camera).
---@param worldPoint engine.Vector3
---@return engine.Vector3
function engine.Camera:WorldToScreenPoint(worldPoint) end

---A screen point (z: distance) in world space.
---@param screenPoint engine.Vector3
---@return engine.Vector3
function engine.Camera:ScreenToWorldPoint(screenPoint) end

---The ray from the near plane through a screen point.
---@param screenPoint engine.Vector3
---@return engine.Ray
function engine.Camera:ScreenPointToRay(screenPoint) end

---Renders the camera into its target now.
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

---Runs the layout and mesh steps now.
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

---Tweens the group's alpha.
---@param alpha number
---@param duration number
---@return engine.Tweener|nil
function engine.CanvasGroup:TweenFade(alpha, duration) end

---Kills the group's tweens; gives how many.
---@param complete boolean|nil
---@return integer
function engine.CanvasGroup:KillTweens(complete) end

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

---Brings this item to the front of its carousel.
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

---The item at an index, or none.
---@param index integer
---@return engine.CarouselItem|nil
function engine.CarouselView:GetItem(index) end

---Turns the ring so item `index` comes to the front.
---@param index integer
function engine.CarouselView:MoveTo(index) end

---Takes the items again (children added or removed) and places them.
function engine.CarouselView:Refresh() end

---@class engine.CircleCollider2D : engine.Collider2D
---@field offset engine.Vector2
---@field isTrigger boolean
---@field radius number
engine.CircleCollider2D = {}

---@class engine.Collider2D : engine.Component
engine.Collider2D = {}

---True when the point lies inside the collider.
---@param point engine.Vector2
---@return boolean
function engine.Collider2D:OverlapPoint(point) end

---A colour from red, green, blue (0..1) and alpha (1 by default).
---@class engine.Color
---@overload fun(r: number, g: number, b: number, a: number|nil): engine.Color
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

---The colour `t` (0..1) of the way from a to b.
---@param a engine.Color
---@param b engine.Color
---@param t number
---@return engine.Color
function engine.Color.Lerp(a, b, t) end

---@class engine.Component : engine.Object
---@field enabled boolean
---@field isActiveAndEnabled boolean (read-only)
---@field gameObject engine.SceneObject|nil (read-only)
---@field sceneObject engine.SceneObject|nil (read-only)
---@field transform engine.SceneObject|nil (read-only)
engine.Component = {}

---A component of a type name on the same object, or none.
---@param typeName string
---@return engine.Component|nil
function engine.Component:GetComponent(typeName) end

---Stops every task the component started.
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

---Registers a cue sheet's bytes under `name`; false when they do not read.
---@param name string
---@param bytes string
---@return boolean
function engine.CueSheets.Add(name, bytes) end

---True when a cue sheet of that name is registered.
---@param name string
---@return boolean
function engine.CueSheets.Contains(name) end

---The cue names of a registered sheet (empty when none).
---@param name string
---@return string[]
function engine.CueSheets.CueNames(name) end

---Removes a registered sheet.
---@param name string
function engine.CueSheets.Remove(name) end

---@class engine.DataAsset : engine.Asset
---@field datas string
---@field num integer
engine.DataAsset = {}

---@class engine.Device
---@field uniqueIdentifier string (read-only)
---@field internetReachability integer (read-only)
engine.Device = {}

---Opens `url` in the system's browser, never through a shell.
---@param url string
---@return boolean
function engine.Device.OpenURL(url) end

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

---Sends deselect to the old selection and select to the new one (none clears it).
---@param object engine.SceneObject|nil
function engine.EventSystem:SetSelectedGameObject(object) end

---True when the pointer (touch id, 0 by default) is over a UI object.
---@param pointerId integer|nil
---@return boolean
function engine.EventSystem:IsPointerOverGameObject(pointerId) end

---The data of a touch that is down, or none.
---@param pointerId integer
---@return engine.PointerEventData|nil
function engine.EventSystem:GetPointerData(pointerId) end

---All UI objects under a screen point, topmost first.
---@param position engine.Vector2
---@return (engine.SceneObject|nil)[]
function engine.EventSystem:RaycastAll(position) end

---@class engine.EventTrigger : engine.Component
engine.EventTrigger = {}

---The event of a trigger type (engine.EventTriggerType); an error for an unknown type.
---@param eventType integer
---@return engine.UIEventPointer|nil
function engine.EventTrigger:Get(eventType) end

---Adds a listener to the event of a trigger type.
---@param eventType integer
---@param listener fun(a1: engine.PointerEventData)
function engine.EventTrigger:AddListener(eventType, listener) end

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

---The default font.
---@return engine.Font|nil
function engine.Font.Default() end

---True when the font maps the (first) character to a glyph.
---@param character string
---@return boolean
function engine.Font:HasCharacter(character) end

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

---Pixels at the screen's density to centimetres.
---@param pixels number
---@return number
function engine.Gestures.PixelsToCentimetres(pixels) end

---@class engine.Graphic : engine.Component
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field material engine.Material|nil
---@field canvas engine.Canvas|nil (read-only)
---@field rectTransform engine.RectTransform|nil (read-only)
engine.Graphic = {}

---Rebuilds the mesh in the next meshes phase.
function engine.Graphic:SetVerticesDirty() end

---Takes a new draw state in the next meshes phase.
function engine.Graphic:SetMaterialDirty() end

---Rebuilds layout, mesh and draw state in the next frame.
function engine.Graphic:SetAllDirty() end

---Tweens the graphic's colour.
---@param endValue engine.Color
---@param duration number
---@return engine.Tweener|nil
function engine.Graphic:TweenColor(endValue, duration) end

---Tweens the graphic's alpha.
---@param alpha number
---@param duration number
---@return engine.Tweener|nil
function engine.Graphic:TweenFade(alpha, duration) end

---Kills the graphic's tweens; gives how many.
---@param complete boolean|nil
---@return integer
function engine.Graphic:KillTweens(complete) end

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

---Fades the alpha to `target` over `duration` seconds of unscaled (ignoreTimeScale) or game time.
---@param alpha number
---@param duration number
---@param ignoreTimeScale boolean
function engine.Image:CrossFadeAlpha(alpha, duration, ignoreTimeScale) end

---Sizes the rectangle to the sprite's size in pixels.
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

---The touch at an index of this frame (0 <= index < touchCount), in the order the fingers went down.
---@param index integer
---@return engine.Touch
function engine.Input.GetTouch(index) end

---True while a mouse button is held (false for an unknown button number).
---@param button integer
---@return boolean
function engine.Input.GetMouseButton(button) end

---True in the frame a mouse button went down.
---@param button integer
---@return boolean
function engine.Input.GetMouseButtonDown(button) end

---True in the frame a mouse button went up.
---@param button integer
---@return boolean
function engine.Input.GetMouseButtonUp(button) end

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

---Focuses the field for typing.
function engine.InputField:ActivateInputField() end

---Ends typing in the field.
function engine.InputField:DeactivateInputField() end

---Selects the whole text.
function engine.InputField:SelectAll() end

---Sets the text without calling the listeners.
---@param text string
function engine.InputField:SetTextWithoutNotify(text) end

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

---Encodes a Lua value as JSON text (indented by `indent` spaces when given).
---@param value any
---@param indent integer|nil
---@return string
function engine.Json.Encode(value, indent) end

---Decodes JSON text to a Lua value; nil and the error when it does not read.
---@param text string
---@return any
---@return string|nil
function engine.Json.Decode(text) end

---A curve key: time, value and the tangents in and out.
---@class engine.Keyframe
---@overload fun(time: number|nil, value: number|nil, inTangent: number|nil, outTangent: number|nil): engine.Keyframe
---@field time number
---@field value number
---@field inTangent number
---@field outTangent number
engine.Keyframe = {}

---@class engine.LayerMask
---@field Everything integer (read-only)
engine.LayerMask = {}

---The layer of that name, or -1.
---@param name string
---@return integer
function engine.LayerMask.NameToLayer(name) end

---The name of a layer, or "" for an unnamed layer or a number outside 0..31.
---@param layer integer
---@return string
function engine.LayerMask.LayerToName(layer) end

---The mask with the bits of the named layers.
---@param names string[]
---@return integer
function engine.LayerMask.GetMask(names) end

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

---Lays out `rect`'s layout root in this frame's layout phase (or the next frame's).
---@param rect engine.RectTransform|nil
function engine.LayoutRebuilder.MarkLayoutForRebuild(rect) end

---Lays out the subtree under `rect` now.
---@param rect engine.RectTransform|nil
function engine.LayoutRebuilder.ForceRebuildLayoutImmediate(rect) end

---@class engine.LayoutUtility
engine.LayoutUtility = {}

---The minimum size of a layout element along an axis.
---@param rect engine.RectTransform|nil
---@param axis integer
---@return number
function engine.LayoutUtility.GetMinSize(rect, axis) end

---The preferred size along an axis, never below the minimum size.
---@param rect engine.RectTransform|nil
---@param axis integer
---@return number
function engine.LayoutUtility.GetPreferredSize(rect, axis) end

---The share of spare space the element takes along an axis.
---@param rect engine.RectTransform|nil
---@param axis integer
---@return number
function engine.LayoutUtility.GetFlexibleSize(rect, axis) end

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

---Writes the values to the log at info level.
---@param message any
function engine.Log.Info(message) end

---Writes the values to the log at warning level.
---@param message any
function engine.Log.Warning(message) end

---Writes the values to the log at error level.
---@param message any
function engine.Log.Error(message) end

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

---The cell showing `index`, or none.
---@param index integer
---@return engine.SceneObject|nil
function engine.LoopScrollList:GetCell(index) end

---Fills every cell again (the data changed as a whole), showing `startIndex` first.
---@param startIndex integer|nil
function engine.LoopScrollList:RefillCells(startIndex) end

---Fills the cells in view again, where they are.
function engine.LoopScrollList:RefreshCells() end

---Shows `index` at the top (or left), as far as the content allows.
---@param index integer
function engine.LoopScrollList:ScrollToCell(index) end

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

---A material of a shader by name, or a copy of another material.
---@class engine.Material : engine.Asset
---@overload fun(shader: string): engine.Material|nil
---@overload fun(other: engine.Material): engine.Material|nil
---@field shader string
---@field color engine.Color
---@field mainTexture engine.Texture2D|nil
engine.Material = {}

---A float property by name (0 when absent).
---@param name string
---@return number
function engine.Material:GetFloat(name) end

---Sets a float property by name.
---@param name string
---@param value number
function engine.Material:SetFloat(name, value) end

---A vector property by name.
---@param name string
---@return engine.Vector4
function engine.Material:GetVector(name) end

---Sets a vector property by name.
---@param name string
---@param value engine.Vector4
function engine.Material:SetVector(name, value) end

---A colour property by name.
---@param name string
---@return engine.Color
function engine.Material:GetColor(name) end

---Sets a colour property by name.
---@param name string
---@param value engine.Color
function engine.Material:SetColor(name, value) end

---A texture property by name, or none.
---@param name string
---@return engine.Texture2D|nil
function engine.Material:GetTexture(name) end

---Sets a texture property by name.
---@param name string
---@param texture engine.Texture2D|nil
function engine.Material:SetTexture(name, texture) end

---True when the material's shader has the property.
---@param name string
---@return boolean
function engine.Material:HasProperty(name) end

---An empty set of per-renderer property overrides.
---@class engine.MaterialPropertyBlock
---@overload fun(): engine.MaterialPropertyBlock|nil
---@field isEmpty boolean (read-only)
engine.MaterialPropertyBlock = {}

---Removes every override.
function engine.MaterialPropertyBlock:Clear() end

---A float property by name (0 when absent).
---@param name string
---@return number
function engine.MaterialPropertyBlock:GetFloat(name) end

---Sets a float property by name.
---@param name string
---@param value number
function engine.MaterialPropertyBlock:SetFloat(name, value) end

---A vector property by name.
---@param name string
---@return engine.Vector4
function engine.MaterialPropertyBlock:GetVector(name) end

---Sets a vector property by name.
---@param name string
---@param value engine.Vector4
function engine.MaterialPropertyBlock:SetVector(name, value) end

---A colour property by name.
---@param name string
---@return engine.Color
function engine.MaterialPropertyBlock:GetColor(name) end

---Sets a colour property by name.
---@param name string
---@param value engine.Color
function engine.MaterialPropertyBlock:SetColor(name, value) end

---A texture property by name, or none.
---@param name string
---@return engine.Texture2D|nil
function engine.MaterialPropertyBlock:GetTexture(name) end

---Sets a texture property by name.
---@param name string
---@param texture engine.Texture2D|nil
function engine.MaterialPropertyBlock:SetTexture(name, texture) end

---True when the material's shader has the property.
---@param name string
---@return boolean
function engine.MaterialPropertyBlock:HasProperty(name) end

---@class engine.Microphone
---@field devices string[] (read-only)
engine.Microphone = {}

---Starts recording a device into a new clip (ending a recording of that device first).
---@param device string
---@param loop boolean
---@param lengthSec integer
---@param frequency integer
---@return engine.AudioClip|nil
function engine.Microphone.Start(device, loop, lengthSec, frequency) end

---Stops recording the device.
---@param device string
function engine.Microphone.End(device) end

---True while the device records.
---@param device string
---@return boolean
function engine.Microphone.IsRecording(device) end

---The frame of the clip the next sample goes to (0 when not recording).
---@param device string
---@return integer
function engine.Microphone.GetPosition(device) end

---@class engine.MoviePlayer : engine.Component
---@field duration number
---@field loop boolean
---@field status integer (read-only)
---@field time number (read-only)
---@field length integer (read-only)
engine.MoviePlayer = {}

---Sets the movie's data (and its length in bytes).
---@param data string
---@param length integer|nil
function engine.MoviePlayer:SetData(data, length) end

---Plays the movie.
function engine.MoviePlayer:Play() end

---Stops the movie.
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

---A number unique to the object while the process runs.
---@return integer
function engine.Object:GetInstanceID() end

---Marks the object for destruction at the end of the current frame.
function engine.Object:Destroy() end

---Marks an object for destruction at the end of the current frame (nothing happens to none).
---@param object engine.Object|nil
function engine.Object.Destroy(object) end

---Deletes an object now (with its life events), the way the end of the frame would.
---@param object engine.Object|nil
function engine.Object.DestroyImmediate(object) end

---Every component of a type name ("engine.Image" or "Image") in the loaded scenes.
---@param typeName string
---@param includeInactive boolean|nil
---@return (engine.Component|nil)[]
function engine.Object.FindObjectsOfType(typeName, includeInactive) end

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

---Starts (or resumes after Pause).
function engine.ParticleSystem:Play() end

---Ends emission, removing the particles when `clear`.
---@param clear boolean|nil
function engine.ParticleSystem:Stop(clear) end

---Freezes the system.
function engine.ParticleSystem:Pause() end

---Removes every particle.
function engine.ParticleSystem:Clear() end

---Emits `count` particles now (within the pool's room), whether playing or not.
---@param count integer
function engine.ParticleSystem:Emit(count) end

---Advances the system by `seconds` at once (in small steps, within the work budgets).
---@param seconds number
function engine.ParticleSystem:Simulate(seconds) end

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

---The nearest collider hit along a ray (a hit without collider when none).
---@param origin engine.Vector2
---@param direction engine.Vector2
---@param distance number|nil
---@param layerMask integer|nil
---@return engine.RaycastHit2D
function engine.Physics2D.Raycast(origin, direction, distance, layerMask) end

---Every collider hit along a ray, nearest first.
---@param origin engine.Vector2
---@param direction engine.Vector2
---@param distance number|nil
---@param layerMask integer|nil
---@return engine.RaycastHit2D[]
function engine.Physics2D.RaycastAll(origin, direction, distance, layerMask) end

---The topmost collider under a point, or none.
---@param point engine.Vector2
---@param layerMask integer|nil
---@return engine.Collider2D|nil
function engine.Physics2D.OverlapPoint(point, layerMask) end

---Every collider under a point.
---@param point engine.Vector2
---@param layerMask integer|nil
---@return (engine.Collider2D|nil)[]
function engine.Physics2D.OverlapPointAll(point, layerMask) end

---The nearest collider a world ray meets (each in its own plane).
---@param ray engine.Ray
---@param distance number|nil
---@param layerMask integer|nil
---@return engine.RaycastHit2D
function engine.Physics2D.GetRayIntersection(ray, distance, layerMask) end

---Every collider a world ray meets, nearest first.
---@param ray engine.Ray
---@param distance number|nil
---@param layerMask integer|nil
---@return engine.RaycastHit2D[]
function engine.Physics2D.GetRayIntersectionAll(ray, distance, layerMask) end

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

---A quaternion from its four components.
---@class engine.Quaternion
---@overload fun(x: number, y: number, z: number, w: number): engine.Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
---@field eulerAngles engine.Vector3 (read-only)
---@field identity engine.Quaternion (read-only)
---@operator mul(engine.Quaternion): engine.Quaternion
---@operator mul(engine.Vector3): engine.Vector3
engine.Quaternion = {}

---The rotation by Euler angles in degrees (z, then x, then y).
---@param x number
---@param y number
---@param z number
---@return engine.Quaternion
---@overload fun(euler: engine.Vector3): engine.Quaternion
function engine.Quaternion.Euler(x, y, z) end

---The rotation by `degrees` about an axis.
---@param degrees number
---@param axis engine.Vector3
---@return engine.Quaternion
function engine.Quaternion.AngleAxis(degrees, axis) end

---The inverse rotation.
---@param rotation engine.Quaternion
---@return engine.Quaternion
function engine.Quaternion.Inverse(rotation) end

---@class engine.RawImage : engine.Graphic
---@field texture engine.Texture2D|nil
---@field color engine.Color
---@field raycastTarget boolean
---@field maskable boolean
---@field uvRect engine.Rect
engine.RawImage = {}

---A ray from an origin along a direction.
---@class engine.Ray
---@overload fun(origin: engine.Vector3, direction: engine.Vector3): engine.Ray
---@field origin engine.Vector3
---@field direction engine.Vector3
engine.Ray = {}

---The point at a distance along the ray.
---@param distance number
---@return engine.Vector3
function engine.Ray:GetPoint(distance) end

---A 2D ray from an origin along a direction.
---@class engine.Ray2D
---@overload fun(origin: engine.Vector2, direction: engine.Vector2): engine.Ray2D
---@field origin engine.Vector2
---@field direction engine.Vector2
engine.Ray2D = {}

---The point at a distance along the ray.
---@param distance number
---@return engine.Vector2
function engine.Ray2D:GetPoint(distance) end

---@class engine.RaycastHit2D
---@field collider engine.Collider2D|nil (read-only)
---@field point engine.Vector2 (read-only)
---@field normal engine.Vector2 (read-only)
---@field distance number (read-only)
---@field fraction number (read-only)
engine.RaycastHit2D = {}

---A rectangle from its corner and size.
---@class engine.Rect
---@overload fun(x: number, y: number, width: number, height: number): engine.Rect
---@field x number
---@field y number
---@field width number
---@field height number
engine.Rect = {}

---@class engine.RectMask2D : engine.Component
engine.RectMask2D = {}

---Padding of a layout group, in pixels per side.
---@class engine.RectOffset
---@overload fun(left: integer, right: integer, top: integer, bottom: integer): engine.RectOffset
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

---The rectangle's four corners in local space.
---@return engine.Vector3[]
function engine.RectTransform:GetLocalCorners() end

---The rectangle's four corners in world space.
---@return engine.Vector3[]
function engine.RectTransform:GetWorldCorners() end

---Sets the size along an axis, keeping the anchors.
---@param axis integer
---@param size number
function engine.RectTransform:SetSizeWithCurrentAnchors(axis, size) end

---Anchors the rectangle to one edge of the parent, `inset` away from it, with a size.
---@param edge integer
---@param inset number
---@param size number
function engine.RectTransform:SetInsetAndSizeFromParentEdge(edge, inset, size) end

---Brings the cached parent rectangle up to date with the parent chain.
function engine.RectTransform:Refresh() end

---The local point of `rect` under a screen point; false when it misses the plane.
---@param rect engine.RectTransform|nil
---@param screenPoint engine.Vector2
---@param camera engine.Camera|nil
---@return boolean
---@return engine.Vector2
function engine.RectTransform.ScreenPointToLocalPointInRectangle(rect, screenPoint, camera) end

---The world point on `rect`'s plane under a screen point; false when it misses the plane.
---@param rect engine.RectTransform|nil
---@param screenPoint engine.Vector2
---@param camera engine.Camera|nil
---@return boolean
---@return engine.Vector3
function engine.RectTransform.ScreenPointToWorldPointInRectangle(rect, screenPoint, camera) end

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

---A render target of a size, with a depth buffer of `depth` bits.
---@class engine.RenderTexture : engine.Asset
---@overload fun(width: integer, height: integer, depth: integer|nil): engine.RenderTexture|nil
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

---Sets the renderer's property overrides (copied in; none clears them).
---@param block engine.MaterialPropertyBlock|nil
function engine.Renderer:SetPropertyBlock(block) end

---Copies the renderer's property overrides into `block`.
---@param block engine.MaterialPropertyBlock
function engine.Renderer:GetPropertyBlock(block) end

---True when the renderer has property overrides.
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

---The scene's root objects.
---@return (engine.SceneObject|nil)[]
function engine.Scene:GetRootObjects() end

---The root object with this name, or none.
---@param name string
---@return engine.SceneObject|nil
function engine.Scene:FindRoot(name) end

---@class engine.SceneLoadOperation : engine.AsyncOperation
---@field sceneName string (read-only)
engine.SceneLoadOperation = {}

---@class engine.SceneManager
---@field sceneCount integer (read-only)
engine.SceneManager = {}

---Loads a scene over two frames (Single replaces the loaded ones, Additive adds it).
---@param name string
---@param mode integer|nil
---@return engine.SceneLoadOperation|nil
function engine.SceneManager.LoadSceneAsync(name, mode) end

---Unloads a scene on the next frame.
---@param scene engine.Scene|nil
---@return engine.SceneLoadOperation|nil
function engine.SceneManager.UnloadSceneAsync(scene) end

---Creates an empty scene.
---@param name string
---@return engine.Scene|nil
function engine.SceneManager.CreateScene(name) end

---The active scene (new objects go there).
---@return engine.Scene|nil
function engine.SceneManager.GetActiveScene() end

---Makes a loaded scene active; false when it is not loaded.
---@param scene engine.Scene|nil
---@return boolean
function engine.SceneManager.SetActiveScene(scene) end

---A loaded scene by name, or none.
---@param name string
---@return engine.Scene|nil
function engine.SceneManager.GetSceneByName(name) end

---The loaded scene at an index, or none.
---@param index integer
---@return engine.Scene|nil
function engine.SceneManager.GetSceneAt(index) end

---Moves an object's root to the survivor scene, which scene loads keep.
---@param object engine.SceneObject|nil
function engine.SceneManager.DontDestroyOnLoad(object) end

---A new scene object (named "New Object" by default) at the root or under `parent`.
---@class engine.SceneObject : engine.Object
---@overload fun(name: string|nil, parent: engine.SceneObject|nil): engine.SceneObject|nil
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

---Creates a root object in the active scene, or a child of `parent`.
---@param name string
---@param parent engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.SceneObject.Create(name, parent) end

---The first object at a name or path ("Root/Child") in the loaded scenes, or none.
---@param nameOrPath string
---@return engine.SceneObject|nil
function engine.SceneObject.Find(nameOrPath) end

---The first active object with this tag, or none.
---@param tag string
---@return engine.SceneObject|nil
function engine.SceneObject.FindWithTag(tag) end

---Every active object with this tag.
---@param tag string
---@return (engine.SceneObject|nil)[]
function engine.SceneObject.FindGameObjectsWithTag(tag) end

---True when the object has this tag.
---@param tag string
---@return boolean
function engine.SceneObject:CompareTag(tag) end

---Activates or deactivates the object.
---@param active boolean
function engine.SceneObject:SetActive(active) end

---Moves this object under `parent` (none: to the root), keeping its world pose unless `worldPositionStays` is false.
---@param parent engine.SceneObject|nil
---@param worldPositionStays boolean|nil
function engine.SceneObject:SetParent(parent, worldPositionStays) end

---The child at an index, or none.
---@param index integer
---@return engine.SceneObject|nil
function engine.SceneObject:GetChild(index) end

---The descendant at a path of child names ("a/b"), or none.
---@param path string
---@return engine.SceneObject|nil
function engine.SceneObject:Find(path) end

---The first direct child with this name, or none.
---@param name string
---@return engine.SceneObject|nil
function engine.SceneObject:FindChild(name) end

---The first component of a type name ("engine.Image" or "Image"), or none.
---@param typeName string
---@return engine.Component|nil
function engine.SceneObject:GetComponent(typeName) end

---Every component of a type name, or every component without one.
---@param typeName string
---@return (engine.Component|nil)[]
function engine.SceneObject:GetComponents(typeName) end

---Adds a component of a registered type name; none for an unknown type.
---@param typeName string
---@return engine.Component|nil
function engine.SceneObject:AddComponent(typeName) end

---A copy of the object and its subtree under `parent` (or at the root).
---@param parent engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.SceneObject:Clone(parent) end

---Moves the object's root to the survivor scene, which scene loads keep.
function engine.SceneObject:DontDestroyOnLoad() end

---A local point in world space.
---@param localPoint engine.Vector3
---@return engine.Vector3
function engine.SceneObject:TransformPoint(localPoint) end

---A world point in local space.
---@param worldPoint engine.Vector3
---@return engine.Vector3
function engine.SceneObject:InverseTransformPoint(worldPoint) end

---Moves the object to a world position over `duration` seconds.
---@param endValue engine.Vector3
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMove(endValue, duration) end

---Moves the object's world x to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMoveX(endValue, duration) end

---Moves the object's world y to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMoveY(endValue, duration) end

---Moves the object's world z to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenMoveZ(endValue, duration) end

---Moves the object to a local position over `duration` seconds.
---@param endValue engine.Vector3
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMove(endValue, duration) end

---Moves the object's local x to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMoveX(endValue, duration) end

---Moves the object's local y to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMoveY(endValue, duration) end

---Moves the object's local z to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalMoveZ(endValue, duration) end

---Turns the object to world Euler angles (Fast: each axis the short way).
---@param euler engine.Vector3
---@param duration number
---@param mode integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenRotate(euler, duration, mode) end

---Turns the object to local Euler angles (Fast: each axis the short way).
---@param euler engine.Vector3
---@param duration number
---@param mode integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalRotate(euler, duration, mode) end

---Turns the object to a world rotation.
---@param rotation engine.Quaternion
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenRotateQuaternion(rotation, duration) end

---Turns the object to a local rotation.
---@param rotation engine.Quaternion
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenLocalRotateQuaternion(rotation, duration) end

---Scales the object to a local scale (a vector, or one number for every axis).
---@param endValue engine.Vector3
---@param duration number
---@return engine.Tweener|nil
---@overload fun(scale: number, duration: number): engine.Tweener|nil
function engine.SceneObject:TweenScale(endValue, duration) end

---Scales the object's x to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenScaleX(endValue, duration) end

---Scales the object's y to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenScaleY(endValue, duration) end

---Scales the object's z to a value.
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
function engine.SceneObject:TweenScaleZ(endValue, duration) end

---Moves the object from its position through world points at an even speed.
---@param points engine.Vector3[]
---@param duration number
---@param pathType integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenAlongPath(points, duration, pathType) end

---Moves the object from its position through local points at an even speed.
---@param points engine.Vector3[]
---@param duration number
---@param pathType integer|nil
---@return engine.Tweener|nil
function engine.SceneObject:TweenAlongLocalPath(points, duration, pathType) end

---Kills the object's tweens; gives how many.
---@param complete boolean|nil
---@return integer
function engine.SceneObject:KillTweens(complete) end

---Completes the object's tweens; gives how many.
---@param withCallbacks boolean|nil
---@return integer
function engine.SceneObject:CompleteTweens(withCallbacks) end

---Pauses the object's tweens; gives how many.
---@return integer
function engine.SceneObject:PauseTweens() end

---Plays the object's paused tweens; gives how many.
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

---Stops the scroll's inertia.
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

---Sets the value without calling the listeners.
---@param value number
function engine.Scrollbar:SetValueWithoutNotify(value) end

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

---True when interactable and no canvas group above switches it off.
---@return boolean
function engine.Selectable:IsInteractable() end

---Makes it the event system's selection.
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

---Waits this many seconds before the tween plays (set before it starts).
---@param seconds number
---@return engine.Sequence|nil
function engine.Sequence:SetDelay(seconds) end

---Plays `loops` times (-1 for ever) with the loop type (Restart by default).
---@param loops integer
---@param loopType integer|nil
---@return engine.Sequence|nil
function engine.Sequence:SetLoops(loops, loopType) end

---Shapes the progress with an ease (engine.Ease).
---@param ease integer
---@return engine.Sequence|nil
---@overload fun(curve: engine.AnimationCurve): engine.Sequence|nil
function engine.Sequence:SetEase(ease) end

---Advances by unscaled time when true, by game time otherwise.
---@param unscaled boolean
---@return engine.Sequence|nil
function engine.Sequence:SetUpdate(unscaled) end

---Sets the id that engine.Tweens.Kill/Pause/Play find the tween by.
---@param id string
---@return engine.Sequence|nil
function engine.Sequence:SetId(id) end

---Sets the object the tween belongs to (it dies with it).
---@param target engine.Object|nil
---@return engine.Sequence|nil
function engine.Sequence:SetTarget(target) end

---False keeps a completed tween so it can be rewound or restarted.
---@param autoKill boolean|nil
---@return engine.Sequence|nil
function engine.Sequence:SetAutoKill(autoKill) end

---Multiplies the time this tween advances by (0 or more).
---@param scale number
---@return engine.Sequence|nil
function engine.Sequence:SetTimeScale(scale) end

---Calls the function when the tween starts playing (after its delay).
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:OnStart(callback) end

---Calls the function after every update of the tween.
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:OnUpdate(callback) end

---Calls the function at the end of every loop.
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:OnStepComplete(callback) end

---Calls the function once when the tween completes.
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:OnComplete(callback) end

---Calls the function once when the tween is killed.
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:OnKill(callback) end

---Adds a tween at the end of the sequence.
---@param tween engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Append(tween) end

---Adds a tween at the start, moving everything else later.
---@param tween engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Prepend(tween) end

---Plays a tween together with the last appended or joined one.
---@param tween engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Join(tween) end

---Places a tween at `seconds` from the sequence's start.
---@param seconds number
---@param tween engine.Tween|nil
---@return engine.Sequence|nil
function engine.Sequence:Insert(seconds, tween) end

---Adds a pause of `seconds` at the end.
---@param seconds number
---@return engine.Sequence|nil
function engine.Sequence:AppendInterval(seconds) end

---Adds a pause of `seconds` at the start.
---@param seconds number
---@return engine.Sequence|nil
function engine.Sequence:PrependInterval(seconds) end

---Calls the function when the sequence reaches its end so far.
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:AppendCallback(callback) end

---Calls the function when the sequence reaches `seconds`.
---@param seconds number
---@param callback fun()
---@return engine.Sequence|nil
function engine.Sequence:InsertCallback(seconds, callback) end

---@class engine.Settings
---@field FILE_NAME string (read-only)
engine.Settings = {}

---The stored value of a key, or `default`.
---@param key string
---@param default any
---@return any
function engine.Settings.Get(key, default) end

---Stores a string, integer, float or boolean under a key (nil deletes it); true when stored.
---@param key string
---@param value any
---@return boolean
function engine.Settings.Set(key, value) end

---True when the key is stored.
---@param key string
---@return boolean
function engine.Settings.Has(key) end

---Removes a key; false when it was not stored.
---@param key string
---@return boolean
function engine.Settings.Delete(key) end

---Removes every key.
---@return boolean
function engine.Settings.DeleteAll() end

---Every key, in key order.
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

---Shows a skin by name; false for an unknown name.
---@param name string
---@return boolean
function engine.Skeleton:SetSkin(name) end

---Shows the named attachment in the slot (nil or "" hides it); false when either is unknown.
---@param slot string
---@param attachment string|nil
---@return boolean
function engine.Skeleton:SetAttachment(slot, attachment) end

---The name of the attachment shown in a slot, or nil.
---@param slot string
---@return string|nil
function engine.Skeleton:GetAttachment(slot) end

---Puts bones and slots back to the setup pose.
function engine.Skeleton:SetToSetupPose() end

---Puts the bones back to the setup pose.
function engine.Skeleton:SetBonesToSetupPose() end

---Puts the slots back to their setup colours, attachments and draw order.
function engine.Skeleton:SetSlotsToSetupPose() end

---Computes the bones' world transforms from their local ones.
function engine.Skeleton:UpdateWorldTransform() end

---A bone by name, or nil.
---@param name string
---@return engine.SkeletonBone|nil
function engine.Skeleton:FindBone(name) end

---Every bone, in the skeleton's order.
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

---Makes the skeleton if it is not made yet, or afresh with `overwrite`.
---@param overwrite boolean|nil
---@return boolean
function engine.SkeletonAnimation:Initialize(overwrite) end

---Advances the animation by `seconds`.
---@param seconds number
function engine.SkeletonAnimation:Update(seconds) end

---Draws `replacement` instead of `original` (none removes the override).
---@param original engine.Material|nil
---@param replacement engine.Material|nil
function engine.SkeletonAnimation:SetMaterialOverride(original, replacement) end

---The material drawn instead of `original`, or none.
---@param original engine.Material|nil
---@return engine.Material|nil
function engine.SkeletonAnimation:GetMaterialOverride(original) end

---A material for one attachment by name (none removes it).
---@param attachment string
---@param material engine.Material|nil
function engine.SkeletonAnimation:SetAttachmentMaterial(attachment, material) end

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

---The animation names, in file order.
---@return string[]
function engine.SkeletonData:GetAnimationNames() end

---True when the data has an animation of that name.
---@param name string
---@return boolean
function engine.SkeletonData:HasAnimation(name) end

---The duration of an animation, or nil.
---@param name string
---@return number|nil
function engine.SkeletonData:GetAnimationDuration(name) end

---The names of the bones.
---@return string[]
function engine.SkeletonData:GetBoneNames() end

---The names of the skins.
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

---Makes the skeleton if it is not made yet, or afresh with `overwrite`.
---@param overwrite boolean|nil
---@return boolean
function engine.SkeletonGraphic:Initialize(overwrite) end

---Advances the animation by `seconds`.
---@param seconds number
function engine.SkeletonGraphic:Update(seconds) end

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

---Sets the value without calling the listeners.
---@param value number
function engine.Slider:SetValueWithoutNotify(value) end

---@enum engine.Slider.Direction
engine.Slider.Direction = {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
}

---@class engine.SortingLayer
engine.SortingLayer = {}

---The id of a sorting layer by name.
---@param name string
---@return integer
function engine.SortingLayer.NameToID(name) end

---The name of a sorting layer by id.
---@param id integer
---@return string
function engine.SortingLayer.IDToName(id) end

---True when a sorting layer of that id exists.
---@param id integer
---@return boolean
function engine.SortingLayer.IsValid(id) end

---The place in the drawing order of a sorting layer.
---@param id integer
---@return integer
function engine.SortingLayer.GetLayerValueFromID(id) end

---The names of the sorting layers, in drawing order.
---@return string[]
function engine.SortingLayer.GetLayerNames() end

---@class engine.Sprite : engine.Asset
---@field texture engine.Texture2D|nil (read-only)
---@field rect engine.Rect (read-only)
---@field pivot engine.Vector2 (read-only)
---@field border engine.Vector4 (read-only)
engine.Sprite = {}

---A sprite over a rectangle of a texture, with its pivot (0..1) and border.
---@param texture engine.Texture2D|nil
---@param rect engine.Rect
---@param pivot engine.Vector2|nil
---@param border engine.Vector4|nil
---@return engine.Sprite|nil
function engine.Sprite.Create(texture, rect, pivot, border) end

---@class engine.SpriteAtlas : engine.Asset
---@field spriteCount integer (read-only)
---@field texture engine.Texture2D|nil (read-only)
engine.SpriteAtlas = {}

---The sprite of that name, or none.
---@param name string
---@return engine.Sprite|nil
function engine.SpriteAtlas:GetSprite(name) end

---Every sprite, in name order.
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

---Builds a live copy under `parent` (or at the root).
---@param parent engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.Template:Instantiate(parent) end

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

---The settings the text is laid out with in a rectangle of `extents`.
---@param extents engine.Vector2
---@return engine.TextGenerationSettings
function engine.Text:GetGenerationSettings(extents) end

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

---Settings with their defaults.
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

---A generator for laying out text with given settings.
---@class engine.TextGenerator
---@overload fun(): engine.TextGenerator|nil
---@field lines engine.UILineInfo[] (read-only)
---@field lineCount integer (read-only)
---@field characterCount integer (read-only)
---@field extents engine.Rect (read-only)
---@field fontSizeUsedForBestFit integer (read-only)
engine.TextGenerator = {}

---Lays out the text; false when it does not fit the budget.
---@param text string
---@param settings engine.TextGenerationSettings
---@return boolean
function engine.TextGenerator:Populate(text, settings) end

---Width of the text's widest line with nothing wrapped.
---@param text string
---@param settings engine.TextGenerationSettings
---@return number
function engine.TextGenerator:GetPreferredWidth(text, settings) end

---Height of the text laid out in the settings' width.
---@param text string
---@param settings engine.TextGenerationSettings
---@return number
function engine.TextGenerator:GetPreferredHeight(text, settings) end

---A blank texture of a size and format (sizes are checked against the image budget).
---@class engine.Texture2D : engine.Asset
---@overload fun(width: integer, height: integer, format: integer|nil): engine.Texture2D|nil
---@field format integer (read-only)
---@field width integer (read-only)
---@field height integer (read-only)
engine.Texture2D = {}

---Copies pixels of the current render target inside `rect` to (x, y) of this texture.
---@param rect engine.Rect
---@param x integer
---@param y integer
function engine.Texture2D:ReadPixels(rect, x, y) end

---Hands pixels written since the last call to the renderer.
function engine.Texture2D:Apply() end

---The texture as JPEG bytes (quality 1..100).
---@param quality integer|nil
---@return string
function engine.Texture2D:EncodeToJPG(quality) end

---The colour of a pixel.
---@param x integer
---@param y integer
---@return engine.Color
function engine.Texture2D:GetPixel(x, y) end

---Sets the colour of a pixel (Apply shows it).
---@param x integer
---@param y integer
---@param color engine.Color
function engine.Texture2D:SetPixel(x, y, color) end

---Decodes PNG data into this texture, which takes the image's size.
---@param data string
---@return boolean
function engine.Texture2D:LoadImage(data) end

---The texture as PNG bytes.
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

---A timeline made by code from the JSON form (owned by the asset store); an error when it does not read.
---@param text string
---@return engine.TimelineAsset|nil
function engine.TimelineAsset.FromJson(text) end

---The names of the timeline's tracks.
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

---Plays the timeline from the current time.
function engine.TimelineDirector:Play() end

---Pauses the timeline.
function engine.TimelineDirector:Pause() end

---Plays a paused timeline on.
function engine.TimelineDirector:Resume() end

---Drops the graph and puts the time back to initialTime.
function engine.TimelineDirector:Stop() end

---Runs the timeline at the current time now.
function engine.TimelineDirector:Evaluate() end

---Binds a track to a scene object.
---@param track string
---@param object engine.SceneObject|nil
function engine.TimelineDirector:SetBinding(track, object) end

---The object bound to a track, or none.
---@param track string
---@return engine.SceneObject|nil
function engine.TimelineDirector:GetBinding(track) end

---Removes a track's binding.
---@param track string
function engine.TimelineDirector:ClearBinding(track) end

---Calls the function when the director starts playing; nil removes it.
---@param listener fun(a1: engine.TimelineDirector|nil)
function engine.TimelineDirector:OnPlayed(listener) end

---Calls the function when the director pauses; nil removes it.
---@param listener fun(a1: engine.TimelineDirector|nil)
function engine.TimelineDirector:OnPaused(listener) end

---Calls the function when the director stops; nil removes it.
---@param listener fun(a1: engine.TimelineDirector|nil)
function engine.TimelineDirector:OnStopped(listener) end

---Calls the function for each signal the timeline passes (track, signal name); nil removes it.
---@param listener fun(a1: string, a2: string)
function engine.TimelineDirector:OnSignal(listener) end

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

---Stops the timer for good.
function engine.Timer:Cancel() end

---Pauses the timer.
function engine.Timer:Pause() end

---Resumes a paused timer.
function engine.Timer:Resume() end

---Seconds into the current period.
---@return number
function engine.Timer:GetTimeElapsed() end

---Seconds left of the current period.
---@return number
function engine.Timer:GetTimeRemaining() end

---Progress of the current period (0..1).
---@return number
function engine.Timer:GetRatioComplete() end

---@class engine.Timers
---@field runningCount integer (read-only)
engine.Timers = {}

---Calls `onComplete` after `duration` seconds (again every period when looped); ends with its owner.
---@param duration number
---@param onComplete fun()
---@param onUpdate fun(a1: number)
---@param isLooped boolean|nil
---@param useRealTime boolean|nil
---@param owner engine.Object|nil
---@return engine.Timer|nil
function engine.Timers.Register(duration, onComplete, onUpdate, isLooped, useRealTime, owner) end

---Cancels every timer.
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

---Sets the toggle without calling its listeners.
---@param isOn boolean
function engine.Toggle:SetIsOnWithoutNotify(isOn) end

---@class engine.ToggleGroup : engine.Component
---@field allowSwitchOff boolean
engine.ToggleGroup = {}

---True when a toggle of the group is on.
---@return boolean
function engine.ToggleGroup:AnyTogglesOn() end

---The toggles of the group that are on.
---@return (engine.Toggle|nil)[]
function engine.ToggleGroup:ActiveToggles() end

---Turns every toggle off (allowed whatever allowSwitchOff says), notifying when `send`.
---@param send boolean|nil
function engine.ToggleGroup:SetAllTogglesOff(send) end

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

---A track name bound to a scene object (for the director's bindings).
---@class engine.TrackBinding
---@overload fun(track: string, object: engine.SceneObject|nil): engine.TrackBinding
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

---Calls the function when the entry starts; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.TrackEntry:OnStart(listener) end

---Calls the function when the entry ends; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.TrackEntry:OnEnd(listener) end

---Calls the function each time the entry's animation completes a loop; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil)
---@return integer
function engine.TrackEntry:OnComplete(listener) end

---Calls the function for each event of the entry's animation; gives the listener's id.
---@param listener fun(a1: engine.TrackEntry|nil, a2: engine.SkeletonEvent)
---@return integer
function engine.TrackEntry:OnEvent(listener) end

---Removes a listener by its id.
---@param id integer
function engine.TrackEntry:RemoveListener(id) end

---@class engine.Tween
---@field isActive boolean (read-only)
---@field isPlaying boolean (read-only)
---@field isComplete boolean (read-only)
---@field id string (read-only)
---@field target engine.Object|nil (read-only)
---@field delay number (read-only)
engine.Tween = {}

---Waits this many seconds before the tween plays (set before it starts).
---@param seconds number
---@return engine.Tween|nil
function engine.Tween:SetDelay(seconds) end

---Plays `loops` times (-1 for ever) with the loop type (Restart by default).
---@param loops integer
---@param loopType integer|nil
---@return engine.Tween|nil
function engine.Tween:SetLoops(loops, loopType) end

---Shapes the progress with an ease (engine.Ease).
---@param ease integer
---@return engine.Tween|nil
---@overload fun(curve: engine.AnimationCurve): engine.Tween|nil
function engine.Tween:SetEase(ease) end

---Advances by unscaled time when true, by game time otherwise.
---@param unscaled boolean
---@return engine.Tween|nil
function engine.Tween:SetUpdate(unscaled) end

---Sets the id that engine.Tweens.Kill/Pause/Play find the tween by.
---@param id string
---@return engine.Tween|nil
function engine.Tween:SetId(id) end

---Sets the object the tween belongs to (it dies with it).
---@param target engine.Object|nil
---@return engine.Tween|nil
function engine.Tween:SetTarget(target) end

---False keeps a completed tween so it can be rewound or restarted.
---@param autoKill boolean|nil
---@return engine.Tween|nil
function engine.Tween:SetAutoKill(autoKill) end

---Multiplies the time this tween advances by (0 or more).
---@param scale number
---@return engine.Tween|nil
function engine.Tween:SetTimeScale(scale) end

---Calls the function when the tween starts playing (after its delay).
---@param callback fun()
---@return engine.Tween|nil
function engine.Tween:OnStart(callback) end

---Calls the function after every update of the tween.
---@param callback fun()
---@return engine.Tween|nil
function engine.Tween:OnUpdate(callback) end

---Calls the function at the end of every loop.
---@param callback fun()
---@return engine.Tween|nil
function engine.Tween:OnStepComplete(callback) end

---Calls the function once when the tween completes.
---@param callback fun()
---@return engine.Tween|nil
function engine.Tween:OnComplete(callback) end

---Calls the function once when the tween is killed.
---@param callback fun()
---@return engine.Tween|nil
function engine.Tween:OnKill(callback) end

---Plays the tween (no effect on a killed tween or one inside a sequence).
function engine.Tween:Play() end

---Pauses the tween where it is.
function engine.Tween:Pause() end

---Pauses a playing tween, plays a paused one.
function engine.Tween:TogglePause() end

---Back to the start (values and delay) and plays again.
function engine.Tween:Restart() end

---Back to the start, paused, without callbacks.
function engine.Tween:Rewind() end

---Jumps to the end (a tween looping for ever cannot complete).
---@param withCallbacks boolean|nil
function engine.Tween:Complete(withCallbacks) end

---Removes the tween, completing it first when asked (OnKill fires).
---@param complete boolean|nil
function engine.Tween:Kill(complete) end

---Moves to `seconds` after the delay (loops included) and plays on when `andPlay`.
---@param seconds number
---@param andPlay boolean|nil
function engine.Tween:Goto(seconds, andPlay) end

---Duration of one loop, or of every loop (infinity when looping for ever).
---@param includeLoops boolean|nil
---@return number
function engine.Tween:Duration(includeLoops) end

---Time played since the delay ran out (of this loop, or of every loop).
---@param includeLoops boolean|nil
---@return number
function engine.Tween:Elapsed(includeLoops) end

---Elapsed time over duration (0..1).
---@param includeLoops boolean|nil
---@return number
function engine.Tween:ElapsedPercentage(includeLoops) end

---Number of loops completed so far.
---@return integer
function engine.Tween:CompletedLoops() end

---Number of loops set (-1: for ever).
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

---Plays the component's tween.
function engine.TweenAnimation:PlayTweens() end

---Pauses the component's tween.
function engine.TweenAnimation:PauseTweens() end

---Plays again from the start (made anew if it was killed, so changed fields take effect).
function engine.TweenAnimation:RestartTweens() end

---Back to the start of the tween, paused.
function engine.TweenAnimation:RewindTweens() end

---Jumps the tween to its end.
function engine.TweenAnimation:CompleteTweens() end

---Kills the component's tween.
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

---Waits this many seconds before the tween plays (set before it starts).
---@param seconds number
---@return engine.Tweener|nil
function engine.Tweener:SetDelay(seconds) end

---Plays `loops` times (-1 for ever) with the loop type (Restart by default).
---@param loops integer
---@param loopType integer|nil
---@return engine.Tweener|nil
function engine.Tweener:SetLoops(loops, loopType) end

---Shapes the progress with an ease (engine.Ease).
---@param ease integer
---@return engine.Tweener|nil
---@overload fun(curve: engine.AnimationCurve): engine.Tweener|nil
function engine.Tweener:SetEase(ease) end

---Advances by unscaled time when true, by game time otherwise.
---@param unscaled boolean
---@return engine.Tweener|nil
function engine.Tweener:SetUpdate(unscaled) end

---Sets the id that engine.Tweens.Kill/Pause/Play find the tween by.
---@param id string
---@return engine.Tweener|nil
function engine.Tweener:SetId(id) end

---Sets the object the tween belongs to (it dies with it).
---@param target engine.Object|nil
---@return engine.Tweener|nil
function engine.Tweener:SetTarget(target) end

---False keeps a completed tween so it can be rewound or restarted.
---@param autoKill boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:SetAutoKill(autoKill) end

---Multiplies the time this tween advances by (0 or more).
---@param scale number
---@return engine.Tweener|nil
function engine.Tweener:SetTimeScale(scale) end

---Calls the function when the tween starts playing (after its delay).
---@param callback fun()
---@return engine.Tweener|nil
function engine.Tweener:OnStart(callback) end

---Calls the function after every update of the tween.
---@param callback fun()
---@return engine.Tweener|nil
function engine.Tweener:OnUpdate(callback) end

---Calls the function at the end of every loop.
---@param callback fun()
---@return engine.Tweener|nil
function engine.Tweener:OnStepComplete(callback) end

---Calls the function once when the tween completes.
---@param callback fun()
---@return engine.Tweener|nil
function engine.Tweener:OnComplete(callback) end

---Calls the function once when the tween is killed.
---@param callback fun()
---@return engine.Tweener|nil
function engine.Tweener:OnKill(callback) end

---The end value is added to the start value read when the tween starts.
---@param relative boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:SetRelative(relative) end

---The duration given is units per second (ignored inside a sequence).
---@param speedBased boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:SetSpeedBased(speedBased) end

---Plays from the given value (the target jumps there) back to the current one.
---@param relative boolean|nil
---@return engine.Tweener|nil
function engine.Tweener:From(relative) end

---@class engine.Tweens
---@field runningCount integer (read-only)
---@field defaultEase integer (read-only)
engine.Tweens = {}

---Tweens a value through a getter and a setter to `endValue` over `duration` seconds.
---@param getter fun(): number
---@param setter fun(a1: number)
---@param endValue number
---@param duration number
---@return engine.Tweener|nil
---@overload fun(getter: fun(): engine.Vector2, setter: fun(a1: engine.Vector2), endValue: engine.Vector2, duration: number): engine.Tweener|nil
---@overload fun(getter: fun(): engine.Vector3, setter: fun(a1: engine.Vector3), endValue: engine.Vector3, duration: number): engine.Tweener|nil
---@overload fun(getter: fun(): engine.Color, setter: fun(a1: engine.Color), endValue: engine.Color, duration: number): engine.Tweener|nil
function engine.Tweens.To(getter, setter, endValue, duration) end

---Makes an empty sequence to append tweens to.
---@return engine.Sequence|nil
function engine.Tweens.Sequence() end

---Kills the tweens of a target (or with an id); gives how many it reached.
---@param target engine.Object|nil
---@param complete boolean|nil
---@return integer
---@overload fun(id: string, complete: boolean|nil): integer
function engine.Tweens.Kill(target, complete) end

---Kills every running tween; gives how many.
---@param complete boolean|nil
---@return integer
function engine.Tweens.KillAll(complete) end

---Completes the tweens of a target; gives how many it reached.
---@param target engine.Object|nil
---@param withCallbacks boolean|nil
---@return integer
function engine.Tweens.Complete(target, withCallbacks) end

---Pauses the tweens of a target (or with an id); gives how many.
---@param target engine.Object|nil
---@return integer
---@overload fun(id: string): integer
function engine.Tweens.Pause(target) end

---Plays the paused tweens of a target (or with an id); gives how many.
---@param target engine.Object|nil
---@return integer
---@overload fun(id: string): integer
function engine.Tweens.Play(target) end

---The running tweens (not killed) of a target.
---@param target engine.Object|nil
---@return (engine.Tween|nil)[]
function engine.Tweens.TweensOf(target) end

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

---An event without listeners.
---@class engine.UIEvent
---@overload fun(): engine.UIEvent|nil
---@field listenerCount integer (read-only)
engine.UIEvent = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun()
function engine.UIEvent:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun()
---@return boolean
function engine.UIEvent:RemoveListener(listener) end

---Removes every listener.
function engine.UIEvent:RemoveAllListeners() end

---Calls every listener with the arguments.
function engine.UIEvent:Invoke() end

---An event without listeners.
---@class engine.UIEventBool
---@overload fun(): engine.UIEventBool|nil
---@field listenerCount integer (read-only)
engine.UIEventBool = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun(a1: boolean)
function engine.UIEventBool:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun(a1: boolean)
---@return boolean
function engine.UIEventBool:RemoveListener(listener) end

---Removes every listener.
function engine.UIEventBool:RemoveAllListeners() end

---Calls every listener with the arguments.
---@param value boolean
function engine.UIEventBool:Invoke(value) end

---An event without listeners.
---@class engine.UIEventFloat
---@overload fun(): engine.UIEventFloat|nil
---@field listenerCount integer (read-only)
engine.UIEventFloat = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun(a1: number)
function engine.UIEventFloat:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun(a1: number)
---@return boolean
function engine.UIEventFloat:RemoveListener(listener) end

---Removes every listener.
function engine.UIEventFloat:RemoveAllListeners() end

---Calls every listener with the arguments.
---@param value number
function engine.UIEventFloat:Invoke(value) end

---An event without listeners.
---@class engine.UIEventIntInt
---@overload fun(): engine.UIEventIntInt|nil
---@field listenerCount integer (read-only)
engine.UIEventIntInt = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun(a1: integer, a2: integer)
function engine.UIEventIntInt:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun(a1: integer, a2: integer)
---@return boolean
function engine.UIEventIntInt:RemoveListener(listener) end

---Removes every listener.
function engine.UIEventIntInt:RemoveAllListeners() end

---Calls every listener with the arguments.
---@param first integer
---@param second integer
function engine.UIEventIntInt:Invoke(first, second) end

---An event without listeners.
---@class engine.UIEventPointer
---@overload fun(): engine.UIEventPointer|nil
---@field listenerCount integer (read-only)
engine.UIEventPointer = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun(a1: engine.PointerEventData)
function engine.UIEventPointer:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun(a1: engine.PointerEventData)
---@return boolean
function engine.UIEventPointer:RemoveListener(listener) end

---Removes every listener.
function engine.UIEventPointer:RemoveAllListeners() end

---Calls every listener with the arguments.
---@param eventData engine.PointerEventData
function engine.UIEventPointer:Invoke(eventData) end

---An event without listeners.
---@class engine.UIEventString
---@overload fun(): engine.UIEventString|nil
---@field listenerCount integer (read-only)
engine.UIEventString = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun(a1: string)
function engine.UIEventString:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun(a1: string)
---@return boolean
function engine.UIEventString:RemoveListener(listener) end

---Removes every listener.
function engine.UIEventString:RemoveAllListeners() end

---Calls every listener with the arguments.
---@param value string
function engine.UIEventString:Invoke(value) end

---An event without listeners.
---@class engine.UIEventVector2
---@overload fun(): engine.UIEventVector2|nil
---@field listenerCount integer (read-only)
engine.UIEventVector2 = {}

---Adds a listener (the same function added twice is called twice).
---@param listener fun(a1: engine.Vector2)
function engine.UIEventVector2:AddListener(listener) end

---Removes a listener; false when it was not added.
---@param listener fun(a1: engine.Vector2)
---@return boolean
function engine.UIEventVector2:RemoveListener(listener) end

---Removes every listener.
function engine.UIEventVector2:RemoveAllListeners() end

---Calls every listener with the arguments.
---@param value engine.Vector2
function engine.UIEventVector2:Invoke(value) end

---@class engine.UILineInfo
---@field startCharIdx integer (read-only)
---@field height number (read-only)
---@field topY number (read-only)
engine.UILineInfo = {}

---A vector (0 for a missing component).
---@class engine.Vector2
---@overload fun(x: number|nil, y: number|nil): engine.Vector2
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

---A vector (0 for a missing component).
---@class engine.Vector3
---@overload fun(x: number|nil, y: number|nil, z: number|nil): engine.Vector3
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

---The dot product.
---@param a engine.Vector3
---@param b engine.Vector3
---@return number
function engine.Vector3.Dot(a, b) end

---The cross product.
---@param a engine.Vector3
---@param b engine.Vector3
---@return engine.Vector3
function engine.Vector3.Cross(a, b) end

---The distance between two points.
---@param a engine.Vector3
---@param b engine.Vector3
---@return number
function engine.Vector3.Distance(a, b) end

---The point `t` (0..1) of the way from a to b.
---@param a engine.Vector3
---@param b engine.Vector3
---@param t number
---@return engine.Vector3
function engine.Vector3.Lerp(a, b, t) end

---The component-wise product.
---@param a engine.Vector3
---@param b engine.Vector3
---@return engine.Vector3
function engine.Vector3.Scale(a, b) end

---A vector of four components (0 for a missing one).
---@class engine.Vector4
---@overload fun(x: number|nil, y: number|nil, z: number|nil, w: number|nil): engine.Vector4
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

---A wait of `seconds` of game time (yield it from a task).
---@class engine.WaitForSeconds
---@overload fun(seconds: number): engine.WaitForSeconds
---@field seconds number
engine.WaitForSeconds = {}

---A wait of `seconds` of unscaled time (yield it from a task).
---@class engine.WaitForSecondsRealtime
---@overload fun(seconds: number): engine.WaitForSecondsRealtime
---@field seconds number
engine.WaitForSecondsRealtime = {}

---@class engine.WaitPredicate
engine.WaitPredicate = {}

---An empty form for PostForm.
---@class engine.WebForm
---@overload fun(): engine.WebForm|nil
engine.WebForm = {}

---Adds a text field to the form.
---@param name string
---@param value string
function engine.WebForm:AddField(name, value) end

---Adds a file part to the form.
---@param name string
---@param data string
---@param fileName string
---@param contentType string|nil
function engine.WebForm:AddBinaryData(name, data, fileName, contentType) end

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

---Starts a GET request (http or https); wait on it or use OnCompleted.
---@param uri string
---@param timeout integer|nil
---@return engine.WebRequest|nil
function engine.WebRequest.Get(uri, timeout) end

---Starts a POST request with a body and headers.
---@param uri string
---@param body string
---@param headers table<string, string>|nil
---@param timeout integer|nil
---@return engine.WebRequest|nil
function engine.WebRequest.Post(uri, body, headers, timeout) end

---Starts a POST request with a form body.
---@param uri string
---@param form engine.WebForm
---@param headers table<string, string>|nil
---@param timeout integer|nil
---@return engine.WebRequest|nil
function engine.WebRequest.PostForm(uri, form, headers, timeout) end

---A response header's value (empty when absent).
---@param name string
---@return string
function engine.WebRequest:GetResponseHeader(name) end

---Stops the request; it completes with an error.
function engine.WebRequest:Abort() end

---Calls the function once the request is done (at once when it is done already).
---@param callback fun(a1: engine.WebRequest|nil)
function engine.WebRequest:OnCompleted(callback) end

---@class engine.WebView : engine.Component
---@field url string
---@field onLoaded fun(a1: string)
engine.WebView = {}

---Loads an address; false (an error line) for one that is not http or https.
---@param address string
---@return boolean
function engine.WebView:LoadURL(address) end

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

