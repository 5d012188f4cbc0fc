-- Showcase page "Map": the exploration map's workbook. The page sets the global `config` to a
-- 5 × 4 grid of tiles, saves it to the workbook beside the project (Marrowby.MapEditor.Save),
-- changes nothing else, reads the sheet back (Load) and draws the tiles of LoadMapDic, coloured
-- by their main type with their ids, with the number of rows read and one tile's ToString().
local Map = {}

local COLUMNS, ROWS = 5, 4
local TILE_W, TILE_H, GAP = 150, 84, 10
local KINDS = {
    [0] = { name = "草地 grass", color = engine.Color(0.27, 0.56, 0.3, 1) },
    [1] = { name = "水面 water", color = engine.Color(0.2, 0.42, 0.78, 1) },
    [2] = { name = "宝箱 chest", color = engine.Color(0.8, 0.6, 0.18, 1) },
    [3] = { name = "剧情 story", color = engine.Color(0.62, 0.3, 0.62, 1) },
}

local function Log(format, ...)
    Marrowby.DebugLog.Info("demo: map " .. format, ...)
end

-- Tile ids count from 101 in rows from the top left; the main type follows a fixed pattern.
local function MakeConfig()
    config = {}
    for y = 0, ROWS - 1 do
        for x = 0, COLUMNS - 1 do
            local id = 101 + y * COLUMNS + x
            local kind = (x + 2 * y) % 4
            config[id] = {
                UniqueID = id, Posx = x, PosY = y, BaseTileStyle = (x + y) % 2, TileMainType = kind,
                TileMinType = x % 3, RewardDrop = kind == 2 and 5000 + id or 0, EffectParam = x .. "," .. y,
                StoryPath = kind == 3 and ("剧情/第" .. (y + 1) .. "章 <" .. id .. "> & 序") or "",
                TileTowards = (x + y) % 4, InitState = 1, OneTime = kind == 2 and 1 or 0, ResetState = 1,
            }
        end
    end
end

function Map.Open()
    local root = Marrowby.PrefabManager.Load("Showcase/Map/MapPage", nil, true)
    local grid = root:Find("Panel/Grid")
    local template = grid:Find("Tile")

    MakeConfig()
    local saved = Marrowby.MapEditor.Save()
    local loaded = Marrowby.MapEditor.Load()
    local tiles = Marrowby.MapEditor.LoadMapDic
    local rows, sample = 0, nil
    for id, tile in pairs(tiles) do
        rows = rows + 1
        local x, y, kind = tonumber(tile.Posx), tonumber(tile.PosY), tonumber(tile.TileMainType)
        local look = KINDS[kind] or { name = "?", color = engine.Color(0.4, 0.4, 0.4, 1) }
        local object = template:Clone(grid)
        object.name = "Tile" .. id
        object:SetActive(true)
        object:GetComponent("RectTransform").anchoredPosition =
            engine.Vector2(x * (TILE_W + GAP), -y * (TILE_H + GAP))
        object:GetComponent("Image").color = look.color
        object:Find("Id"):GetComponent("Text").text = tile.UniqueID
        object:Find("Kind"):GetComponent("Text").text = look.name
        if id == 104 then sample = tile end
    end

    local legend = {}
    for kind = 0, 3 do legend[#legend + 1] = kind .. " " .. KINDS[kind].name end
    root:Find("Panel/Legend"):GetComponent("Text").text = "图块大类型 TileMainType:  " .. table.concat(legend, "    ")
    root:Find("Panel/Rows"):GetComponent("Text").text = string.format(
        "Save %s, Load %s: %d rows read back from the sheet MapEditor (rows 4 to %d)",
        saved and "ok" or "failed", loaded and "ok" or "failed", rows, rows + 3)
    root:Find("Panel/Sample"):GetComponent("Text").text =
        sample and ("104: " .. sample:ToString()) or "tile 104 was not read back"
    local path = Marrowby.MapEditor.WorkbookPath()
    root:Find("Panel/Where"):GetComponent("Text").text = "workbook: " .. (path:match("[^/]*/[^/]*$") or path)
    Log("saved {0} tiles and read {1} rows back from {2}", 20, rows, path)
    if sample then Log("tile 104 is {0}", sample:ToString()) end
    return root
end

return Map
