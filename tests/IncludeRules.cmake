# Checks the layering of the sources by their #include lines (run with cmake -P):
#   cmake -DSOURCE_DIR=<repository> -P tests/IncludeRules.cmake
# Each rule names a folder and the include prefixes no file below it may use. A lower layer that
# reaches upward fails the check with the file and the include; so does a folder that is in no
# layer list below (add it where it belongs). scripts/include-levels prints the graph itself.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layers, lowest first: a folder may include the folders before it in its list, never one
# after it. The levels the include graph gives them today (scripts/include-levels):
#   engine:    core 0; assets, device, net 1; audio, render 2; text, anim 3; ui 4; physics2d 5;
#              lua 6; engine/Startup.cpp (the engine's top, which registers every folder's parts)
#   framework: boot 7; resources, net 8; hotupdate, text, luahost, audio 9; scene, battle,
#              platform, mapeditor, app 10; ui 11; story 12; input 13; framework/Startup.cpp
#   apps:      player, pack, devserver, each on the framework and none on another
set(ENGINE_LAYERS core assets device net audio render text anim ui physics2d lua)
set(FRAMEWORK_LAYERS boot resources hotupdate text luahost net scene audio ui battle story input platform mapeditor app)
set(APPS player pack devserver)

set(RULES "")
# engine/<layer>: no later engine layer, not the engine's top, nothing of the framework or the apps.
set(later ${ENGINE_LAYERS})
foreach(layer IN LISTS ENGINE_LAYERS)
    list(REMOVE_AT later 0)
    list(APPEND RULES engine/${layer})
    set(FORBIDDEN_engine/${layer} engine/Startup framework/ apps/)
    foreach(above IN LISTS later)
        list(APPEND FORBIDDEN_engine/${layer} engine/${above}/)
    endforeach()
endforeach()
# framework/<layer>: the same within the framework, which sits on all of the engine.
set(later ${FRAMEWORK_LAYERS})
foreach(layer IN LISTS FRAMEWORK_LAYERS)
    list(REMOVE_AT later 0)
    list(APPEND RULES framework/${layer})
    set(FORBIDDEN_framework/${layer} framework/Startup apps/)
    foreach(above IN LISTS later)
        list(APPEND FORBIDDEN_framework/${layer} framework/${above}/)
    endforeach()
endforeach()
# Each app is a thin main over the libraries; no app includes another.
foreach(app IN LISTS APPS)
    list(APPEND RULES apps/${app})
    foreach(other IN LISTS APPS)
        if(NOT other STREQUAL app)
            list(APPEND FORBIDDEN_apps/${app} apps/${other}/)
        endif()
    endforeach()
endforeach()
# The tops (engine/Startup.cpp, framework/Startup.cpp) and the other files beside the folders.
list(APPEND RULES engine framework)
set(FORBIDDEN_engine framework/ apps/)
set(FORBIDDEN_framework apps/)

set(violations "")
# Every folder has its place in a list above.
foreach(top engine framework apps)
    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*)
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY ${SOURCE_DIR}/${folder} AND NOT folder IN_LIST RULES)
            list(APPEND violations "${folder}: a folder in no layer list of tests/IncludeRules.cmake")
        endif()
    endforeach()
endforeach()

foreach(rule IN LISTS RULES)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${rule}/*.h ${SOURCE_DIR}/${rule}/*.cpp ${SOURCE_DIR}/${rule}/*.inl)
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        if(relative IN_LIST EXEMPT_${rule})
            continue()
        endif()
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" included "${line}")
            foreach(prefix IN LISTS FORBIDDEN_${rule})
                string(FIND "${included}" "${prefix}" at)
                if(at EQUAL 0)
                    list(APPEND violations "${relative}: includes ${included} (${rule} may not include ${prefix})")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(REMOVE_DUPLICATES violations)
    list(JOIN violations "\n" text)
    message(FATAL_ERROR "include rules broken:\n${text}")
endif()
