# libFuzzer's coverage instrumentation for the fuzz targets of a sanitizer
# tree (ZARN_FUZZ): each fuzz target and every library of the project it links
# compile with -fsanitize=fuzzer-no-link, so that the fuzzer sees which paths
# of the parsers an input takes. The libraries are the ones the tests link
# too, compiled once for both; the rest of the tree (the programs, most of the
# test code) goes without, and runs at the sanitizers' speed.
#
# zarn_fuzz_coverage() runs once at the end of the top-level list, after every
# fuzz target has been made (ZARN_FUZZ_TARGETS) and before the precompiled
# headers are handed out (a library with the instrumentation takes headers
# made with it, zarn_pch.cmake).
function(zarn_fuzz_coverage)
  get_property(queue GLOBAL PROPERTY ZARN_FUZZ_TARGETS)
  set(seen)
  while(NOT "${queue}" STREQUAL "")
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    get_target_property(aliased ${item} ALIASED_TARGET)
    get_target_property(type ${item} TYPE)
    if(imported OR aliased OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    target_compile_options(${item} PRIVATE -fsanitize=fuzzer-no-link)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND queue ${links})
      endif()
    endforeach()
  endwhile()
endfunction()
