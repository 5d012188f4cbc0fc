-- The showcase of the updated content: after the login screen, pages that each show one part of
-- the framework open one after another at fixed frames, so the README's main command (a fixed
-- number of frames of virtual time) can take a picture of each and its input file can tap them.
--
-- A page is a module Showcase/<Name>.lua returning a table with `Open()`, which builds the page
-- and returns its root object (destroyed when the page's time is up), and optionally `frames`
-- (how long it stays, default SPAN; pages with a fixed window ignore it) and `Close(root)`
-- (called before the root is destroyed).
local Showcase = {}

-- The first page opens at frame FIRST_FRAME whatever the update took; page i (from 1) opens at
-- FIRST_FRAME + (i - 1) * SPAN unless an earlier page asked for more frames. The README's main
-- command (scripts/run-demo) takes its pictures and replays demo/input.txt at these frames.
Showcase.FIRST_FRAME = 700
Showcase.SPAN = 180
Showcase.PAGES = {
    "Text",      -- 700
    "Touch",     -- 880
    "Motion",    -- 1060
    "Effects",   -- 1300
    "Skeleton",  -- 1480
    "Sound",     -- 1900, over at 2140
    "Story",     -- the pages from here on have fixed windows (WINDOWS)
    "Battle",
    "Companion",
    "UIKit",
    "Share",
    "Map",
}

-- Fixed windows [first frame, end frame) of the later pages, so the input file and the pictures
-- of one page do not move when another page changes length. A page that is missing keeps its
-- window empty.
Showcase.WINDOWS = {
    Story = { 2140, 2500 },
    Battle = { 2500, 2800 },
    Companion = { 2800, 3040 },
    UIKit = { 3040, 3400 },
    Share = { 3400, 3640 },
    Map = { 3640, 3820 },
}

-- The frames above are those of a showcase opened at frame FIRST_FRAME; one opened at another
-- frame (the chapter's Gallery) moves them all by `shift`, which pages that wait for fixed frames
-- add (Showcase.Frame).
Showcase.shift = 0

function Showcase.Frame(frame)
    return frame + Showcase.shift
end

local function WaitUntilFrame(frame)
    frame = Showcase.Frame(frame)
    while engine.Time.frameCount < frame do coroutine.yield() end
end

-- Opens the pages one after another, the first at frame `opened` (default FIRST_FRAME); calls
-- `onOver` when the last page has closed.
function Showcase.Run(opened, onOver)
    Showcase.shift = (opened or Showcase.FIRST_FRAME) - Showcase.FIRST_FRAME
    engine.StartTask(function()
        local start = Showcase.FIRST_FRAME
        for _, name in ipairs(Showcase.PAGES) do
            local window = Showcase.WINDOWS[name]
            if window then start = window[1] end
            WaitUntilFrame(start)
            local ok, page = pcall(require, "Showcase." .. name)
            local frames = window and (window[2] - window[1]) or Showcase.SPAN
            if ok and type(page) == "table" and page.Open then
                if not window then frames = page.frames or Showcase.SPAN end
                Marrowby.DebugLog.Info("demo: showcase page {0} opens at frame {1} for {2} frames", name,
                    engine.Time.frameCount, frames)
                local opened, root = pcall(page.Open)
                if not opened then print("demo: showcase page " .. name .. " failed: " .. tostring(root)) end
                WaitUntilFrame(start + frames)
                if opened and root then
                    if page.Close then pcall(page.Close, root) end
                    root:Destroy()
                end
            else
                print("demo: showcase page " .. name .. " is missing: " .. tostring(page))
            end
            start = start + frames
        end
        print("demo: showcase over")
        if onOver then onOver() end
    end)
end

return Showcase
