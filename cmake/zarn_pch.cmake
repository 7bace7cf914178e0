# Precompiled headers. The standard library headers that most sources
# include (cmake/pch/standard_headers.h) are parsed once per build tree for
# the libraries and once, with GoogleTest's, for the test programs
# (cmake/pch/test_headers.h); every library and test program reuses the set
# made with its own code model (-fPIC for libraries, -fPIE for programs),
# which is what lets the compiler take it. Other programs (a few sources
# each) and the fuzz targets go without.
#
# zarn_precompile_headers(<targets>) runs once at the end of the top-level
# list, over every target of the tree. A target keeps out with the property
# ZARN_NO_PCH, a source with SKIP_PRECOMPILE_HEADERS: those with defines that
# change what the standard headers declare, and those with code-generation
# options of their own (-ffp-contract=off), which the headers' functions would
# not follow.
# Clang refuses a precompiled header made under another symbol visibility
# than the source's, and the effects framework and host (with all that links
# them) compile with hidden visibility: clang builds go without by default.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_zarn_pch_default ON)
else()
  set(_zarn_pch_default OFF)
endif()
option(ZARN_PCH "Reuse precompiled standard (and GoogleTest) headers in every library and test" ${_zarn_pch_default})

function(zarn_precompile_headers)
  # The test programs' header is theirs, whether it is precompiled or not.
  set_property(GLOBAL APPEND PROPERTY ZARN_NOT_PRODUCT_SOURCES ${CMAKE_SOURCE_DIR}/cmake/pch/test_headers.h)
  if(NOT ZARN_PCH OR ZARN_FUZZ)
    return()
  endif()

  add_library(zarn_pch_library STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/anchor.cpp)
  target_precompile_headers(zarn_pch_library PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/standard_headers.h)
  add_executable(zarn_pch_tests ${CMAKE_SOURCE_DIR}/cmake/pch/anchor_main.cpp)
  target_link_libraries(zarn_pch_tests PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(zarn_pch_tests PRIVATE ${ZARN_TEST_CODE_OPTIMIZATION})
  target_precompile_headers(zarn_pch_tests PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/test_headers.h)
  set_target_properties(zarn_pch_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)

  get_property(_tests GLOBAL PROPERTY ZARN_TEST_TARGETS)
  foreach(_target IN LISTS ARGN)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_skip ${_target} ZARN_NO_PCH)
    if(_skip)
      continue()
    endif()
    if(_type STREQUAL "STATIC_LIBRARY" OR _type STREQUAL "SHARED_LIBRARY" OR _type STREQUAL "MODULE_LIBRARY"
       OR _type STREQUAL "OBJECT_LIBRARY")
      target_precompile_headers(${_target} REUSE_FROM zarn_pch_library)
    elseif(_type STREQUAL "EXECUTABLE" AND _target IN_LIST _tests)
      target_precompile_headers(${_target} REUSE_FROM zarn_pch_tests)
    endif()
  endforeach()
endfunction()
