-- Only in content 1.0.0.2: reached after the update and the restart of the content.
local News = {}
local bg = Marrowby.ResourceManager.LoadSprite("UI/Login/bg.png")
local welcome = Marrowby.ResourceManager.LoadAsset("Text/welcome.txt")
Marrowby.DebugLog.Info("demo: new code runs; background now {0}x{1}; {2}", bg.rect.width, bg.rect.height, (welcome.text:gsub("%s+$", "")))

-- The pictures of the screen shown so far belonged to the old content, which the restart closed:
-- open the login screen again from the new content (its background is the day sky now).
local APP = require "APP"
if APP.login then APP.login:Destroy() end
APP.login = require("UI.Login").Open()

-- Then the story chapter, from its title screen (the login screen with the chapter's menu); its
-- Gallery entry opens the pages of the showcase.
require("Chapter.Options").Apply()
require("Chapter").Run()
return News
