-- The prelude: three sentences fade in one after another on the ink screen (the story
-- presentation's prelude component, each sentence a copy of one template with an animator),
-- then a hint asks for a tap, which ends the scene.
local Prelude = {}

Prelude.SENTENCES = {
    "很久以前，雾海边的小城靠一盏灯火守护。",
    "一夜之间，灯火熄灭，浓雾涌进了城门。",
    "旅人凛与守灯人的女儿阿澄，决定去把光找回来。",
}
Prelude.LATIN = {
    "Long ago, a lantern kept the little town by the misty sea.",
    "One night it went out, and the mist poured through the gate.",
    "Rin the traveller and Asumi, the keeper's daughter, set out to bring it back.",
}
-- Seconds between the sentences, and before the hint.
Prelude.STEP = 1.0

function Prelude.Open(ctx)
    local Skin = ctx.skin
    local root = Skin.Node(ctx.parent, "Prelude")
    local _, cover = Skin.Cover(root, "Cover")
    -- Gold rules above and below the text.
    Skin.Image(root, "RuleTop", "white", { y = 200, w = 720, h = 3 }, Skin.Alpha("gold", 0.8))
    Skin.Image(root, "RuleBottom", "white", { y = -200, w = 720, h = 3 }, Skin.Alpha("gold", 0.8))
    Skin.Label(root, "Heading", "序章  Prelude", { y = 240, w = 600, h = 50, size = Skin.FONT.heading,
        color = Skin.COLOR.gold, style = engine.FontStyle.Bold })

    -- The prelude component copies the sentence template under the area once per sentence.
    local area = Skin.Node(root, "Area", { w = 1100, h = 360 })
    local base = Skin.Node(root, "Sentence", { w = 1100, h = 110 })
    local label = Skin.Label(base, "Label", "", { size = Skin.FONT.body + 2 })
    label.color = Skin.Alpha("parchment", 0)
    local animator = base:AddComponent("Animator")
    animator.runtimeAnimatorController = Marrowby.ResourceManager.LoadAsset("Chapter/Prelude/Sentence.controller")
    local sentence = base:AddComponent("Marrowby.PreludeSentence")
    sentence.anime = animator
    sentence.label = label
    base:SetActive(false)
    local story = root:AddComponent("Marrowby.PreludeStory")
    story.wordBase = base
    story.wordArea = area
    for i, text in ipairs(Prelude.SENTENCES) do
        story:AddSentence(text .. "\n<size=" .. Skin.FONT.small .. ">" .. Prelude.LATIN[i] .. "</size>")
        story.sentence[i].sceneObject:GetComponent("RectTransform").anchoredPosition = engine.Vector2(0, 120 - (i - 1) * 120)
    end

    local hint = Skin.Label(root, "Hint", "点击继续  Tap to continue", { y = -250, w = 600, h = 40,
        size = Skin.FONT.small, color = Skin.COLOR.gold })
    hint.gameObject:SetActive(false)

    -- The cover is the scene's button: a tap after the last sentence ends the prelude.
    local ready = false
    local button = cover.gameObject:AddComponent("Button")
    button.transition = engine.Selectable.Transition.None
    cover.color = Skin.COLOR.ink  -- the button's tint, applied when it was added, left it white
    button.onClick:AddListener(function()
        if ready then
            Marrowby.DebugLog.Info("chapter: prelude over")
            ctx.Finish(nil)
        end
    end)

    engine.StartTask(function()
        for i = 1, #Prelude.SENTENCES do
            story:PlaySenetence(i - 1, "show")
            ctx.progress.line = i
            ctx.Save()
            coroutine.yield(engine.WaitForSeconds(Prelude.STEP))
        end
        hint.gameObject:SetActive(true)
        local alpha = 1
        engine.Tweens.To(function() return alpha end, function(v)
            alpha = v
            hint.color = Skin.Alpha("gold", v)
        end, 0.35, 0.6):SetLoops(-1, engine.LoopType.Yoyo):SetTarget(hint.gameObject)
        ready = true
    end, root)
    return root
end

return Prelude
