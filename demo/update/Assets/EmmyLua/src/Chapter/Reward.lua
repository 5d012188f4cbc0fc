-- The after-battle scene, in three pages on one screen:
--   1. the spoils: the battle's rewards wait in their cells and are dragged into the satchel's
--      slots (a drop on a free slot keeps the item there, anything else sends it back); once
--      they are all stowed, the first time only, a hand points at the Next button (once it was
--      followed, the settings store keeps that, so a second play shows no hand);
--   2. the party chat: lines arrive one by one, a line with a forbidden word shown masked and
--      marked;
--   3. the share card: the victory, the spoils and a QR code of an invitation address, drawn once
--      more into the picture the share sends; Share sends the native share command and shows
--      its answer; Continue ends the scene.
-- The page shown is kept as the progress's line: a restart mid-scene resumes at that page.
local Skin = require "Chapter.Skin"
local Ui = require "Chapter.Reward.Ui"

local Reward = {}
-- The open scenes by their root object (for Close).
Reward.scenes = setmetatable({}, { __mode = "k" })

local GUIDE_SEEN_KEY = "chapter.reward.guideSeen"
local INVITE = "https://marrowby.example/invite?code=RIDGE7&from=reward"
local GOLD = 120
local ITEMS = {
    { id = "blade", sprite = "item_blade", name = "霜刃 Frost blade" },
    { id = "potion", sprite = "item_potion", name = "回春药 Tonic" },
    { id = "gem", sprite = "item_gem", name = "暮晶 Dusk gem" },
}
local SATCHEL_COLUMNS, SATCHEL_ROWS = 4, 2
local CHAT = {
    { who = "阿澄 Asumi", colour = "teal", avatar = "avatar_ally", text = "干得好！城门守住了。Well fought, the gate is ours." },
    { who = "你 You", colour = "coral", avatar = "avatar_player", text = "多亏你的治疗。Your healing won it." },
    { who = "路人 Wanderer", colour = "plum", avatar = "avatar_stranger",
      text = "哈，你们这群笨蛋差点就输了 — idiot luck, nothing more." },
    { who = "阿澄 Asumi", colour = "teal", avatar = "avatar_ally", text = "别理他。去钟楼吧。Ignore him. On to the bell tower." },
}
local CHAT_VISIBLE = 64     -- visible characters a chat line may show
local CHAT_INTERVAL = 0.4   -- seconds between two arriving lines

