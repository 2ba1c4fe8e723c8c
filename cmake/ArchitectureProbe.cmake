# Shows that the architecture check catches what it is for (cmake -P with the check's own
# WIDGETS_DIR, CHECK = the check script, PROBE_DIR a scratch folder): a logic library with a file
# that uses QWidget fails with that file named; the same file in a window library passes; a logic
# library that depends on a window library fails; so does a logic helper library of the tools or
# tests that uses QWidget; a file outside a ui/ folder that uses Widgets fails even when no
# library lists it; a library missing from the document's diagram, or a signal missing from its
# signals table, fails.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PROBE_DIR})
file(MAKE_DIRECTORY ${PROBE_DIR}/src/logic/ui)
set(probe ${PROBE_DIR}/src/logic/ui/Probe.cpp)
file(WRITE ${probe} "#include <QString>\n#include <QWidget>\nvoid probe() { QWidget w; }\n")

# expected: a regular expression the failure must match, or "" when the check must pass. An
# optional fifth argument is the text of the architecture document the check compares with.
function(run_check name manifestText sourceDir expected)
    file(WRITE ${PROBE_DIR}/${name}.cmake "${manifestText}")
    set(docArg "")
    if(ARGC GREATER 4)
        file(WRITE ${PROBE_DIR}/${name}.md "${ARGV4}")
        set(docArg -DDOC=${PROBE_DIR}/${name}.md)
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROBE_DIR}/${name}.cmake -DWIDGETS_DIR=${WIDGETS_DIR}
                -DSOURCE_DIR=${sourceDir} ${docArg} -P ${CHECK}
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
# A helper library of the tools or tests is logic too unless it is a window library.
run_check(helper
    "set(FL_LIBRARIES \"\")\nset(FL_HELPER_LIBRARIES probe_tool)\nset(FL_FILES_probe_tool ${probe})\nset(FL_DEPENDS_probe_tool Qt6::Core)\n"
    "" "Probe.cpp: logic library probe_tool uses Qt Widgets")
run_check(dependency
    "set(FL_LIBRARIES \"probe_logic;probe_ui\")\nset(FL_FILES_probe_logic \"\")\nset(FL_DEPENDS_probe_logic probe_ui)\nset(FL_FILES_probe_ui \"\")\nset(FL_DEPENDS_probe_ui Qt6::Widgets)\n"
    "" "logic library probe_logic depends on probe_ui")

# The document: a library missing from the diagram, a signal missing from the signals table; and
# the same document with both present.
set(header ${PROBE_DIR}/src/logic/Probe.h)
file(WRITE ${header} "class TProbe : public QObject {\n    Q_OBJECT\npublic:\n    void Run();\n\nsignals:\n    void moved(int to);\n    void done();\n};\n")
set(probeManifest "set(FL_LIBRARIES probe_logic)\nset(FL_FILES_probe_logic ${header})\nset(FL_DEPENDS_probe_logic Qt6::Core)\n")
set(table "| library | folder | holds | may include |\n|---|---|---|---|\n| `probe_logic` | `src/logic` | probes | - |\n")
set(fence "```")
set(signalRows "| `TProbe` | `moved(to)`, `done()` | when it moved; when it is done |\n")
run_check(diagram "${probeManifest}" "" "probe_logic: missing from the diagram"
    "${table}\n${fence}\n  other ── nothing\n${fence}\n\n${signalRows}")
run_check(signal "${probeManifest}" "" "signal TProbe::done is missing from the signals table"
    "${table}\n${fence}\n  probe_logic\n${fence}\n\n| `TProbe` | `moved(to)` | when it moved |\n")
run_check(documented "${probeManifest}" "" ""
    "${table}\n${fence}\n  probe_logic\n${fence}\n\n${signalRows}")

file(RENAME ${probe} ${PROBE_DIR}/src/logic/Probe.cpp)
run_check(outside "set(FL_LIBRARIES \"\")\n" ${PROBE_DIR}/src "Probe.cpp: uses Qt Widgets outside a ui/ folder")
message("The architecture check refuses every probe")
