# Gives a test program a fresh home for each run: empty XDG folders, nothing left from an earlier
# run, and a runtime folder private to the user (0700) as a login session's is.
# Usage: cmake -DFL_TEST_HOME=<folder> -P FlTestHome.cmake
if(NOT FL_TEST_HOME)
    message(FATAL_ERROR "FL_TEST_HOME is not set")
endif()
file(REMOVE_RECURSE "${FL_TEST_HOME}")
file(MAKE_DIRECTORY "${FL_TEST_HOME}/config" "${FL_TEST_HOME}/data" "${FL_TEST_HOME}/state"
     "${FL_TEST_HOME}/cache" "${FL_TEST_HOME}/run")
file(CHMOD "${FL_TEST_HOME}/run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
