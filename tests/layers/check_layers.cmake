cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/report_faults.cmake)
# The layering rules the compiler cannot see, since every layer includes from src/:
# - no file under src/ui includes a platform header;
# - the protocol library (src/protocol) includes only its own headers, Qt Core's and
#   the standard library's: nothing of the program or the server;
# - the server (SERVER, its sources) includes nothing of the program but the protocol;
# - each stored key is spelled in services/storage_keys.h and nowhere else in src/.
# Run as: cmake -DSRC=<source>/src -DQT_CORE=<QtCore include dir> [-DSERVER=<source>/server/src]
#         -P check_layers.cmake
file(GLOB_RECURSE ui_files ${SRC}/ui/*.cpp ${SRC}/ui/*.h)
set(faults "")
foreach(path ${ui_files})
    file(STRINGS ${path} lines REGEX "#include [\"<]platform/")
    if(lines)
        list(APPEND faults "${path} includes the platform: ${lines}")
    endif()
endforeach()

if(NOT IS_DIRECTORY "${QT_CORE}" OR NOT EXISTS "${QT_CORE}/QString")
    list(APPEND faults "QT_CORE=\"${QT_CORE}\" is not Qt Core's include folder; this check needs it")
endif()
file(GLOB_RECURSE protocol_files ${SRC}/protocol/*.cpp ${SRC}/protocol/*.h)
foreach(path ${protocol_files})
    file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(line MATCHES "\"protocol/[a-z0-9_]+\\.h\"")
            continue()
        elseif(line MATCHES "<([A-Za-z0-9_/]+)>")
            set(header "${CMAKE_MATCH_1}")
            # Qt Core's own headers, or the standard library's (lower case, no folder).
            if(EXISTS "${QT_CORE}/${header}" OR header MATCHES "^[a-z_]+$")
                continue()
            endif()
        endif()
        list(APPEND faults "${path} includes what is not the protocol's, Qt Core's or the standard library's: ${line}")
    endforeach()
endforeach()

if(SERVER)
    file(GLOB_RECURSE server_files ${SERVER}/*.cpp ${SERVER}/*.h)
    foreach(path ${server_files})
        # The server's own headers sit beside it, without a folder.
        file(STRINGS ${path} lines REGEX "#include \"[a-z_]+/")
        list(FILTER lines EXCLUDE REGEX "#include \"protocol/")
        if(lines)
            list(APPEND faults "${path} includes the program: ${lines}")
        endif()
    endforeach()
endif()

# The keys declared in the table (PreferenceKey<type> and SecretKey entries). Whole keys
# only: a prefix ("settings") is also a plain word elsewhere.
file(STRINGS ${SRC}/services/storage_keys.h key_lines
     REGEX "constexpr (PreferenceKey<[a-zA-Z0-9]+>|SecretKey) [a-zA-Z0-9]+\\{\"")
if(NOT key_lines)
    list(APPEND faults "${SRC}/services/storage_keys.h: no key declarations found; this check reads the table")
endif()
# Wire names that read like a stored key: the sync's request field (the first-sync
# stamp, not the stored device id) and the reading record's synced prefix.
set(not_keys "protocol/sync_messages.cpp:device_id" "protocol/synced_keys.h:read_map")
file(GLOB_RECURSE sources ${SRC}/*.cpp ${SRC}/*.h)
list(REMOVE_ITEM sources ${SRC}/services/storage_keys.h)
foreach(line ${key_lines})
    string(REGEX MATCH "\\{\"([a-z0-9_]+)\"" _ "${line}")
    set(key "${CMAKE_MATCH_1}")
    foreach(path ${sources})
        file(RELATIVE_PATH relative ${SRC} ${path})
        if("${relative}:${key}" IN_LIST not_keys)
            continue()
        endif()
        file(STRINGS ${path} hits REGEX "^[^/]*\"${key}\"")
        if(hits)
            list(APPEND faults "${path} spells the stored key \"${key}\": ${hits}")
        endif()
    endforeach()
endforeach()

list(LENGTH key_lines key_count)
report_faults("${faults}" "Layers kept; ${key_count} stored keys spelled only in storage_keys.h")
