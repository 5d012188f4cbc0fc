-- The chapter's battle: the hero and the mender (left) against two wraiths (right), on the two
-- boards of the field (Chapter/Battle/BattleField). Turns go round in a fixed order, shown by
-- the tab row at the top. On the hero's turn the player picks a skill with its button (a long
-- press shows what it does); the others act by themselves. A skill is a skill timeline
-- (Chapter/Battle/<Skill>.timeline.json): its action clips make this script play the caster's
-- animation and launch a pooled projectile along an eased, arched path; on arrival a hit flash,
-- HUD numbers and a shake of the field; a unit brought to 0 plays its death animation, whose end
-- callback destroys it. Every wraith down: "win"; the hero down: "lose"; a banner tells which, and
-- its Continue finishes the scene with that result.
--
-- The player's choice decides the ending: Flare fells a wraith at each cast, Spark only scratches
-- them, and two wraith claws fell the hero.
local Battle = {}

local Skin = require "Chapter.Skin"

local ASSETS = "Chapter/Battle/"
local HUD_KINDS = { jump = { "Jump0", "Jump1" }, leave = { "Leave0", "Leave1" }, objects = { "Normal", "Crit" } }
local SHAKE_UP = "[[0,0,0,0],[0.25,1,0,0],[0.5,0,0,0],[0.75,-1,0,0],[1,0,0,0]]"
local SHAKE_RIGHT = "[[0,0,0,0],[0.5,0.7,0,0],[1,0,0,0]]"
local THINK_FRAMES = 14   -- an enemy's or the mender's pause before acting
local AFTER_FRAMES = 10   -- the pause after each turn

-- The units: camp 0 the player's side, 1 the enemies; anchor = row + column * 3 on the board.
local UNITS = {
    { id = "hero", name = "凛 Rin", camp = 0, anchor = 2, skin = "default", hp = 260, colour = "coral" },
    { id = "wraith", name = "雾魂 Wraith", camp = 1, anchor = 2, skin = "wraith", hp = 180, colour = "plum" },
    { id = "shade", name = "影魂 Shade", camp = 1, anchor = 3, skin = "wraith", hp = 220, colour = "plum" },
    { id = "mender", name = "阿澄 Asumi", camp = 0, anchor = 3, skin = "ally", hp = 180, colour = "teal" },
}

-- The skills. `hits`: the numbers shown on arrival (the last of them a critical look when `crit`).
local SKILLS = {
    Flare = { label = "烈焰 Flare", hits = { 100, 140 }, crit = true,
        about = "以灯火之焰击向最近的敌人：240 点伤害。\nA bolt of lantern fire at the nearest foe: 240 damage." },
    Spark = { label = "火花 Spark", hits = { 60 },
        about = "一道迅捷的火花：60 点伤害。\nA quick spark at the nearest foe: 60 damage." },
    Claw = { hits = { 150 } },
    Mend = { heal = 40 },
}
local HERO_SKILLS = { "Flare", "Spark" }

local function Log(text, ...)
    Marrowby.DebugLog.Info("battle: " .. text, ...)
end

