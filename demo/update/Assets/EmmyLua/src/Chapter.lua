-- The sample's story chapter: the flow from the title screen through the prelude, the dialogue,
-- the battle and the reward to the end screen, with the progress kept in the settings store so a
-- quit (or a restart of the player) resumes where it stopped.
--
-- Each scene is a module Chapter/<Scene>.lua:
--   Scene.Open(ctx) builds the scene under ctx.parent and returns its root object; the scene ends
--   by calling ctx.Finish(result) once, after which the flow calls Scene.Close(root) (when the
--   module has one) and destroys the root. ctx.progress is the saved progress
--   { scene, line, flags }, ctx.Save() writes it, ctx.skin is Chapter.Skin.
-- Scene.Preload() (optional) starts fetching the scene's assets in the background; the flow calls
-- it while the scene before runs.
-- A scene module that is missing is a stub that finishes at once with its default result and a
-- log line, so the flow runs whatever scenes exist; one that fails to load or open is logged as
-- an error and skipped the same way.
--
-- The order: Title --start--> the saved scene (Prelude on a fresh start) -> Dialogue -> Battle
-- --win--> Reward -> End; Battle --lose--> End. Title --gallery--> the showcase pages, then the
-- title again. Dialogue --quit--> Title (the line stays saved). End --> Title, afresh.
local Chapter = {}

local Skin = require "Chapter.Skin"
local Progress = require "Chapter.Progress"

-- The scene usually next after each (its Preload, when it has one, runs as this one opens).
local PRELOAD_NEXT = { Title = "Prelude", Prelude = "Dialogue", Dialogue = "Battle", Battle = "Reward" }

-- What a stub scene finishes with.
local STUB_RESULT = { Battle = "win" }

local function Log(text, ...)
    Marrowby.DebugLog.Info("chapter: " .. text, ...)
end

-- The scene after `scene` ended with `result`.
local function Next(scene, result, progress)
    if scene == "Title" then
        if result == "gallery" then return "Gallery" end
        if progress.scene == "End" or progress.scene == "Title" then
            -- A finished chapter starts afresh.
            progress.scene, progress.line, progress.flags = "Prelude", 1, {}
        end
        return progress.scene
    elseif scene == "Prelude" then
        return "Dialogue"
    elseif scene == "Dialogue" then
        if result == "quit" then return "Title" end
        return "Battle"
    elseif scene == "Battle" then
        progress.flags.battle = result
        if result == "lose" then return "End" end
        return "Reward"
    elseif scene == "Reward" then
        return "End"
    end
    return "Title"
end

-- Opens the scene module `name`, waits for its Finish and takes it down; gives the result.
local function RunScene(name, ctx)
    local loaded, module = pcall(require, "Chapter." .. name)
    if not loaded and tostring(module):find("is not in the code bundle", 1, true) then
        Log("scene {0} is missing ({1}); it finishes at once", name, tostring(module))
        return STUB_RESULT[name]
    end
    if not loaded or type(module) ~= "table" or type(module.Open) ~= "function" then
        engine.Log.Error("chapter: scene " .. name .. " does not load: " .. tostring(module) .. "; it finishes at once")
        return STUB_RESULT[name]
    end
    local finished, result = false, nil
    ctx.Finish = function(value)
        if finished then
            Log("scene {0} finished twice; the second result ({1}) is ignored", name, tostring(value))
            return
        end
        finished, result = true, value
    end
    Log("scene {0} opens at frame {1} (line {2})", name, engine.Time.frameCount, ctx.progress.line)
    local opened, root = pcall(module.Open, ctx)
    -- The scene that comes next may fetch its assets in the background meanwhile.
    local following = PRELOAD_NEXT[name]
    if following then
        local found, nextModule = pcall(require, "Chapter." .. following)
        if found and type(nextModule) == "table" and nextModule.Preload then
            local ok, err = pcall(nextModule.Preload)
            if not ok then engine.Log.Error("chapter: scene " .. following .. " failed to preload: " .. tostring(err)) end
        end
    end
    if not opened then
        engine.Log.Error("chapter: scene " .. name .. " failed to open: " .. tostring(root) .. "; it finishes at once")
        return STUB_RESULT[name]
    end
    while not finished do coroutine.yield() end
    Log("scene {0} finished at frame {1} with {2}", name, engine.Time.frameCount, tostring(result))
    if module.Close then
        local closed, err = pcall(module.Close, root)
        if not closed then engine.Log.Error("chapter: scene " .. name .. " failed to close: " .. tostring(err)) end
    end
    if root and not engine.IsNull(root) then root:Destroy() end
    return result
end

-- The showcase pages, opened from the title's Gallery; the title comes back when they are over.
local function RunGallery(chapter)
    chapter:SetActive(false)
    -- The pages bring their own sounds: the chapter's music stops (the title starts it again).
    local audio = Marrowby.AudioManager.Instance
    if audio then audio:Stop("BGM") end
    local APP = require "APP"
    local menu = APP.login and not engine.IsNull(APP.login) and APP.login:Find("Menu")
    if menu then menu:SetActive(true) end
    local over = false
    Log("gallery opens at frame {0}", engine.Time.frameCount)
    require("Showcase").Run(engine.Time.frameCount, function() over = true end)
    while not over do coroutine.yield() end
    Log("gallery over at frame {0}", engine.Time.frameCount)
    chapter:SetActive(true)
end

-- Starts the chapter at its title screen (a task: it runs for as long as the game does).
-- options.start (for developing one scene): the first Start opens that scene, whatever is
-- saved, e.g. require("Chapter").Run({ start = "Battle" }) in UI/News.lua.
function Chapter.Run(options)
    options = options or {}
    -- The chapter's canvas; the typewriter of the dialogue finds its scaler by this name.
    local chapter = Skin.Canvas("GUIContainer", 20)
    local screen = Skin.Node(chapter, "Screen")
    Chapter.root = chapter

    Skin.PreloadSkin()
    local ctx = { skin = Skin, parent = screen, progress = Progress.Load() }
    ctx.Save = function() Progress.Save(ctx.progress) end
    if Progress.HasSaved() then
        Log("saved progress: scene {0}, line {1}", ctx.progress.scene, ctx.progress.line)
    end

    engine.StartTask(function()
        -- The title opens in the next frame, not in the one that (re)opened the login screen.
        coroutine.yield()
        local scene = "Title"
        while true do
            if scene == "Gallery" then
                RunGallery(chapter)
                scene = "Title"
            else
                if scene ~= "Title" then
                    -- A new scene starts at its first line; a resumed one at its saved line.
                    if ctx.progress.scene ~= scene then
                        ctx.progress.scene = scene
                        ctx.progress.line = 1
                    end
                    ctx.Save()
                end
                local result = RunScene(scene, ctx)
                if scene == "Title" and result == "start" and options.start then
                    ctx.progress.scene, ctx.progress.line = options.start, 1
                    options.start = nil
                end
                local after = Next(scene, result, ctx.progress)
                if scene == "End" then ctx.progress = Progress.Reset() end
                scene = after
            end
            coroutine.yield()
        end
    end, chapter)
end

return Chapter
