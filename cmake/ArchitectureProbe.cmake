# Shows that the architecture check catches what it is for (cmake -P with the check's own
# WIDGETS_DIR, CHECK = the check script, HELPERS = FathomlogHelpers.cmake, PROBE_DIR a scratch
# folder, GENERATOR, MAKE_PROGRAM and CXX_COMPILER of the build).
#
# On manifests written here: a logic library with a file that uses QWidget fails with that file
# named; the same file in a window library passes; a logic library that depends on a window
# library fails; so does a logic helper library of the tools or tests that uses QWidget; a file
# outside a ui/ folder that uses Widgets fails even when no library lists it; a library missing
# from the document's diagram, or a signal missing from its signals table, fails; a public
# dependency no header needs fails, and so does a header that needs a private one, and a table
# that does not show a public dependency in bold; two top folders under src/ that depend on each
# other through their libraries fail.
#
# On a small tree built with the project's helpers, where a plain build must fail at the check:
# a logic file that includes "../ui/RunCommand.h" and calls it; a window library linked into a
# logic library after its declaration; a quoted include of a library reached only through
# another library's public dependency. The same tree without them builds.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PROBE_DIR})
file(MAKE_DIRECTORY ${PROBE_DIR}/src/logic/ui)
set(probe ${PROBE_DIR}/src/logic/ui/Probe.cpp)
file(WRITE ${probe} "#include <QString>\n#include <QWidget>\nvoid probe() { QWidget w; }\n")

# The manifest of one library as the build writes it: its sources, headers and links (private
# links appear as $<LINK_ONLY:...> among the interface ones).
function(library_manifest out lib sources headers links interface)
    set(${out} "set(FL_SOURCE_DIR_${lib} \"${PROBE_DIR}\")\nset(FL_SOURCES_${lib} \"${sources}\")\nset(FL_HEADERS_${lib} \"${headers}\")\nset(FL_LINKS_${lib} \"${links}\")\nset(FL_INTERFACE_${lib} \"${interface}\")\n" PARENT_SCOPE)
endfunction()

# expected: a regular expression the failure must match, or "" when the check must pass. An
# optional fifth argument is the text of the architecture document the check compares with.
function(run_check name manifestText sourceDir expected)
    file(WRITE ${PROBE_DIR}/${name}.cmake "set(FL_TOP_DIR ${PROBE_DIR})\n${manifestText}")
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

library_manifest(logic probe_logic ${probe} "" Qt6::Core Qt6::Core)
run_check(logic "set(FL_LIBRARIES probe_logic)\n${logic}"
    "" "Probe.cpp: logic library probe_logic uses Qt Widgets")
library_manifest(window probe_ui ${probe} "" Qt6::Widgets Qt6::Widgets)
run_check(window "set(FL_LIBRARIES probe_ui)\n${window}" ${PROBE_DIR}/src "")
# A helper library of the tools or tests is logic too unless it is a window library.
library_manifest(helper probe_tool ${probe} "" Qt6::Core Qt6::Core)
run_check(helper "set(FL_LIBRARIES \"\")\nset(FL_HELPER_LIBRARIES probe_tool)\n${helper}"
    "" "Probe.cpp: logic library probe_tool uses Qt Widgets")
library_manifest(logic probe_logic "" "" probe_ui "$<LINK_ONLY:probe_ui>")
library_manifest(window probe_ui "" "" Qt6::Widgets Qt6::Widgets)
run_check(dependency "set(FL_LIBRARIES \"probe_logic;probe_ui\")\n${logic}${window}"
    "" "logic library probe_logic depends on probe_ui, which uses Qt Widgets")

# The document: a library missing from the diagram, a signal missing from the signals table; and
# the same document with both present.
set(header ${PROBE_DIR}/src/logic/Probe.h)
file(WRITE ${header} "class TProbe : public QObject {\n    Q_OBJECT\npublic:\n    void Run();\n\nsignals:\n    void moved(int to);\n    void done();\n};\n")
library_manifest(logic probe_logic "" ${header} Qt6::Core Qt6::Core)
set(probeManifest "set(FL_LIBRARIES probe_logic)\n${logic}")
set(table "| library | folder | holds | may include |\n|---|---|---|---|\n| `probe_logic` | `src/logic` | probes | - |\n")
set(fence "```")
set(signalRows "| `TProbe` | `moved(to)`, `done()` | when it moved; when it is done |\n")
run_check(diagram "${probeManifest}" "" "probe_logic: missing from the diagram"
    "${table}\n${fence}\n  other ── nothing\n${fence}\n\n${signalRows}")
