cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/report_faults.cmake)
# No co_await inside an if, while or switch condition: with GCC 12 the suspended
# frame's bookkeeping goes wrong there (LeakSanitizer showed the awaiting frame
# never freed), so the result is taken into a variable first.
# Run as: cmake -DROOTS="<dir>;<dir>" -P check_awaits.cmake
set(faults "")
foreach(root ${ROOTS})
    file(GLOB_RECURSE sources ${root}/*.cpp ${root}/*.h)
    foreach(path ${sources})
        file(STRINGS ${path} hits REGEX "(if|while|switch) \\(.*co_await")
        if(hits)
            list(APPEND faults "${path} awaits inside a condition: ${hits}")
        endif()
    endforeach()
endforeach()

report_faults("${faults}" "No await inside a condition")
