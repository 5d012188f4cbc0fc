# Checks the layering of the sources by their #include lines (run with cmake -P):
#   cmake -DSOURCE_DIR=<repository> -P tests/IncludeRules.cmake
# Each rule names a folder and the include prefixes no file below it may use. A lower layer that
# reaches upward fails the check with the file and the include.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The engine's core is its lowest layer: it may include no other engine folder.
file(GLOB ENGINE_FOLDERS LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/engine/*)
set(ABOVE_ENGINE_CORE framework/ apps/)
foreach(folder IN LISTS ENGINE_FOLDERS)
    if(IS_DIRECTORY ${SOURCE_DIR}/${folder} AND NOT folder STREQUAL "engine/core")
        list(APPEND ABOVE_ENGINE_CORE ${folder}/)
    endif()
endforeach()

set(RULES engine/core engine framework/boot framework/story framework)
set(FORBIDDEN_engine/core ${ABOVE_ENGINE_CORE})
set(FORBIDDEN_engine framework/ apps/)
# The boot layer sits below the subsystems; the application level (framework/app) sits above them.
set(FORBIDDEN_framework/boot framework/resources/ framework/net/ framework/app/ apps/)
set(FORBIDDEN_framework apps/)
# The map editor sits above the subsystems it uses and below the application level; no
# subsystem reaches up into it.
list(APPEND RULES framework/mapeditor)
set(FORBIDDEN_framework/mapeditor framework/app/ apps/)
foreach(folder boot resources hotupdate text luahost net scene audio ui battle story input platform)
    list(APPEND RULES framework/${folder})
    list(APPEND FORBIDDEN_framework/${folder} framework/mapeditor/)
endforeach()
list(REMOVE_DUPLICATES RULES)
# Story presentation sits above the UI kit and battle and below input, platform and the map sheet.
set(FORBIDDEN_framework/story framework/input/ framework/platform/ framework/mapeditor/ framework/app/ apps/)
# Input and camera sit above story presentation and below the platform bridge and the map sheet.
set(FORBIDDEN_framework/input framework/platform/ framework/mapeditor/ framework/app/ apps/)
# The platform bridge sits above the subsystems it serves and below the application level.
list(APPEND RULES framework/platform)
set(FORBIDDEN_framework/platform framework/app/ framework/mapeditor/ apps/)

set(violations "")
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
