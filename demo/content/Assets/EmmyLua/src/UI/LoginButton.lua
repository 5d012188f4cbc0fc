-- The login panel's behaviour. The template LoginPanel names this module and injects its
-- button, so each copy of the panel runs this chunk in a table of its own.
function awake()
    Marrowby.DebugLog.Info("demo: {0} behaviour awake on {1}, its button is {2}",
        self.luaModule, self.gameObject.name, button.parent.name .. "/" .. button.name)
end

function start()
    Marrowby.DebugLog.Info("demo: {0} behaviour started", self.luaModule)
end
