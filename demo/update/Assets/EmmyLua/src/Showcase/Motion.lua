-- Showcase page "Motion": a panel slides in (a tween through Marrowby.ExtentionTransform), a tile
-- plays an animator controller asset and switches to its second state on a trigger, and another
-- tile shakes (TransShaker). Frame offsets from the page's opening:
--   0..36   the panel slides in from the left (linear, 0.6 s); 15: mid-slide
--   40      the tween tile starts turning and bobbing
--   90      the animator tile in "Pulse" at its largest
--   110     the animator tile's "spin" trigger: from "Pulse" to "Spin" (130: a third of a turn)
--   160     the shake tile shakes for 0.6 s (175: moved off its place)
local Motion = { frames = 240 }

local ET = Marrowby.ExtentionTransform

-- One period of the shake: up and down twice across the period, right and back once.
local SHAKE_UP = "[[0,0,0,0],[0.25,1,0,0],[0.5,0,0,0],[0.75,-1,0,0],[1,0,0,0]]"
local SHAKE_RIGHT = "[[0,0,0,0],[0.5,0.6,0,0],[1,0,0,0]]"

local function WaitFrames(n)
    local until_ = engine.Time.frameCount + n
    while engine.Time.frameCount < until_ do coroutine.yield() end
end

function Motion.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/Motion/MotionPage", nil, true)
    local panel = root:Find("Panel")
    local stage = panel:Find("Stage")
    local slider = stage:Find("Slot1/Slider")
    local animator = stage:Find("Slot2/Dancer"):GetComponent("Animator")
    local shaker = stage:Find("Slot3/Bell"):GetComponent("TransShaker")

    -- Off to the left, then in.
    ET.SetAnchorPosition(panel, -1400, 0)
    ET.SetTweenPos(panel, 0, 0, 0, 0.6, function()
        Marrowby.DebugLog.Info("demo: motion panel in place at frame {0}", engine.Time.frameCount)
    end)

    engine.StartTask(function()
        WaitFrames(40)
        ET.SetTweenRotation(slider, 0, 0, 90, 1.2)
        slider:TweenLocalMoveY(40, 0.5):SetLoops(-1, engine.LoopType.Yoyo)
        WaitFrames(70)
        animator:SetTrigger("spin")
        WaitFrames(2)
        Marrowby.DebugLog.Info("demo: motion animator in state {0}", animator:GetCurrentStateName(0))
        WaitFrames(48)
        shaker:Play(0.6, 0, 0.15, 24, SHAKE_UP, SHAKE_RIGHT)
    end, root)
    return root
end

return Motion
