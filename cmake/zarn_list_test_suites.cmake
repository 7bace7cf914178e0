# Writes the ctest entries of one test program's suites (zarn_test_suites.cmake):
#   cmake -D PROGRAM=<program> -D OUTPUT=<file> -D WORKING_DIRECTORY=<folder>
#         -D LABEL=<label> -D SERIAL=<TRUE|FALSE> -D APART=<suite,...> -P zarn_list_test_suites.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _result TIMEOUT 60)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${_result}):\n${_listing}${_errors}")
endif()
string(REPLACE "," ";" _apart "${APART}")

# The listing: "<suite>." on a line of its own, then "  <test>" lines, each
# perhaps followed by "  # GetParam() = ..." or "  # TypeParam = ...".
# Brackets and semicolons (in a parameter's printout) would bend the list.
string(REGEX REPLACE "[][;]" "_" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_suites)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ ]*)\\.")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_tests_of_${_suite})
  elseif(_line MATCHES "^  ([^ ]+)")
    list(APPEND _tests_of_${_suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(_serial)
if(SERIAL)
  set(_serial " RUN_SERIAL TRUE")
endif()
set(_out "# Written by zarn_list_test_suites.cmake from ${PROGRAM} --gtest_list_tests.\n")
# A test case alone in its process is skipped as a whole when it skips; a
# suite passes when its tests pass or skip (tools/skipped-tests.sh names the
# skipped ones from the log).
set(_skip_property [==[ SKIP_REGULAR_EXPRESSION [===[\[  SKIPPED \]]===]]==])
# add_entry(<name> <filter> <test count> <skip property>): one ctest entry
# that runs the tests the filter matches.
function(add_entry name filter count skip)
  math(EXPR _timeout "120 * ${count}")
  if(_timeout GREATER 600)
    set(_timeout 600)
  endif()
  string(APPEND _out
    "add_test([==[${name}]==] \"${PROGRAM}\" [==[--gtest_filter=${filter}]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIRECTORY}\""
    " LABELS \"${LABEL}\" TIMEOUT ${_timeout}${_serial}${skip})\n")
  set(_out "${_out}" PARENT_SCOPE)
endfunction()
# A suite's entry names its program too: programs of different folders can
# have suites of one name.
get_filename_component(_program_name "${PROGRAM}" NAME)
foreach(_suite IN LISTS _suites)
  if(_suite IN_LIST _apart)
    foreach(_test IN LISTS _tests_of_${_suite})
      add_entry("${_suite}.${_test}" "${_suite}.${_test}" 1 "${_skip_property}")
    endforeach()
  else()
    list(LENGTH _tests_of_${_suite} _count)
    add_entry("${_suite}.* (${_program_name})" "${_suite}.*" ${_count} "")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${_out}")
