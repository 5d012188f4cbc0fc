-- Showcase page "Text": a paragraph of Chinese and Latin text laid out and wrapped in its box,
-- and a rich-text line whose sprite tags become pictures inside the line.
local Text = {}

function Text.Open()
    local page = Marrowby.PrefabManager.Load("Showcase/Text/TextPage", nil, true)
    local line = page:Find("RichLine"):GetComponent("Marrowby.EmojiFont")
    local paragraph = page:Find("Paragraph"):GetComponent("engine.Text")
    line.text = "今天心情很好 [<smile>] feeling great, 谢谢你 [<heart>] thank you!"
    Marrowby.DebugLog.Info("demo: text page, a paragraph of {0} characters and a line with {1} sprites",
        utf8.len(paragraph.text), #line.spriteInfo)
    return page
end

return Text
