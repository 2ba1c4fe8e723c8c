# Project helpers: every target gets the same warnings and staging; tests get an isolated home.

set(FL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports -Wrestrict for plain std::string assignments at -O2 (a known false positive in
# its string inlining), which would make every release build noisy.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND FL_WARNINGS -Wno-restrict)
endif()

# AUTOMOC's rule under Ninja reruns when the target's own CMakeLists.txt changes, not when a
# subfolder adds a source with target_sources() (fathomlog_logic, fathomlog_ui): the new file's
# class got no moc output ("undefined reference to vtable") until the build folder was deleted.
# At the end of the configure step, compare each target's source list with the one of the last
# run; when it changed, drop the rule's timestamp so that the next build runs AUTOMOC again.
function(_fl_autogen_track_sources target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(autogenDir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogenDir)
        get_target_property(binaryDir ${target} BINARY_DIR)
        set(autogenDir "${binaryDir}/${target}_autogen")
    endif()
    set(record "${autogenDir}/fl_sources.txt")
    set(previous "")
    if(EXISTS "${record}")
        file(READ "${record}" previous)
    endif()
    if(NOT previous STREQUAL "${sources}")
        file(REMOVE "${autogenDir}/timestamp")
        file(WRITE "${record}" "${sources}")
    endif()
endfunction()

function(fl_target_defaults target)
    target_compile_options(${target} PRIVATE ${FL_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    # Deferred arguments are expanded when the call runs: pass the name as written now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _fl_autogen_track_sources [[${target}]])")
endfunction()

# fl_add_library(name SOURCES ... [LINKS ...])  -- a static library
function(fl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    fl_target_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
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
# One GoogleTest program per folder; runs offscreen with its own HOME and XDG folders.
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
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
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
