# The sanitizer runtime's defaults (sanitizer_options.cpp), linked into every
# program of a tree built with the sanitizers: the programs of the suite, the
# test programs and their peers, the fuzz targets. The runtime reads them from
# the program itself, so they hold however a program is started.
#
# zarn_sanitizer_options(<targets>) runs once at the end of the top-level
# list, over every target of the tree.
function(zarn_sanitizer_options)
  if(NOT ZARN_SANITIZE AND NOT ZARN_FUZZ)
    return()
  endif()
  add_library(zarn_sanitizer_options OBJECT ${CMAKE_SOURCE_DIR}/cmake/sanitizer_options.cpp)
  foreach(_target IN LISTS ARGN)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_imported ${_target} IMPORTED)
    if(_type STREQUAL "EXECUTABLE" AND NOT _imported)
      target_sources(${_target} PRIVATE $<TARGET_OBJECTS:zarn_sanitizer_options>)
    endif()
  endforeach()
endfunction()
