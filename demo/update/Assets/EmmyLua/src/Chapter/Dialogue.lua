-- The dialogue scene at the town gate: Rin the traveller and Asumi, the companion (a skeleton
-- figure with touch areas on her bones: a tap on her head makes her wave and giggle). Lines type
-- in a dialogue box (the story presentation's typewriter) with the speaker's name in colour, an
-- inline sprite in one line and a voice line from the cue sheet Vocal_Chapter for each; "Auto"
-- advances by itself; a timed choice (5 s) picks one of two next lines and sets the flag
-- `choice`; "Menu" pauses with "Continue" and "Title" (a quit: the line stays saved, so Start on
-- the title resumes at it, also after a restart of the player). The scene finishes with "done"
-- after its last line (the battle comes next) or "quit".
local Dialogue = {}

local Options = require "Chapter.Options"

local VOICE_SHEET = "Vocal_Chapter"
Dialogue.MUSIC = { "BGM_Chapter", "Mist" }
Dialogue.AUTO_WAIT = 0.6       -- seconds a complete line stays in automatic mode
Dialogue.CHOICE_SECONDS = 5    -- the choice's countdown; at its end the default is taken
Dialogue.CHOICE_DEFAULT = 2    -- (1-based) waiting outside

local SPEAKERS = {
    rin = { name = "凛 Rin", colour = "coral" },
    asumi = { name = "阿澄 Asumi", colour = "teal" },
}

-- The lines in order. `only` lines play only after that choice; `choice` shows the choice once
-- the line is complete; `anim` plays on the speaker's figure as the line starts.
Dialogue.LINES = {
    { who = "rin", voice = "rin_gate", anim = "talk",
      text = "雾越来越浓了……这就是旧城门吗？", latin = "The mist is getting thicker... is this the old gate?" },
    { who = "asumi", voice = "asumi_lantern", anim = "nod",
      text = "嗯！自从那盏灯[<lantern>]熄灭，城门就再没打开过。", latin = "Yes! Since the lantern went out, the gate has stayed shut." },
    { who = "rin", voice = "rin_clue", anim = "talk",
      text = "守灯人留下了什么线索吗？", latin = "Did the keeper leave anything behind?" },
    { who = "asumi", voice = "asumi_bell", anim = "startle",
      text = "爸爸说灯芯藏在钟楼里。可是……雾[<mist>]里有东西在动。", latin = "Father said the wick is in the bell tower. But something moves in the mist." },
    { who = "rin", voice = "rin_calm", anim = "talk",
      text = "别怕，有我在。", latin = "Don't be afraid. I'm here." },
    { who = "asumi", voice = "asumi_ask", anim = "idle", choice = true,
      text = "那我们现在就进去，还是等雾散了再说？", latin = "So, do we go in now, or wait for the mist to clear?" },
    { who = "rin", voice = "rin_enter", anim = "talk", only = "enter",
      text = "现在就走。灯火不能再等了。", latin = "We go now. The lantern cannot wait." },
    { who = "asumi", voice = "asumi_enter", anim = "wave", only = "enter",
      text = "好！跟紧我。", latin = "Right! Stay close to me." },
    { who = "rin", voice = "rin_wait", anim = "talk", only = "wait",
      text = "先等一等，看清雾里的动静。", latin = "Let's wait, and watch what moves in the mist." },
    { who = "asumi", voice = "asumi_wait", anim = "startle", only = "wait",
      text = "……它们发现我们了！", latin = "They have seen us!" },
    { who = "asumi", voice = "asumi_ambush", anim = "startle",
      text = "小心——雾妖来了！", latin = "Look out! Mist wraiths!" },
}

Dialogue.CHOICES = {
    { key = "enter", text = "走进城门  Go through the gate" },
    { key = "wait", text = "在城外等待  Wait outside" },
}

-- The companion's touch areas: bone, width, factor on the bone's length (as the figure is drawn).
local AREAS = {
    { "head", 70, 1.5 },
    { "body_1", 64, 1.2 },
    { "left_arm_1", 30, 1.2 },
    { "right_arm_1", 30, 1.2 },
}

-- What the scene loads, fetched in the background while the scene before runs (Preload), so
-- the frame the dialogue opens in does not decode its pictures: full asset names, whether the
-- asset lies in its folder's bundle, its kind.
Dialogue.PRELOAD = {
    { "Assets/ABResources/Chapter/Dialogue/Backdrop", true, "Sprite" },
    { "Assets/ABResources/Chapter/Dialogue/Asumi", true, "SpriteAtlas" },
    { "Assets/ABResources/Chapter/Dialogue/Rin", true, "SpriteAtlas" },
    { "Assets/ABResources/Chapter/Dialogue/Asumi.skel", false, "SkeletonData" },
    { "Assets/ABResources/Chapter/Dialogue/Rin.skel", false, "SkeletonData" },
    { "Assets/ABResources/Chapter/Dialogue/Icons", true, "SpriteAsset" },
    { "Assets/ABResources/ACB/Vocal_Chapter", false, "ACB" },
    { "Assets/ABResources/Chapter/Dialogue/Title", false, "AnimatorController" },
}
local preloaded = {}  -- the assets fetched, kept so they stay loaded

function Dialogue.Preload()
    require("Chapter.Skin").Preload(Dialogue.PRELOAD, preloaded)
end

local function Log(text, ...)
    Marrowby.DebugLog.Info("chapter: dialogue " .. text, ...)
end

local function Audio()
    local manager = Marrowby.AudioManager.Instance
    if not manager then
        manager = engine.SceneObject("AudioManager"):AddComponent("Marrowby.AudioManager")
    end
    return manager
end

-- A text that draws the inline sprites of its tags ([<lantern>]) from the dialogue's icons. The
-- sprite layer is the text's child: the sprites' corners are taken in the layer's space when the
-- text is laid out, so the layer must move with the text (the current line's copy moves).
local function RichText(Skin, parent, name, place, icons)
    local object = Skin.Node(parent, name, place)
    object:SetActive(false)  -- enabled once its sprite layer is set, so it never runs without one
    local text = object:AddComponent("Marrowby.EmojiFont")
    text.fontSize = Skin.FONT.body
    text.color = Skin.COLOR.parchment
    text.alignment = engine.TextAnchor.UpperLeft
    text.raycastTarget = false
    text.lineSpacing = 1.1
    local layer = Skin.Node(object, "Sprites")
    local sprites = layer:AddComponent("Marrowby.SpriteGraphic")
    sprites.m_spriteAsset = icons
    sprites.raycastTarget = false
    text.m_spriteGraphic = sprites
    object:SetActive(true)
    return text, object:GetComponent("RectTransform")
end

-- A skeleton figure standing on `x` (its feet behind the dialogue box).
local function Figure(Skin, parent, name, x, scale)
    local object, rect = Skin.Node(parent, name, { x = x, y = -320, w = 240, h = 460, pivot = { 0.5, 0 } })
    local graphic = object:AddComponent("SkeletonGraphic")
    graphic.skeletonDataAsset = Marrowby.ResourceManager.LoadAsset("Chapter/Dialogue/" .. name .. ".skel.json")
    graphic.meshScale = scale
    graphic.startingAnimation = "idle"
    graphic.startingLoop = true
    graphic.raycastTarget = false
    graphic:Initialize(true)
    return object, graphic
end

function Dialogue.Open(ctx)
    local Skin = ctx.skin
    local progress = ctx.progress
    local root = Skin.Node(ctx.parent, "Dialogue")
    Skin.Cover(root, "Cover")
    Skin.Image(root, "Backdrop", "Chapter/Dialogue/Backdrop.png", nil)
    local audio = Audio()
    audio:Play(Dialogue.MUSIC[1], Dialogue.MUSIC[2])

    -- The stage takes every tap that no button or touch area above it takes: the typewriter's
    -- button (its first button below it, its own).
    local stage, stageImage = Skin.Image(root, "Stage", "white", nil, engine.Color(0, 0, 0, 0))
    stageImage.raycastTarget = true
    local stageButton = stage:AddComponent("Button")
    stageButton.transition = engine.Selectable.Transition.None
    stageImage.color = engine.Color(0, 0, 0, 0)

    -- The figures: Rin on the left, Asumi (with touch areas) on the right.
    local rin, rinGraphic = Figure(Skin, stage, "Rin", -390, 1.8)
    local asumi, asumiGraphic = Figure(Skin, stage, "Asumi", 390, 1.8)
    local figures = { rin = rinGraphic, asumi = asumiGraphic }
    local control = asumi:AddComponent("Marrowby.TouchAreaControl")
    control.isTestModel = false
    for _, a in ipairs(AREAS) do
        local listener = control:CreateTouchArea(a[1], a[2], a[3])
        if listener then
            local bone = a[1]
            listener.onClick = function()
                Log("Asumi's {0} touched", bone)
                Marrowby.CSTool.PlaySkeletonGraphic(asumi, 0, bone == "head" and "wave" or "nod", false)
                asumiGraphic.AnimationState:AddAnimation(0, "idle", true, 0)
                audio:Play(VOICE_SHEET, "asumi_touch")
            end
        end
    end

    -- The dialogue box: a panel, the speaker's name plate and the line area with its masks.
    local box = Skin.Panel(stage, "Box", { y = -276, w = 1180, h = 172, raycast = false })
    local content = Skin.Node(box, "Content")
    local plate = Skin.Image(content, "NamePlate", "field", { anchor = { 0, 1 }, pivot = { 0, 0.5 }, x = 36, y = 0, w = 230, h = 50 })
    local speaker = Skin.Label(plate, "Name", "", { size = Skin.FONT.body, style = engine.FontStyle.Bold })
    -- The sprite asset is a folder entry of the scene's bundle ("combined" as atlases are).
    local icons = Marrowby.ResourceManager.Load("Chapter/Dialogue/Icons.spriteasset", "dialogue", true,
        engine.AssetKind.SpriteAsset)
    local areaPlace = { anchor = { 0, 1 }, pivot = { 0, 1 }, x = 48, y = -38, w = 900, h = 140 }
    local area = Skin.Node(content, "LineArea", areaPlace)
    local full = { anchor = { 0, 1 }, pivot = { 0, 1 }, x = 0, y = 0, w = 900, h = 140 }
    local line = Skin.Label(area, "Line", "", { anchor = full.anchor, pivot = full.pivot, w = full.w, h = full.h,
        align = engine.TextAnchor.UpperLeft, shadow = false })
    line.color = engine.Color(1, 1, 1, 0)
    line.lineSpacing = 1.1
    -- Complete lines show through the vertical mask, the current one through the horizontal.
    local vmask, vmaskRect = Skin.Node(area, "VMask", { anchor = full.anchor, pivot = full.pivot, w = full.w, h = 0 })
    vmask:AddComponent("RectMask2D")
    local shownDone = RichText(Skin, vmask, "Shown", full, icons)
    local hmask = Skin.Node(area, "HMask", { anchor = full.anchor, pivot = full.pivot, w = full.w, h = 0 })
    local hmaskImage = hmask:AddComponent("Image")
    hmaskImage.type = engine.Image.Type.Filled
    hmaskImage.fillMethod = engine.Image.FillMethod.Horizontal
    hmaskImage.fillAmount = 0
    hmaskImage.raycastTarget = false
    hmask:AddComponent("Mask").showMaskGraphic = false
    local shownNow, shownNowRect = RichText(Skin, hmask, "Shown", full, icons)
    local nextMark = Skin.Image(content, "Next", "dot", { anchor = { 1, 0 }, x = -36, y = 30, w = 26, h = 26 })

    local tw = stage:AddComponent("Marrowby.TypeWriter")
    tw.showName = speaker
    tw.text = line
    tw.next = nextMark
    tw.content = content
    tw.VMask = vmaskRect
    tw.HMask = hmaskImage
    tw.delay = 0.05
    tw.speed = Options.TextSpeed()

    -- The buttons at the top right: Auto (a toggle) and Menu.
    local auto = false
    local autoButton, _, autoLabel = Skin.Button(root, "Auto", "自动 Auto", { anchor = { 1, 1 }, x = -300, y = -48, w = 190, h = 60 })
    local function ShowAuto()
        autoButton.gameObject:GetComponent("Image").sprite = Skin.Sprite(auto and "buttonOn" or "button")
        autoLabel.color = auto and Skin.COLOR.ink or Skin.COLOR.parchment
        autoLabel.gameObject:GetComponent("Shadow").enabled = not auto  -- no dark shadow on dark text
    end
    autoButton.onClick:AddListener(function()
        auto = not auto
        tw:SetAutoPlay(auto, Dialogue.AUTO_WAIT)
        if not auto then tw.waitTimeMark = 0 end  -- turning it off starts no countdown
        ShowAuto()
        Log("automatic mode {0}", auto and "on" or "off")
    end)
    local menuButton = Skin.Button(root, "Menu", "菜单 Menu", { anchor = { 1, 1 }, x = -104, y = -48, w = 180, h = 60 })

    -- The place's title: it grows in, holds, and shrinks away (the story title component, its
    -- animator playing the controller's TitleIn and TitleOut).
    local titleObject = Skin.Panel(root, "PlaceTitle", { y = 286, w = 520, h = 84, raycast = false })
    titleObject:SetActive(false)
    local titleText = Skin.Label(titleObject, "Text", "", { size = Skin.FONT.heading, color = Skin.COLOR.gold,
        style = engine.FontStyle.Bold })
    local titleAnimator = titleObject:AddComponent("Animator")
    titleAnimator.runtimeAnimatorController = Marrowby.ResourceManager.LoadAsset("Chapter/Dialogue/Title.controller")
    local title = titleObject:AddComponent("Marrowby.TitleAnimEvent")
    title.titleTxt = titleText
    title.anim = titleAnimator
    titleObject:SetActive(true)
    if (progress.line or 1) <= 1 then
        title:PlayTitle("城门外  Outside the Gate", 1.5, function() titleObject:SetActive(false) end)
    else
        titleObject:SetActive(false)
    end

    -- The choice: two buttons over the stage and a countdown.
    local choices = Skin.Node(root, "Choices", { y = 60, w = 640, h = 300 })
    choices:SetActive(false)
    local count = Skin.Image(choices, "Count", "dot", { y = 120, w = 76, h = 76 })
    local countText = Skin.Label(count, "Seconds", tostring(Dialogue.CHOICE_SECONDS), { size = Skin.FONT.heading,
        color = Skin.COLOR.ink, shadow = false, style = engine.FontStyle.Bold })
    local choiceButtons, choiceLabels = {}, {}
    for i, choice in ipairs(Dialogue.CHOICES) do
        local button, _, label = Skin.Button(choices, "Choice" .. i, choice.text, { y = 30 - (i - 1) * 92, w = 560, h = 74 })
        choiceButtons[i], choiceLabels[i] = button, label
    end
    local branch = choices:AddComponent("Marrowby.BranchSelection")
    branch.btns = choiceButtons
    branch.texts = choiceLabels
    branch.countdownTxt = countText
    branch.countdownRoot = count

    local finished = false
    local index = 0
    local PlayLine

    local function Finish(result)
        if finished then return end
        finished = true
        audio:Stop(VOICE_SHEET)
        ctx.Finish(result)
    end

    -- The next line after `i` that this playthrough shows.
    local function After(i)
        for j = i + 1, #Dialogue.LINES do
            local only = Dialogue.LINES[j].only
            if not only or only == progress.flags.choice then return j end
        end
        return nil
    end

    local function Advance()
        local j = After(index)
        if j then PlayLine(j) else
            Log("over at frame {0}", engine.Time.frameCount)
            Finish("done")
        end
    end

    local picked = false
    local function Pick(i)
        if picked then return end
        picked = true
        local choice = Dialogue.CHOICES[i]
        branch:SetCountdown(false, 0, 0)
        branch:Clear()
        choiceButtons[i].gameObject:GetComponent("Image").sprite = Skin.Sprite("buttonOn")
        choiceLabels[i].color = Skin.COLOR.ink
        choiceLabels[i].gameObject:GetComponent("Shadow").enabled = false
        progress.flags.choice = choice.key
        ctx.Save()
        Log("choice {0} ({1}) at frame {2}", i, choice.key, engine.Time.frameCount)
        engine.StartTask(function()
            coroutine.yield(engine.WaitForSeconds(0.4))
            choices:SetActive(false)
            Advance()
        end, root)
    end
    for i = 1, #Dialogue.CHOICES do
        choiceButtons[i].onClick:AddListener(function() Pick(i) end)
    end

    local function OfferChoice()
        picked = false
        choices:SetActive(true)
        for i, choice in ipairs(Dialogue.CHOICES) do
            choiceButtons[i].gameObject:GetComponent("Image").sprite = Skin.Sprite("button")
            choiceLabels[i].color = Skin.COLOR.parchment
            choiceLabels[i].gameObject:GetComponent("Shadow").enabled = true
            branch:SetMsg(i - 1, choice.text, function() Pick(i) end)
        end
        countText.text = tostring(Dialogue.CHOICE_SECONDS)
        branch:SetCountdown(true, Dialogue.CHOICE_SECONDS, Dialogue.CHOICE_DEFAULT - 1)
        Log("choice offered at frame {0}", engine.Time.frameCount)
    end

    PlayLine = function(i)
        index = i
        local l = Dialogue.LINES[i]
        progress.line = i
        ctx.Save()
        local who = SPEAKERS[l.who]
        local raw = l.text .. "\n<size=" .. Skin.FONT.small .. ">" .. l.latin .. "</size>"
        shownDone.text = raw
        shownNow.text = raw
        tw.speed = Options.TextSpeed()
        tw:PlayString(Skin.Tag(who.colour, who.name), shownDone.text, 0.1)
        for key, graphic in pairs(figures) do
            graphic.color = key == l.who and engine.Color(1, 1, 1, 1) or engine.Color(0.62, 0.64, 0.72, 1)
        end
        if l.anim and l.anim ~= "idle" then
            local figure = l.who == "rin" and rin or asumi
            Marrowby.CSTool.PlaySkeletonGraphic(figure, 0, l.anim, false)
            figures[l.who].AnimationState:AddAnimation(0, "idle", true, 0)
        end
        audio:Stop(VOICE_SHEET)
        audio:Play(VOICE_SHEET, l.voice, function() Log("voice {0} ended at frame {1}", l.voice, engine.Time.frameCount) end)
        Log("line {0} ({1}) at frame {2}: {3}", i, l.who, engine.Time.frameCount, l.latin)
        tw:AddTypeOver(function()
            Log("line {0} complete at frame {1}", i, engine.Time.frameCount)
            if l.choice then
                tw.waitTimeMark = 0  -- the choice, not the countdown, goes on
                OfferChoice()
            elseif auto then
                -- A line finished by a tap goes on by itself too (the typewriter counts down only
                -- after lines it completed itself).
                tw:SetAutoPlay(true, Dialogue.AUTO_WAIT)
            end
        end)
        tw:SetEndAction(function()
            if l.choice and not picked then
                return  -- a tap while the choice waits keeps the line: the choice decides
            end
            Advance()
        end)
    end

    -- The menu: a pause panel over the scene.
    menuButton.onClick:AddListener(function()
        local menu = Skin.Node(root, "PauseMenu")
        Skin.Cover(menu, "Dim", Skin.Alpha("ink", 0.8))
        local panel = Skin.Panel(menu, "Panel", { w = 440, h = 320 })
        Skin.Label(panel, "Heading", "暂停 Paused", { y = 100, w = 380, h = 50, size = Skin.FONT.heading,
            color = Skin.COLOR.gold, style = engine.FontStyle.Bold })
        Skin.Button(panel, "Continue", "继续 Continue", { y = 10, w = 300, h = 66 }, function()
            menu:Destroy()
        end)
        Skin.Button(panel, "Title", "回到标题 Title", { y = -86, w = 300, h = 66 }, function()
            Log("quit to the title at line {0} (frame {1})", progress.line, engine.Time.frameCount)
            Finish("quit")
        end)
    end)

    -- Start at the saved line (1 on a fresh start); a saved line the flags skip moves on.
    local start = math.max(1, math.min(progress.line or 1, #Dialogue.LINES))
    local l = Dialogue.LINES[start]
    if l.only and l.only ~= progress.flags.choice then start = After(start) or #Dialogue.LINES end
    if start > 1 then Log("resumes at line {0}", start) end
    ShowAuto()
    PlayLine(start)

    -- The copy under the horizontal mask follows the line being revealed.
    engine.StartTask(function()
        while true do
            shownNowRect.anchoredPosition = engine.Vector2(0, tw.curParam.y)
            coroutine.yield()
        end
    end, root)
    return root
end

function Dialogue.Close(root)
    local manager = Marrowby.AudioManager.Instance
    if manager then manager:Stop(VOICE_SHEET) end
end

return Dialogue
