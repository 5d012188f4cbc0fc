-- The chapter's end screen: which ending was reached (the battle's result) and the choice made
-- in the dialogue; a button goes back to the title, where Start begins the chapter afresh.
local End = {}

local ENDINGS = {
    win = { "胜利  灯火重燃", "The win ending: the lantern burns again", "gold" },
    lose = { "败北  雾色渐浓", "The lose ending: the mist closes in", "crimson" },
}

local CHOICES = {
    enter = "你走进了城门 You went through the gate",
    wait = "你在城外等待 You waited outside the walls",
}

function End.Open(ctx)
    local Skin = ctx.skin
    local flags = ctx.progress.flags
    local ending = flags.battle == "lose" and "lose" or "win"
    local text = ENDINGS[ending]

    local root = Skin.Node(ctx.parent, "End")
    Skin.Cover(root, "Cover")
    local panel = Skin.Panel(root, "Panel", { y = 0, w = 760, h = 420 })
    Skin.Label(panel, "Over", "第一章  完", { y = 140, w = 680, h = 64, size = Skin.FONT.title,
        color = Skin.COLOR.gold, style = engine.FontStyle.Bold })
    Skin.Label(panel, "Ending", text[1], { y = 62, w = 680, h = 48, size = Skin.FONT.heading,
        color = Skin.COLOR[text[3]] })
    Skin.Label(panel, "EndingLatin", text[2], { y = 16, w = 680, h = 36, size = Skin.FONT.small })
    if CHOICES[flags.choice] then
        Skin.Label(panel, "Choice", CHOICES[flags.choice], { y = -40, w = 680, h = 36, size = Skin.FONT.small,
            color = Skin.COLOR.teal })
    end
    Skin.Button(panel, "Title", "回到标题 Title", { y = -136, w = 300, h = 66 }, function() ctx.Finish(nil) end)

    ctx.progress.flags.ending = ending
    ctx.Save()
    Marrowby.DebugLog.Info("chapter: the chapter finished with the {0} ending", ending)
    return root
end

return End
