# Project helpers: every target gets the same warnings and staging; tests get an isolated home.
#
# Each library publishes only its own headers: they are linked into a folder of the build tree
# named after the library (build/include/<library>/<path>), and only that folder goes on the
# include path of the library and of whatever links it. A dependency is private (DEPENDS) unless a
# header of the library includes it (PUBLIC_DEPENDS): a private dependency's headers reach the
# library only, a public one's reach its users as well. The architecture check, a step of every
# build, reads the libraries' real link graph and holds each file's includes to the libraries it
# declares; docs/architecture.md lists the same dependencies.

set(FL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports -Wrestrict for plain std::string assignments at -O2 (a known false positive in
# its string inlining), which would make every release build noisy.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND FL_WARNINGS -Wno-restrict)
endif()

set(FL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set(FL_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckArchitecture.cmake)
set_property(GLOBAL PROPERTY FL_LIBRARIES "")
set_property(GLOBAL PROPERTY FL_HELPER_LIBRARIES "")

function(fl_target_defaults target)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${target} PRIVATE ${FL_WARNINGS})
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

# The path a header is included by: below src/ for the program's sources, else below the
# top folder (tests/support/X.h -> support/X.h, tools/dcsim/X.h -> dcsim/X.h).
function(_fl_include_path file out)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    string(FIND "${rel}" "/" slash)
    math(EXPR slash "${slash} + 1")
    string(SUBSTRING "${rel}" ${slash} -1 rel)
    set(${out} ${rel} PARENT_SCOPE)
endfunction()

# Links the library's headers (the .h beside each listed .cpp, and HEADERS) into its own include
# folder; returns their absolute paths.
function(_fl_stage_headers name sources headers out)
    set(dir ${FL_INCLUDE_ROOT}/${name})
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    set(staged "")
    foreach(src IN LISTS sources)
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        string(REGEX REPLACE "\\.cpp$" ".h" header ${abs})
        if(NOT header STREQUAL abs AND EXISTS ${header})
            list(APPEND staged ${header})
        endif()
    endforeach()
    foreach(h IN LISTS headers)
        get_filename_component(abs ${h} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS ${abs})
            message(FATAL_ERROR "${name}: header ${h} does not exist")
        endif()
        list(APPEND staged ${abs})
    endforeach()
    list(REMOVE_DUPLICATES staged)
    foreach(h IN LISTS staged)
        _fl_include_path(${h} rel)
        get_filename_component(relDir ${rel} DIRECTORY)
        file(MAKE_DIRECTORY ${dir}/${relDir})
        file(CREATE_LINK ${h} ${dir}/${rel} SYMBOLIC)
    endforeach()
    set(${out} ${staged} PARENT_SCOPE)
endfunction()

# fl_add_library(name [SOURCES ...] [HEADERS ...] [DEPENDS ...] [PUBLIC_DEPENDS ...])
# A static library, or an interface library when it has headers only. A name ending in "_ui"
# makes a window library, the only kind that may use Qt Widgets; every other one is logic.
# DEPENDS are private: what only the library's sources include. PUBLIC_DEPENDS are what its
# headers include; its users get them too. A library of headers only has public ones only.
function(fl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPENDS;PUBLIC_DEPENDS" ${ARGN})
    _fl_stage_headers(${name} "${ARG_SOURCES}" "${ARG_HEADERS}" headers)
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
        fl_target_defaults(${name})
        target_include_directories(${name} PUBLIC ${FL_INCLUDE_ROOT}/${name})
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} PUBLIC ${ARG_PUBLIC_DEPENDS})
    else()
        if(ARG_DEPENDS)
            message(FATAL_ERROR "${name} has headers only: its dependencies are PUBLIC_DEPENDS")
        endif()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${FL_INCLUDE_ROOT}/${name})
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPENDS})
    endif()
    # The architecture check holds every library to the Widgets rule and to its declared
    # includes; only the program's own (src/) are in the table of docs/architecture.md, the
    # tools' and tests' helpers are not.
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/src/" inSrc)
    if(inSrc EQUAL 0)
        set_property(GLOBAL APPEND PROPERTY FL_LIBRARIES ${name})
    else()
        set_property(GLOBAL APPEND PROPERTY FL_HELPER_LIBRARIES ${name})
    endif()
    set_property(GLOBAL PROPERTY FL_LIBRARY_HEADERS_${name} "${headers}")
endfunction()