run_check(signal "${probeManifest}" "" "signal TProbe::done is missing from the signals table"
    "${table}\n${fence}\n  probe_logic\n${fence}\n\n| `TProbe` | `moved(to)` | when it moved |\n")
run_check(documented "${probeManifest}" "" ""
    "${table}\n${fence}\n  probe_logic\n${fence}\n\n${signalRows}")

# Public and private dependencies: probe_base publishes base/Base.h; probe_user's header
# User.h includes it or not.
file(WRITE ${PROBE_DIR}/src/base/Base.h "int base();\n")
file(WRITE ${PROBE_DIR}/src/user/User.cpp "#include \"user/User.h\"\n#include \"base/Base.h\"\n")
set(userHeader ${PROBE_DIR}/src/user/User.h)
library_manifest(base probe_base "" ${PROBE_DIR}/src/base/Base.h "" "")
set(libraries "set(FL_LIBRARIES \"probe_base;probe_user\")\n${base}")
file(WRITE ${userHeader} "int user();\n")
library_manifest(user probe_user src/user/User.cpp ${userHeader} probe_base probe_base)
run_check(public "${libraries}${user}" ""
    "probe_user: public dependency probe_base is included by none of its headers")
library_manifest(user probe_user src/user/User.cpp ${userHeader} probe_base "$<LINK_ONLY:probe_base>")
run_check(private "${libraries}${user}" "" "")
file(WRITE ${userHeader} "#include \"base/Base.h\"\nint user();\n")
run_check(privateInHeader "${libraries}${user}" ""
    "User.h: a header of probe_user includes \"base/Base.h\" of probe_base, a private dependency")
library_manifest(user probe_user src/user/User.cpp ${userHeader} probe_base probe_base)
run_check(publicInHeader "${libraries}${user}" "" "")
# The table shows the public dependencies in bold.
set(userTable "| library | folder | holds | may include |\n|---|---|---|---|\n| `probe_base` | `src/base` | base | - |\n")
run_check(notBold "${libraries}${user}" ""
    "probe_user: its public dependencies are \\[probe_base\\], .* has \\[\\] in bold"
    "${userTable}| `probe_user` | `src/user` | user | `probe_base` |\n\n${fence}\n  probe_user ── probe_base\n${fence}\n")
run_check(bold "${libraries}${user}" "" ""
    "${userTable}| `probe_user` | `src/user` | user | **`probe_base`** |\n\n${fence}\n  probe_user ── probe_base\n${fence}\n")

# Folders are layers: probe_a (src/a) uses probe_b (src/b), which uses probe_c; with probe_c in
# src/a the folders depend on each other though the libraries do not.
function(folder_manifest out lib folder links)
    set(interface "")
    if(links)
        set(interface "$<LINK_ONLY:${links}>")
    endif()
    set(${out} "set(FL_SOURCE_DIR_${lib} \"${PROBE_DIR}/src/${folder}\")\nset(FL_LINKS_${lib} \"${links}\")\nset(FL_INTERFACE_${lib} \"${interface}\")\n" PARENT_SCOPE)
endfunction()
folder_manifest(a probe_a a probe_b)
folder_manifest(b probe_b b probe_c)
folder_manifest(c probe_c a "")
set(folderLibraries "set(FL_LIBRARIES \"probe_a;probe_b;probe_c\")\n")
run_check(folderCycle "${folderLibraries}${a}${b}${c}" ""
    "src/a depends on src/b \\(probe_a -> probe_b\\), which depends on src/a again")
folder_manifest(c probe_c c "")
run_check(folderLayers "${folderLibraries}${a}${b}${c}" "" "")

file(RENAME ${probe} ${PROBE_DIR}/src/logic/Probe.cpp)
run_check(outside "set(FL_LIBRARIES \"\")\n" ${PROBE_DIR}/src "Probe.cpp: uses Qt Widgets outside a ui/ folder")

