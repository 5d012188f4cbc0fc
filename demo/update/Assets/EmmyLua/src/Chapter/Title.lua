-- The chapter's title screen: the updated content's login screen (its day sky and logo) with the
-- chapter's name and a skinned menu of Start, Gallery and Options in place of the login menu.
-- Start finishes with "start" (the flow resumes the saved scene), Gallery with "gallery";
-- Options opens the options panel over the title.
local Title = {}

local function LoginMenu()
    local APP = require "APP"
    if APP.login and not engine.IsNull(APP.login) then return APP.login:Find("Menu") end
    return nil
end

local SCENE_NAMES = { Prelude = "序章 Prelude", Dialogue = "对话 Dialogue", Battle = "战斗 Battle",
    Reward = "奖励 Reward" }

function Title.Open(ctx)
    local Skin = ctx.skin
    local menu = LoginMenu()
    if menu then menu:SetActive(false) end

    -- The chapter's music starts here (the dialogue's is the same cue, so it plays on).
    local audio = Marrowby.AudioManager.Instance or engine.SceneObject("AudioManager"):AddComponent("Marrowby.AudioManager")
    audio:Play("BGM_Chapter", "Mist")

    local root = Skin.Node(ctx.parent, "Title")
    -- The chapter's name on a band under the logo.
    local band = Skin.Image(root, "Band", "white", { y = 92, w = 1334, h = 96 }, Skin.Alpha("ink", 0.72))
    Skin.Label(band, "Name", "第一章  雾中灯火", { x = 0, y = 16, w = 1000, h = 60, size = Skin.FONT.heading,
        color = Skin.COLOR.gold, style = engine.FontStyle.Bold })
    Skin.Label(band, "Subtitle", "Chapter One · The Lantern in the Mist", { x = 0, y = -26, w = 1000, h = 34,
        size = Skin.FONT.small })

    local panel = Skin.Panel(root, "Menu", { y = -150, w = 380, h = 270 })
    local buttons = {}
    local function Add(name, text, y, fn)
        buttons[name] = Skin.Button(panel, name, text, { y = y, w = 300, h = 66 }, fn)
    end
    local progress = ctx.progress
    local resuming = progress.scene ~= "Prelude" and progress.scene ~= "End" and SCENE_NAMES[progress.scene]
    Add("Start", resuming and "继续 Continue" or "开始 Start", 78, function()
        Marrowby.DebugLog.Info("chapter: title: Start ({0}, line {1})", progress.scene, progress.line)
        ctx.Finish("start")
    end)
    Add("Gallery", "图鉴 Gallery", 0, function()
        Marrowby.DebugLog.Info("chapter: title: Gallery")
        ctx.Finish("gallery")
    end)
    Add("Options", "设置 Options", -78, function()
        Marrowby.DebugLog.Info("chapter: title: Options")
        require("Chapter.Options").Open(ctx, root)
    end)
    if resuming then
        Skin.Label(root, "Saved", "已保存 Saved: " .. resuming .. ", 第 " .. progress.line .. " 句 line " .. progress.line,
            { y = -318, w = 700, h = 36, size = Skin.FONT.small, color = Skin.COLOR.gold })
    end
    return root
end

function Title.Close(root)
    local menu = LoginMenu()
    if menu then menu:SetActive(true) end
end

return Title