-- The scene's pictures, fetched in the background while the battle runs (Preload), so the frame
-- the scene opens in does not decode them: full asset names, in their folder's bundle, kinds.
local PRELOAD = {}
for _, p in ipairs({
    { "item_blade", "Sprite" }, { "item_potion", "Sprite" }, { "item_gem", "Sprite" }, { "item_coin", "Sprite" },
    { "badge", "Sprite" }, { "hand", "Sprite" }, { "avatar_ally", "Sprite" }, { "avatar_player", "Sprite" },
    { "avatar_stranger", "Sprite" }, { "logo", "Texture" },
}) do
    PRELOAD[#PRELOAD + 1] = { "Assets/ABResources/Chapter/Reward/" .. p[1], true, p[2] }
end
local preloaded = {}  -- the assets fetched, kept so they stay loaded

function Reward.Preload()
    Skin.Preload(PRELOAD, preloaded)
end

local function Log(format, ...)
    Marrowby.DebugLog.Info("chapter: reward " .. format, ...)
end

local function Warn(format, ...)
    Marrowby.DebugLog.Warn("chapter: reward " .. format, ...)
end

------------------------------------------------------------------------------------------------
-- Page 1: the spoils and the satchel.

-- The guide's hand, beside the button and pointing at it, poking towards it over and over,
-- above everything else of the scene.
local function PointAt(scene, button)
    local hand = Ui.Picture(scene.overlay, "GuideHand", "hand", 0, 0, 96, 112)
    hand.localEulerAngles = engine.Vector3(0, 0, 90)  -- the finger to the left
    local move = hand:AddComponent("IMGMove2")
    local agent = hand:AddComponent("Marrowby.GuideDragAgent")
    agent.hand = move
    local w = button:GetComponent("RectTransform").sizeDelta.x
    local to = button:TransformPoint(engine.Vector3(w / 2 + 50, -4, 0))
    local from = button:TransformPoint(engine.Vector3(w / 2 + 78, -4, 0))
    agent:Locate(from.x, from.y, from.z, to.x, to.y, to.z, 0.5)
    Log("the guide's hand points at {0}", button.name)
    return hand
end

local function BuildSpoils(scene, page)
    Ui.Label(page, "Heading", "战利品 Spoils of victory", 36, Ui.colour.gold, 0, 318, 900, 48)
    local hint = Ui.Label(page, "Hint", "把战利品拖进背包 Drag the spoils into your satchel", 22,
        Ui.colour.parchment, 0, 278, 900, 32)

    local rewards = Ui.Panel(page, "Rewards", -330, 30, 560, 400, "奖励 Rewards")
    local satchel = Ui.Panel(page, "Satchel", 330, 30, 560, 400, "背包 Satchel")

    -- The satchel's slots are the drop areas, numbered from 1.
    local container = satchel:AddComponent("Marrowby.DropItemContainer")
    local areas, slotOf, holder = {}, {}, {}
    for row = 0, SATCHEL_ROWS - 1 do
        for column = 0, SATCHEL_COLUMNS - 1 do
            local number = row * SATCHEL_COLUMNS + column + 1
            local slot = Ui.Field(satchel, "Slot" .. number, -186 + 124 * column, 50 - 124 * row, 110, 110)
            local area = slot:AddComponent("Marrowby.DropItem")
            area.index = number
            areas[#areas + 1] = area
            slotOf[number] = slot
        end
    end
    container.items = areas
    local count = Ui.Label(satchel, "Count", "", 22, Ui.colour.parchment, 0, -162, 400, 30)
    local stowed = 0
    local function ShowCount()
        count.text = string.format("%d / %d", stowed, SATCHEL_ROWS * SATCHEL_COLUMNS)
    end
    ShowCount()

    local nextButton
    local function AllStowed()
        Log("all {0} spoils stowed", #ITEMS)
        hint.text = "都收好了 All stowed"
        if not engine.Settings.Get(GUIDE_SEEN_KEY, false) then scene.guideHand = PointAt(scene, nextButton) end
    end

    -- Each reward waits in its cell; dragged onto a free slot it settles there (the slot it came
    -- from is free again), anything else sends it back.
    for i, item in ipairs(ITEMS) do
        local x = -170 + 170 * (i - 1)
        local cell = Ui.Field(rewards, "Cell" .. i, x, 40, 120, 120)
        local name = Ui.Label(rewards, "Name" .. i, item.name, 20, Ui.colour.parchment, x, -45, 168, 30)
        local icon = Ui.Picture(cell, item.id, item.sprite, 0, 0, 100, 100, true)
        local drag = icon:AddComponent("Marrowby.DragItem")
        drag.overlayParent = scene.overlay:GetComponent("RectTransform")
        drag.dropItemContainer = container
        drag.OnDragBeginDrag = function(from)
            Log("{0} picked up from {1}", item.id, from == 0 and "its cell" or ("slot " .. from))
        end
        drag.OnDragEnd = function(from, to)
            if to > 0 and to == from then
                drag:MoveBack()  -- dropped where it already was
            elseif to > 0 and holder[to] == nil then
                if from > 0 then
                    holder[from] = nil
                else
                    stowed = stowed + 1
                    name.color = Skin.Alpha("parchment", 0.45)  -- taken from the spoils
                end
                holder[to] = item.id
                drag:SettleIn(slotOf[to]:GetComponent("RectTransform"))
                Log("{0} stowed in slot {1}", item.id, to)
                ShowCount()
                if from == 0 and stowed == #ITEMS then AllStowed() end
            else
                Log("{0} sent back ({1})", item.id, to > 0 and ("slot " .. to .. " is taken") or "no slot")
                drag:MoveBack()
            end
        end
    end

    -- The gold needs no place in the satchel.
    local coinRow = Ui.Node(rewards, "Gold", 0, -128, 300, 60)
    Ui.Picture(coinRow, "Coin", "item_coin", -90, 0, 56, 56)
    Ui.Label(coinRow, "Amount", "+" .. GOLD .. " 金币 gold", 26, Ui.colour.gold, 48, 0, 200, 40, "MiddleLeft")

    nextButton = Ui.Button(page, "Next", "下一步 Next", 0, -245, 240, 64, function()
        if scene.guideHand then
            engine.Settings.Set(GUIDE_SEEN_KEY, true)
            scene.guideHand:Destroy()
            scene.guideHand = nil
            Log("the guide was followed: it will not show again")
        end
        scene.Show("Chat")
    end)
end

------------------------------------------------------------------------------------------------
-- Page 2: the party chat.

-- What a chat line shows: clipped to the visible budget, link tags and forbidden words masked.
local function ChatText(text)
    local Words = Marrowby.WordsBlockHelper
    local clipped = Marrowby.CSTool.GetValidChatContent(text, CHAT_VISIBLE)
    local shown = Words.ConvertToFilterWords(Words.ShieldHref(clipped))
    return shown, Words.HasBlockWords(clipped)
end

local function BuildChat(scene, page)
    Ui.Label(page, "Heading", "队伍频道 Party chat", 36, Ui.colour.gold, 0, 318, 900, 48)
    local panel = Ui.Panel(page, "ChatPanel", 0, 20, 900, 480)
    local lines = {}
    for i, line in ipairs(CHAT) do
        local shown, filtered = ChatText(line.text)
        local row = Ui.Field(panel, "Line" .. i, 0, 165 - 108 * (i - 1), 840, 96)
        Ui.Picture(row, "Avatar", line.avatar, -376, 0, 64, 64)
        Ui.Label(row, "Name", line.who, 22, Ui.colour[line.colour], -96, 24, 460, 30, "MiddleLeft")
        local text = Ui.Label(row, "Text", shown, 22, Ui.colour.parchment, 44, -14, 724, 40, "MiddleLeft")
        if filtered then
            text.color = Skin.Alpha("parchment", 0.8)
            local badge = Skin.Image(row, "Filtered", "Chapter/Reward/badge.png", { x = 330, y = 24, w = 136, h = 28 },
                Ui.colour.crimson)
            Ui.Label(badge, "Label", "已屏蔽 filtered", 16, Ui.colour.parchment, 0, 0, 124, 26)
            Log("chat line {0} masked: {1}", i, shown)
        end
        row:SetActive(false)
        lines[i] = row
    end
    Ui.Button(page, "Next", "下一步 Next", 0, -280, 240, 64, function() scene.Show("Share") end)

    -- The lines arrive one after another.
    engine.StartTask(function()
        for _, row in ipairs(lines) do
            coroutine.yield(engine.WaitForSeconds(CHAT_INTERVAL))
            row:SetActive(true)
            Ui.Appear(row, 0.2)
        end
        Log("{0} chat lines shown", #lines)
    end, page)
end

------------------------------------------------------------------------------------------------
-- Page 3: the share card.

local CARD_W, CARD_H = 520, 530
local CARD_FILE = "share/reward-card.jpg"

-- The card's face inside `card` (CARD_W x CARD_H): the victory, the spoils, the QR code.
local function FillCard(card, qr)
    Ui.Label(card, "Title", "城门之战 · 胜利", 32, Ui.colour.gold, 0, 220, 460, 44)
    Ui.Label(card, "Subtitle", "Victory at the Gate", 22, Ui.colour.parchment, 0, 184, 460, 30)
    for i, item in ipairs(ITEMS) do
        Ui.Picture(card, "Spoil" .. i, item.sprite, -150 + 75 * (i - 1), 122, 64, 64)
    end
    Ui.Picture(card, "Coin", "item_coin", 75, 122, 56, 56)
    Ui.Label(card, "Gold", "+" .. GOLD, 22, Ui.colour.gold, 150, 122, 80, 30, "MiddleLeft")
    local field = Skin.Image(card, "QRField", "white", { x = 0, y = -62, w = 256, h = 256 }, Ui.colour.parchment)
    local code = Ui.Node(field, "QR", 0, 0, 232, 232)
    local raw = code:AddComponent("RawImage")
    raw.raycastTarget = false
    if qr then raw.texture = qr else raw.color = Ui.colour.slate end
    Ui.Label(card, "Scan", "扫码同行 Scan to join the party", 20, Ui.colour.parchment, 0, -222, 460, 30)
end

-- The card drawn once more by a camera of its own into a picture, saved as JPEG for the share
-- command; gives the picture (a sprite) and the file's name, nil for what failed. The rig is a
-- scene root of its own (a canvas under the chapter's would be drawn with it) and lives only
-- for the capture.
local function CaptureCard(scene, qr)
    local rig = engine.SceneObject("RewardCardRig", nil)
    scene.rig = rig
    local camera = engine.SceneObject("Camera", rig):AddComponent("Camera")
    camera.backgroundColor = Ui.colour.ink
    -- Drawing into a picture of the card's size from the start, the camera lays its canvas out
    -- at that size (and draws nothing on the screen).
    camera.targetTexture = engine.RenderTexture(CARD_W, CARD_H, 24)
    local canvasObject = engine.SceneObject("Canvas", rig)
    canvasObject:AddComponent("RectTransform")
    local canvas = canvasObject:AddComponent("Canvas")
    canvas.renderMode = engine.Canvas.RenderMode.ScreenSpaceCamera
    canvas.worldCamera = camera
    canvas.planeDistance = 10
    local scaler = canvasObject:AddComponent("CanvasScaler")
    scaler.uiScaleMode = engine.CanvasScaler.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = engine.Vector2(CARD_W, CARD_H)
    FillCard(Skin.Panel(canvasObject, "Card"), qr)
    -- Laid out over the next frames, then drawn once into the picture.
    for _ = 1, 3 do coroutine.yield() end
    local shot = Marrowby.ShareHelper.Capture(camera, CARD_W, CARD_H)
    rig:Destroy()
    if not shot then
        Warn("the share card could not be captured")
        return nil
    end
    local ok, path = pcall(Marrowby.ShareHelper.SaveFile, shot, CARD_FILE)
    if not ok then
        Warn("the share card could not be saved: {0}", tostring(path))
        return shot, nil
    end
    Log("the share card saved to {0}", path)
    return shot, CARD_FILE
end

local function BuildShare(scene, page)
    Ui.Label(page, "Heading", "分享 Share the victory", 36, Ui.colour.gold, 0, 318, 900, 48)

    -- The invitation as a QR code with the chapter's logo in its middle.
    local logo = Marrowby.ResourceManager.LoadTexture("Chapter/Reward/logo.png")
    local qr = Marrowby.ShareHelper.GenerateQRWithLogo(INVITE, 232, 232, logo)
    if not qr then Warn("the QR code could not be made") end
    FillCard(Ui.Panel(page, "Card", -200, -5, CARD_W, CARD_H), qr)

    -- Beside it: a preview of the picture the share sends, its state, Share and Continue.
    local side = Ui.Panel(page, "Actions", 300, -5, 360, CARD_H)
    Ui.Label(side, "Preview", "分享卡 The card to send", 20, Ui.colour.gold, 0, 228, 320, 30)
    local frame = Ui.Field(side, "Thumbnail", 0, 100, 196, 200)
    local thumbnail = Ui.Node(frame, "Picture", 0, 0, 180, 184):AddComponent("RawImage")
    thumbnail.raycastTarget = false
    thumbnail.enabled = false
    local status = Ui.Label(side, "Status", "", 20, Ui.colour.parchment, 0, -22, 320, 48)
    local manager = scene.root:GetComponent("Marrowby.SDKManager")
    local picture = ""
    engine.StartTask(function()
        local shot
        shot, picture = CaptureCard(scene, qr)
        if shot then
            thumbnail.texture = shot.texture
            thumbnail.enabled = true
            status.text = "已存为图片 Saved as a picture"
        else
            status.text = "未能存图 No picture"
        end
    end, page)
    Ui.Button(side, "Share", "分享 Share", 0, -110, 240, 64, function()
        status.text = "发送中… sending"
        local cmd = { type = "Share", platform = "moments", imgUrl = picture or "", text = "城门之战 · 胜利", url = INVITE,
                      tag = "0" }
        manager:CallNative(cmd, function(answer)
            local result = engine.Json.Decode(answer).result or "?"
            status.text = result == "shared" and "已分享 Shared" or ("分享 share: " .. result)
            Log("share answered {0}", result)
        end, scene.root)
    end)
    Ui.Button(side, "Continue", "继续 Continue", 0, -200, 240, 64, function()
        if scene.finished then return end
        scene.finished = true
        Log("continue: the scene is over")
        scene.ctx.Finish(nil)
    end)
end

------------------------------------------------------------------------------------------------

local PAGES = { Spoils = BuildSpoils, Chat = BuildChat, Share = BuildShare }
-- The pages in order: the saved progress's line is the number of the page shown, so a player
-- restarted mid-scene comes back to the same page.
local ORDER = { "Spoils", "Chat", "Share" }

function Reward.Open(ctx)
    local root = Ui.Stretch(ctx.parent, "RewardScene")
    Ui.Cover(root)
    root:AddComponent("Marrowby.SDKManager")
    local scene = { ctx = ctx, root = root }
    Reward.scenes[root] = scene

    function scene.Show(name)
        if scene.page then scene.page:Destroy() end
        scene.page = Ui.Stretch(root, name)
        local content = Ui.Stretch(scene.page, "Content")
        -- Above the page's content (and going with it): what is being dragged, the guide's hand.
        scene.overlay = Ui.Stretch(scene.page, "Overlay")
        PAGES[name](scene, content)
        Ui.Appear(scene.page, 0.25)
        for number, page in ipairs(ORDER) do
            if page == name and ctx.progress.line ~= number then
                ctx.progress.line = number
                ctx.Save()
            end
        end
        Log("page {0} at frame {1}", name, engine.Time.frameCount)
    end
    scene.Show(ORDER[ctx.progress.line] or ORDER[1])
    return root
end

function Reward.Close(root)
    local manager = root:GetComponent("Marrowby.SDKManager")
    if manager then manager:DonotListern(root) end
    local scene = Reward.scenes[root]
    Reward.scenes[root] = nil
    -- A capture still waiting for its frames when the scene ended.
    if scene and scene.rig and not engine.IsNull(scene.rig) then scene.rig:Destroy() end
end

return Reward
