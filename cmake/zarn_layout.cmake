# Where each artefact of the build lands, and what `cmake --install` ships.
#
#   bin/         the product: every program and library a user runs or the
#                programs load; the install folder they find their siblings in
#   tests/       test programs with the peers and modules they start or load
#   benchmarks/  benchmark programs and their helpers
#   buildtools/  programs the build itself runs (resource compiler, art)
#   fuzzers/     libFuzzer targets
#
# A test or a benchmark runs the product from its own folder, as the product's
# programs do from theirs: each product file it links, loads or starts is
# hard-linked into that folder (the same file, not a copy; the module loader
# refuses symbolic links that lead out of the folder). Build tools and fuzz
# targets only link the product's libraries and find them in bin/.
#
# A target's place follows from how it was made: zarn_test, zarn_bench,
# zarn_fuzz and zarn_build_tool name theirs; any other program or shared
# library whose sources live in a tests/ or testing/ folder is a test peer or
# a test module, one under bench/ a benchmark helper, a program named *_art a
# picture generator the build runs; everything else is the product.

set(ZARN_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(ZARN_TESTS_DIR ${CMAKE_BINARY_DIR}/tests)
set(ZARN_BENCH_DIR ${CMAKE_BINARY_DIR}/benchmarks)
set(ZARN_BUILDTOOLS_DIR ${CMAKE_BINARY_DIR}/buildtools)
set(ZARN_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzzers)
set(ZARN_INSTALL_DIR bin CACHE STRING "Folder below the install prefix that holds the programs and libraries")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZARN_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ZARN_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# Everything is built with the path it is installed with: its own folder (or
# bin/ for build tools and fuzz targets), so nothing is relinked on install.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# Every file of the product (bin/): what `cmake --install` ships and `make run`
# builds. Every benchmark program. And every test program with all it starts
# and loads: what the sanitizer tree builds (`make asan`), nothing it would not
# run.
add_custom_target(zarn_product)
add_custom_target(zarn_benchmarks)
add_custom_target(zarn_tests)

# The place of a target made by one of the project's functions.
function(zarn_set_place target place)
  set_target_properties(${target} PROPERTIES ZARN_PLACE ${place})
endfunction()

# A tree may run the build tools of another build folder of the same sources
# instead of building its own: ZARN_BUILD_TOOLS_FROM names that folder (a
# Release tree). The sanitizer tree does, so it compiles no second, slower
# copy of the resource compiler, the art generators and the bank synthesiser;
# what they draw, compile and write is the same. The tools stay in that
# tree's buildtools/ beside the product they load, and a build tool that runs
# the product (credits_mixer) is given that tree's install folder,
# ZARN_BUILD_TOOLS_BIN_DIR.
set(ZARN_BUILD_TOOLS_FROM "" CACHE PATH
  "A build folder of the same sources whose build tools this tree runs instead of building its own")
if(ZARN_BUILD_TOOLS_FROM)
  get_filename_component(_from ${ZARN_BUILD_TOOLS_FROM} ABSOLUTE)
  if(NOT EXISTS ${_from}/CMakeCache.txt)
    message(FATAL_ERROR "ZARN_BUILD_TOOLS_FROM: ${_from} is not a configured build folder")
  endif()
  load_cache(${_from} READ_WITH_PREFIX _from_ CMAKE_HOME_DIRECTORY ZARN_SANITIZE ZARN_FUZZ ZARN_BUILD_TOOLS_FROM)
  if(NOT _from_CMAKE_HOME_DIRECTORY STREQUAL CMAKE_SOURCE_DIR OR _from_ZARN_SANITIZE OR _from_ZARN_FUZZ
     OR _from_ZARN_BUILD_TOOLS_FROM)
    message(FATAL_ERROR "ZARN_BUILD_TOOLS_FROM: ${_from} is not a build folder of ${CMAKE_SOURCE_DIR} "
      "that builds its own build tools without sanitizers")
  endif()
  set(ZARN_BUILD_TOOLS_FROM ${_from})
  set(ZARN_BUILD_TOOLS_BIN_DIR ${_from}/bin)
else()
  set(ZARN_BUILD_TOOLS_BIN_DIR ${ZARN_BIN_DIR})
endif()

# Every build tool, so that another tree can have them made: `cmake --build
# <tree> --target zarn_build_tools`.
add_custom_target(zarn_build_tools)

# zarn_build_tool(<target> SOURCES ... [LIBS ...]): a program the build runs.
function(zarn_build_tool target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(ZARN_BUILD_TOOLS_FROM)
    add_executable(${target} IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${ZARN_BUILD_TOOLS_FROM}/buildtools/${target}
      ZARN_PLACE buildtools)
    set_property(GLOBAL APPEND PROPERTY ZARN_IMPORTED_BUILD_TOOLS ${target})
    # Its sources stay aside from the product's layering all the same.
    foreach(source IN LISTS B_SOURCES)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      set_property(GLOBAL APPEND PROPERTY ZARN_NOT_PRODUCT_SOURCES ${path})
    endforeach()
    return()
  endif()
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE ${B_LIBS})
  zarn_set_place(${target} buildtools)
endfunction()

function(_zarn_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zarn_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_zarn_is_runtime_artefact target out)
  get_target_property(type ${target} TYPE)
  set(runtime FALSE)
  set(kinds EXECUTABLE SHARED_LIBRARY MODULE_LIBRARY)
  if(type IN_LIST kinds)
    set(runtime TRUE)
  endif()
  set(${out} ${runtime} PARENT_SCOPE)
endfunction()

# tests, benchmarks, buildtools, fuzzers or bin, as the header says.
function(_zarn_place_of target out)
  get_target_property(place ${target} ZARN_PLACE)
  if(NOT place)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    get_target_property(type ${target} TYPE)
    if(rel MATCHES "^bench(/|$)")
      set(place benchmarks)
    elseif(type STREQUAL "EXECUTABLE" AND target MATCHES "_art$")
      set(place buildtools)
    elseif(rel MATCHES "(^|/)(tests|testing)(/|$)")
      set(place tests)
    else()
      # Sources of its own (not generated ones) all in tests/ or testing/.
      get_target_property(sources ${target} SOURCES)
      set(place bin)
      foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
        if(path MATCHES "^${CMAKE_BINARY_DIR}/")
          continue()
        elseif(path MATCHES "/(tests|testing)/")
          set(place tests)
        else()
          set(place bin)
          break()
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${place} PARENT_SCOPE)
endfunction()

