# SPDX-License-Identifier: GPL-3.0-or-later
# Installing VARN like a desktop program: the executables, the menu entry with its icons, the
# AppStream data, the man pages and the package documents; and the .deb that `make package`
# builds from the same rules. Included last, so that every program target is known here.
include(GNUInstallDirs)

set(varn_data "${CMAKE_SOURCE_DIR}/data")
set(varn_man "${CMAKE_SOURCE_DIR}/docs/man")
set(varn_staged "${CMAKE_BINARY_DIR}/install-files")
# The gzipped pages land here also when no menu entry (which would create it) is configured.
file(MAKE_DIRECTORY "${varn_staged}")

# The programs that get installed, each with its man page docs/man/NAME.1.
set(varn_programs varn-headless)
foreach(program varn varn-plan)
  if(TARGET ${program})
    list(APPEND varn_programs ${program})
  endif()
endforeach()
install(TARGETS ${varn_programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# Man pages and the changelog go in compressed, without a time stamp, as Debian wants them.
function(varn_gzip source target)
  add_custom_command(
    OUTPUT "${target}"
    COMMAND gzip -9n -c "${source}" > "${target}"
    DEPENDS "${source}"
    COMMENT "Compressing ${source}")
endfunction()
set(varn_gzipped "")
foreach(program ${varn_programs})
  if(EXISTS "${varn_man}/${program}.1")
    varn_gzip("${varn_man}/${program}.1" "${varn_staged}/${program}.1.gz")
    list(APPEND varn_gzipped "${varn_staged}/${program}.1.gz")
    install(FILES "${varn_staged}/${program}.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endforeach()
varn_gzip("${varn_data}/changelog" "${varn_staged}/changelog.gz")
list(APPEND varn_gzipped "${varn_staged}/changelog.gz")
add_custom_target(varn_gzipped ALL DEPENDS ${varn_gzipped})
install(FILES "${varn_data}/copyright" "${varn_staged}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

if(TARGET varn)
  # The menu icons: the title letters of the main screen, drawn at build time.
  add_executable(varn-icons data/make_icons.cpp)
  target_link_libraries(varn-icons PRIVATE varn_headless_backend)
  set(varn_icons "${CMAKE_BINARY_DIR}/icons")
  set(varn_icon_files "")
  foreach(size 16 32 48 64 128 256)
    list(APPEND varn_icon_files "${varn_icons}/${size}x${size}/apps/varn.png")
  endforeach()
  add_custom_command(
    OUTPUT ${varn_icon_files}
    COMMAND varn-icons "${varn_icons}"
    DEPENDS varn-icons
    COMMENT "Drawing the menu icons")
  add_custom_target(varn_icons ALL DEPENDS ${varn_icon_files})
  install(DIRECTORY "${varn_icons}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

  # The menu entry; its "Turnierplan" action only when varn-plan is installed beside it.
  set(VARN_DESKTOP_ACTIONS "")
  if(TARGET varn-plan)
    file(READ "${varn_data}/varn-plan.desktop-action" VARN_DESKTOP_ACTIONS)
  endif()
  configure_file("${varn_data}/varn.desktop.in" "${varn_staged}/varn.desktop" @ONLY)
  install(FILES "${varn_staged}/varn.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${varn_data}/org.varn.varn.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

# make package: build/varn_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varn)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "The VARN developers <varn@varn.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pair the rounds of a small all-play-all chess tournament")
# Lines of at most 80 characters, as the package tools want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "VARN pairs a chess tournament of 3 to 15 players in which everyone plays\n"
  "everyone. The organiser types the names into a list, chooses the round system\n"
  "or the slide system and a round, and VARN shows that round's boards; an odd\n"
  "field gets a bye. Everything happens on one 640 x 480 screen with keyboard and\n"
  "mouse; the list can be saved and loaded again.\n"
  ".\n"
  "The package holds the window program varn; varn-plan, which prints the whole\n"
  "schedule (every round with boards and colours, a crosstable and one slip per\n"
  "player) as text or as a page ready to print; and varn-headless, which runs\n"
  "the same program on an in-memory page driven by a script and writes PNG\n"
  "screenshots.")
# The menu's "Turnierplan" action opens the printed plan with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
