-- Small builders for the after-battle scene's screen over the chapter's skin: rectangles placed
-- by their centre's offset from the parent's centre (x, y) and their size (w, h), the scene's
-- own pictures, and the skin's panels, fields, labels and buttons.
local Skin = require "Chapter.Skin"

local Ui = {}

Ui.colour = Skin.COLOR

local function Place(x, y, w, h) return { x = x, y = y, w = w, h = h } end

-- A sprite of the scene's own folder (Chapter/Reward/NAME.png).
function Ui.Sprite(name)
    return Skin.Sprite("Chapter/Reward/" .. name .. ".png")
end

function Ui.Node(parent, name, x, y, w, h)
    return (Skin.Node(parent, name, Place(x, y, w, h)))
end

-- An object covering its whole parent.
function Ui.Stretch(parent, name)
    return (Skin.Node(parent, name))
end

-- One of the scene's pictures; `touchable` makes it take touches (an item to drag).
function Ui.Picture(parent, name, spriteName, x, y, w, h, touchable)
    local object = Ui.Node(parent, name, x, y, w, h)
    local image = object:AddComponent("Image")
    image.sprite = Ui.Sprite(spriteName)
    image.raycastTarget = touchable or false
    return object
end

-- The skin's inner field (a slate rounded rectangle), tinted `colour` when given.
function Ui.Field(parent, name, x, y, w, h, colour)
    return (Skin.Image(parent, name, "field", Place(x, y, w, h), colour))
end

-- A text in the rectangle; alignment an engine.TextAnchor name (MiddleCenter).
function Ui.Label(parent, name, text, size, colour, x, y, w, h, alignment)
    local place = Place(x, y, w, h)
    place.size, place.color = size, colour
    place.align = engine.TextAnchor[alignment or "MiddleCenter"]
    return (Skin.Label(parent, name, text, place))
end

-- The skin's panel, with a gold title at its top when `title` is given.
function Ui.Panel(parent, name, x, y, w, h, title)
    local object = Skin.Panel(parent, name, Place(x, y, w, h))
    if title then Ui.Label(object, "Title", title, 26, Ui.colour.gold, 0, h / 2 - 36, w - 40, 40) end
    return object
end

-- The skin's button; onClick runs on each tap. Returns its object.
function Ui.Button(parent, name, text, x, y, w, h, onClick)
    local place = Place(x, y, w, h)
    place.size = 24
    local _, object = Skin.Button(parent, name, text, place, onClick)
    return object
end

-- The full-screen ink cover the scene lies on (it takes the touches nothing else takes).
function Ui.Cover(parent)
    return (Skin.Cover(parent, "Cover"))
end

-- Fades an object in (a canvas group from 0) while it rises into place.
function Ui.Appear(object, seconds)
    local group = object:GetComponent("CanvasGroup") or object:AddComponent("CanvasGroup")
    group.alpha = 0
    engine.Tweens.To(function() return group.alpha end, function(v) group.alpha = v end, 1, seconds)
        :SetTarget(object)
    object:TweenLocalMove(object.localPosition + engine.Vector3(0, -24, 0), seconds):From()
end

return Ui
