# The architecture check, run as a test (cmake -P):
#   -DMANIFEST=<file>      libraries, their files and declared dependencies (written at configure):
#                          FL_LIBRARIES, the program's (src/), and FL_HELPER_LIBRARIES, those of
#                          the tools and tests (Widgets rule only; they are not in the table)
#   -DWIDGETS_DIR=<dir>    Qt's QtWidgets include folder: its file names are the Widgets headers
#   -DSOURCE_DIR=<dir>     optional: every file below it outside a ui/ folder is checked too
#   -DDOC=<file>           optional: docs/architecture.md, whose library table must match DEPENDS,
#                          whose diagram must name every library and whose signals table must
#                          list every signal of a logic library's classes
# Rules: a library whose name does not end in "_ui" is logic: none of its files includes a Qt
# Widgets header and nothing it depends on, directly or not, is Qt6::Widgets or a "_ui" library.
# No file outside a ui/ folder includes a Widgets header. Fails (status 1) with one line per
# breach.

cmake_minimum_required(VERSION 3.25)

include(${MANIFEST})

file(GLOB widgetHeaders RELATIVE ${WIDGETS_DIR} ${WIDGETS_DIR}/*)
if(NOT widgetHeaders)
    message(FATAL_ERROR "No Qt Widgets headers in '${WIDGETS_DIR}'")
endif()

set(breaches "")

# The Widgets headers a file includes ("QWidget", "QtWidgets/QLabel", "qwidget.h", ...).
function(widgets_includes file out)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(found "")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            set(path ${CMAKE_MATCH_1})
            string(REGEX REPLACE "^QtWidgets/" "" name ${path})
            if(NOT name STREQUAL path OR (name IN_LIST widgetHeaders AND NOT name MATCHES "/"))
                list(APPEND found ${path})
            endif()
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(is_ui_library lib out)
    if(lib MATCHES "_ui$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

foreach(lib IN LISTS FL_LIBRARIES FL_HELPER_LIBRARIES)
    is_ui_library(${lib} ui)
    if(ui)
        continue()
    endif()
    foreach(file IN LISTS FL_FILES_${lib})
        widgets_includes(${file} hits)
        foreach(hit IN LISTS hits)
            list(APPEND breaches "${file}: logic library ${lib} uses Qt Widgets (#include <${hit}>)")
        endforeach()
    endforeach()
    # Everything it depends on, directly or through other libraries of the project.
    set(pending ${FL_DEPENDS_${lib}})
    set(seen "")
    while(pending)
        list(POP_FRONT pending dep)
        if(dep IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${dep})
        is_ui_library(${dep} depUi)
        if(dep STREQUAL "Qt6::Widgets" OR depUi)
            list(APPEND breaches "logic library ${lib} depends on ${dep}, which uses Qt Widgets")
        endif()
        if(DEFINED FL_DEPENDS_${dep})
            list(APPEND pending ${FL_DEPENDS_${dep}})
        endif()
    endwhile()
endforeach()

if(SOURCE_DIR)
    file(GLOB_RECURSE sourceFiles ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
    foreach(file IN LISTS sourceFiles)
        if(file MATCHES "/ui/")
            continue()
        endif()
        widgets_includes(${file} hits)
        foreach(hit IN LISTS hits)
            list(APPEND breaches "${file}: uses Qt Widgets outside a ui/ folder (#include <${hit}>)")
        endforeach()
    endforeach()
endif()

# The table of docs/architecture.md: "| `library` | ... | `dep`, `dep` |" (last column: the
# project's libraries it may include, "-" for none).
if(DOC)
    file(STRINGS ${DOC} rows REGEX "^\\| `[a-z_]+` \\|")
    set(documented "")
    foreach(row IN LISTS rows)
        string(REGEX MATCH "^\\| `([a-z_]+)` \\|" _ "${row}")
        set(lib ${CMAKE_MATCH_1})
        list(APPEND documented ${lib})
        string(REGEX REPLACE "^.*\\|([^|]*)\\|[ \t]*$" "\\1" last "${row}")
        string(REGEX MATCHALL "`[a-z_]+`" allowed "${last}")
        list(TRANSFORM allowed REPLACE "`" "")
        if(NOT lib IN_LIST FL_LIBRARIES)
            list(APPEND breaches "${DOC}: library ${lib} is not built")
            continue()
        endif()
        set(declared "")
        foreach(dep IN LISTS FL_DEPENDS_${lib})
            if(dep IN_LIST FL_LIBRARIES)
                list(APPEND declared ${dep})
            endif()
        endforeach()
        list(SORT declared)
        list(SORT allowed)
        if(NOT declared STREQUAL allowed)
            list(APPEND breaches
                "${lib}: the build depends on [${declared}], ${DOC} allows [${allowed}]")
        endif()
    endforeach()
    foreach(lib IN LISTS FL_LIBRARIES)
        if(NOT lib IN_LIST documented)
            list(APPEND breaches "${lib}: built but missing from ${DOC}")
        endif()
    endforeach()

    # The diagram (the first fenced block) names every library.
    file(READ ${DOC} docText)
    string(REGEX MATCH "```[^`]*```" diagram "${docText}")
    foreach(lib IN LISTS FL_LIBRARIES)
        if(NOT diagram MATCHES "(^|[^a-z_])${lib}([^a-z_]|$)")
            list(APPEND breaches "${lib}: missing from the diagram of ${DOC}")
        endif()
    endforeach()

    # Every signal of a logic library's class has a row of its class in the signals table
    # ("| `TClass` | `signal(...)`, ... | when |"; a row may name several classes).
    foreach(lib IN LISTS FL_LIBRARIES)
        is_ui_library(${lib} ui)
        if(ui)
            continue()
        endif()
        foreach(file IN LISTS FL_FILES_${lib})
            if(NOT file MATCHES "\\.h$")
                continue()
            endif()
            # Lines with a ";" split into list items; the ones kept here need no more than
            # their start.
            file(STRINGS ${file} lines REGEX
                "^(template <[^>]*> )?class [A-Za-z_]+|^[a-z]+:|^};|^    void [A-Za-z_]+\\(")
            set(class "")
            set(inSignals FALSE)
            foreach(line IN LISTS lines)
                if(line MATCHES "^(template <[^>]*> )?class ([A-Za-z_]+)( final)? *[:{]")
                    set(class ${CMAKE_MATCH_2})
                    set(inSignals FALSE)
                elseif(line MATCHES "^signals:")
                    set(inSignals TRUE)
                elseif(line MATCHES "^[a-z]+:|^}")
                    set(inSignals FALSE)
                elseif(inSignals AND line MATCHES "^    void ([A-Za-z_]+)\\(")
                    set(signal ${CMAKE_MATCH_1})
                    file(STRINGS ${DOC} classRows REGEX "^\\| [^|]*`${class}`[^|]*\\|")
                    if(NOT classRows MATCHES "[` ]${signal}[(`]")
                        list(APPEND breaches
                            "${file}: signal ${class}::${signal} is missing from the signals table of ${DOC}")
                    endif()
                endif()
            endforeach()
        endforeach()
    endforeach()
endif()

if(breaches)
    list(JOIN breaches "\n" text)
    message("${text}")
    message(FATAL_ERROR "Architecture check failed")
endif()
message("Architecture check passed")
