# The DSP effects host: program image reader, the in-memory host behind
# IFxHost / IFxProgram (FxHost), its test-facing read-outs and fault injection,
# the in-process server Fxhostif and the registration program Fxhostsvr.
#
# zarn_fxhost is a static library: the COM objects hold a lock on the module
# that created them (its hidden ThisModule()), so their code is compiled into
# each binary that creates hosts (libfxhostif.so, tests) and stays hidden there.
# zarn_fxhost_registration: the class's registration entry and whether it is
# current, for the registration writers and for the engine, which asks before
# it runs the registration program.
add_library(zarn_fxhost_registration STATIC fxhost_registration.cpp)
target_link_libraries(zarn_fxhost_registration PUBLIC zarn_base zarn_com zarn_os)
target_compile_options(zarn_fxhost_registration PRIVATE -fvisibility=hidden)

add_library(zarn_fxhost STATIC
  fximage_reader.cpp
  fxhost_core.cpp
  fxhost_readouts.cpp
  fxhost_object.cpp
)
target_compile_options(zarn_fxhost PUBLIC -fvisibility=hidden -fvisibility-inlines-hidden)
# g++ 12 inlines ComObject's class operator new and then reports its matching
# class operator delete as mismatched; the pair is the class's own and balanced.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zarn_fxhost PUBLIC -Wno-mismatched-new-delete)
endif()
# The switch of the call log (fxhost_recording.h) is the card library's, one for the process.
target_link_libraries(zarn_fxhost PUBLIC zarn_base zarn_com zarn_registry zarn_fxhost_registration zarn_card)

# Fxhostif: serves FxHost in-process (the host lives in the engine server's process).
add_library(fxhostif SHARED fxhostif_module.cpp)
set_target_properties(fxhostif PROPERTIES OUTPUT_NAME fxhostif)
target_link_libraries(fxhostif PRIVATE zarn_fxhost)

# Fxhostsvr: "-RegServer" registers FxHost to Fxhostif, "-UnregServer" removes it.
add_executable(fxhostsvr fxhostsvr_main.cpp)
target_link_libraries(fxhostsvr PRIVATE zarn_fxhost zarn_registry zarn_os)

# The host's tests with real program images (reader, core, read-outs) live
# with the images, in effects/program: this layer does not depend on effects/.
zarn_test(fxhost_tests LABEL fxhost SOURCES
  tests/fxhost_test_module.cpp
  tests/fxhost_registration_test.cpp
  LIBS zarn_fxhost zarn_os)
add_dependencies(fxhost_tests fxhostif fxhostsvr)
