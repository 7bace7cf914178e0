# Unity builds. A library's sources compile eight to a unity file, as the test
# programs' do (zarn_test): the platform headers they share are read and their
# templates instantiated once per batch instead of once per source, which
# builds the libraries three to five times faster.
#
# So a helper with internal linkage (an anonymous namespace or a file-scope
# static) needs a name of its own within its library, as if the library were
# one file; a clash is a compile error, not a silent change. Sources with
# compile options or definitions of their own stay apart (CMake keeps them
# out), and so do those that skip the precompiled headers: they define what
# the standard headers declare, which only works in a file of their own.
#
# zarn_unity_libraries(<targets>) runs once at the end of the top-level list,
# over every target of the tree.
option(ZARN_UNITY_LIBRARIES "Compile each library's sources in unity batches" ON)

function(zarn_unity_libraries)
  foreach(_target IN LISTS ARGN)
    get_target_property(_type ${_target} TYPE)
    if(NOT ZARN_UNITY_LIBRARIES OR NOT _type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      continue()
    endif()
    set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${_target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    get_target_property(_sources ${_target} SOURCES)
    foreach(_source IN LISTS _sources)
      get_source_file_property(_no_pch ${_source} TARGET_DIRECTORY ${_target} SKIP_PRECOMPILE_HEADERS)
      if(_no_pch)
        set_source_files_properties(${_source} TARGET_DIRECTORY ${_target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
