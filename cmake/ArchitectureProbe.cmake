# Shows that the architecture check catches what it is for (cmake -P with the check's own
# WIDGETS_DIR, CHECK = the check script, PROBE_DIR a scratch folder): a logic library with a file
# that uses QWidget fails with that file named; the same file in a window library passes; a logic
# library that depends on a window library fails; a file outside a ui/ folder that uses Widgets
# fails even when no library lists it.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PROBE_DIR})
file(MAKE_DIRECTORY ${PROBE_DIR}/src/logic/ui)
set(probe ${PROBE_DIR}/src/logic/ui/Probe.cpp)
file(WRITE ${probe} "#include <QString>\n#include <QWidget>\nvoid probe() { QWidget w; }\n")

# expected: a regular expression the failure must match, or "" when the check must pass.
function(run_check name manifestText sourceDir expected)
    file(WRITE ${PROBE_DIR}/${name}.cmake "${manifestText}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROBE_DIR}/${name}.cmake -DWIDGETS_DIR=${WIDGETS_DIR}
                -DSOURCE_DIR=${sourceDir} -P ${CHECK}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expected AND (rc EQUAL 0 OR NOT err MATCHES "${expected}"))
        message(FATAL_ERROR "${name}: the check did not refuse the probe (status ${rc}):\n${err}")
    endif()
    if(NOT expected AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the check refused a tree it must accept:\n${err}")
    endif()
endfunction()

run_check(logic
    "set(FL_LIBRARIES probe_logic)\nset(FL_FILES_probe_logic ${probe})\nset(FL_DEPENDS_probe_logic Qt6::Core)\n"
    "" "Probe.cpp: logic library probe_logic uses Qt Widgets")
run_check(window
    "set(FL_LIBRARIES probe_ui)\nset(FL_FILES_probe_ui ${probe})\nset(FL_DEPENDS_probe_ui Qt6::Widgets)\n"
    ${PROBE_DIR}/src "")
run_check(dependency
    "set(FL_LIBRARIES \"probe_logic;probe_ui\")\nset(FL_FILES_probe_logic \"\")\nset(FL_DEPENDS_probe_logic probe_ui)\nset(FL_FILES_probe_ui \"\")\nset(FL_DEPENDS_probe_ui Qt6::Widgets)\n"
    "" "logic library probe_logic depends on probe_ui")

file(RENAME ${probe} ${PROBE_DIR}/src/logic/Probe.cpp)
run_check(outside "set(FL_LIBRARIES \"\")\n" ${PROBE_DIR}/src "Probe.cpp: uses Qt Widgets outside a ui/ folder")
message("The architecture check refuses every probe")
