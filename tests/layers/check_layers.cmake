cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/report_faults.cmake)
# The layering rules the compiler cannot see, since every layer includes from src/:
# - no file under src/ui includes a platform header;
# - each stored key is spelled in services/storage_keys.h and nowhere else in src/.
# Run as: cmake -DSRC=<source>/src -P check_layers.cmake
file(GLOB_RECURSE ui_files ${SRC}/ui/*.cpp ${SRC}/ui/*.h)
set(faults "")
foreach(path ${ui_files})
    file(STRINGS ${path} lines REGEX "#include [\"<]platform/")
    if(lines)
        list(APPEND faults "${path} includes the platform: ${lines}")
    endif()
endforeach()

# The keys declared in the table (PreferenceKey<type> and SecretKey entries). Whole keys
# only: a prefix ("settings") is also a plain word elsewhere.
file(STRINGS ${SRC}/services/storage_keys.h key_lines
     REGEX "constexpr (PreferenceKey<[a-zA-Z0-9]+>|SecretKey) [a-zA-Z0-9]+\\{\"")
if(NOT key_lines)
    list(APPEND faults "${SRC}/services/storage_keys.h: no key declarations found; this check reads the table")
endif()
# Texts that read like a key but are not one: the sync's request field.
set(not_keys "services/sync_service.cpp:device_id")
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
