-- The chapter's progress in the settings store: the scene it is in, the line of that scene and
-- the flags the player's choices set. It is one JSON text under one key, so a save is a single
-- write (the store writes each change at once): a quit or a crash between two saves resumes at
-- the last whole save, never at a half-written one.
local Progress = {}

Progress.KEY = "chapter.progress"

local function Fresh()
    return { scene = "Prelude", line = 1, flags = {} }
end

-- The saved progress, or a fresh one (the prelude's first line) when none is saved or the saved
-- text does not read as progress.
function Progress.Load()
    local text = engine.Settings.Get(Progress.KEY)
    if type(text) ~= "string" then return Fresh() end
    local saved = engine.Json.Decode(text)
    if type(saved) ~= "table" or type(saved.scene) ~= "string" then
        Marrowby.DebugLog.Warning("chapter: the saved progress does not read; starting afresh")
        return Fresh()
    end
    local progress = Fresh()
    progress.scene = saved.scene
    progress.line = math.tointeger(saved.line) or 1
    if type(saved.flags) == "table" then
        for key, value in pairs(saved.flags) do
            if type(key) == "string" and value ~= engine.JsonNull then progress.flags[key] = value end
        end
    end
    return progress
end

-- True when a started chapter is saved (Start resumes it rather than beginning anew).
function Progress.HasSaved()
    return engine.Settings.Has(Progress.KEY)
end

function Progress.Save(progress)
    -- No flags are written as an empty array, which reads back as no flags.
    local copy = { scene = progress.scene, line = progress.line or 1, flags = progress.flags or {} }
    local ok = engine.Settings.Set(Progress.KEY, engine.Json.Encode(copy))
    if not ok then Marrowby.DebugLog.Warning("chapter: the progress could not be saved") end
    return ok
end

function Progress.Reset()
    engine.Settings.Delete(Progress.KEY)
    return Fresh()
end

return Progress
