# The simulated card: its state in the runtime folder, the card libraries
# Cardhrm, Cardsrm and Cardvxc over it, and the driver device with its port
# and ASIO services. The console is tools/zarn-card.
add_library(zarn_card SHARED
  card_access.cpp
  card_asio_service.cpp
  card_codec.cpp
  card_device.cpp
  card_port_service.cpp
  card_calllog.cpp
  card_events.cpp
  card_report.cpp
  card_state.cpp
  card_state_cache.cpp
  card_store.cpp
  cardhrm.cpp
  cardsrm.cpp
  cardvxc.cpp
  fxhost_recording.cpp
)
target_link_libraries(zarn_card PUBLIC zarn_os zarn_base Threads::Threads)

zarn_test(card_tests LABEL card SOURCES
  tests/card_device_port_test.cpp
  tests/card_state_test.cpp
  tests/card_tool_test.cpp
  tests/cardhrm_test.cpp
  tests/cardsrm_test.cpp
  tests/cardvxc_test.cpp
  LIBS zarn_card)
# The tests start the real console from the install folder.
add_dependencies(card_tests zarn-card synth_factory_banks_linked)
