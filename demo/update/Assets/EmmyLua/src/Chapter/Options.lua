-- The options panel (opened from the title): music and voice volume (sliders) and the text speed
-- of the dialogue (three tabs), kept in the settings store and applied at once: the volumes to
-- the mixer's "music" and "voice" groups, the speed to the next line typed.
local Options = {}

Options.KEYS = { music = "chapter.musicVolume", voice = "chapter.voiceVolume", speed = "chapter.textSpeed" }
-- Text speeds (pixels a second the typewriter reveals) by tab.
Options.SPEEDS = { { "慢 Slow", 200 }, { "中 Normal", 400 }, { "快 Fast", 800 } }
Options.DEFAULT_SPEED = 2

local function Number(key, default, low, high)
    local v = engine.Settings.Get(key, default)
    if type(v) ~= "number" or v ~= v then return default end
    return math.max(low, math.min(high, v))
end

function Options.MusicVolume() return Number(Options.KEYS.music, 0.8, 0, 1) end
function Options.VoiceVolume() return Number(Options.KEYS.voice, 1, 0, 1) end
function Options.SpeedIndex() return math.tointeger(Number(Options.KEYS.speed, Options.DEFAULT_SPEED, 1, #Options.SPEEDS)) or Options.DEFAULT_SPEED end
function Options.TextSpeed() return Options.SPEEDS[Options.SpeedIndex()][2] end

-- Sets the mixer's groups from the saved volumes (the flow calls it at start).
function Options.Apply()
    engine.Audio.SetGroupVolume("music", Options.MusicVolume())
    engine.Audio.SetGroupVolume("voice", Options.VoiceVolume())
end

-- A slider of the skin: a bar frame, a gold fill and a round handle.
local function Slider(Skin, parent, name, place, value, onChange)
    local object, frame = Skin.Image(parent, name, "barFrame", place)
    frame.raycastTarget = true
    local fillArea = Skin.Node(object, "FillArea")
    fillArea:GetComponent("RectTransform").sizeDelta = engine.Vector2(-8, -8)
    local fill = Skin.Image(fillArea, "Fill", "barFill", nil, Skin.COLOR.gold)
    local handleArea = Skin.Node(object, "HandleArea")
    handleArea:GetComponent("RectTransform").sizeDelta = engine.Vector2(-24, 0)
    local handle = Skin.Image(handleArea, "Handle", "dot", { w = 36, h = 36 })
    local handleRect = handle:GetComponent("RectTransform")
    handleRect.anchorMin = engine.Vector2(0, 0)
    handleRect.anchorMax = engine.Vector2(0, 1)
    handleRect.sizeDelta = engine.Vector2(36, 8)
    local slider = object:AddComponent("Slider")
    slider.transition = engine.Selectable.Transition.None
    slider.fillRect = fill:GetComponent("RectTransform")
    slider.handleRect = handleRect
    slider.minValue = 0
    slider.maxValue = 1
    slider.value = value
    slider.onValueChanged:AddListener(onChange)
    return slider
end

-- Opens the panel over `parent` (the title's root); it closes itself with its Close button.
function Options.Open(ctx, parent)
    local Skin = ctx.skin
    local root = Skin.Node(parent, "Options")
    -- A dim over the title takes the touches, so the menu under the panel cannot be hit.
    Skin.Cover(root, "Dim", Skin.Alpha("ink", 0.78))
    local panel = Skin.Panel(root, "Panel", { y = -20, w = 660, h = 540 })
    Skin.Label(panel, "Heading", "设置 Options", { y = 212, w = 560, h = 50, size = Skin.FONT.heading,
        color = Skin.COLOR.gold, style = engine.FontStyle.Bold })

    local rows = {}
    local function Row(name, text, y, w)
        w = w or 240
        local label = Skin.Label(panel, name .. "Label", text, { x = -270 + w / 2, y = y, w = w, h = 40,
            align = engine.TextAnchor.MiddleLeft })
        local value = Skin.Label(panel, name .. "Value", "", { x = 250, y = y, w = 80, h = 40,
            size = Skin.FONT.small, color = Skin.COLOR.gold })
        rows[name] = value
        return label
    end
    local function Percent(v) return string.format("%d%%", math.floor(v * 100 + 0.5)) end

    Row("Music", "音乐 Music", 100)
    rows.Music.text = Percent(Options.MusicVolume())
    Slider(Skin, panel, "MusicSlider", { x = 70, y = 100, w = 260, h = 28 }, Options.MusicVolume(), function(v)
        engine.Settings.Set(Options.KEYS.music, v)
        engine.Audio.SetGroupVolume("music", v)
        rows.Music.text = Percent(v)
    end)
    Row("Voice", "语音 Voice", 30)
    rows.Voice.text = Percent(Options.VoiceVolume())
    Slider(Skin, panel, "VoiceSlider", { x = 70, y = 30, w = 260, h = 28 }, Options.VoiceVolume(), function(v)
        engine.Settings.Set(Options.KEYS.voice, v)
        engine.Audio.SetGroupVolume("voice", v)
        rows.Voice.text = Percent(v)
    end)

    Row("Speed", "文字速度 Text speed", -30, 500)
    rows.Speed.text = ""
    local tabs = {}
    local function ShowSpeed(index)
        for i, tab in ipairs(tabs) do
            tab.image.sprite = Skin.Sprite(i == index and "tabOn" or "tabOff")
            tab.label.color = i == index and Skin.COLOR.ink or Skin.COLOR.parchment
        end
    end
    for i, speed in ipairs(Options.SPEEDS) do
        local object, image = Skin.Image(panel, "Speed" .. i, "tabOff", { x = -160 + (i - 1) * 160, y = -96, w = 150, h = 56 })
        image.raycastTarget = true
        local label = Skin.Label(object, "Label", speed[1], { size = Skin.FONT.small, shadow = false })
        local button = object:AddComponent("Button")
        button.transition = engine.Selectable.Transition.None
        button.onClick:AddListener(function()
            engine.Settings.Set(Options.KEYS.speed, i)
            ShowSpeed(i)
            Marrowby.DebugLog.Info("chapter: options: text speed {0} ({1} px/s)", speed[1], speed[2])
        end)
        tabs[i] = { image = image, label = label }
    end
    ShowSpeed(Options.SpeedIndex())

    Skin.Button(panel, "Close", "关闭 Close", { y = -196, w = 240, h = 64 }, function()
        Marrowby.DebugLog.Info("chapter: options: music {0}, voice {1}, text speed {2} px/s",
            Percent(Options.MusicVolume()), Percent(Options.VoiceVolume()), Options.TextSpeed())
        root:Destroy()
    end)
    return root
end

return Options
