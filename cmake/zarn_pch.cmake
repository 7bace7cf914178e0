# Precompiled headers. The standard library headers that most sources
# include (cmake/pch/standard_headers.h) are parsed once per build tree for
# the libraries and once, with GoogleTest's, for the test programs
# (cmake/pch/test_headers.h); every library and test program reuses the set
# made with its own code model (-fPIC for libraries, -fPIE for programs), its
# own symbol visibility and, in a tree with fuzz targets, with or without
# libFuzzer's coverage instrumentation, which is what lets the compiler take
# it: clang refuses a header made with other options, and g++ would give the
# header's functions the visibility of the header's own target. Other
# programs (a few sources each) and the fuzz targets go without.
#
# A target's visibility is what it sets itself (CXX_VISIBILITY_PRESET,
# VISIBILITY_INLINES_HIDDEN, -fvisibility options) or takes from the
# libraries it links (the effects framework and host compile everything that
# links them with hidden visibility); its instrumentation is its own
# (zarn_fuzz_coverage.cmake). Each set of these options has its own pair of
# headers, made the first time a target needs it.
#
# zarn_precompile_headers(<targets>) runs once at the end of the top-level
# list, over every target of the tree. A target keeps out with the property
# ZARN_NO_PCH, a source with SKIP_PRECOMPILE_HEADERS: those with defines that
# change what the standard headers declare, and those with code-generation
# options of their own (-ffp-contract=off), which the headers' functions would
# not follow.
option(ZARN_PCH "Reuse precompiled standard (and GoogleTest) headers in every library and test" ON)

# The options of a target that its headers must be made with: its own and
# those its linked libraries give everything that links them (their
# INTERFACE_COMPILE_OPTIONS, through each library's own public links in turn).
function(_zarn_pch_options target out)
  set(options)
  get_target_property(preset ${target} CXX_VISIBILITY_PRESET)
  if(preset)
    list(APPEND options -fvisibility=${preset})
  endif()
  get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
  if(inlines)
    list(APPEND options -fvisibility-inlines-hidden)
  endif()
  get_target_property(found ${target} COMPILE_OPTIONS)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  while(NOT "${queue}" STREQUAL "")
    list(POP_FRONT queue item)
    # A private link of a static library ($<LINK_ONLY:...>) gives no options.
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(given ${item} INTERFACE_COMPILE_OPTIONS)
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    list(APPEND found ${given})
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  foreach(option IN LISTS found)
    if(option MATCHES "^-fvisibility" OR option STREQUAL "-fsanitize=fuzzer-no-link")
      list(APPEND options ${option})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES options)
  list(SORT options)
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# The target that makes the headers of one kind (library or tests) for one
# set of options, made the first time it is asked for.
function(_zarn_pch_maker kind options out)
  string(MAKE_C_IDENTIFIER "${options}" suffix)
  set(maker zarn_pch_${kind}${suffix})
  if(NOT TARGET ${maker})
    if(kind STREQUAL "library")
      add_library(${maker} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/anchor.cpp)
      target_precompile_headers(${maker} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/standard_headers.h)
    else()
      add_executable(${maker} ${CMAKE_SOURCE_DIR}/cmake/pch/anchor_main.cpp)
      target_link_libraries(${maker} PRIVATE GTest::gtest GTest::gmock)
      target_compile_options(${maker} PRIVATE ${ZARN_TEST_CODE_OPTIMIZATION})
      target_precompile_headers(${maker} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/test_headers.h)
      set_target_properties(${maker} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    endif()
    target_compile_options(${maker} PRIVATE ${options})
  endif()
  set(${out} ${maker} PARENT_SCOPE)
endfunction()

function(zarn_precompile_headers)
  # The test programs' header is theirs, whether it is precompiled or not.
  set_property(GLOBAL APPEND PROPERTY ZARN_NOT_PRODUCT_SOURCES ${CMAKE_SOURCE_DIR}/cmake/pch/test_headers.h)
  if(NOT ZARN_PCH)
    return()
  endif()

  get_property(_tests GLOBAL PROPERTY ZARN_TEST_TARGETS)
  foreach(_target IN LISTS ARGN)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_skip ${_target} ZARN_NO_PCH)
    if(_skip)
      continue()
    endif()
    if(_type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set(_kind library)
    elseif(_type STREQUAL "EXECUTABLE" AND _target IN_LIST _tests)
      set(_kind tests)
    else()
      continue()
    endif()
    _zarn_pch_options(${_target} _options)
    _zarn_pch_maker(${_kind} "${_options}" _maker)
    target_precompile_headers(${_target} REUSE_FROM ${_maker})
  endforeach()
endfunction()
