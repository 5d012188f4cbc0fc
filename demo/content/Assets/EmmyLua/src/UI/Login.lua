-- The login screen of the demo: a template copy and its background sprite.
local Login = {}

function Login.Open()
    local RM = Marrowby.ResourceManager
    local bg = RM.LoadSprite("UI/Login/bg.png")
    local panel = Marrowby.PrefabManager.Load("UI/Login/LoginPanel", nil, true)
    local welcome = RM.LoadAsset("Text/welcome.txt")
    Marrowby.DebugLog.Info("demo: panel {0} with a {1}x{2} background; {3}",
        panel.name, bg.rect.width, bg.rect.height, (welcome.text:gsub("%s+$", "")))
    return panel
end

return Login