# The project's targets a target needs when it runs: those it links (through
# static libraries too) and those it was made to depend on (modules it loads,
# programs it starts), and theirs in turn.
function(_zarn_needed_targets target out)
  get_property(imported_tools GLOBAL PROPERTY ZARN_IMPORTED_BUILD_TOOLS)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES)
      get_target_property(items ${current} ${property})
      foreach(item IN LISTS items)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(NOT TARGET "${item}" OR item IN_LIST seen)
          continue()
        endif()
        get_target_property(imported ${item} IMPORTED)
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(item IN_LIST imported_tools)
          list(APPEND seen ${item}) # another tree's build tool, made there
          continue()
        elseif(imported OR aliased)
          continue()
        endif()
        list(APPEND seen ${item})
        list(APPEND queue ${item})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The file name of a program or shared library (the OUTPUT of a custom
# command may not name it with $<TARGET_FILE_NAME>).
function(_zarn_file_name target out)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(NOT type STREQUAL "EXECUTABLE")
    get_target_property(prefix ${target} PREFIX)
    get_target_property(suffix ${target} SUFFIX)
    if(NOT prefix)
      set(prefix ${CMAKE_SHARED_LIBRARY_PREFIX})
    endif()
    if(NOT suffix)
      set(suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
    endif()
    set(name ${prefix}${name}${suffix})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Hard-links the file of `target` into `folder` (a place) before `user` is
# built; one link step per target and folder. Another tree's build tool is
# linked symbolically: it then runs from its own folder, beside the product
# of its own tree, which it loads.
function(_zarn_link_into target place user)
  set(step zarn_link_${target}_into_${place})
  if(NOT TARGET ${step})
    _zarn_file_name(${target} name)
    set(file ${CMAKE_BINARY_DIR}/${place}/${name})
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      set(link ln -sfn)
    else()
      set(link ln -f)
    endif()
    add_custom_command(OUTPUT ${file}
      COMMAND ${link} $<TARGET_FILE:${target}> ${file}
      DEPENDS ${target} $<TARGET_FILE:${target}>
      VERBATIM)
    add_custom_target(${step} DEPENDS ${file})
  endif()
  add_dependencies(${user} ${step})
endfunction()

# zarn_product_file(<target> <file name>): a data file of the product (a
# program's media, say) that custom target <target> writes into bin/; it is
# installed and listed with the programs and libraries.
function(zarn_product_file target name)
  set_property(GLOBAL APPEND PROPERTY ZARN_PRODUCT_DATA ${name})
  set_property(GLOBAL APPEND PROPERTY ZARN_PRODUCT_DATA_TARGETS ${target})
endfunction()

# Places every program and shared library of the project (see the header),
# installs the product and links what tests and benchmarks run into their
# folders. Called once, after every folder has been added.
function(zarn_place_artefacts)
  _zarn_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(product)
  set(runners) # tests and benchmarks with the peers and helpers they start
  foreach(target IN LISTS targets)
    _zarn_is_runtime_artefact(${target} runtime)
    if(NOT runtime)
      continue()
    endif()
    _zarn_place_of(${target} place)
    set_target_properties(${target} PROPERTIES ZARN_PLACE ${place}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${place}
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${place})
    if(place STREQUAL "bin")
      list(APPEND product ${target})
    elseif(place STREQUAL "tests" OR place STREQUAL "benchmarks")
      list(APPEND runners ${target})
      if(place STREQUAL "benchmarks")
        add_dependencies(zarn_benchmarks ${target})
      endif()
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../bin")
      if(place STREQUAL "buildtools")
        add_dependencies(zarn_build_tools ${target})
      endif()
    endif()
  endforeach()

  foreach(target IN LISTS runners)
    get_target_property(place ${target} ZARN_PLACE)
    _zarn_needed_targets(${target} needed)
    foreach(other IN LISTS needed)
      _zarn_is_runtime_artefact(${other} runtime)
      get_target_property(other_place ${other} ZARN_PLACE)
      if(runtime AND NOT other_place STREQUAL place)
        _zarn_link_into(${other} ${place} ${target})
      endif()
    endforeach()
  endforeach()

  get_property(tests GLOBAL PROPERTY ZARN_TEST_TARGETS)
  if(tests)
    add_dependencies(zarn_tests ${tests})
  endif()
  add_dependencies(zarn_product ${product})
  install(TARGETS ${product} RUNTIME DESTINATION ${ZARN_INSTALL_DIR} LIBRARY DESTINATION ${ZARN_INSTALL_DIR})
  get_property(data_files GLOBAL PROPERTY ZARN_PRODUCT_DATA)
  get_property(data_targets GLOBAL PROPERTY ZARN_PRODUCT_DATA_TARGETS)
  if(data_targets)
    add_dependencies(zarn_product ${data_targets})
  endif()
  foreach(name IN LISTS data_files)
    install(FILES ${ZARN_BIN_DIR}/${name} DESTINATION ${ZARN_INSTALL_DIR})
  endforeach()
  # The file names of the product and of everything else, for the check of
  # the install folder (tools/tests).
  set(product_files)
  foreach(target IN LISTS product)
    list(APPEND product_files $<TARGET_FILE_NAME:${target}>)
  endforeach()
  get_property(other_files GLOBAL PROPERTY ZARN_IMPORTED_BUILD_TOOLS)
  foreach(target IN LISTS targets)
    _zarn_is_runtime_artefact(${target} runtime)
    get_target_property(place ${target} ZARN_PLACE)
    if(runtime AND NOT place STREQUAL "bin")
      list(APPEND other_files $<TARGET_FILE_NAME:${target}>)
      # A build folder from before the split kept these in bin/.
      _zarn_file_name(${target} name)
      file(REMOVE ${ZARN_BIN_DIR}/${name})
    endif()
  endforeach()
  list(APPEND product_files ${data_files})
  list(JOIN product_files "\n" product_text)
  list(JOIN other_files "\n" other_text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/zarn-product.txt CONTENT "${product_text}\n")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/zarn-not-product.txt CONTENT "${other_text}\n")
endfunction()

# The sources of the tree that are not the product's: those of the test
# programs and peers, benchmarks, build tools and fuzz targets wherever they
# lie, and what else a function of the build named (ZARN_NOT_PRODUCT_SOURCES),
# unless a target of the product shares them. tools/check-layering.sh leaves
# them aside: the layering of the tree binds the product only. Written to
# zarn-not-product-sources.txt, one path from the source folder a line.
function(zarn_write_not_product_sources)
  get_property(aside GLOBAL PROPERTY ZARN_NOT_PRODUCT_SOURCES)
  set(product)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    _zarn_place_of(${target} place)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      if(place STREQUAL "bin")
        list(APPEND product ${path})
      else()
        list(APPEND aside ${path})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES aside)
  if(product)
    list(REMOVE_ITEM aside ${product})
  endif()
  set(lines)
  foreach(path IN LISTS aside)
    if(path MATCHES "^${CMAKE_SOURCE_DIR}/" AND NOT path MATCHES "^${CMAKE_BINARY_DIR}/")
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
      list(APPEND lines ${rel})
    endif()
  endforeach()
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/zarn-not-product-sources.txt CONTENT "${text}\n")
endfunction()
