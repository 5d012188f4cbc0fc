-- Showcase page "Companion": a companion figure in the UI with touch areas on its bones (tinted
-- in test mode at first), a world copy whose hand point carries a particle emitter, two-finger
-- gestures on the right (a pinch zooms the figure's view, a twist turns a badge) and the
-- gyroscope drifting a parallax sky and a moon. Frame offsets from the page's opening (2800),
-- replayed from demo/input.txt:
--   15       the tinted areas (picture)
--   30..33   a tap on the head: the figure waves, the log names the area (50: picture)
--   60       the tints go (areas stay touchable, fully transparent)
--   70..79   a drag on the left arm: begin, drags, end and no release
--   100..120 a pinch in the gesture zone zooms the view (125: picture)
--   140..160 a twist turns the badge
--   170..200 gyroscope lines drift the parallax layers and the moon (195: picture)
--   215      HideAllBones hides every emitter (225: picture)
local Companion = {}

local AREAS = {
    -- bone, area width (height of the rectangle), factor on the bone's length
    { "head", 70, 1.5 },
    { "left_chest", 46, 46 },
    { "body_1", 64, 1.5 },
    { "body_2", 50, 3 },
    { "left_arm_1", 34, 1.5 },
    { "right_arm_1", 34, 1.5 },
    { "right_hand_1", 28, 1.5 },
    { "left_leg_1", 38, 1.5 },
    { "right_leg_1", 38, 1.5 },
}

local function WaitFrames(n)
    local until_ = engine.Time.frameCount + n
    while engine.Time.frameCount < until_ do coroutine.yield() end
end

local function Say(status, text)
    status.text = text
    Marrowby.DebugLog.Info("demo: " .. text)
end

function Companion.Open()
    local APP = require "APP"
    if APP.login then APP.login:SetActive(false) end
    local root = Marrowby.PrefabManager.Load("Showcase/Companion/CompanionPage", nil, true)
    local status = root:Find("Stage/Status"):GetComponent("engine.Text")
    local figure = root:Find("Stage/View/Figure")
    local view = root:Find("Stage/View")
    local badge = root:Find("Stage/Badge")
    local graphic = figure:GetComponent("engine.SkeletonGraphic")
    local control = figure:GetComponent("Marrowby.TouchAreaControl")

    -- Touch areas on the bones.
    local areas = {}
    for _, a in ipairs(AREAS) do
        local listener = control:CreateTouchArea(a[1], a[2], a[3])
        if listener then
            areas[#areas + 1] = listener
            listener.onDown = function(o) Say(status, "the companion's " .. o.name .. " was touched") end
        end
    end
    local head = root:Find("Stage/View/Figure/Head/head")
    head:GetComponent("Marrowby.EventTriggerListener").onClick = function()
        Marrowby.CSTool.PlaySkeletonGraphic(figure, 0, "wave", false)
        graphic.AnimationState:AddAnimation(0, "idle", true, 0)
    end
    local arm = root:Find("Stage/View/Figure/ArmHand/left_arm_1"):AddComponent("Marrowby.TouchArea")
    local dragged = 0
    arm.onBeginDrag = function() Say(status, "drag begins on left_arm_1") end
    arm.onDrag = function(delta) dragged = dragged + 1 end
    arm.onEndDrag = function() Say(status, "drag ends on left_arm_1 after " .. dragged .. " drags") end
    arm.onRelease = function() Say(status, "left_arm_1 released") end

    -- Two-finger gestures: the pinch zooms the figure's view, the twist turns the badge.
    local helper = root:Find("Stage/GestureZone"):GetComponent("Marrowby.GestureHelper")
    local zoom = 1
    helper.pinchAction = function(cm)
        zoom = math.max(0.5, math.min(2, zoom + cm * 0.35))
        view.localScale = engine.Vector3(zoom, zoom, 1)
    end
    local turned = 0
    helper.twistAction = function(degrees)
        turned = turned + degrees
        badge.localEulerAngles = engine.Vector3(0, 0, turned)
    end

    -- The gyroscope: parallax layers and the moon's pivot.
    local parallax = root:Find("Stage/Parallax"):AddComponent("Marrowby.GyroScope")
    parallax.layers = {
        { root = root:Find("Stage/Parallax/Far"):GetComponent("engine.RectTransform"),
          sensitivity = engine.Vector2(300, 200), maxChange = engine.Vector2(60, 30) },
        { root = root:Find("Stage/Parallax/Near"):GetComponent("engine.RectTransform"),
          sensitivity = engine.Vector2(600, 400), maxChange = engine.Vector2(120, 50) },
    }
    local drift = root:Find("Stage/Parallax/Drift"):GetComponent("Marrowby.GyroCamera")
    drift.aix = root:Find("Stage/Parallax/Drift/Moon")
    drift:SetDefaultAix(engine.Vector3(620, 230, 0), engine.Vector3(0, 0, 0))
    drift:Switch(true)

    -- The world copy takes its data from the page's UI figure; its hand point carries the spark.
    local world = root:Find("WorldFigure")
    local points = world:GetComponent("Marrowby.BonePoints")
    points:InitSkeletonData("Showcase/Companion/CompanionPage")
    points:CreateBones({ "hand", "head" }, { "right_hand_1", "head" })
    local spark = root:Find("Spark")
    spark:SetParent(points:Get("hand"), false)
    spark.localPosition = engine.Vector3(0, 0, 0)

    local opened = engine.Time.frameCount
    engine.StartTask(function()
        WaitFrames(10)
        Marrowby.DebugLog.Info("demo: the head area starts at {0}, the left arm's at {1}, the chest's centre at {2}",
            tostring(head.position), tostring(arm.gameObject.position),
            tostring(root:Find("Stage/View/Figure/Head/left_chest").position))
        WaitFrames(50)
        for _, listener in ipairs(areas) do
            listener.gameObject:GetComponent("engine.Image").color = engine.Color(0, 0, 0, 0)
        end
        while engine.Time.frameCount < opened + 165 do coroutine.yield() end
        Marrowby.DebugLog.Info("demo: the pinch zoomed the view to {0}, the twist turned the badge {1} degrees",
            string.format("%.2f", zoom), string.format("%.0f", turned))
        while engine.Time.frameCount < opened + 215 do coroutine.yield() end
        points:HideAllBones()
        Say(status, "every emitter hidden; the figure keeps " .. #points.Datas .. " bones")
    end)
    Marrowby.DebugLog.Info("demo: the companion has {0} touch areas", #areas)
    return root
end

function Companion.Close(root)
    local APP = require "APP"
    if APP.login then APP.login:SetActive(true) end
end

return Companion
