-- Showcase page "Share": a card (logo and text) captured from its own camera into a thumbnail
-- and saved as JPEG; a QR code of an invitation address with the logo in its middle, read back;
-- the native layer's share command, answered by the development native side (the player's
-- --native demo/native.json); the desktop logout listener; the network state; and the web view
-- stand-in loading the address in its field when "Open" is tapped.
local Share = {}

local ADDRESS = "https://marrowby.example/invite?code=7K2Q&from=share"
local NEWS = "https://marrowby.example/news"
local NETWORK = { [0] = "not reachable", [1] = "carrier data", [2] = "local network" }

-- The logo: a red disc with a gold ring on transparent ground, drawn pixel by pixel.
local function MakeLogo(size)
    local tex = engine.Texture2D(size, size)
    local c = (size - 1) / 2
    local clear, red, gold = engine.Color(0, 0, 0, 0), engine.Color(0.72, 0.16, 0.14, 1), engine.Color(1, 0.8, 0.3, 1)
    for y = 0, size - 1 do
        for x = 0, size - 1 do
            local d = math.sqrt((x - c) ^ 2 + (y - c) ^ 2) / c
            local colour = clear
            if d <= 0.62 then colour = red elseif d <= 0.8 then colour = gold elseif d <= 1 then colour = red end
            if d <= 0.3 and math.abs(x - c) < size * 0.08 then colour = gold end
            tex:SetPixel(x, y, colour)
        end
    end
    tex:Apply()
    return tex
end

local function WaitFrames(n)
    for _ = 1, n do coroutine.yield() end
end

function Share.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/Share/SharePage", nil, true)
    local page = root:Find("Page")
    local function Label(path) return page:Find(path):GetComponent("engine.Text") end
    local logo = MakeLogo(96)
    page:Find("Card/Logo"):GetComponent("engine.RawImage").texture = logo
    root:Find("CardRig/CardCanvas/Card/Logo"):GetComponent("engine.RawImage").texture = logo

    -- A QR code of the address with the logo over its middle, and what a reader makes of it.
    local qr = Marrowby.ShareHelper.GenerateQRWithLogo(ADDRESS, 280, 280, logo)
    page:Find("QRFrame/QR"):GetComponent("engine.RawImage").texture = qr
    local decoded = Marrowby.ShareHelper.FromQR(qr)
    Label("Decoded").text = "read back: " .. (decoded or "(nothing)")

    local status = Marrowby.CSTool.CheckNetworkStatus()
    Label("Network").text = "network: " .. status .. " (" .. (NETWORK[status] or "?") .. ")"

    local manager = root:GetComponent("Marrowby.SDKManager")
    -- The logout listener lasts ("lifetime" other than "once"); on this desktop a "LoginOut"
    -- answers it with the listener's own command.
    manager:CallNative({ type = "LoginOutListen", lifetime = "always" }, function(answer)
        -- The answer is the listener's own command (its "type" is "LoginOutListen").
        Label("LogoutStatus").text = "logout: " .. engine.Json.Decode(answer).type .. " fired"
    end, root)
    page:Find("LogoutButton"):GetComponent("engine.Button").onClick:AddListener(function()
        manager:CallNative(Marrowby.SDKLoginCmd.loginout(false))
    end)

    -- The share command as ShareHelper.Share sends it, with a callback that shows the answer
    -- (ShareHelper.Share's own callback ignores it).
    page:Find("ShareButton"):GetComponent("engine.Button").onClick:AddListener(function()
        Label("ShareStatus").text = "share: sent, waiting"
        local cmd = { type = "Share", platform = "moments", imgUrl = "share/card.jpg",
                      text = "一起冒险吧！", url = ADDRESS, tag = "0" }
        manager:CallNative(cmd, function(answer)
            local result = engine.Json.Decode(answer).result or "?"
            Label("ShareStatus").text = "share: " .. result
        end, root)
    end)

    -- The web view: the field holds the address (the replayed input taps, it cannot type).
    local field = page:Find("Address"):GetComponent("engine.InputField")
    field.textComponent = page:Find("Address/Text"):GetComponent("engine.Text")
    field.text = NEWS
    root:GetComponent("engine.WebView").onLoaded = function(url)
        Label("WebStatus").text = "web view loaded:\n" .. url
    end

    -- Once the card's canvas has been laid out: capture it, show and save the thumbnail.
    engine.StartTask(function()
        WaitFrames(3)
        local camera = root:Find("CardRig/CardCamera"):GetComponent("engine.Camera")
        local shot = Marrowby.ShareHelper.Capture(camera, 400, 225)
        if not shot then
            Label("Saved").text = "thumbnail: capture failed"
            return
        end
        page:Find("ThumbFrame/Thumbnail"):GetComponent("engine.RawImage").texture = shot.texture
        page:Find("ThumbFrame/Thumbnail"):GetComponent("engine.RawImage").color = engine.Color(1, 1, 1, 1)
        local ok, path = pcall(Marrowby.ShareHelper.SaveFile, shot, "share/card.jpg")
        if ok then
            print("demo: share card saved to " .. path)
            Label("Saved").text = "thumbnail saved: share/card.jpg"
        else
            Label("Saved").text = "thumbnail: " .. tostring(path)
        end
    end)
    return root
end

function Share.Close(root)
    local manager = root:GetComponent("Marrowby.SDKManager")
    if manager then manager:DonotListern(root) end
end

return Share
