-- Main module of the demo: the host runs require 'APP' at the end of boot.
local APP = {}
print("marrowby demo: APP loaded")
return APP
