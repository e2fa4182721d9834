# Installing and packaging: `cmake --install build --prefix DIR` lays out the executables, the
# build's content folder, the desktop entry and the icon; `cpack` in the build folder makes a
# .deb of the same (`apt-get install ./shredder_*.deb`).
include(GNUInstallDirs)
install(TARGETS shredder shredder-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game looks for its content at <prefix>/share/shredder/content beside its bin folder.
install(DIRECTORY ${SHREDDER_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/shredder/content)
# The desktop entry with its title in every language of the game, from the language files.
set(desktop_entry ${CMAKE_BINARY_DIR}/generated/shredder.desktop)
file(GLOB language_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/Localization/*)
add_custom_command(
  OUTPUT ${desktop_entry}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_desktop_entry.py
          ${CMAKE_SOURCE_DIR}/app/desktop/shredder.desktop ${CMAKE_SOURCE_DIR}/content ${desktop_entry}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_desktop_entry.py ${CMAKE_SOURCE_DIR}/app/desktop/shredder.desktop
          ${CMAKE_SOURCE_DIR}/content/languages.json ${language_files}
  COMMENT "Writing the desktop entry"
  VERBATIM)
add_custom_target(desktop_entry ALL DEPENDS ${desktop_entry})
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/shredder.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The bundled Noto fonts travel with their licence (SIL OFL 1.1) as their Debian packages state it.
foreach(font_package fonts-noto-core fonts-noto-cjk)
  install(FILES /usr/share/doc/${font_package}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright.${font_package})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shredder)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D game: feed a shredder machine, earn coins, unlock levels")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora <games@velmora.invalid>")
# Library packages from what the executables link (dpkg-shlibdeps), and the GL loaders SDL opens
# at run time (GLX on X11, EGL on Wayland), which no link names; Mesa draws when there is no GPU driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