-- What the scene loads as it opens, fetched in the background while the dialogue runs (the flow
-- calls Preload): full names, whether the asset lies in its folder's bundle, its kind.
local PRELOAD = {}
for _, p in ipairs({
    { "BattleField", false, "Template" }, { "Unit", false, "Template" }, { "Unit.skel", false, "SkeletonData" },
    { "Units", true, "SpriteAtlas" }, { "field", true, "Sprite" }, { "mark", true, "Sprite" },
    { "Bolt", false, "Template" }, { "Hit", false, "Template" }, { "HudNumber", false, "Template" },
    { "glow", true, "Sprite" }, { "bolt", true, "Sprite" }, { "burst", true, "Sprite" },
    { "Hud", false, "AnimatorController" },
}) do
    PRELOAD[#PRELOAD + 1] = { "Assets/ABResources/" .. ASSETS .. p[1], p[2], p[3] }
end
local preloaded = {}

function Battle.Preload()
    Skin.Preload(PRELOAD, preloaded)
end

local function WaitFrames(n)
    local untilFrame = engine.Time.frameCount + n
    while engine.Time.frameCount < untilFrame do coroutine.yield() end
end

-- The tab row of the turn order: a tab group whose items show a gold tab with an ink name when
-- selected and a slate tab with a parchment name otherwise.
local function BuildTurnOrder(parent)
    local panel = Skin.Panel(parent, "TurnOrder", { y = 318, w = 790, h = 76 })
    Skin.Label(panel, "Caption", "回合 Turn", { x = -325, y = 0, w = 110, h = 40, size = Skin.FONT.small,
        color = Skin.COLOR.gold })
    local groupObject = Skin.Node(panel, "Tabs", { x = 55, y = 0, w = 600, h = 52 })
    local group = groupObject:AddComponent("Marrowby.TapGroup")
    local items, tabs = {}, {}
    for i, unit in ipairs(UNITS) do
        local tab, image = Skin.Image(groupObject, "Tab " .. i, "tabOff", { x = -228 + 152 * (i - 1), y = 0, w = 146, h = 44 })
        image.raycastTarget = true
        local button = tab:AddComponent("Button")
        button.transition = engine.Selectable.Transition.None
        local item = tab:AddComponent("Marrowby.TapGroupItemNormal")
        item.img = image
        item.Sprite_UnSelect = Skin.Sprite("tabOff")
        item.Sprite_Selected = Skin.Sprite("tabOn")
        item.ImgColor_UnSelect = engine.Color(1, 1, 1, 1)
        item.ImgColor_Selected = engine.Color(1, 1, 1, 1)
        local _, on = Skin.Label(tab, "On", unit.name, { w = 142, h = 40, size = Skin.FONT.small,
            color = Skin.COLOR.ink, shadow = false, style = engine.FontStyle.Bold })
        local _, off = Skin.Label(tab, "Off", unit.name, { w = 142, h = 40, size = Skin.FONT.small,
            color = Skin.COLOR[unit.colour] })
        item.selectedActiveObjs = { on }
        item.unSelectActiveObjs = { off }
        items[i] = item
        tabs[i] = tab
    end
    group.items = items
    group:SetShowIndex(0)
    return group, tabs
end

-- A skill button: the skin's button with a hold: a tap fires the skill, a press held 0.4 s shows
-- its description until the finger lifts (and fires nothing).
local function SkillButton(parent, name, x, onTap, onHold, onHoldEnd)
    local object, image = Skin.Image(parent, name, "button", { x = x, y = -12, w = 230, h = 66 })
    image.raycastTarget = true
    local button = object:AddComponent("Marrowby.ButtonHoldEx")
    Skin.Tint(button)
    Skin.Label(object, "Label", SKILLS[name].label, { size = Skin.FONT.body })
    button.onClick:AddListener(onTap)
    button.onHold:AddListener(onHold)
    button.onHoldCancel:AddListener(onHoldEnd)
    return button
end

function Battle.Open(ctx)
    local opened = engine.Time.frameCount
    local root = Skin.Node(ctx.parent, "Battle")
    Skin.Cover(root, "Backdrop")
    local field = Marrowby.PrefabManager.Load(ASSETS .. "BattleField", root, true)
    local stage = field:Find("Stage")
    local unitLayer = stage:Find("Units")
    local effectLayer = stage:Find("Effects")
    local numberLayer = field:Find("Numbers")
    local formation = stage:Find("Formation"):GetComponent("Marrowby.Formation")
    local driver = Marrowby.EffectDriver.Instance
    local hud = Marrowby.HudDriver.Instance
    local shaker = stage:AddComponent("TransShaker")

    -- The HUD: the turn order above, the skill panel below, a description panel, a banner.
    local turnTabs, tabObjects = BuildTurnOrder(root)
    local skillPanel = Skin.Panel(root, "Skills", { y = -300, w = 760, h = 128 })
    local prompt = Skin.Label(skillPanel, "Prompt", "", { y = 38, w = 700, h = 34, size = Skin.FONT.small,
        color = Skin.COLOR.gold })
    -- The description shows between the two sides, clear of the units and their bars.
    local about = Skin.Panel(root, "About", { y = 178, w = 480, h = 160 })
    local aboutTitle = Skin.Label(about, "Title", "", { y = 48, w = 440, h = 40, size = Skin.FONT.body,
        color = Skin.COLOR.gold, style = engine.FontStyle.Bold })
    local aboutText = Skin.Label(about, "Text", "", { y = -20, w = 440, h = 90, size = Skin.FONT.small })
    about:SetActive(false)

    -- Units on their anchors, back rows drawn first; each with a health bar over its head.
    local units, byId = {}, {}
    -- The ring under the unit whose turn it is, below every unit.
    local ring = Skin.Image(unitLayer, "Ring", "dot", { w = 170, h = 50 }, Skin.Alpha("gold", 0.55))
    ring:SetActive(false)
    local order = {}
    for i, def in ipairs(UNITS) do order[i] = def end
    table.sort(order, function(a, b)
        local ra, rb = a.anchor % 3, b.anchor % 3
        if ra ~= rb then return ra < rb end
        return a.camp < b.camp
    end)
    for _, def in ipairs(order) do
        local object = Marrowby.PrefabManager.Load(ASSETS .. "Unit", unitLayer, true)
        object.name = def.id
        formation:Search(def.camp, def.anchor):Set(object)
        local figure = object:Find("Figure")
        local graphic = figure:GetComponent("engine.SkeletonGraphic")
        graphic.initialSkinName = def.skin
        graphic.initialFlipX = def.camp == 1
        graphic:Initialize(true)
        local bar, setBar = Skin.Bar(object, "Health", { anchor = { 0.5, 0 }, y = 236, w = 120, h = 18 },
            Skin.COLOR[def.colour])
        local unit = { def = def, object = object, figure = figure, hp = def.hp, setBar = setBar, bar = bar }
        byId[def.id] = unit
    end
    for i, def in ipairs(UNITS) do units[i] = byId[def.id] end

    local function Alive(unit) return unit.hp > 0 end
    local function Play(unit, name, loop, onEnd)
        if engine.IsNull(unit.object) then return end
        Marrowby.CSTool.PlaySkeletonGraphic(unit.figure, 0, name, loop, onEnd)
        if not loop and not onEnd then Marrowby.CSTool.AddPlaySkeletonGraphic(unit.figure, 0, "idle", true, 0) end
    end

    -- Pooled effects: one instance of each, the enemies' bolt tinted plum.
    for _, name in ipairs({ "Bolt", "Shade", "Hit" }) do
        local effect = Marrowby.PrefabManager.Load(ASSETS .. (name == "Shade" and "Bolt" or name), field, false)
        if name == "Shade" then
            effect:Find("root/bullet/Head"):GetComponent("Image").color = Skin.COLOR.plum
            effect:Find("root/bullet/Glow"):GetComponent("Image").color = Skin.Alpha("plum", 0.6)
        end
        driver:CacheEffect(name, effect:GetComponent("Marrowby.Emiter"))
    end
    hud:Init(HUD_KINDS.jump, HUD_KINDS.leave, HUD_KINDS.objects,
        Marrowby.PrefabManager.Load(ASSETS .. "HudNumber", field, false), 6)

    local deaths = 0          -- death animations still playing
    local turn = nil          -- the turn under way: { caster, target, skill }
    local picked = nil        -- the skill the player picked

    local function Numbers(target, values, look, critLast)
        local at = numberLayer:InverseTransformPoint(target.object.position)
        engine.StartTask(function()
            for i, text in ipairs(values) do
                local crit = critLast and i == #values
                local shown = hud:Jump(crit and 1 or 0, crit and "crit" or look, numberLayer, target.def.camp,
                    target.def.anchor, at.x, at.y + 190)
                if shown then shown:GetComponent("Text").text = text end
                WaitFrames(7)
            end
        end, root)
    end

    local function Fall(unit)
        deaths = deaths + 1
        unit.bar:SetActive(false)
        local index = 0
        for i, u in ipairs(units) do if u == unit then index = i end end
        tabObjects[index]:AddComponent("CanvasGroup").alpha = 0.35
        Log("{0} falls at frame {1}", unit.def.id, engine.Time.frameCount)
        -- The death animation's end destroys the unit from inside the skeleton's own update.
        Play(unit, "death", false, function()
            Log("{0} removed at frame {1}", unit.def.id, engine.Time.frameCount)
            unit.object:Destroy()
            deaths = deaths - 1
        end)
    end

    local function Damage(target, amounts, crit)
        local total, texts = 0, {}
        for i, a in ipairs(amounts) do
            total = total + a
            texts[i] = "-" .. a .. ((crit and i == #amounts) and "!" or "")
        end
        target.hp = math.max(0, target.hp - total)
        target.setBar(target.hp / target.def.hp)
        Numbers(target, texts, "damage", crit)
        Log("{0} takes {1} ({2} left) at frame {3}", target.def.id, total, target.hp, engine.Time.frameCount)
        if target.hp <= 0 then Fall(target) else Play(target, "hit", false) end
    end

    local function OnArrival(position)
        local hit = driver:ShowEffect("Hit", effectLayer, position)
        if hit then
            local burst = hit.EmiterMB.gameObject:Find("root/burst")
            burst.localScale = engine.Vector3(0.3, 0.3, 1)
            burst:TweenScale(1.25, 0.3):SetEase(engine.Ease.OutBack)
            local image = burst:GetComponent("Image")
            image.color = engine.Color(1, 1, 1, 1)
            image:TweenFade(0, 0.45):SetDelay(0.15)
            hit.EmiterMB:SetTime(hit.LifeTime, 0)
            hit.EmiterMB:Launch(position, engine.Vector3(0, 0, 0), 0)
        end
        shaker:Play(0.35, 0, 0.09, 12, SHAKE_UP, SHAKE_RIGHT)
        local skill = SKILLS[turn.skill]
        Damage(turn.target, skill.hits, skill.crit)
    end

    -- The skill timelines' action clips.
    local actions = {}
    function actions.anim(action)
        Play(turn.caster, action.name, false)
    end
    function actions.launch(action)
        local caster, target = turn.caster, turn.target
        local from = caster.figure.position + engine.Vector3(caster.def.camp == 0 and 60 or -60, 100, 0)
        local to = target.figure.position + engine.Vector3(0, 90, 0)
        local bolt = driver:ShowEffect(action.effect, effectLayer, from)
        if not bolt then return end
        local emiter = bolt.EmiterMB
        local bullet = emiter.gameObject:Find("root/bullet")
        emiter:SetTime(bolt.LifeTime, bolt.TrackTime)
        emiter:SetForward(engine.Vector3(to.x < from.x and -1 or 1, 0, 0))
        emiter.onReachCallBack = function(p)
            -- The projectile ends in the flash; its pooled unit goes back when its life is over.
            bullet:SetActive(false)
            OnArrival(p)
        end
        -- The arch: the projectile rises off its straight line and comes back to it on arrival.
        bullet.localPosition = engine.Vector3(0, 0, 0)
        local half = bolt.TrackTime / 2
        engine.Tweens.Sequence()
            :Append(bullet:TweenLocalMove(engine.Vector3(0, action.arc or 0, 0), half):SetEase(engine.Ease.OutSine))
            :Append(bullet:TweenLocalMove(engine.Vector3(0, 0, 0), half):SetEase(engine.Ease.InSine))
        emiter:Launch(to, engine.Vector3(0, 0, 0), 0)
        Log("{0} launches {1} at {2}, frame {3}", caster.def.id, action.effect, target.def.id, engine.Time.frameCount)
    end
    function actions.heal()
        local target = turn.target
        local amount = SKILLS[turn.skill].heal
        target.hp = math.min(target.def.hp, target.hp + amount)
        target.setBar(target.hp / target.def.hp)
        local glow = Skin.Image(effectLayer, "Mend", "dot", { w = 160, h = 160 }, Skin.Alpha("teal", 0.45))
        glow.position = target.figure.position + engine.Vector3(0, 80, 0)
        glow:TweenScale(1.6, 0.5)
        glow:GetComponent("Image"):TweenFade(0, 0.5):OnComplete(function() glow:Destroy() end)
        Numbers(target, { "+" .. amount }, "heal", false)
        Log("{0} healed by {1} ({2}) at frame {3}", target.def.id, amount, target.hp, engine.Time.frameCount)
    end
    Marrowby.SkillPlayer.Instance.onAction = function(datas)
        local action = engine.Json.Decode(datas)
        local fn = action and turn and actions[action.action]
        if fn then fn(action) end
    end

    -- The skill panel's buttons: live on the hero's turn only.
    local buttons = {}
    for i, name in ipairs(HERO_SKILLS) do
        buttons[name] = SkillButton(skillPanel, name, -125 + 250 * (i - 1), function()
            if picked == nil and buttons[name].interactable then
                Log("the player picks {0} at frame {1}", name, engine.Time.frameCount)
                picked = name
            end
        end, function()
            aboutTitle.text = SKILLS[name].label
            aboutText.text = SKILLS[name].about
            about:SetActive(true)
            Log("the description of {0} shown at frame {1}", name, engine.Time.frameCount)
        end, function()
            about:SetActive(false)
        end)
    end
    local fades = {}
    for name, b in pairs(buttons) do fades[name] = b.gameObject:AddComponent("CanvasGroup") end
    local function SetButtons(live)
        for name, b in pairs(buttons) do
            b.interactable = live
            fades[name].alpha = live and 1 or 0.4
        end
    end
    SetButtons(false)

    local function FirstAlive(camp)
        for _, u in ipairs(units) do if u.def.camp == camp and Alive(u) then return u end end
        return nil
    end

    local function RunSkill(caster, target, skill)
        turn = { caster = caster, target = target, skill = skill }
        local director = field:Find("Skills/" .. skill):GetComponent("engine.TimelineDirector")
        local over = false
        director:OnStopped(function() over = true end)
        director:Play()
        while not over or deaths > 0 do coroutine.yield() end
        director:OnStopped(nil)
        turn = nil
    end

    local continued = false
    local function Ending(result)
        local win = result == "win"
        -- The field dims under the ending's banner.
        local dim = Skin.Image(root, "Dim", "white", nil, Skin.Alpha("ink", 0.6))
        dim:GetComponent("Image"):TweenFade(0, 0.3):From()
        local banner = Skin.Panel(root, "Ending", { y = 40, w = 620, h = 260 })
        Skin.Label(banner, "Title", win and "胜利 Victory" or "败北 Defeat", { y = 68, w = 500, h = 64,
            size = Skin.FONT.title, color = win and Skin.COLOR.gold or Skin.COLOR.crimson, style = engine.FontStyle.Bold })
        Skin.Label(banner, "Line", win and "雾魂散去，灯火仍明。\nThe wraiths fade; the lantern still burns."
            or "灯火熄灭于雾中。\nThe lantern goes out in the mist.", { y = -4, w = 580, h = 60, size = Skin.FONT.small })
        -- The scene ends when the player has read the banner.
        Skin.Button(banner, "Continue", "继续 Continue", { y = -86, w = 260, h = 62 }, function()
            Log("continue after the {0} at frame {1}", result, engine.Time.frameCount)
            continued = true
        end)
        banner.localScale = engine.Vector3(0.6, 0.6, 1)
        banner:TweenScale(1, 0.3):SetEase(engine.Ease.OutBack)
        prompt.text = ""
        ring:SetActive(false)
        Log("the battle ends: {0} at frame {1}", result, engine.Time.frameCount)
    end

    engine.StartTask(function()
        local result
        local round = 0
        while not result do
            round = round + 1
            for i, unit in ipairs(units) do
                if Alive(unit) then
                    turnTabs:SetShowIndex(i - 1)
                    ring:SetActive(true)
                    ring.position = unit.object.position
                    local hero = byId.hero
                    if unit == hero then
                        prompt.text = "选择技能（长按查看说明） Pick a skill (hold for its description)"
                        picked = nil
                        SetButtons(true)
                        while not picked do coroutine.yield() end
                        SetButtons(false)
                        prompt.text = SKILLS[picked].label
                        RunSkill(hero, FirstAlive(1), picked)
                    else
                        prompt.text = unit.def.name .. " 行动中 acts"
                        WaitFrames(THINK_FRAMES)
                        if unit.def.camp == 1 then
                            RunSkill(unit, hero, "Claw")
                        else
                            RunSkill(unit, hero, "Mend")
                        end
                    end
                    WaitFrames(AFTER_FRAMES)
                    if not FirstAlive(1) then result = "win" elseif not Alive(hero) then result = "lose" end
                    if result then break end
                end
            end
        end
        Ending(result)
        while not continued do coroutine.yield() end
        ctx.Finish(result)
    end, root)

    Log("opens at frame {0}", opened)
    return root
end

function Battle.Close(root)
    Marrowby.SkillPlayer.Instance.onAction = nil
    local hud = Marrowby.HudDriver.Instance
    if hud then hud:ReverseAllWorker() end
end

return Battle
