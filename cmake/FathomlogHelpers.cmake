# Project helpers: every target gets the same warnings and staging; tests get an isolated home.
#
# Each library publishes only its own headers: they are linked into a folder of the build tree
# named after the library (build/include/<library>/<path>), and only that folder goes on the
# include path of the library and of whatever links it. A header of a library that a target does
# not depend on is therefore not found, and DEPENDS is the one place that says who may include
# whom. docs/architecture.md lists the same dependencies; the architecture check compares them.

set(FL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports -Wrestrict for plain std::string assignments at -O2 (a known false positive in
# its string inlining), which would make every release build noisy.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND FL_WARNINGS -Wno-restrict)
endif()

set(FL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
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
# folder; returns the absolute paths of every file of the library.
function(_fl_stage_headers name sources headers out)
    set(dir ${FL_INCLUDE_ROOT}/${name})
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    set(all "")
    set(staged "")
    foreach(src IN LISTS sources)
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND all ${abs})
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
        list(APPEND all ${h})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# fl_add_library(name [SOURCES ...] [HEADERS ...] [DEPENDS ...])
# A static library, or an interface library when it has headers only. A name ending in "_ui"
# makes a window library, the only kind that may use Qt Widgets; every other one is logic.
function(fl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPENDS" ${ARGN})
    _fl_stage_headers(${name} "${ARG_SOURCES}" "${ARG_HEADERS}" files)
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
        fl_target_defaults(${name})
        target_include_directories(${name} PUBLIC ${FL_INCLUDE_ROOT}/${name})
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${FL_INCLUDE_ROOT}/${name})
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
    # The architecture check holds every library to the Widgets rule; only the program's own
    # (src/) are in the table of docs/architecture.md, the tools' and tests' helpers are not.
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/src/" inSrc)
    if(inSrc EQUAL 0)
        set_property(GLOBAL APPEND PROPERTY FL_LIBRARIES ${name})
    else()
        set_property(GLOBAL APPEND PROPERTY FL_HELPER_LIBRARIES ${name})
    endif()
    set_property(GLOBAL PROPERTY FL_LIBRARY_FILES_${name} "${files}")
    set_property(GLOBAL PROPERTY FL_LIBRARY_DEPENDS_${name} "${ARG_DEPENDS}")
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

# Writes what the architecture check reads: every library with its files and declared
# dependencies. Called once at the end of the top-level CMakeLists.txt, after tools and tests.
function(fl_write_architecture_manifest file)
    get_property(libraries GLOBAL PROPERTY FL_LIBRARIES)
    get_property(helpers GLOBAL PROPERTY FL_HELPER_LIBRARIES)
    set(text "set(FL_LIBRARIES \"${libraries}\")\nset(FL_HELPER_LIBRARIES \"${helpers}\")\n")
    foreach(lib IN LISTS libraries helpers)
        get_property(files GLOBAL PROPERTY FL_LIBRARY_FILES_${lib})
        get_property(deps GLOBAL PROPERTY FL_LIBRARY_DEPENDS_${lib})
        string(APPEND text "set(FL_FILES_${lib} \"${files}\")\nset(FL_DEPENDS_${lib} \"${deps}\")\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()