# --- The escapes, refused by a plain build of a tree that uses the project's helpers.
set(tree ${PROBE_DIR}/tree)
set(build ${PROBE_DIR}/tree-build)
file(WRITE ${tree}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(ArchitectureProbe LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
include(${HELPERS})
add_subdirectory(src)
fl_add_architecture_check(WIDGETS_DIR ${WIDGETS_DIR} SOURCE_DIR \${PROJECT_SOURCE_DIR}/src
    TREE \${PROJECT_SOURCE_DIR}/src)
")
set(libraries "fl_add_library(platform_settings SOURCES platform/settings/Settings.cpp PUBLIC_DEPENDS Qt6::Core)
fl_add_library(core_base SOURCES core/base/Base.cpp PUBLIC_DEPENDS platform_settings)
fl_add_library(core_data SOURCES core/data/Data.cpp PUBLIC_DEPENDS core_base)
fl_add_library(core_ui SOURCES core/ui/RunCommand.cpp DEPENDS core_data Qt6::Widgets)
fl_add_library(link_ui SOURCES link/ui/Lamp.cpp DEPENDS Qt6::Widgets)
")
foreach(unit platform/settings/Settings core/ui/RunCommand link/ui/Lamp)
    get_filename_component(name ${unit} NAME)
    file(WRITE ${tree}/src/${unit}.h "#pragma once\nint ${name}();\n")
    file(WRITE ${tree}/src/${unit}.cpp "#include \"${unit}.h\"\nint ${name}() { return 1; }\n")
endforeach()
file(WRITE ${tree}/src/core/base/Base.h "#pragma once\n#include \"platform/settings/Settings.h\"\nint Base();\n")
file(WRITE ${tree}/src/core/base/Base.cpp "#include \"core/base/Base.h\"\nint Base() { return Settings(); }\n")
file(WRITE ${tree}/src/core/data/Data.h "#pragma once\n#include \"core/base/Base.h\"\nint Data();\n")
set(data "#include \"core/data/Data.h\"\n")
set(dataBody "int Data() { return Base(); }\n")

# expected: regular expressions the output of a failed build must match, or "" when it builds.
function(build_tree name cmakeText dataText expected)
    file(WRITE ${tree}/src/CMakeLists.txt "${cmakeText}")
    file(WRITE ${tree}/src/core/data/Data.cpp "${dataText}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${GENERATOR}
                -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the probe tree does not configure:\n${out}\n${err}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(out "${out}\n${err}")
    if(NOT expected)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${name}: a tree the check must accept does not build:\n${out}")
        endif()
        return()
    endif()
    if(rc EQUAL 0)
        message(FATAL_ERROR "${name}: the build did not fail:\n${out}")
    endif()
    foreach(pattern IN LISTS expected)
        if(NOT out MATCHES "${pattern}")
            message(FATAL_ERROR "${name}: the failed build does not say '${pattern}':\n${out}")
        endif()
    endforeach()
endfunction()

build_tree(clean "${libraries}" "${data}${dataBody}" "")
# A logic file reaches a window library's header past the include folders, and calls it.
build_tree(relative "${libraries}" "${data}#include \"../ui/RunCommand.h\"\nint Data() { return RunCommand(); }\n"
    "src/core/data/Data.cpp: includes \"../ui/RunCommand.h\" by a relative path"
    "src/core/data/Data.cpp: includes \"../ui/RunCommand.h\" of library core_ui, which core_data does not depend on")
# A link added to the target after fl_add_library declared it.
build_tree(link "${libraries}target_link_libraries(core_data PUBLIC link_ui)\n" "${data}${dataBody}"
    "logic library core_data depends on link_ui, which uses Qt Widgets"
    "core_data: public dependency link_ui is included by none of its headers")
# platform_settings is on core_data's include path through core_base's public dependency, but
# core_data does not declare it.
build_tree(undeclared "${libraries}" "${data}#include \"platform/settings/Settings.h\"\n${dataBody}"
    "src/core/data/Data.cpp: includes \"platform/settings/Settings.h\" of library platform_settings, which core_data does not depend on")
message("The architecture check refuses every probe")
