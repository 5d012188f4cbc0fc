-- The login panel's behaviour. The template LoginPanel names this module and injects its
-- button, so each copy of the panel runs this chunk in a table of its own.
function awake()
    Marrowby.DebugLog.Info("demo: {0} behaviour awake on {1}, its button at height {2}",
        self.luaModule, self.gameObject.name, button.localPosition.y)
end

function start()
    Marrowby.DebugLog.Info("demo: {0} behaviour started", self.luaModule)
end
