-- Showcase page "Skeleton": a skeleton figure on a canvas idles, then walks to the right and back
-- (its walk queued with a mix, its moves eased on the fixed step, turned to face its way).
local Skeleton = {}

Skeleton.frames = 420
local IDLE_FRAMES = 90
local LINEAR = "[[0,0,1,1],[1,1,1,1]]"

function Skeleton.Open()
    local page = Marrowby.PrefabManager.Load("Showcase/Skeleton/SkeletonPage", nil, true)
    local figure = page.transform:Find("Figure")
    local graphic = figure:GetComponent("engine.SkeletonGraphic")
    local mover = figure:GetComponent("SkeletonMove")
    graphic.AnimationState:SetMix("idle", "walk", 0.2)
    graphic.AnimationState:SetMix("walk", "idle", 0.3)
    local steps = 0
    local start = engine.Time.frameCount
    engine.StartTask(function()
        while engine.Time.frameCount < start + IDLE_FRAMES do coroutine.yield() end
        if not graphic.valid then return end
        Marrowby.CSTool.PlaySkeletonGraphic(figure, 0, "walk", true)
        graphic.AnimationState:GetCurrent(0):OnEvent(function(_, event) steps = steps + 1 end)
        local home = figure.position
        local away = home + engine.Vector3(figure.lossyScale.x * 720, 0, 0)
        mover:Move(away, 2.5, LINEAR, true, function()
            mover:Move(home, 2.5, LINEAR, true, function()
                Marrowby.CSTool.PlaySkeletonGraphic(figure, 0, "idle", true)
                Marrowby.DebugLog.Info("demo: the skeleton figure walked {0} steps", steps)
            end)
        end)
    end)
    return page
end

return Skeleton
