# Installation and the Debian package. `cmake --install` puts the programs in bin/, their data
# in share/kv8manager/, the desktop entry and the icon in their XDG places; `cpack -G DEB` wraps
# the same files with the Debian packages they need (found by dpkg-shlibdeps).
include(GNUInstallDirs)

foreach(program kv8manager kv8cli kv8sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Read-only data the programs look for after the user's own folder.
set(KV8_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kv8manager)
install(FILES data/kv8manager.LNG.sample DESTINATION ${KV8_DATA_DIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/data/KV8Ram.ini)
  install(FILES data/KV8Ram.ini DESTINATION ${KV8_DATA_DIR})
endif()

if(TARGET kv8manager)
  install(FILES data/kv8manager.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/kv8manager.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kv8manager)
set(CPACK_PACKAGE_VENDOR "KV8 Manager")
set(CPACK_PACKAGE_CONTACT "KV8 Manager maintainers <kv8manager@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Manager for the KV8 price-computing retail scale")
# One string: separate quoted pieces would become a CMake list, joined with ";" in the control file.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps the 70 PLU prices of a KV8 retail scale in a grid and in files, and sends them to the "
    "scale or reads them back over a serial line. With the command-line tool kv8cli and the scale "
    "simulator kv8sim.")
# The build keeps debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the windows use on any desktop (a Chinese one for the editor's captions and key
# sheets) and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-wqy-microhei, qt6-translations-l10n")
include(CPack)
