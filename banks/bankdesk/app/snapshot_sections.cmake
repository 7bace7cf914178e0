# The sections of a bank snapshot over the main dialog's parts
# (snapshot_sections.h): a library of their own, which the main dialog's
# library links, and their tests. Included by the bank manager's folder, so
# that the main dialog's own CMakeLists.txt stays the dialog's.
add_library(bankdesk_snapshot_sections STATIC ${CMAKE_CURRENT_LIST_DIR}/snapshot_sections.cpp)
target_link_libraries(bankdesk_snapshot_sections PUBLIC bankdesk_slots bankdesk_midi bankdesk_snapshot)

zarn_test(bankdesk_snapshot_sections_tests LABEL bankdesk SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/snapshot_sections_test.cpp
  LIBS bankdesk_snapshot_sections bankdesk_testing)
add_dependencies(bankdesk_snapshot_sections_tests banktext bankconv zarn-card bankengine bankhost
  synth_factory_banks_linked)
