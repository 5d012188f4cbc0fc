-- Showcase page "Effects": a particle burst (every 1.5 s) and a steady stream drawn by a camera of
-- the page, and over them three image animators: a bar filling in steps, a number rolling as a
-- clock, and a badge that moves, changes colour and fades.
local Effects = { frames = 180 }

local LINE = "[[0,0,1,1],[1,1,1,1]]"
local EASE_OUT = "[[0,0,2,2],[1,1,0,0]]"

local function Wait(frames)
    for _ = 1, frames do coroutine.yield() end
end

function Effects.Open()
    local APP = require "APP"
    -- The login screen is an overlay canvas too: hidden while the page's camera shows the effects.
    if APP.login then APP.login:SetActive(false) end
    local root = Marrowby.PrefabManager.Load("Showcase/Effects/EffectsPage", nil, true)
    local bar = root:Find("Canvas/Bar"):GetComponent("FillBar")
    local clock = root:Find("Canvas/Clock"):GetComponent("LabelRollAnimation")
    local badge = root:Find("Canvas/Badge")
    engine.StartTask(function()
        coroutine.yield()  -- the components' first frame (the roll's own start) has run
        clock:BeginRoll(0, 83450, 2.2, 0.05, 0.1)
        bar:Fill(0.35)
        Marrowby.IMGMove.Fade(badge, 160, -110, 0, 1.2, EASE_OUT)
        Marrowby.IMGColor.Fade2(badge, 1, 0.55, 0.2, 1.2, LINE)
        Wait(60)
        if not bar.gameObject then return end
        bar:Fill(0.8)
        Marrowby.IMGAlpha.Fade(badge, 0.25, 1, "")
        Wait(50)
        if not bar.gameObject then return end
        bar:Fill(1)
        Marrowby.IMGMove.Fade(badge, -160, -110, 0, 0.8, LINE)
    end)
    return root
end

function Effects.Close(root)
    local APP = require "APP"
    if APP.login then APP.login:SetActive(true) end
end

return Effects
