-- Showcase page "Touch": a button that counts its taps (its label and colour change with each)
-- and a looping list of 30 rows that a finger drags (it coasts on after the fling) and the mouse
-- wheel scrolls. Only the rows in view exist; their cells are reused as the list scrolls.
local Touch = {frames = 180}

local ROWS = 30
local COLOURS = {
    engine.Color(0.25, 0.55, 0.95, 1),
    engine.Color(0.95, 0.45, 0.25, 1),
    engine.Color(0.3, 0.75, 0.4, 1),
}

function Touch.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/Touch/TouchPage", nil, true)
    local button = root:Find("TapButton"):GetComponent("engine.Button")
    local label = root:Find("TapButton/Label"):GetComponent("engine.Text")
    local status = root:Find("Status"):GetComponent("engine.Text")
    local taps = 0
    button.onClick:AddListener(function()
        taps = taps + 1
        label.text = "点了 Tapped " .. taps
        status.text = "taps: " .. taps
        local colour = COLOURS[taps % #COLOURS + 1]
        button.normalColor = colour
        button.selectedColor = colour
    end)

    local list = root:Find("List"):GetComponent("engine.LoopScrollList")
    list.onFillCell = function(cell, index)
        cell:Find("Label"):GetComponent("engine.Text").text = string.format("第 %d 行  Row %d", index + 1, index + 1)
    end
    list.totalCount = ROWS
    list:RefillCells(0)
    return root
end

return Touch
