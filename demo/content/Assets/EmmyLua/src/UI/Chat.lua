-- The chat line of the demo: a message from another player is clipped to the line's width, its
-- link tags and forbidden words are masked, and then it is shown.
local Chat = {}

local MAX_VISIBLE = 40

function Chat.Show(message)
    local CSTool, Words = Marrowby.CSTool, Marrowby.WordsBlockHelper
    local clipped = CSTool.GetValidChatContent(message, MAX_VISIBLE)
    local shown = Words.ConvertToFilterWords(Words.ShieldHref(clipped))
    Marrowby.DebugLog.Info("demo: chat {0}", shown)
    return shown
end

return Chat
