-- Showcase page "UIKit" (frames 3040 to 3400): the UI kit's widgets. A tab row (one tab authored,
-- two copied by SetCount) and a joined bar are switched by replayed taps, each playing the tab
-- sound; a map is dragged and then zoomed to 2x; three items wait in slots over three numbered
-- drop areas (one is dropped on area 2, one misses and is sent back); a list of 1000 rows runs on
-- recycled cells; a swiper of five pages is swiped once; a button is greyed; at the end the
-- guide darkens the page, points its hand at a copy of the claim button (the copy answers with
-- the original's listeners) and loops a drag demonstration.
local UIKit = {}

local ZOOM_FRAME = 3120     -- the map zooms to 2x over half a second
local GUIDE_FRAME = 3280    -- the mask, the copied button and the hand
local DEMO_FRAME = 3340     -- the hand's looping drag demonstration
local ROWS = 1000

local function Log(format, ...)
    Marrowby.DebugLog.Info("demo: uikit " .. format, ...)
end

-- The frames above are those of the showcase opened at its first frame (Showcase.Frame moves
-- them with a gallery opened later).
local function WaitUntilFrame(frame)
    frame = require("Showcase").Frame(frame)
    while engine.Time.frameCount < frame do coroutine.yield() end
end

function UIKit.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/UIKit/UIKitPage", nil, true)
    local status = root:Find("Status"):GetComponent("Text")
    local function Say(text) status.text = text end

    -- Tabs: SetCount copies the template twice beside the authored tab.
    -- (Template fields name a component of their exact declared type, so the item references,
    -- typed by the items' base, are set here.)
    local tabs = root:Find("Tabs"):GetComponent("Marrowby.TapGroup")
    tabs.template = root:Find("Tab"):GetComponent("Marrowby.TapGroupItemNormal")
    tabs.items = { root:Find("Tabs/Tab 1"):GetComponent("Marrowby.TapGroupItemNormal") }
    tabs:SetCount(3)
    for i = 0, 2 do
        local item = tabs:Item(i).sceneObject
        item:GetComponent("RectTransform").anchoredPosition = engine.Vector2(-138 + 138 * i, 0)
        item:Find("Label"):GetComponent("Text").text = "标签 Tab " .. (i + 1)
    end
    tabs:SetShowIndex(0)
    tabs.OnClick = function(i)
        Log("tab {0} selected (the cue Tab of UI plays)", i + 1)
        Say("标签 tab " .. (i + 1) .. " selected")
    end

    local bar = root:Find("Bar"):GetComponent("Marrowby.TapGroupClose")
    for i = 0, 2 do bar:Item(i).text.sceneObject:AddComponent("OutlineEx") end
    bar:SetCount(3)
    bar.OnClick = function(i)
        Log("bar piece {0} selected", i + 1)
        Say("条 bar piece " .. (i + 1) .. " selected")
    end

    -- The map: panned by a finger, then zoomed by the script.
    local map = root:Find("MapFrame/Map"):GetComponent("Marrowby.DragBG")
    map.onDragEnd = function()
        local p = map.sceneObject.localPosition
        Log("map dragged to ({0}, {1})", p.x, p.y)
        Say("地图 map dragged")
    end

    -- Drag and drop: a drop on an area is kept, a miss goes back to its slot.
    for i = 1, 3 do
        local item = root:Find("Slot" .. i .. "/Item" .. i):GetComponent("Marrowby.DragItem")
        item.OnDragEnd = function(_, area)
            if area > 0 then
                Log("item {0} dropped on area {1}", i, area)
                Say("放下 item " .. i .. " dropped on area " .. area)
            else
                Log("item {0} missed every area: sent back", i)
                Say("item " .. i .. " sent back")
                item:MoveBack()
            end
        end
    end

    -- The recycled list: its cells come from the prefab source and go back to it.
    local listObject = root:Find("List")
    local list = listObject:GetComponent("engine.LoopScrollList")
    list.cellSource = listObject:GetComponent("Marrowby.LoopScrollPrefabSource")
    local returned = 0
    list.onFillCell = function(cell, index)
        cell:Find("Label"):GetComponent("Text").text = string.format("第 %d 行  Row %d", index + 1, index + 1)
    end
    list.onReturnCell = function() returned = returned + 1 end
    list.totalCount = ROWS
    list:RefillCells(0)

    local pager = root:Find("Swiper"):GetComponent("Marrowby.ScrollerEx")
    Marrowby.UIHelper.Instance:SetImageGray(root:Find("Greyed"):GetComponent("Image"))
    local claim = root:Find("ClaimSlot/Claim"):GetComponent("engine.Button")
    claim.onClick:AddListener(function()
        Log("claim tapped")
        Say("领取 claimed")
    end)

    engine.StartTask(function()
        WaitUntilFrame(ZOOM_FRAME)
        -- Towards the red landmark: it ends at twice this point, in the picture's own units.
        map:MoveToPositionAndScale(engine.Vector3(150, -40, 0), 0.5, 2)
        Log("map zooms to 2x")
        Say("地图 the map zooms to 2x")
        WaitUntilFrame(3230)
        Log("list: {0} cells made, {1} given back to the source", list.cellCount, returned)
        WaitUntilFrame(3262)
        Log("swiper on page {0}", pager.currentIndex + 1)

        WaitUntilFrame(GUIDE_FRAME)
        Marrowby.GUIDE.Log()
        root:Find("GuideMask"):SetActive(true)
        local copy = Marrowby.GUIDE.CopyButton(Marrowby.GUIDE.GetTrans("UIKitPage/ClaimSlot/Claim"))
        Marrowby.GameUtility.AddCanvas(copy.sceneObject, 150)
        local handObject = root:Find("Hand")
        handObject:SetActive(true)
        local hand = handObject:AddComponent("IMGMove2")
        Marrowby.GameUtility.AddCanvas(handObject, 200)
        local pointer = root:Find("Guide"):GetComponent("Marrowby.GuideClickAgent")
        pointer.hand = hand
        local at = copy.sceneObject.position
        pointer:Set(at.x + 70, at.y - 80, 0)
        pointer:Fade(at.x + 50, at.y - 55, 0, 0.4)
        Say("引导 the guide points at a copy of the claim button")

        WaitUntilFrame(DEMO_FRAME)
        root:Find("GuideMask"):SetActive(false)
        copy.sceneObject:SetActive(false)
        local drag = root:Find("Guide"):GetComponent("Marrowby.GuideDragAgent")
        drag.hand = hand
        local from = root:Find("Slot3").position
        local to = root:Find("Areas/Area3").position
        drag:Locate(from.x + 20, from.y - 30, 0, to.x + 20, to.y - 30, 0, 0.8)
        Log("the hand loops a drag demonstration")
        Say("引导 drag the item onto an area")
    end, root)
    return root
end

return UIKit
