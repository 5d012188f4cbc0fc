-- Small builders for the after-battle scene's screen: rectangles placed from the centre of their
-- parent, pictures, labels, and the chapter skin's panels and buttons.
local Ui = {}

local RM = Marrowby.ResourceManager

-- The chapter's palette (the skin's own when it has one).
Ui.colour = {
    ink = engine.Color(0x14 / 255, 0x1A / 255, 0x2A / 255, 1),
    deep = engine.Color(0x23 / 255, 0x30 / 255, 0x4D / 255, 1),
    slate = engine.Color(0x3B / 255, 0x4A / 255, 0x6B / 255, 1),
    gold = engine.Color(0xD9 / 255, 0xB2 / 255, 0x6A / 255, 1),
    parchment = engine.Color(0xF3 / 255, 0xE9 / 255, 0xD2 / 255, 1),
    coral = engine.Color(0xE0 / 255, 0x73 / 255, 0x5A / 255, 1),
    teal = engine.Color(0x5F / 255, 0xB3 / 255, 0xA8 / 255, 1),
    plum = engine.Color(0x8A / 255, 0x5A / 255, 0x9E / 255, 1),
    crimson = engine.Color(0xC8 / 255, 0x41 / 255, 0x4B / 255, 1),
}

local sprites = {}
-- A sprite of the scene's own folder, loaded once.
function Ui.Sprite(name)
    local s = sprites[name]
    if not s then
        s = RM.LoadSprite("Chapter/Reward/" .. name .. ".png")
        sprites[name] = s
    end
    return s
end

-- An object with a rectangle of w x h whose centre is (x, y) from its parent's centre.
function Ui.Node(parent, name, x, y, w, h)
    local obj = engine.SceneObject(name, parent)
    local rt = obj:AddComponent("RectTransform")
    rt.anchorMin = engine.Vector2(0.5, 0.5)
    rt.anchorMax = engine.Vector2(0.5, 0.5)
    rt.pivot = engine.Vector2(0.5, 0.5)
    rt.anchoredPosition = engine.Vector2(x, y)
    rt.sizeDelta = engine.Vector2(w, h)
    return obj
end

-- An object covering its whole parent.
function Ui.Stretch(parent, name)
    local obj = engine.SceneObject(name, parent)
    local rt = obj:AddComponent("RectTransform")
    rt.anchorMin = engine.Vector2(0, 0)
    rt.anchorMax = engine.Vector2(1, 1)
    rt.sizeDelta = engine.Vector2(0, 0)
    return obj
end

function Ui.Image(obj, sprite, colour, touchable)
    local image = obj:AddComponent("Image")
    image.sprite = sprite
    if sprite and sprite.border.x > 0 then image.type = engine.Image.Type.Sliced end
    image.color = colour or engine.Color(1, 1, 1, 1)
    image.raycastTarget = touchable or false
    return image
end

function Ui.Picture(parent, name, spriteName, x, y, w, h)
    local obj = Ui.Node(parent, name, x, y, w, h)
    Ui.Image(obj, Ui.Sprite(spriteName))
    return obj
end

-- A text in the rectangle (w x h at x, y); alignment an engine.TextAnchor name.
function Ui.Label(parent, name, text, size, colour, x, y, w, h, alignment)
    local obj = Ui.Node(parent, name, x, y, w, h)
    local label = obj:AddComponent("Text")
    label.text = text
    label.fontSize = size
    label.color = colour or Ui.colour.parchment
    label.alignment = engine.TextAnchor[alignment or "MiddleCenter"]
    label.raycastTarget = false
    return label
end

-- The skin's panel (a sliced frame: deep fill, gold border, soft shadow), with a title.
function Ui.Panel(skin, parent, name, x, y, w, h, title)
    local obj
    if skin and skin.Panel then
        obj = skin.Panel(parent, name, x, y, w, h)
    else
        obj = Ui.Node(parent, name, x, y, w, h)
        Ui.Image(obj, nil, Ui.colour.gold, true)
        Ui.Image(Ui.Node(obj, "Fill", 0, 0, w - 6, h - 6), nil, Ui.colour.deep, false)
    end
    if title then Ui.Label(obj, "Title", title, 26, Ui.colour.gold, 0, h / 2 - 34, w - 40, 40) end
    return obj
end

-- The skin's button with a parchment label; onClick runs on each tap.
function Ui.Button(skin, parent, name, text, x, y, w, h, onClick)
    local obj, button
    if skin and skin.Button then
        obj = skin.Button(parent, name, text, x, y, w, h)
        button = obj:GetComponent("engine.Button")
    else
        obj = Ui.Node(parent, name, x, y, w, h)
        Ui.Image(obj, nil, Ui.colour.gold, true)
        Ui.Image(Ui.Node(obj, "Fill", 0, 0, w - 6, h - 6), nil, Ui.colour.slate, false)
        Ui.Label(obj, "Label", text, 24, Ui.colour.parchment, 0, 0, w - 12, h - 6)
        button = obj:AddComponent("engine.Button")
    end
    button.onClick:AddListener(onClick)
    return obj, button
end

-- Fades a page in (a canvas group from 0) while it rises into place.
function Ui.Appear(obj, seconds)
    local group = obj:GetComponent("CanvasGroup") or obj:AddComponent("CanvasGroup")
    group.alpha = 0
    engine.Tweens.To(function() return group.alpha end, function(v) group.alpha = v end, 1, seconds)
        :SetTarget(obj)
    obj:TweenLocalMove(obj.localPosition + engine.Vector3(0, -24, 0), seconds):From()
end

return Ui
