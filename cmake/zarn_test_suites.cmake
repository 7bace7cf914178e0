# Test suites as ctest entries: a test program's tests run one process per
# test suite instead of one per test case. A process costs time to start (a
# sanitized one about a tenth of a second, and more to check for leaks at its
# end), more than most of the tests themselves, and a suite's tests already
# run between fresh ZARN_HOME and ZARN_RUNTIME folders each (test_main.cpp).
# Each entry is named "<suite>.* (<program>)" and has 120 s per test of the
# suite, 600 s at the most (a hung test ends its suite's run as it would its
# own). The test program's output names each test that fails.
#
# A suite whose code under test keeps process-wide state by design (one open
# card device, one server window) is named in the test program's APART list
# and keeps one process per test case.
#
# The entries are written from what the program lists
# (zarn_list_test_suites.cmake) whenever the program is newer than them, so a
# tree configured again with the other kind of entries has them at its next
# build without a link.

set(ZARN_LIST_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zarn_list_test_suites.cmake)

# zarn_add_test_suites(<target> LABEL <label> SERIAL <TRUE|FALSE> [APART <suite>...])
function(zarn_add_test_suites target)
  cmake_parse_arguments(S "" "LABEL;SERIAL" "APART" ${ARGN})
  set(_tests ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  list(JOIN S_APART "," _apart)
  add_custom_command(OUTPUT ${_tests}
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "OUTPUT=${_tests}"
            -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}" -D "LABEL=${S_LABEL}" -D "SERIAL=${S_SERIAL}"
            -D "APART=${_apart}" -P ${ZARN_LIST_TEST_SUITES_SCRIPT}
    DEPENDS ${target} ${ZARN_LIST_TEST_SUITES_SCRIPT}
    COMMENT "Listing the test suites of ${target}"
    VERBATIM)
  add_custom_target(${target}_suites ALL DEPENDS ${_tests})
  add_dependencies(zarn_tests ${target}_suites)
  file(WRITE ${_include}
    "if(EXISTS \"${_tests}\")\n"
    "  include(\"${_tests}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
