-- Main module of the demo: the host runs require 'APP' at the end of boot.
local APP = {}
print("marrowby demo: APP loaded")

-- Settings live in the persistent folder and survive restarts of the player.
local runs = engine.Settings.Get("demo.runs", 0) + 1
engine.Settings.Set("demo.runs", runs)
print("demo: run " .. runs .. " of this install")

local Login = require "UI.Login"   -- the same module as require "UI/Login"
APP.login = Login.Open()
require("UI.Chat").Show("<color=#ffcc00>Rin</color>: join [#guild7] now, you dummy! 笨蛋才不来")

-- A per-frame task: counts a few frames, then reports.
engine.StartTask(function()
    for _ = 1, 30 do coroutine.yield() end
    Marrowby.DebugLog.Info("demo: {0} frames later the login panel is {1}", 30, APP.login.name)
end)

-- The update: bring the content to the server's revision, restart the content, run new code.
local RM = Marrowby.ResourceManager
local Fixer = Marrowby.SRCFixer
local host = RM.LoadAsset("Config/server.txt").text:gsub("%s", "")

local function RunNews()
    local ok = pcall(require, "UI.News")
    if not ok then print("demo: this content has no news module") end
end

local function Download(size)
    print("demo: update of " .. Marrowby.GameUtility.B2Unit(size) .. " to download")
    Fixer.onComplete = function()
        if Fixer.downloadErrorHappen then
            print("demo: the update failed")
            return
        end
        print("demo: update downloaded, restarting the content")
        Marrowby.APPEnv.ReBootAPP(RunNews)
    end
    engine.StartTask(function()
        while not Fixer.isComplete do
            coroutine.yield(engine.WaitForSeconds(0.25))
            print("demo: downloaded " .. Marrowby.GameUtility.B2Unit(Fixer.GetCurOffset()))
        end
    end)
    Fixer.Revise()
end

-- Log in over HTTP: post JSON with header fields and read the answer in a callback.
local function LogIn()
    local request = engine.WebRequest.Post(host .. "/login", engine.Json.Encode({user = "demo"}),
        {["Content-Type"] = "application/json", ["X-Request-Id"] = "demo-" .. runs}, 10)
    request:OnCompleted(function(r)
        if not r.isSuccess then
            print("demo: login failed: " .. r.error)
            return
        end
        local answer = engine.Json.Decode(r.text)
        engine.Settings.Set("demo.token", answer.token)
        Marrowby.DebugLog.Info("demo: logged in as {0} (HTTP {1}, request {2}); token {3} saved", answer.user,
            r.responseCode, r:GetResponseHeader("X-Request-Id"), engine.Settings.Get("demo.token"))
    end)
end
LogIn()

Fixer.SetURL(host)
Fixer.NeedRevise(function(size)
    if size > 0 then
        Download(size)
    else
        print("demo: the application itself must be updated")
    end
end, function()
    print("demo: content is current")
    RunNews()
end, function()
    print("demo: content server " .. host .. " is unreachable")
end)

return APP
