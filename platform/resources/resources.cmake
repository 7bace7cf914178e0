# zarn_resources(<target> SCRIPT <file.rc> [INCLUDE_DIRS <dir>...] [DEPENDS <target-or-file>...])
# Compiles the module's resource script with zarn-rc into a generated C++
# source (a build output, "generated, do not edit") that places the resource
# image in the module's ".zarn_rsrc" section, and adds it to the target. The
# script names its files (headers with the ids, BMP/ICO/CUR files, raw data)
# relative to its own folder or to INCLUDE_DIRS; DEPENDS names targets that
# produce them at build time. One script per module.
function(zarn_resources target)
  cmake_parse_arguments(R "" "SCRIPT" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_target_property(_done ${target} ZARN_RESOURCE_SCRIPT)
  if(_done)
    message(FATAL_ERROR "zarn_resources: ${target} already has the resource script ${_done}")
  endif()
  set_target_properties(${target} PROPERTIES ZARN_RESOURCE_SCRIPT ${R_SCRIPT})
  get_filename_component(_script ${R_SCRIPT} ABSOLUTE)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(_dirs)
  foreach(d IN LISTS R_INCLUDE_DIRS)
    get_filename_component(_d ${d} ABSOLUTE)
    list(APPEND _dirs -I ${_d})
  endforeach()
  add_custom_command(
    OUTPUT ${_out}
    COMMAND $<TARGET_FILE:zarn-rc> --output ${_out} --depfile ${_out}.d ${_dirs} ${_script}
    DEPENDS zarn-rc ${_script} ${R_DEPENDS}
    DEPFILE ${_out}.d
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  # The image is data of its own: never compiled together with other sources.
  set_source_files_properties(${_out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${_out})
  target_link_libraries(${target} PRIVATE zarn_resources)
endfunction()
