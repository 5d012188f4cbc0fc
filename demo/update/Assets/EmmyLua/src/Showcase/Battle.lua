-- Showcase page "Battle": an arena with two boards of six anchors; units stand on the anchors
-- found with Formation.Search. A tap on "Cast" plays a skill timeline: its effect clip shows an
-- aura at the caster and its action clip makes this script launch a projectile (particles riding
-- the emitter's root) along an eased curve. On arrival: a pooled hit effect, a buff on the
-- target, three HUD numbers stacked at the target's anchor and a camera shake. At the end the
-- formation is mirrored. Frame offsets from the page's opening (2500):
--   30       the formation (picture)
--   45..48   the tap on "Cast": the timeline starts; +15 the launch (0.25 s into the skill)
--   82       the projectile mid-flight (picture)
--   ~105     arrival: hit, buff, numbers (130: stacked numbers, picture), shake
--   180      the buff (picture)
--   240      Formation.Mirror (270: the mirrored field, picture)
local Battle = {}

local HUD_KINDS = { jump = { "Jump0", "Jump1" }, leave = { "Leave0", "Leave1" }, objects = { "Normal", "Crit" } }
local LINEUP = {
    [0] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 1, 1 } },  -- camp 0: (row, column) of each unit
    [1] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 } },
}
local TINTS = { [0] = engine.Color(0.45, 0.75, 1, 1), [1] = engine.Color(1, 0.55, 0.5, 1) }
local SHAKE_UP = "[[0,0,0,0],[0.25,1,0,0],[0.5,0,0,0],[0.75,-1,0,0],[1,0,0,0]]"
local SHAKE_RIGHT = "[[0,0,0,0],[0.5,0.7,0,0],[1,0,0,0]]"

local function WaitFrames(n)
    local until_ = engine.Time.frameCount + n
    while engine.Time.frameCount < until_ do coroutine.yield() end
end

function Battle.Open()
    local opened = engine.Time.frameCount
    -- The login screen is an overlay canvas too: hidden while the page's camera shows the field.
    local APP = require "APP"
    if APP.login then APP.login:SetActive(false) end
    local root = Marrowby.PrefabManager.Load("Showcase/Battle/BattlePage", nil, true)
    local arena = root:GetComponent("Marrowby.Arena")
    local formation = arena.anchor:GetComponent("Marrowby.Formation")
    local lt = root:Find("Area/LT")
    local status = root:Find("Hud/Status"):GetComponent("engine.Text")
    local layer = root:Find("Hud/Layer")
    local driver = Marrowby.EffectDriver.Instance
    local hud = Marrowby.HudDriver.Instance

    -- Units on the anchors, children of them so that the mirror turns them too.
    local units, zs = {}, {}
    for camp, places in pairs(LINEUP) do
        units[camp] = {}
        for _, place in ipairs(places) do
            local anchor = formation:Search(camp, place[1], place[2])
            local unit = Marrowby.PrefabManager.Load("Showcase/Battle/Unit", nil, true)
            anchor:Set(unit)
            unit:SetParent(anchor.gameObject, true)
            local body = unit:GetComponent("engine.SpriteRenderer")
            body.color = TINTS[camp]
            units[camp][anchor.index] = unit
            local z = unit:GetComponent("Marrowby.ZProject")
            z.renderers = { body }
            zs[#zs + 1] = z
        end
    end
    local function RefreshDepths()
        for _, z in ipairs(zs) do z:Refresh(lt) end
    end
    RefreshDepths()

    -- The pool: one instance of each effect, cached under its name.
    for _, name in ipairs({ "Bolt", "Hit" }) do
        local effect = Marrowby.PrefabManager.Load("Showcase/Battle/" .. name, root, false)
        driver:CacheEffect(name, effect:GetComponent("Marrowby.Emiter"))
    end
    local template = Marrowby.PrefabManager.Load("Showcase/Battle/HudNumber", root, false)
    hud:Init(HUD_KINDS.jump, HUD_KINDS.leave, HUD_KINDS.objects, template, 6)
    local camera = arena.mainCamera.gameObject
    local shaker = camera:AddComponent("CameraShaker")

    local function Say(text)
        status.text = text
        Marrowby.DebugLog.Info("demo: battle {0} at frame {1}", text, engine.Time.frameCount)
    end

    local function OnArrival(target, anchorIndex, position)
        Say("hit")
        local hit = driver:ShowEffect("Hit", nil, position)
        if hit then
            local emiter = hit.EmiterMB
            emiter:SetTime(hit.LifeTime, 0)
            emiter:Launch(position, engine.Vector3(0, 0, 0), 0)
            emiter.gameObject:GetComponent("Marrowby.EFFAnimEndCtrl").EndAction = function() Say("hit effect over") end
        end
        local buff = Marrowby.PrefabManager.Load("Showcase/Battle/Buff", target, true):GetComponent("Marrowby.Buff")
        buff:SetLocation(target.position + engine.Vector3(0, -45, 0))
        buff:SetChildren(1, buff.gameObject:Find("ring"))
        buff:SetChildren(2, buff.gameObject:Find("sparks"))
        buff:Active(1, 2.2)
        buff:Active(2, 0)
        buff:Delete(2.6)
        shaker:Play(0.4, 0, 0.1, 14, SHAKE_UP, SHAKE_RIGHT)
        engine.StartTask(function()
            local numbers = { { 0, "red", "-128" }, { 0, "red", "-96" }, { 1, "gold", "-412!" } }
            for _, n in ipairs(numbers) do
                local look = hud:Jump(n[1], n[2], layer, 1, anchorIndex, position.x, position.y + 70)
                if look then look:GetComponent("engine.Text").text = n[3] end
                WaitFrames(6)
            end
        end, root)
    end

    -- The skill's actions: {"action": "launch", "from": [camp, anchor], "to": [camp, anchor]}.
    Marrowby.SkillPlayer.Instance.onAction = function(datas)
        local action = engine.Json.Decode(datas)
        if action.action ~= "launch" then return end
        local caster = units[action.from[1]][action.from[2]]
        local target = units[action.to[1]][action.to[2]]
        local aura = engine.SceneObject.Find("AGIUP_BEGIN")
        if aura then aura.position = caster.position end
        local bolt = driver:ShowEffect("Bolt", nil, caster.position + engine.Vector3(30, 20, 0))
        if not bolt then return end
        local emiter = bolt.EmiterMB
        emiter:SetTime(bolt.LifeTime, bolt.TrackTime)
        emiter.onReachCallBack = function(p) OnArrival(target, action.to[2], p) end
        emiter:Launch(target.position + engine.Vector3(0, 10, 0), engine.Vector3(0, 0, 0), 0)
        Say("projectile launched")
    end

    local skill = root:Find("Skill"):GetComponent("engine.TimelineDirector")
    root:Find("Hud/Cast"):GetComponent("engine.Button").onClick:AddListener(function()
        Say("cast")
        skill:Play()
    end)

    engine.StartTask(function()
        while engine.Time.frameCount < opened + 240 do coroutine.yield() end
        formation:Mirror()
        RefreshDepths()
        Say("formation mirrored")
    end, root)
    Say("formation placed")
    return root
end

function Battle.Close(root)
    local APP = require "APP"
    if APP.login then APP.login:SetActive(true) end
    Marrowby.SkillPlayer.Instance.onAction = nil
    local hud = Marrowby.HudDriver.Instance
    if hud then hud:ReverseAllWorker() end
end

return Battle
