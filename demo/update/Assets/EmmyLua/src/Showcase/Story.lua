-- Showcase page "Story": a dialogue box types its lines, a vertical box reveals a poem column by
-- column, a prelude fades in three sentences, a chapter title enters, holds and leaves, four
-- choices count down and a story timeline hands its actions and events to the script. Frame
-- offsets from the page's opening (the page's window is frames 2140-2500):
--   0     the title enters (0.5 s), holds 2 s (90: held) and leaves; the first line starts typing
--         at 100 px/s across the 280 px line (75: half typed, 190: complete with its
--         indicator); the prelude's sentences fade in at 0, 30 and 60; the story timeline starts
--   10    the poem starts, a step every 0.15 s (102: the second column half revealed)
--   200   a replayed tap on the complete first line starts the second; 215: a tap finishes it,
--         and automatic mode advances to the third line 0.3 s later
--   200   four choices with a countdown from 5 (330: showing 3); 340: a replayed tap picks choice 2
local Story = {}

local function Log(text, ...)
    Marrowby.DebugLog.Info("demo: story " .. text, ...)
end

local LINES = {
    { "旅人", "旅人，你好。Hi!" },
    { "旅人", "前方就是旧城门，要进去看看吗？The old gate is ahead." },
    { "向导", "走吧！Go!" },
}

local POEM = "床前明月光\n疑是地上霜"

-- The grid as shown: half an em between the columns, the gap the vertical masks leave.
local function Spaced(grid)
    local rows = {}
    for row in (grid .. "\n"):gmatch("(.-)\n") do
        local cells = {}
        for _, c in utf8.codes(row) do cells[#cells + 1] = utf8.char(c) end
        rows[#rows + 1] = table.concat(cells, "\u{2002}")
    end
    return table.concat(rows, "\n")
end

local function WaitFrames(n)
    local until_ = engine.Time.frameCount + n
    while engine.Time.frameCount < until_ do coroutine.yield() end
end

function Story.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/Story/StoryPage", nil, true)
    -- The typewriter finds its canvas scaler on the object of this name.
    root.name = "GUIContainer"
    local opened = engine.Time.frameCount

    -- The title.
    local title = root:Find("Title"):GetComponent("Marrowby.TitleAnimEvent")
    title:PlayTitle("第一章  Chapter One", 2, function()
        Log("title left at frame {0}", engine.Time.frameCount - opened)
    end)

    -- The dialogue: line 1, a tap on it starts line 2, a tap finishes line 2, then automatic mode.
    local dialogue = root:Find("Dialogue")
    local tw = dialogue:GetComponent("Marrowby.TypeWriter")
    local area = dialogue:Find("Content/LineArea")
    local complete = area:Find("VMask/Shown"):GetComponent("engine.Text")
    local current = area:Find("HMask/Shown"):GetComponent("engine.Text")
    local currentRect = area:Find("HMask/Shown"):GetComponent("engine.RectTransform")
    local index = 0
    local function PlayLine(i)
        index = i
        tw:PlayString(LINES[i][1], LINES[i][2], 0.1)
        tw:AddTypeOver(function()
            Log("line {0} complete at frame {1}", i, engine.Time.frameCount - opened)
            if i == 2 then tw:SetAutoPlay(true, 0.3) end
        end)
        tw:SetEndAction(function()
            if i < #LINES then
                if i == 2 then Log("line 3 comes automatically at frame {0}", engine.Time.frameCount - opened) end
                PlayLine(i + 1)
            else
                Log("dialogue over at frame {0}", engine.Time.frameCount - opened)
            end
        end)
    end
    PlayLine(1)

    -- The poem.
    local poem = root:Find("Poem")
    local vt = poem:GetComponent("Marrowby.VTypeWriter")
    local grid = poem:Find("Grid"):GetComponent("engine.Text")
    local columns = { poem:Find("HMask/Shown"):GetComponent("engine.Text"), poem:Find("VMask/Shown"):GetComponent("engine.Text") }
    vt:SetEndAction(function() Log("poem complete at frame {0}", engine.Time.frameCount - opened) end)

    -- The prelude.
    local prelude = root:Find("Prelude"):GetComponent("Marrowby.PreludeStory")
    for i, s in ipairs({ "很久很久以前，", "在一座小城里，", "住着一位旅人。" }) do
        prelude:AddSentence(s)
        local sentence = prelude.sentence[i]
        sentence.sceneObject:GetComponent("engine.RectTransform").anchoredPosition = engine.Vector2(0, 70 - (i - 1) * 70)
    end

    -- The story timeline: its actions and events come to the script.
    Marrowby.StoryPlayableBehaviour.PlayLuaEvent = function(action, duration, ctx, curve)
        Log("action {0} for {1} s ({2}) at frame {3}", action, string.format("%g", duration), ctx,
            engine.Time.frameCount - opened)
    end
    local stage = root:Find("Stage")
    stage:GetComponent("Marrowby.LuaEventRelay").TriggerEvent:AddListener(function(id, relay)
        Log("event {0} on relay {1} at frame {2}", id, relay, engine.Time.frameCount - opened)
    end)
    stage:GetComponent("Marrowby.TimelinePlayer"):AddEvent(30, 100)

    -- The choices.
    local branch = root:Find("Choices"):GetComponent("Marrowby.BranchSelection")
    local CHOICES = { "留在城外 Stay", "走进城门 Enter", "询问向导 Ask", "转身离开 Leave" }

    local done = {}
    local function At(f, offset, fn)
        if f >= offset and not done[offset] then
            done[offset] = true
            fn()
        end
    end
    engine.StartTask(function()
        while true do
            local f = engine.Time.frameCount - opened
            for i = 0, 2 do At(f, i * 30, function() prelude:PlaySenetence(i, "show") end) end
            At(f, 10, function() vt:PlayString(POEM, nil, engine.Vector3(500, 90, 0)) end)
            At(f, 200, function()
                for i, label in ipairs(CHOICES) do
                    branch:SetMsg(i - 1, label, function()
                        Log("choice {0} picked at frame {1}", i - 1, engine.Time.frameCount - opened)
                        branch.texts[i].text = "» " .. label .. " «"
                        branch.btns[i].sceneObject:GetComponent("engine.Image").color = engine.Color(0.85, 0.6, 0.2, 1)
                        branch:SetCountdown(false, 0, 0)
                        branch:Clear()
                    end)
                end
                branch:SetCountdown(true, 5, 0)
            end)
            -- The copies under the masks show the text the components lay out.
            complete.text = tw.text.text
            current.text = tw.text.text
            currentRect.anchoredPosition = engine.Vector2(0, tw.curParam.y)
            local shown = Spaced(grid.text)
            for _, c in ipairs(columns) do c.text = shown end
            coroutine.yield()
        end
    end, root)
    return root
end

function Story.Close(root)
    Marrowby.StoryPlayableBehaviour.PlayLuaEvent = nil
end

return Story
