# The DSP effects host: program image reader, the in-memory host behind
# IFxHost / IFxProgram, its test-facing read-outs and fault injection.
add_library(zarn_fxhost SHARED
  fximage_reader.cpp
)
target_link_libraries(zarn_fxhost PUBLIC zarn_base)
