# Ends a source check: fails with every fault found, one per line, or says what held.
function(report_faults faults kept)
    if(faults)
        list(JOIN faults "\n" report)
        message(FATAL_ERROR "${report}")
    endif()
    message(STATUS "${kept}")
endfunction()
