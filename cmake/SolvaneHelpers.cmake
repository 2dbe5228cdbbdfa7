# The project's build rules, set once at the top for every target below it (the
# server, the tools and the tests included): its warnings, and the sanitizers when
# SOLVANE_SANITIZE is on.
function(solvane_build_rules)
    if(MSVC)
        # Sources are UTF-8 (Chinese text in literals), whatever the machine's code page.
        add_compile_options(/W4 /utf-8 /permissive- /Zc:__cplusplus)
    else()
        add_compile_options(-Wall -Wextra -Wpedantic)
    endif()
    if(SOLVANE_SANITIZE)
        # Stop at the first undefined behaviour, so a test fails on it instead of logging on.
        set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        add_compile_options(${sanitizers})
        add_link_options(${sanitizers})
    endif()
endfunction()

# Called at the top of src/, tools/, bench/ and server/src/: in the program's, the tools'
# and the server's own code no char string or char becomes a QString or QChar unseen,
# no QString becomes a QUrl unseen. Text says its encoding (`u"..."_s`, "..."_L1,
# QString::fromUtf8). The tests keep the implicit forms for their thousands of literals.
function(solvane_strict_strings)
    add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
endfunction()

# solvane_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIMEOUT s] [LABELS l])
# A Qt Test executable registered with ctest, labelled `unit` unless told otherwise
# (the Windows test preset picks tests by label). Tests never touch the real user's
# home: HOME and the XDG folders point into the build tree.
function(solvane_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "HOME=${home};XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;DBUS_SESSION_BUS_ADDRESS=disabled:")
endfunction()
