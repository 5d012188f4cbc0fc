-- The chapter's one look: its palette, font sizes and helpers that build skinned UI objects from
-- the shared skin pictures (Chapter/Skin/*.png, drawn by scripts/chapter-art/skin.py).
--
--   local Skin = require "Chapter.Skin"
--   local panel = Skin.Panel(parent, "Menu", { x = 0, y = 0, w = 420, h = 300 })
--   local button = Skin.Button(panel, "Start", "开始 Start", { x = 0, y = 40, w = 300, h = 64 },
--                              function() ... end)
--   local label = Skin.Label(panel, "Hint", "text", { x = 0, y = -100, w = 380, h = 40,
--                              size = Skin.FONT.small, color = Skin.COLOR.parchment })
--
-- Places are in the chapter's reference screen (1334 x 750, origin at the parent's centre unless
-- `anchor` says otherwise): `x`, `y` the centre's offset, `w`, `h` the size; `anchor` a
-- { x, y } pair (0..1) of the parent the offset counts from, `pivot` likewise of the object.
local Skin = {}

local function Hex(rgb, a)
    return engine.Color(((rgb >> 16) & 255) / 255, ((rgb >> 8) & 255) / 255, (rgb & 255) / 255, a or 1)
end
Skin.Hex = Hex

-- The palette: these colours only (alpha may vary, see Skin.Alpha).
Skin.RGB = {
    ink = 0x141A2A,        -- screen backgrounds
    deep = 0x23304D,       -- panel fill
    slate = 0x3B4A6B,      -- inner fields, disabled
    gold = 0xD9B26A,       -- frames, highlights, titles
    parchment = 0xF3E9D2,  -- body text
    coral = 0xE0735A,      -- the player's side, damage numbers
    teal = 0x5FB3A8,       -- allies, healing
    plum = 0x8A5A9E,       -- enemies
    crimson = 0xC8414B,    -- loss, danger
}
Skin.COLOR = {}
for name, rgb in pairs(Skin.RGB) do Skin.COLOR[name] = Hex(rgb) end

-- The colour `name` of the palette at alpha `a`.
function Skin.Alpha(name, a)
    return Hex(Skin.RGB[name], a)
end

-- Rich-text colour tags of the palette: Skin.Tag("gold", "Rin") is "<color=#D9B26A>Rin</color>".
function Skin.Tag(name, text)
    return string.format("<color=#%06X>%s</color>", Skin.RGB[name], text)
end

Skin.FONT = {
    title = 56,    -- screen titles
    heading = 36,  -- panel headings
    body = 28,     -- dialogue and buttons
    small = 22,    -- hints, captions
}

Skin.REFERENCE = engine.Vector2(1334, 750)

Skin.SPRITES = {
    panel = "Chapter/Skin/panel.png",
    button = "Chapter/Skin/button.png",
    buttonDown = "Chapter/Skin/button_down.png",
    buttonOn = "Chapter/Skin/button_on.png",
    tabOn = "Chapter/Skin/tab_on.png",
    tabOff = "Chapter/Skin/tab_off.png",
    barFrame = "Chapter/Skin/bar_frame.png",
    barFill = "Chapter/Skin/bar_fill.png",
    nameplate = "Chapter/Skin/nameplate.png",
    field = "Chapter/Skin/field.png",
    white = "Chapter/Skin/white.png",
    dot = "Chapter/Skin/dot.png",
}

local sprites = {}
-- The skin's sprite `key` (a Skin.SPRITES name), loaded once.
function Skin.Sprite(key)
    local s = sprites[key]
    if not s or engine.IsNull(s) then
        s = Marrowby.ResourceManager.LoadSprite(Skin.SPRITES[key] or key)
        sprites[key] = s
    end
    return s
end

-- Fetches assets in the background, one request a frame (each finished load is taken in on the
-- main thread, so a burst of them would land in one frame): `list` holds { full asset name,
-- whether it lies in its folder's bundle, engine.AssetKind name }. The assets are kept in
-- `keep` (name -> asset) so they stay loaded; later plain loads of them find them ready.
function Skin.Preload(list, keep)
    engine.StartTask(function()
        for _, p in ipairs(list) do
            if keep[p[1]] == nil then
                keep[p[1]] = false
                Marrowby.ResourceManager.LoadAsyncEx(p[1], p[2], function(_, asset)
                    if asset then keep[p[1]] = asset end
                end, engine.AssetKind[p[3]])
                coroutine.yield()
            end
        end
    end)
end

local preloaded = {}
-- The skin's own pictures, fetched when the chapter starts.
function Skin.PreloadSkin()
    local list = {}
    for _, path in pairs(Skin.SPRITES) do
        list[#list + 1] = { "Assets/ABResources/" .. path:gsub("%.png$", ""), true, "Sprite" }
    end
    table.sort(list, function(a, b) return a[1] < b[1] end)
    Skin.Preload(list, preloaded)
end

-- A UI object with a rect transform placed by `place` (see the top of this file); a nil place
-- fills the parent.
function Skin.Node(parent, name, place)
    local object = engine.SceneObject(name, parent)
    local rect = object:AddComponent("RectTransform")
    if not place then
        rect.anchorMin = engine.Vector2(0, 0)
        rect.anchorMax = engine.Vector2(1, 1)
        rect.sizeDelta = engine.Vector2(0, 0)
        rect.anchoredPosition = engine.Vector2(0, 0)
    else
        local anchor = place.anchor or { 0.5, 0.5 }
        local pivot = place.pivot or { 0.5, 0.5 }
        rect.anchorMin = engine.Vector2(anchor[1], anchor[2])
        rect.anchorMax = engine.Vector2(anchor[1], anchor[2])
        rect.pivot = engine.Vector2(pivot[1], pivot[2])
        rect.sizeDelta = engine.Vector2(place.w or 100, place.h or 100)
        rect.anchoredPosition = engine.Vector2(place.x or 0, place.y or 0)
    end
    return object, rect
end

-- An image of a skin sprite: sliced when the sprite has borders, `color` tints it.
function Skin.Image(parent, name, sprite, place, color)
    local object = Skin.Node(parent, name, place)
    local image = object:AddComponent("Image")
    image.sprite = Skin.Sprite(sprite)
    local border = image.sprite.border
    if border.x > 0 or border.y > 0 or border.z > 0 or border.w > 0 then
        image.type = engine.Image.Type.Sliced
    end
    if color then image.color = color end
    image.raycastTarget = false
    return object, image
end

-- A full-screen opaque cover of the ink colour (or `color`): the chapter's screens lie on one, so
-- nothing of another screen shows through. It takes touches, so nothing below it is hit.
function Skin.Cover(parent, name, color)
    local object, image = Skin.Image(parent, name or "Cover", "white", nil, color or Skin.COLOR.ink)
    image.raycastTarget = true
    return object, image
end

-- A sliced panel: rounded deep fill, gold frame, soft shadow. `place.raycast` false lets touches
-- through (default: the panel takes them, so nothing under it is hit).
function Skin.Panel(parent, name, place)
    local object, image = Skin.Image(parent, name, "panel", place)
    image.raycastTarget = not (place and place.raycast == false)
    return object, image
end

-- A text. place.size (Skin.FONT.body), place.color (parchment), place.align
-- (engine.TextAnchor, MiddleCenter), place.style (engine.FontStyle), place.shadow (true: a dark
-- drop shadow). Text wraps inside the rectangle and grows past it rather than being cut.
function Skin.Label(parent, name, text, place)
    place = place or {}
    local object = Skin.Node(parent, name, place.w and place or nil)
    local label = object:AddComponent("Text")
    label.fontSize = place.size or Skin.FONT.body
    label.color = place.color or Skin.COLOR.parchment
    label.alignment = place.align or engine.TextAnchor.MiddleCenter
    label.horizontalOverflow = engine.HorizontalWrapMode.Wrap
    label.verticalOverflow = engine.VerticalWrapMode.Overflow
    label.raycastTarget = false
    label.richText = true
    if place.style then label.fontStyle = place.style end
    label.text = text or ""
    if place.shadow ~= false then
        local shadow = object:AddComponent("Shadow")
        shadow.effectColor = Skin.Alpha("ink", 0.8)
        shadow.effectDistance = engine.Vector2(2, -2)
    end
    return label, object
end

-- The skin's state tint on a selectable (a button, a hold button): warmer under the mouse, darker
-- pressed, grey-blue when not interactable, over the picture's own colours.
function Skin.Tint(selectable)
    selectable.transition = engine.Selectable.Transition.ColorTint
    selectable.normalColor = engine.Color(1, 1, 1, 1)
    selectable.highlightedColor = engine.Color(1, 0.96, 0.88, 1)
    selectable.pressedColor = engine.Color(0.72, 0.66, 0.56, 1)
    selectable.selectedColor = engine.Color(1, 1, 1, 1)
    selectable.disabledColor = engine.Color(0.55, 0.58, 0.66, 1)
end

-- A button: the sliced button picture, a parchment label, a press tint. `onClick` (optional) is
-- added to its click event. Returns the engine.Button, its object and its label.
function Skin.Button(parent, name, text, place, onClick)
    local object, image = Skin.Image(parent, name, "button", place)
    image.raycastTarget = true
    local button = object:AddComponent("Button")
    Skin.Tint(button)
    local label = Skin.Label(object, "Label", text, { size = place and place.size or Skin.FONT.body })
    if onClick then button.onClick:AddListener(onClick) end
    return button, object, label
end

-- A name plate: a gold capsule with the name in ink, sized to the name.
function Skin.NamePlate(parent, name, text, place)
    local object = Skin.Image(parent, name, "nameplate", place)
    local label = Skin.Label(object, "Name", text, { size = place and place.size or Skin.FONT.body,
        color = Skin.COLOR.ink, shadow = false, style = engine.FontStyle.Bold })
    return object, label
end

-- A bar: a capsule frame and a fill tinted `color` showing `value` (0..1). Returns the frame's
-- object and a function setting the value.
function Skin.Bar(parent, name, place, color)
    local frame = Skin.Image(parent, name, "barFrame", place)
    local fillObject, fill = Skin.Image(frame, "Fill", "barFill", nil, color or Skin.COLOR.teal)
    local rect = fillObject:GetComponent("RectTransform")
    rect.sizeDelta = engine.Vector2(-8, -8)
    local function Set(value)
        value = math.max(0, math.min(1, value))
        rect.anchorMax = engine.Vector2(value, 1)
        fill.enabled = value > 0
    end
    Set(1)
    return frame, Set
end

-- A canvas drawn over the cameras at `order`, scaled from the reference screen like the rest of
-- the game's UI.
function Skin.Canvas(name, order, parent)
    local object = engine.SceneObject(name, parent)
    object:AddComponent("RectTransform")
    local canvas = object:AddComponent("Canvas")
    canvas.renderMode = engine.Canvas.RenderMode.ScreenSpaceOverlay
    canvas.sortingOrder = order or 0
    local scaler = object:AddComponent("CanvasScaler")
    scaler.uiScaleMode = engine.CanvasScaler.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = Skin.REFERENCE
    scaler.matchWidthOrHeight = 0.5
    return object, canvas
end

return Skin
