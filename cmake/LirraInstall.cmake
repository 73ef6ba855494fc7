# What `cmake --install` (and the .deb) puts on a machine: the two programs, the demo material,
# the desktop entries with their icon and file types, the manual pages and the dictionary script.
# Nothing of the tests, benchmarks or fuzz targets. The program finds the demo beside its own
# folder (<bin>/../share/lirra/demo), so the binaries go to bin/ and the data to share/.
include(GNUInstallDirs)

set(LIRRA_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/lirra)

install(TARGETS lirra lirra-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The tool's picture and media commands, loaded by the tool from <bin>/../lib/lirra (see
# tools/CMakeLists.txt).
install(TARGETS lirra-tool-picture LIBRARY DESTINATION lib/lirra)
if(TARGET lirra-tool-media)
  install(TARGETS lirra-tool-decode lirra-tool-media LIBRARY DESTINATION lib/lirra)
endif()
install(DIRECTORY ${LIRRA_DEMO_DIR}/ DESTINATION ${LIRRA_SHARE_DIR}/demo)
if(EXISTS ${CMAKE_SOURCE_DIR}/scripts/install-dictionary.sh)
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/install-dictionary.sh ${CMAKE_SOURCE_DIR}/scripts/apt-install.sh
          DESTINATION ${LIRRA_SHARE_DIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/desktop/lirra-learner.desktop ${CMAKE_SOURCE_DIR}/desktop/lirra-repeater.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/lirra.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/lirra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/lirra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lirra.png)
endforeach()

# Manual pages, compressed as Debian wants them (gzip -9n: no name, no time stamp, reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(lirra_man_pages)
foreach(page lirra.1 lirra-tool.1)
  set(out ${CMAKE_BINARY_DIR}/share/man/man1/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page})
  list(APPEND lirra_man_pages ${out})
endforeach()
add_custom_target(lirra_man ALL DEPENDS ${lirra_man_pages})
install(FILES ${lirra_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The desktop's caches, when installing straight onto this machine. Under DESTDIR (a package
# being made) they are left alone: the package manager's triggers rebuild them.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(share "${CMAKE_INSTALL_PREFIX}/share")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    find_program(update_icons gtk-update-icon-cache)
    if(update_mime)
      execute_process(COMMAND ${update_mime} "${share}/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(update_desktop)
      execute_process(COMMAND ${update_desktop} -q "${share}/applications" OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(update_icons AND EXISTS "${share}/icons/hicolor/index.theme")
      execute_process(COMMAND ${update_icons} -q -t "${share}/icons/hicolor" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])