# fl_add_plugin(name SOURCES ... [LINKS ...])  -- a shared library loaded at run time from bin/
function(fl_add_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    fl_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# fl_add_executable(name SOURCES ... [LINKS ...])
function(fl_add_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    fl_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# fl_add_test(name SOURCES ... [LINKS ...] [LABEL label] [TIMEOUT s])
# One GoogleTest program per folder; runs offscreen with its own HOME and XDG folders. A program
# that links test_support_ui takes its main from there (it builds the QApplication).
function(fl_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # Code built with the sanitizers runs several times slower, and each tool a test starts is
    # built so too: the limit stays a guard against a hang, not a race against the checks.
    if(FL_SANITIZE)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
    endif()
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    fl_target_defaults(${name})
    set(main GTest::gtest_main)
    if(test_support_ui IN_LIST ARG_LINKS)
        set(main "")
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock ${main})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(home ${CMAKE_BINARY_DIR}/testhome/${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        LABELS ${ARG_LABEL}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_STATE_HOME=${home}/state;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run;FL_BIN_DIR=${FL_BIN_DIR};FL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    add_test(NAME ${name}_prepare
        COMMAND ${CMAKE_COMMAND} -DFL_TEST_HOME=${home} -P ${PROJECT_SOURCE_DIR}/cmake/FlTestHome.cmake)
    set_tests_properties(${name}_prepare PROPERTIES FIXTURES_SETUP ${name}_home)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_home)
endfunction()

# fl_add_benchmark(name SOURCES ... [LINKS ...])
function(fl_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    fl_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# The architecture check as a step of every build (call once, at the end of the top-level
# CMakeLists.txt, after tools and tests):
#   fl_add_architecture_check(WIDGETS_DIR dir SOURCE_DIR dir [DOC file] TREE dir ...)
# It writes the manifest the check reads at generation time, from the targets themselves: each
# library's real sources and link libraries (private and public), so that a link or a source added
# to a target anywhere after fl_add_library is seen. Every library waits for the check, which
# runs again only when the manifest, the document or a file of the tree changed. SOURCE_DIR: the
# folder whose files outside a ui/ folder may not use Qt Widgets; TREE: the folders whose files
# may not include by a relative path ("../").
function(fl_add_architecture_check)
    cmake_parse_arguments(ARG "" "WIDGETS_DIR;SOURCE_DIR;DOC" "TREE" ${ARGN})
    set(manifest ${CMAKE_BINARY_DIR}/architecture-manifest.cmake)
    get_property(libraries GLOBAL PROPERTY FL_LIBRARIES)
    get_property(helpers GLOBAL PROPERTY FL_HELPER_LIBRARIES)
    set(text "set(FL_LIBRARIES \"${libraries}\")\nset(FL_HELPER_LIBRARIES \"${helpers}\")\n")
    string(APPEND text "set(FL_TOP_DIR \"${PROJECT_SOURCE_DIR}\")\n")
    foreach(lib IN LISTS libraries helpers)
        get_property(headers GLOBAL PROPERTY FL_LIBRARY_HEADERS_${lib})
        string(APPEND text
            "set(FL_HEADERS_${lib} \"${headers}\")\n"
            "set(FL_SOURCE_DIR_${lib} \"$<TARGET_PROPERTY:${lib},SOURCE_DIR>\")\n"
            "set(FL_SOURCES_${lib} \"$<TARGET_PROPERTY:${lib},SOURCES>\")\n"
            "set(FL_LINKS_${lib} \"$<TARGET_PROPERTY:${lib},LINK_LIBRARIES>\")\n"
            "set(FL_INTERFACE_${lib} \"$<TARGET_PROPERTY:${lib},INTERFACE_LINK_LIBRARIES>\")\n")
    endforeach()
    file(GENERATE OUTPUT ${manifest} CONTENT "${text}")

    set(treeFiles "")
    foreach(dir IN LISTS ARG_TREE)
        file(GLOB_RECURSE found ${dir}/*.h ${dir}/*.cpp)
        list(APPEND treeFiles ${found})
    endforeach()
    set(docArg "")
    if(ARG_DOC)
        set(docArg -DDOC=${ARG_DOC})
    endif()
    list(JOIN ARG_TREE "|" tree)
    set(command ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DWIDGETS_DIR=${ARG_WIDGETS_DIR}
        -DSOURCE_DIR=${ARG_SOURCE_DIR} "-DTREE=${tree}" ${docArg} -P ${FL_CHECK_SCRIPT})
    set_property(GLOBAL PROPERTY FL_ARCHITECTURE_CHECK_COMMAND "${command}")
    set(stamp ${CMAKE_BINARY_DIR}/architecture-check.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${command}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${manifest} ${FL_CHECK_SCRIPT} ${ARG_DOC} ${treeFiles}
        COMMENT "Checking the architecture"
        VERBATIM)
    add_custom_target(architecture ALL DEPENDS ${stamp})
    foreach(lib IN LISTS libraries helpers)
        add_dependencies(${lib} architecture)
    endforeach()
endfunction()
