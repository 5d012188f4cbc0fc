-- Showcase page "Sound": music, a voice line and a button's click sound through the audio
-- service. The music is a looping cue of the sheet BGM_Showcase, the voice line the cue Welcome
-- of Vocal_Showcase (its end is reported by the service), and the button carries a
-- ButtonSoundEmitter that plays the cue button_click of the sheet UI. Each cue's start and end
-- go to the log, and the page shows them.
local Sound = { frames = 240 }

local MUSIC_SHEET, MUSIC_CUE = "BGM_Showcase", "Loop"
local VOICE_SHEET, VOICE_CUE = "Vocal_Showcase", "Welcome"
local shown = false  -- the page's texts exist (callbacks may come after it closed)

local function Log(format, ...)
    Marrowby.DebugLog.Info("demo: sound " .. format, ...)
end

local function Manager()
    local manager = Marrowby.AudioManager.Instance
    if not manager then
        -- The service lives on an object of its own, kept after the page closes.
        manager = engine.SceneObject("AudioManager"):AddComponent("Marrowby.AudioManager")
    end
    return manager
end

function Sound.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/Sound/SoundPage", nil, true)
    local music = root:Find("Panel/Music"):GetComponent("Text")
    local voice = root:Find("Panel/Voice"):GetComponent("Text")
    local click = root:Find("Panel/Click"):GetComponent("Text")
    local manager = Manager()
    shown = true

    manager:Play(MUSIC_SHEET, MUSIC_CUE)
    Log("cue {0} of {1} plays (looping)", MUSIC_CUE, MUSIC_SHEET)
    music.text = "♪ 音乐 Music: " .. MUSIC_SHEET .. " / " .. MUSIC_CUE .. " (loop)"

    manager:Play(VOICE_SHEET, VOICE_CUE, function()
        Log("cue {0} of {1} ended at frame {2}", VOICE_CUE, VOICE_SHEET, engine.Time.frameCount)
        if shown then voice.text = "语音 Voice: " .. VOICE_CUE .. " ended" end
    end)
    Log("cue {0} of {1} plays", VOICE_CUE, VOICE_SHEET)
    voice.text = "语音 Voice: " .. VOICE_SHEET .. " / " .. VOICE_CUE .. " playing"

    local presses = 0
    click.text = "按钮 Button: UI / button_click"
    root:Find("Panel/Button"):GetComponent("Button").onClick:AddListener(function()
        presses = presses + 1
        Log("button pressed: cue button_click of UI plays ({0})", presses)
        click.text = "按钮 Button: UI / button_click ×" .. presses
    end)
    return root
end

function Sound.Close(root)
    shown = false
    local manager = Marrowby.AudioManager.Instance
    if manager then
        manager:Stop("BGM")
        Log("cue {0} of {1} stopped", MUSIC_CUE, MUSIC_SHEET)
    end
end

return Sound
