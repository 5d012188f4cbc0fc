-- The game's main module: the player runs require 'APP' once the game has booted.
-- One screen (a template made in Assets/ABResources/UI), a label, a button with a click sound
-- (the cue "click" of the cue sheet Assets/ABResources/ACB/UI.acb) and a counter kept in the
-- settings store, so it goes on counting across runs.
local APP = {}

local screen = Marrowby.PrefabManager.Load("UI/MainScreen", nil, true)
local count = screen:Find("Count"):GetComponent("Text")
local audio = engine.SceneObject("Audio"):AddComponent("Marrowby.AudioManager")

local presses = engine.Settings.Get("presses", 0)
local function Show()
    count.text = "Pressed " .. presses .. " times"
end
Show()

screen:Find("Button"):GetComponent("Button").onClick:AddListener(function()
    presses = presses + 1
    engine.Settings.Set("presses", presses)
    audio:Play("UI", "click")
    Show()
    print("pressed " .. presses .. " times")
end)

print("my first game is running")
return APP
