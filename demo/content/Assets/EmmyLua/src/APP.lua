-- Main module of the demo: the host runs require 'APP' at the end of boot.
local APP = {}
print("marrowby demo: APP loaded")

local Login = require "UI.Login"   -- the same module as require "UI/Login"
APP.login = Login.Open()

-- A per-frame task: counts a few frames, then reports.
engine.StartTask(function()
    for _ = 1, 30 do coroutine.yield() end
    Marrowby.DebugLog.Info("demo: {0} frames later the login panel is {1}", 30, APP.login.name)
end)

return APP
