# The manual "Lirra宝典" (Markdown pages in docs/manual), copied at build time into
# <build>/share/lirra/manual, beside bin/, where the program's help window looks for it
# (<program folder>/../share/lirra/manual), and installed to share/lirra/manual.
file(GLOB LIRRA_MANUAL_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/manual/*.md)
set(LIRRA_MANUAL_DIR ${CMAKE_BINARY_DIR}/share/lirra/manual)
set(lirra_manual_copies)
foreach(page ${LIRRA_MANUAL_PAGES})
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${LIRRA_MANUAL_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${LIRRA_MANUAL_DIR}/${name}
    DEPENDS ${page})
  list(APPEND lirra_manual_copies ${LIRRA_MANUAL_DIR}/${name})
endforeach()
add_custom_target(lirra_manual ALL DEPENDS ${lirra_manual_copies})
install(FILES ${LIRRA_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/lirra/manual)
