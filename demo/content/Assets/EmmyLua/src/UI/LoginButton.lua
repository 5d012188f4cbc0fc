-- The login screen's behaviour. The template LoginPanel names this module and injects its start
-- button and its footer line, so each copy of the screen runs this chunk in a table of its own.
function awake()
    Marrowby.DebugLog.Info("demo: {0} behaviour awake on {1}, its button is {2}",
        self.luaModule, self.gameObject.name, button.parent.name .. "/" .. button.name)
end

function start()
    -- The footer shows the content's welcome line: after the update it is the new content's.
    local welcome = Marrowby.ResourceManager.LoadAsset("Text/welcome.txt")
    footer:GetComponent("Text").text = (welcome.text:gsub("%s+$", ""))
    button:GetComponent("Button").onClick:AddListener(function()
        Marrowby.DebugLog.Info("demo: start pressed")
    end)
    Marrowby.DebugLog.Info("demo: {0} behaviour started", self.luaModule)
end
